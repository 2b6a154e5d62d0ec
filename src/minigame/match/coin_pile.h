#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "render/sprite_2d.h"

namespace ember {

class MatchSurroundings;

/// A picture of a coin pile, placed by a point inside it: the pivot, (0, 0) at its top-left corner and (1, 1) at its
/// bottom-right. It shows a picture that the pile keeps, and owns only its sprite.
class PileSprite {
public:
    /// Takes the picture without owning it, and makes the sprite at its size, with position and pivot at (0, 0).
    void Init(const engine::TextureHandle& texture);
    /// Loads a picture of the coin folder by its name, owns it, and makes the sprite at its size.
    void LoadTexture(std::string_view name);
    /// Releases the sprite, and the picture when the sprite loaded it.
    void Release();
    /// False until `Init`, and again after `Release`.
    bool IsMade() const { return _sprite.has_value(); }
    void SetPosition(float x, float y) { _position = {x, y}; }
    /// Each coordinate is kept within 0 to 1.
    void SetPivot(float x, float y);
    void SetRenderQueue(int queue);
    /// Tints the picture, fully opaque; each channel runs from 0 to 255.
    void SetColor(int red, int green, int blue);
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    /// Where the picture's top-left corner goes: the position less the pivot's share of the size.
    engine::Vec2 GetCorner() const;
    void Draw();

private:
    engine::TextureHandle _texture;
    bool _ownsTexture = false;
    /// Made only when the sprite gets its picture: the match's two piles hold some six thousand pictures, each of
    /// whose materials would otherwise stand idle for the whole game.
    std::optional<Sprite2D> _sprite;
    engine::Vec2 _position{};
    engine::Vec2 _pivot{};
    int _width = 0;
    int _height = 0;
};

/// One stack of a coin pile, drawn from its bottom up in layers of 18, 8, 3 and 1 coins between a bottom and a top.
/// A falling coin uses one too, as its picture.
class CoinStack {
public:
    static constexpr int kTallest = 289;

    /// With `pictures`, the stack draws the coin pictures; without, it only measures itself.
    void Init(bool pictures);
    void Release();
    /// Ignored when negative.
    void SetLevel(int coins);
    void AddLevel(int coins) { _level += coins; }
    int GetLevel() const { return _level; }
    void SetPosition(float x, float y) { _position = {x, y}; }
    engine::Vec2 GetPosition() const { return _position; }
    void SetRenderQueue(int queue);
    /// Draws when the pictures are there, and in any case finds the y of its top.
    void Draw();
    float GetTopY() const { return _topY; }

private:
    /// Calls `action` on every picture of the stack.
    template <typename Action>
    void ForEachPiece(Action action);
    static void DrawPiece(PileSprite& piece, float height, float x, float& y);

    PileSprite _top;
    PileSprite _bottom;
    PileSprite _single;
    std::array<PileSprite, 2> _pieces1;
    std::array<PileSprite, 2> _pieces3;
    std::array<PileSprite, 2> _pieces8;
    std::array<PileSprite, 15> _pieces18;
    int _level = 0;
    float _topY = 0;
    engine::Vec2 _position{};
};

/// A side's money in a match, as a pile of coin stacks: an amount becomes coins of rising value that fall from above
/// the screen onto 24 stacks in five rows. The shown total grows as coins land; a pile is settled once the last drop
/// of its amount has landed.
class CoinPile {
public:
    static constexpr int kSlots = 24;
    static constexpr int kPoolSize = 100;
    static constexpr int kLandingSound = 121;
    static constexpr int kDropSound = 122;

    CoinPile();

    /// Without `sounds` the pile drops in silence; without `pictures` it draws nothing.
    void Init(MatchSurroundings* sounds, bool pictures = false);
    void Release();
    void SetPosition(float x, float y) { _anchor = {x, y}; }
    /// Plans the drops of an amount and starts them. A call while drops run replaces them.
    void AddAmount(std::int64_t amount);
    void Animate();
    /// Places the stacks and the falling coins, and draws them.
    void Layout();
    bool IsSettled() const { return !_busy; }
    std::int64_t GetTotal() const { return _total; }
    /// Coins placed on the stacks so far.
    int GetCoinCount() const { return _coinCount; }
    int GetStackLevel(int slot) const;
    int GetLayers() const { return _layers; }
    std::int64_t GetCoinValue() const { return _coinValue; }
    std::int64_t GetPaid() const { return _paid; }
    int CountDrops() const;
    /// The first pooled coin not in flight, or -1 when all are or the pile has no pool before Init.
    int GetFreeCoin() const;
    /// Places coins for an amount that has landed.
    void AddToStacks(std::int64_t amount);

    /// One drop of coins onto a stack.
    struct Drop {
        int slot = 0;
        int delay = 0;
        std::int64_t pieces = 0;
        std::int64_t amount = 0;  ///< 0 once it has landed.
        int coin = -1;            ///< The pooled coin in flight, or -1.
    };
    const std::vector<Drop>& GetDrops() const { return _drops; }

private:
    struct FallingCoin {
        CoinStack stack;
        bool inUse = false;
    };
    void StepDrop(int index, Drop& drop);
    void PlaySound(int number);

    /// The stacks and the pool of falling coins: some three thousand pieces, made by Init and let go by Release,
    /// since the game keeps both piles of its match for as long as it runs.
    struct Pieces {
        std::array<FallingCoin, kPoolSize> coins;
        std::array<CoinStack, kSlots> stacks;
    };

    std::array<engine::Vec2, kSlots> _slots{};
    std::unique_ptr<Pieces> _pieces;
    engine::Vec2 _anchor{};
    int _layers = 0;
    PileSprite _base;
    int _coinCount = 0;
    std::int64_t _total = 0;
    std::int64_t _coinValue = 1;
    float _valueStep = 0;
    std::int64_t _paid = 0;
    std::vector<Drop> _drops;
    std::vector<std::int64_t> _planned;  ///< Reused by `AddAmount`, so that a match allocates nothing once it runs.
    bool _busy = false;
    bool _initialised = false;
    bool _pictures = false;
    MatchSurroundings* _sounds = nullptr;
    int _soundFrame = -1;
    int _frame = 0;
};

}  // namespace ember
