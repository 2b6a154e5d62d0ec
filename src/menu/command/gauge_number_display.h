#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/battle/scene_request.h"
#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "render/sprite_2d.h"

namespace ember {

class SceneScriptPlayer;
class SceneStage;

/// The Health and Life of every member on the battle screen, beside its figure: current value, a slash and the
/// maximum, one picture a digit. Each number is a list of sprites, least significant digit first, made again when
/// the number is set; drawing only places them. Whether the numbers show at all is one switch for every display.
class GaugeNumberDisplay {
public:
    /// The places of a side that show numbers.
    static constexpr int kPlaces = 6;
    /// A digit's sprite and a slash's, against their pictures.
    static constexpr float kDigitScale = 0.5F;
    static constexpr float kSeparatorScale = 0.7F;

    using DigitSprites = std::vector<Sprite2D>;

    static bool IsVisible() { return _visible; }
    /// Nonzero shows the numbers of every display.
    static void SetEnabled(int enabled) { _visible = enabled != 0; }

    /// Loads the pictures that are missing, the slash every time, and makes the lists that are missing.
    void LoadResources();
    void Load() { LoadResources(); }
    /// Releases every sprite and empties the lists; the pictures stay.
    void ReleaseAll();
    /// The same once the lists were made, and the numbers are hidden.
    void Release();
    void ReleaseTextures();
    /// Releases the sprites and hides the numbers.
    void Hide();
    /// Takes the numbers of the members whose figures the stage shows, and shows them.
    void RefreshAll(const SceneScriptPlayer& stage);
    /// Makes the four numbers of place `position` anew, with their slashes.
    void SetMemberNumbers(int position, const MemberNumbers& numbers);
    /// Takes the numbers that the stage's scenes have just shown over members: the round is settled before it
    /// plays, so each member's numbers change as the blow or cure that changed them shows, not a round later. Only
    /// the places that a refresh filled take them.
    void TakeShownNumbers(SceneStage& stage);

    /// Makes the current (or, with `maximum`, the greatest) Health of place `position` anew.
    void SetHpDigits(int position, int value, bool maximum);
    void SetLifeDigits(int position, int value, bool maximum);
    /// The slash of the Health line, or with `secondLine` of the Life line.
    void SetSeparator(int position, bool secondLine);

    /// A line from a member's numbers to its figure, where the others left them no room beside it.
    struct Tie {
        engine::Vec2 from;
        engine::Vec2 to;
    };

    /// Places the numbers beside the figures, each place moved by its formation's offset. Numbers that would cover
    /// a figure, a foe's picture, other numbers or the tallest of the members' command lists, or stand as near
    /// another member's figure or a foe as their own, move to the nearest spot beside, over or under their own figure
    /// that reads as its; where there is none, the same without the words "Health" and "Life"; where there is still
    /// none, to the nearest clear spot, tied to the figure by a line. A place whose member is not on the field keeps
    /// its numbers, off the screen.
    void Draw(const SceneScriptPlayer& stage);
    /// Where the numbers and captions of a place covered the screen when last drawn; empty for a place that showed
    /// none.
    engine::Rect GetDrawnArea(int position) const;
    /// The line that ties the numbers of a place to its figure, if they needed one when last drawn.
    std::optional<Tie> GetTie(int position) const;
    /// What the figure of a member standing at `home` covers of the screen.
    static engine::Rect FigureArea(engine::Vec2 home);

    const std::vector<DigitSprites>& GetHpDigits(bool maximum) const { return maximum ? _maxHpDigits : _hpDigits; }
    const std::vector<DigitSprites>& GetLifeDigits(bool maximum) const {
        return maximum ? _maxLifeDigits : _lifeDigits;
    }
    const std::vector<Sprite2D>& GetSeparators(bool secondLine) const {
        return secondLine ? _lifeSeparators : _hpSeparators;
    }
    const engine::TextureHandle& GetDigitTexture(int digit) const;
    /// The word after the Health line's numbers, or with `secondLine` after the Life line's; none until loaded.
    const std::optional<Sprite2D>& GetCaption(bool secondLine) const { return _captions[secondLine ? 1 : 0]; }

    /// What each of the six places adds to where its numbers stand, by the party's formation.
    static std::array<engine::Vec2, kPlaces> GetSlotOffsets(int formation);
    /// How far a kind of number stands aside: 32 for kind 1, 16 for kind 2, else nothing.
    static int GetKindOffset(int kind);
    /// 1 when an enemy kind of the list is 256, 2 when it is 282, the first such entry deciding; else 0. Either
    /// kind stands alone and changes what the status overlay names.
    static int GetSpecialIdKind(std::span<const int> kinds);
    static engine::Color GetValueColor(int value, int maximum);
    /// Least significant first.
    static std::vector<int> ToDigits(int value);
    static int CountDigits(int value);
    static engine::TextureHandle LoadTexture(std::string_view name);
    static Sprite2D MakeDigitSprite(const engine::TextureHandle& texture);
    static Sprite2D MakeSeparatorSprite(const engine::TextureHandle& texture);

private:
    /// Where the numbers of a place may reach with their slashes at `block`, whatever values up to its maxima they
    /// show, with or without the words after them.
    engine::Rect NumbersReach(int position, engine::Vec2 block, bool captions) const;
    /// Where the numbers of each place stand, from `spots`, where the formation puts them, and the figures and
    /// reaches of `_layoutKey`, clear of its foes and command list.
    void LayOut(const std::array<engine::Vec2, kPlaces>& spots);
    /// Spots for numbers of this `reach` (around their slash) that stand next to `figure`, nearest first.
    static std::vector<engine::Vec2> SpotsAround(const engine::Rect& figure, const engine::Rect& reach);
    static void DrawTie(const Tie& tie);
    /// The line from numbers that cover `numbers` to the figure that covers `figure`, from the digits' strokes into
    /// the figure.
    static Tie TieBetween(const engine::Rect& numbers, const engine::Rect& figure);

    void SetNumber(std::vector<DigitSprites>& lists, int position, int value);
    static void ReleaseLists(std::vector<DigitSprites>& lists);

    static_assert(kPlaces == kNumberedPlaces);

    static inline bool _visible = false;
    std::vector<DigitSprites> _hpDigits;
    std::vector<DigitSprites> _maxHpDigits;
    std::vector<DigitSprites> _lifeDigits;
    std::vector<DigitSprites> _maxLifeDigits;
    std::vector<Sprite2D> _hpSeparators;
    std::vector<Sprite2D> _lifeSeparators;
    /// The lists exist between loading and releasing.
    bool _listsMade = false;
    std::array<engine::TextureHandle, 10> _digitTextures;
    engine::TextureHandle _separatorTexture;
    /// The words "Health" and "Life" after each line's maximum, in the language of the game.
    std::array<engine::TextureHandle, 2> _captionTextures;
    std::array<std::optional<Sprite2D>, 2> _captions;
    std::array<engine::Rect, kPlaces> _drawnAreas{};
    /// The foes whose pictures the numbers keep clear of.
    static constexpr int kFoePlaces = 10;
    /// What the layout of the numbers was worked out from: each shown place's home and the reach of its numbers
    /// around their slash, with their words and without; the rows of the tallest list that the members' commands
    /// show; where the foes' pictures stand.
    struct PlaceLayout {
        engine::Vec2 home;
        engine::Rect reach;
        engine::Rect figuresReach;
        bool operator==(const PlaceLayout&) const = default;
    };
    struct LayoutKey {
        int formation = -1;
        bool beside = false;
        int listRows = 0;
        std::array<PlaceLayout, kPlaces> places{};
        std::array<engine::Rect, kFoePlaces> foes{};
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey _layoutKey;
    std::array<engine::Vec2, kPlaces> _blocks{};
    std::array<std::optional<Tie>, kPlaces> _ties{};
    /// The places whose numbers stand without their words, where the others left no room for them.
    std::array<bool, kPlaces> _figuresOnly{};
    /// The rows of the longest command list of each place's member, as the last refresh found them; none for a
    /// member not on the field.
    std::array<int, kPlaces> _listRows{};
    /// The values that the digits of each place show, which colour the current ones.
    std::array<MemberNumbers, kPlaces> _shownValues{};
};

}  // namespace ember
