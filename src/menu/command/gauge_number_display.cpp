#include "menu/command/gauge_number_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/progress/progress_record.h"
#include "menu/command/menu_help_line.h"
#include "menu/command/menu_touch_areas.h"
#include "render/virtual_screen.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "storage/file_util.h"
#include "text/panels/menu_page_parts.h"

namespace ember {
namespace {

constexpr std::string_view kDigitPrefix = "battle/gauge/digit";
constexpr std::string_view kSeparatorName = "battle/gauge/slash.png";
constexpr std::array<std::string_view, 2> kCaptionNames{"battle/gauge/caption_health_", "battle/gauge/caption_life_"};
/// The captions stand this far right of the slash, a clear gap past the last digit of a three-digit maximum, the
/// longest, so that the word never touches the number.
constexpr int kCaptionX = 87;
/// Over the figures, under the windows.
constexpr int kQueue = 3000;

/// Where a place's numbers stand against the point of its figure: the slashes, the current values ending left of
/// them and the maxima starting right of them, the Health line above the Life line. The digits and the slash keep a
/// little space between their outlines, so that the slash reads apart from both numbers.
constexpr int kBlockX = -82;
constexpr int kBlockY = -8;
constexpr int kCurrentX = -15;
constexpr int kMaximumX = 55;
constexpr int kDigitPitch = 16;
constexpr int kHpLineY = -26;
/// The slash's picture is larger than a digit's and its stroke sits low in it: raised by this much, it stands level
/// with the digits of its line rather than running below them.
constexpr int kSlashRise = 10;
/// How far the numbers reach around their slash: three digits each side, half a digit high above and below.
constexpr int kNumbersLeft = kCurrentX - 2 * kDigitPitch - kDigitPitch / 2;
constexpr int kNumbersRight = kMaximumX + kDigitPitch / 2;
constexpr int kHalfDigitHeight = 12;
/// Numbers that the command list could cover stand on the figure's other side, clear of its right edge.
constexpr int kFigureHalfWidth = 27;
constexpr int kBesideFigureX = kFigureHalfWidth + 4 - kNumbersLeft;
/// Numbers that would leave the screen on the figure's other side stay where they were.
constexpr float kScreenRight = 960.0f;
/// A member standing low in the column keeps its Life line, slash included, a little above the help line, which
/// would otherwise cover the foot of its digits.
constexpr float kLowestLifeLine = static_cast<float>(MenuHelpLine::kY) - 28.0f;
/// Where the numbers of a place without a member wait.
constexpr engine::Vec2 kOffScreen{-480, -270};
/// A unit of this kind stands in an ally's place but shows no numbers.
constexpr int kNumberlessKind = 282;
constexpr int kFirstSpecialKind = 256;

/// How far each place's numbers move from their usual spot in one formation.
struct FormationNumberShifts {
    int formation;
    std::array<engine::Vec2, GaugeNumberDisplay::kPlaces> offsets;
};

constexpr engine::Vec2 kNone{0, 0};
constexpr engine::Vec2 kReserveShift{12, 0};
const std::array<FormationNumberShifts, 9> kOffsets{{
    {0, {kNone, kNone, kNone, kNone, kNone, kReserveShift}},
    {2, {kNone, kNone, kNone, {0, -16}, {0, 16}, kReserveShift}},
    {4, {kNone, kNone, kNone, {0, -28}, {0, 28}, kReserveShift}},
    {6, {kNone, kNone, {134, 0}, kNone, kNone, kReserveShift}},
    {7, {kNone, kNone, kNone, {70, 48}, {70, -58}, kReserveShift}},
    {9, {kNone, kNone, kNone, kNone, {-12, 0}, kReserveShift}},
    {12, {kNone, {134, -20}, {134, 0}, kNone, kNone, kNone}},
    {13, {kNone, {134, -20}, {134, 0}, kNone, kNone, kNone}},
    {18, {kNone, {72, 48}, kNone, kNone, kNone, kReserveShift}},
}};

/// A maximum of one or two digits starts where a longer one would, so that the three line up after the slash.
int MaximumShift(const GaugeNumberDisplay::DigitSprites& digits) {
    if (digits.size() == 1) {
        return 2 * kDigitPitch;
    }
    return digits.size() == 2 ? kDigitPitch : 0;
}

constexpr engine::Color kWhite{1, 1, 1, 1};

void DrawTinted(Sprite2D& sprite, float x, float y, const engine::Color& color = kWhite) {
    sprite.SetColor(color);
    sprite.Draw(x, y);
}

void DrawDigits(GaugeNumberDisplay::DigitSprites& digits, float x, float y, const engine::Color& color = kWhite) {
    for (int k = 0; k < std::ssize(digits); ++k) {
        DrawTinted(At(digits, k), x - static_cast<float>(kDigitPitch * k), y, color);
    }
}

/// The smallest rectangle holding both, an empty one adding nothing.
engine::Rect Joined(const engine::Rect& a, const engine::Rect& b) {
    if (a.width <= 0 || a.height <= 0) {
        return b;
    }
    if (b.width <= 0 || b.height <= 0) {
        return a;
    }
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    return {left, top, std::max(a.MaxX(), b.MaxX()) - left, std::max(a.MaxY(), b.MaxY()) - top};
}

/// Where a sprite placed at that point covers the screen.
engine::Rect Covered(const Sprite2D& sprite, float x, float y) {
    const engine::Vec2 size = sprite.GetSize() * sprite.GetScale();
    return {x, y, size.x, size.y};
}

engine::Rect Covered(const Sprite2D& sprite) {
    return Covered(sprite, sprite.GetPosition().x, sprite.GetPosition().y);
}

engine::Rect Covered(const GaugeNumberDisplay::DigitSprites& digits) {
    engine::Rect area;
    for (const Sprite2D& sprite : digits) {
        area = Joined(area, Covered(sprite));
    }
    return area;
}

template <typename List>
List* EntryOf(std::vector<List>& lists, int position) {
    return HasIndex(lists, position) ? &At(lists, position) : nullptr;
}

bool Overlapping(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.MaxX() && b.x < a.MaxX() && a.y < b.MaxY() && b.y < a.MaxY();
}

/// Whether numbers with this slash position could stand under the command list at its tallest.
bool UnderTheList(engine::Vec2 block) {
    const WindowRect& list = MenuPageFrame::kLargestRect;
    return block.x + kNumbersLeft < list.x + list.width && block.x + kNumbersRight > list.x &&
           block.y + kHpLineY - kHalfDigitHeight < list.y + list.height && block.y + kHalfDigitHeight > list.y;
}

bool ShowsNumbers(const BattleUnit& unit, const SceneScriptPlayer& stage, int position) {
    return unit.IsOnField() && stage.Stage().Sprite(position) != nullptr && unit._characterId != kNumberlessKind;
}

}  // namespace

void GaugeNumberDisplay::LoadResources() {
    _listsMade = true;
    for (int digit = 0; digit < std::ssize(_digitTextures); ++digit) {
        engine::TextureHandle& texture = At(_digitTextures, digit);
        if (!texture) {
            texture = LoadTexture(std::string(kDigitPrefix) + std::to_string(digit) + ".png");
        }
    }
    // The slash is loaded afresh every time; the one before it is let go rather than lost.
    if (_separatorTexture) {
        FileUtil::ReleaseTexture(_separatorTexture);
    }
    _separatorTexture = LoadTexture(kSeparatorName);
    const std::string_view language = GameMain::Language() == LanguageSetting::kEnglish ? "en" : "ja";
    for (std::size_t line = 0; line < _captions.size(); ++line) {
        if (!_captionTextures[line]) {
            _captionTextures[line] = LoadTexture(std::string(kCaptionNames[line]) + std::string(language) + ".png");
            _captions[line] = MakeDigitSprite(_captionTextures[line]);
        }
    }
}

void GaugeNumberDisplay::ReleaseLists(std::vector<DigitSprites>& lists) {
    for (DigitSprites& digits : lists) {
        for (Sprite2D& sprite : digits) {
            sprite.Release();
        }
        digits.clear();
    }
    lists.clear();
}

void GaugeNumberDisplay::ReleaseAll() {
    _drawnAreas.fill({});
    ReleaseLists(_hpDigits);
    ReleaseLists(_maxHpDigits);
    ReleaseLists(_lifeDigits);
    ReleaseLists(_maxLifeDigits);
    for (std::vector<Sprite2D>* separators : {&_hpSeparators, &_lifeSeparators}) {
        for (Sprite2D& sprite : *separators) {
            sprite.Release();
        }
        separators->clear();
    }
}

void GaugeNumberDisplay::Release() {
    if (!_listsMade) {
        return;
    }
    ReleaseAll();
    _listsMade = false;
    SetEnabled(0);
}

void GaugeNumberDisplay::ReleaseTextures() {
    for (engine::TextureHandle& texture : _digitTextures) {
        if (texture) {
            FileUtil::ReleaseTexture(texture);
        }
        texture = nullptr;
    }
    FileUtil::ReleaseTexture(_separatorTexture);
    _separatorTexture = nullptr;
    for (std::size_t line = 0; line < _captions.size(); ++line) {
        if (_captions[line]) {
            _captions[line]->Release();
            _captions[line].reset();
        }
        FileUtil::ReleaseTexture(_captionTextures[line]);
        _captionTextures[line] = nullptr;
    }
}

void GaugeNumberDisplay::Hide() {
    ReleaseAll();
    SetEnabled(0);
}

void GaugeNumberDisplay::RefreshAll(const SceneScriptPlayer& /*stage*/) {
    const GamePreset& preset = GameMain::Preset();
    for (int position = 0; position < kPlaces; ++position) {
        const BattleUnit& unit = *At(preset.AllyUnits, position);
        SetMemberNumbers(position, {unit.GetHp(), unit.GetMaxHp(), unit.GetLife(), unit.GetMaxLife()});
    }
    SetEnabled(1);
}

void GaugeNumberDisplay::SetMemberNumbers(int position, const MemberNumbers& numbers) {
    SetHpDigits(position, numbers.hp, false);
    SetHpDigits(position, numbers.maxHp, true);
    SetLifeDigits(position, numbers.life, false);
    SetLifeDigits(position, numbers.maxLife, true);
    SetSeparator(position, false);
    SetSeparator(position, true);
}

void GaugeNumberDisplay::TakeShownNumbers(SceneStage& stage) {
    for (int position = 0; position < kPlaces; ++position) {
        const std::optional<MemberNumbers> numbers = stage.TakeShownMemberNumbers(position);
        // A place that no refresh filled has no entries to replace: setting it would fill an earlier place's.
        const bool filled = HasIndex(_hpDigits, position) && HasIndex(_maxHpDigits, position) &&
                            HasIndex(_lifeDigits, position) && HasIndex(_maxLifeDigits, position) &&
                            HasIndex(_hpSeparators, position) && HasIndex(_lifeSeparators, position);
        if (numbers && filled && *numbers != At(_shownValues, position)) {
            SetMemberNumbers(position, *numbers);
        }
    }
}

void GaugeNumberDisplay::SetNumber(std::vector<DigitSprites>& lists, int position, int value) {
    DigitSprites digits;
    for (const int digit : ToDigits(value)) {
        digits.push_back(MakeDigitSprite(GetDigitTexture(digit)));
    }
    if (DigitSprites* old = EntryOf(lists, position)) {
        for (Sprite2D& sprite : *old) {
            sprite.Release();
        }
        *old = std::move(digits);
        return;
    }
    lists.push_back(std::move(digits));
}

void GaugeNumberDisplay::SetHpDigits(int position, int value, bool maximum) {
    SetNumber(maximum ? _maxHpDigits : _hpDigits, position, value);
    if (HasIndex(_shownValues, position)) {
        (maximum ? At(_shownValues, position).maxHp : At(_shownValues, position).hp) = value;
    }
}

void GaugeNumberDisplay::SetLifeDigits(int position, int value, bool maximum) {
    SetNumber(maximum ? _maxLifeDigits : _lifeDigits, position, value);
    if (HasIndex(_shownValues, position)) {
        (maximum ? At(_shownValues, position).maxLife : At(_shownValues, position).life) = value;
    }
}

void GaugeNumberDisplay::SetSeparator(int position, bool secondLine) {
    std::vector<Sprite2D>& separators = secondLine ? _lifeSeparators : _hpSeparators;
    Sprite2D sprite = MakeSeparatorSprite(_separatorTexture);
    if (Sprite2D* old = EntryOf(separators, position)) {
        old->Release();
        *old = std::move(sprite);
        return;
    }
    separators.push_back(std::move(sprite));
}

void GaugeNumberDisplay::Draw(const SceneScriptPlayer& stage) {
    if (!_visible) {
        return;
    }
    const std::array<engine::Vec2, kPlaces> offsets = GetSlotOffsets(GameMain::Progress()._formation);
    const GamePreset& preset = GameMain::Preset();
    const auto places =
        static_cast<int>(std::min({std::size_t{kPlaces}, _hpSeparators.size(), _lifeSeparators.size(), _hpDigits.size(),
                                   _maxHpDigits.size(), _lifeDigits.size(), _maxLifeDigits.size()}));
    // The side is chosen by the figures' homes, so that the numbers keep it while the figures step about; when the
    // command list could cover one member's numbers, every member's stand on the other side, so that they read alike.
    bool beside = false;
    for (int position = 0; position < places; ++position) {
        if (ShowsNumbers(*At(preset.AllyUnits, position), stage, position)) {
            const engine::Vec2 shift = At(offsets, position) + engine::Vec2(kBlockX, kBlockY);
            beside = beside || UnderTheList(engine::Vec2(At(stage.Stage()._slotBasePositions, position)) + shift);
        }
    }
    std::array<engine::Vec2, kPlaces> blocks;
    blocks.fill(kOffScreen);
    for (int position = 0; position < places; ++position) {
        if (!ShowsNumbers(*At(preset.AllyUnits, position), stage, position)) {
            continue;
        }
        // Beside the member's place in the formation, not where its figure stands this frame: a member who steps
        // out to strike or lies fallen leaves its numbers where the player reads them, clear of the foe and of the
        // next member's. A change of formation moves the place, and the numbers with it.
        const engine::Vec2 home(At(stage.Stage()._slotBasePositions, position));
        const engine::Vec2 shift = At(offsets, position) + engine::Vec2(kBlockX, kBlockY);
        engine::Vec2 block = home + shift;
        const float besideX = home.x + kBesideFigureX;
        const bool fitsBeside = besideX + kNumbersRight <= kScreenRight;
        if (beside && fitsBeside) {
            block.x = besideX;
        }
        block.y = std::min(block.y, kLowestLifeLine);
        // Numbers beside the figure go over to its other side whole, clear of its left edge.
        const float otherSideX = block.x == besideX
                                     ? home.x - kFigureHalfWidth - 4 - NumbersReach(position, engine::Vec2(0, 0)).MaxX()
                                     : (fitsBeside ? besideX : block.x);
        const engine::Rect figure{home.x - MenuTouchAreas::kAllyAreaLeft, home.y - MenuTouchAreas::kAllyAreaTop,
                                  MenuTouchAreas::kAllyAreaWidth, MenuTouchAreas::kAllyAreaHeight};
        At(blocks, position) =
            ClearOfEarlierNumbers(position, block, otherSideX, figure, std::span(blocks).first(position));
    }
    for (int position = 0; position < places; ++position) {
        const engine::Vec2 block = At(blocks, position);
        const float currentX = block.x + kCurrentX;
        const float maximumX = block.x + kMaximumX;
        const float hpY = block.y + kHpLineY;
        // A current value below half its maximum turns orange, and at nothing red, so that a member near its end
        // stands out.
        const MemberNumbers& values = At(_shownValues, position);
        DrawTinted(At(_hpSeparators, position), block.x, hpY - kSlashRise);
        DrawDigits(At(_hpDigits, position), currentX, hpY, GetValueColor(values.hp, values.maxHp));
        DigitSprites& maxHp = At(_maxHpDigits, position);
        DrawDigits(maxHp, maximumX - static_cast<float>(MaximumShift(maxHp)), hpY);
        DrawTinted(At(_lifeSeparators, position), block.x, block.y - kSlashRise);
        DrawDigits(At(_lifeDigits, position), currentX, block.y, GetValueColor(values.life, values.maxLife));
        DigitSprites& maxLife = At(_maxLifeDigits, position);
        DrawDigits(maxLife, maximumX - static_cast<float>(MaximumShift(maxLife)), block.y);
        engine::Rect& area = At(_drawnAreas, position);
        area = {};
        if (block.x == kOffScreen.x) {
            continue;
        }
        for (const Sprite2D* sprite : {&At(_hpSeparators, position), &At(_lifeSeparators, position)}) {
            // The raised picture's empty top stays out: what shows starts level with the digits.
            engine::Rect slash = Covered(*sprite);
            slash.y += kSlashRise;
            slash.height -= kSlashRise;
            area = Joined(area, slash);
        }
        for (const DigitSprites* digits : {&At(_hpDigits, position), &maxHp, &At(_lifeDigits, position), &maxLife}) {
            area = Joined(area, Covered(*digits));
        }
        if (_captions[0] && _captions[1]) {
            _captions[0]->DrawCopy(block.x + kCaptionX, hpY);
            _captions[1]->DrawCopy(block.x + kCaptionX, block.y);
            area = Joined(area, Covered(*_captions[0], block.x + kCaptionX, hpY));
            area = Joined(area, Covered(*_captions[1], block.x + kCaptionX, block.y));
        }
    }
}

engine::Rect GaugeNumberDisplay::NumbersReach(int position, engine::Vec2 block) const {
    // As many digits before the slash as the longer maximum has, since no current value is longer; the maxima and
    // the longer word after it; from the top of the Health line's digits to the foot of the Life line's.
    const DigitSprites& maxHp = At(_maxHpDigits, position);
    const DigitSprites& maxLife = At(_maxLifeDigits, position);
    const DigitSprites& longer = maxHp.size() >= maxLife.size() ? maxHp : maxLife;
    const engine::Vec2 digit =
        longer.empty() ? engine::Vec2(0, 0) : longer.front().GetSize() * longer.front().GetScale();
    float right = kMaximumX + digit.x;
    for (const std::optional<Sprite2D>& caption : _captions) {
        if (caption) {
            right = std::max(right, kCaptionX + caption->GetSize().x * caption->GetScale().x);
        }
    }
    // The slash's stroke may reach a little lower than the digits.
    float bottom = digit.y;
    if (HasIndex(_lifeSeparators, position)) {
        const Sprite2D& slash = At(_lifeSeparators, position);
        bottom = std::max(bottom, slash.GetSize().y * slash.GetScale().y - kSlashRise);
    }
    const auto left = static_cast<float>(kCurrentX - kDigitPitch * (std::max<int>(std::ssize(longer), 1) - 1));
    return {block.x + left, block.y + kHpLineY, right - left, bottom - kHpLineY};
}

engine::Vec2 GaugeNumberDisplay::ClearOfEarlierNumbers(int position, engine::Vec2 block, float otherSideX,
                                                       const engine::Rect& figure,
                                                       std::span<const engine::Vec2> earlier) const {
    std::vector<engine::Rect> taken;
    for (int other = 0; other < std::ssize(earlier); ++other) {
        if (earlier[static_cast<std::size_t>(other)].x != kOffScreen.x) {
            taken.push_back(NumbersReach(other, earlier[static_cast<std::size_t>(other)]));
        }
    }
    const auto clear = [&](engine::Vec2 at) {
        const engine::Rect reach = NumbersReach(position, at);
        return std::ranges::none_of(taken, [&](const engine::Rect& other) { return Overlapping(reach, other); });
    };
    if (clear(block)) {
        return block;
    }
    // The least moves that take the numbers past an edge of one they cover, whole pixels each, and the figure's other
    // side; the shortest one that clears them all, stays on the screen, above the help line and out from under the
    // command list, and off the member's own figure, wins.
    const engine::Rect reach = NumbersReach(position, block);
    std::vector<engine::Vec2> moves{{otherSideX - block.x, 0}};
    for (const engine::Rect& other : taken) {
        if (Overlapping(reach, other)) {
            moves.push_back({std::ceil(other.MaxX() - reach.x), 0});
            moves.push_back({std::floor(other.x - reach.MaxX()), 0});
            moves.push_back({0, std::ceil(other.MaxY() - reach.y)});
            moves.push_back({0, std::floor(other.y - reach.MaxY())});
        }
    }
    std::ranges::stable_sort(moves, {}, [](engine::Vec2 move) { return std::abs(move.x) + std::abs(move.y); });
    for (const engine::Vec2 move : moves) {
        const engine::Vec2 at = block + move;
        const engine::Rect moved = NumbersReach(position, at);
        if (move != engine::Vec2(0, 0) && clear(at) && moved.x >= 0 && moved.MaxX() <= kScreenRight && moved.y >= 0 &&
            at.y <= kLowestLifeLine && !UnderTheList(at) && !Overlapping(moved, figure)) {
            return at;
        }
    }
    return block;
}

engine::Rect GaugeNumberDisplay::GetDrawnArea(int position) const {
    return HasIndex(_drawnAreas, position) ? At(_drawnAreas, position) : engine::Rect{};
}

const engine::TextureHandle& GaugeNumberDisplay::GetDigitTexture(int digit) const {
    return At(_digitTextures, digit);
}

std::array<engine::Vec2, GaugeNumberDisplay::kPlaces> GaugeNumberDisplay::GetSlotOffsets(int formation) {
    for (const FormationNumberShifts& row : kOffsets) {
        if (row.formation == formation) {
            return row.offsets;
        }
    }
    return {};
}

int GaugeNumberDisplay::GetKindOffset(int kind) {
    if (kind == 1) {
        return 32;
    }
    return kind == 2 ? 16 : 0;
}

int GaugeNumberDisplay::GetSpecialIdKind(std::span<const int> kinds) {
    for (const int kind : kinds) {
        if (kind == kFirstSpecialKind) {
            return 1;
        }
        if (kind == kNumberlessKind) {
            return 2;
        }
    }
    return 0;
}

engine::Color GaugeNumberDisplay::GetValueColor(int value, int maximum) {
    if (value <= 0) {
        return {1, 0, 0, 1};
    }
    if (value < maximum / 2) {
        return {1, 0.5F, 0, 1};
    }
    return {1, 1, 1, 1};
}

int GaugeNumberDisplay::CountDigits(int value) {
    if (value <= 0) {
        return 1;
    }
    return static_cast<int>(std::floor(std::log10(static_cast<float>(value)))) + 1;
}

std::vector<int> GaugeNumberDisplay::ToDigits(int value) {
    std::vector<int> digits;
    const int count = CountDigits(value);
    for (int k = 0; k < count; ++k) {
        digits.push_back(std::abs(value % 10));
        value /= 10;
    }
    return digits;
}

engine::TextureHandle GaugeNumberDisplay::LoadTexture(std::string_view name) {
    return FileUtil::LoadTexture(name, false);
}

Sprite2D GaugeNumberDisplay::MakeDigitSprite(const engine::TextureHandle& texture) {
    Sprite2D sprite;
    sprite.SetTexture(texture);
    sprite.SetFlipFlags(DrawFlags::kFlipY);
    sprite.SetScale(kDigitScale);
    sprite.SetRenderQueue(kQueue);
    return sprite;
}

Sprite2D GaugeNumberDisplay::MakeSeparatorSprite(const engine::TextureHandle& texture) {
    Sprite2D sprite = MakeDigitSprite(texture);
    sprite.SetScale(kSeparatorScale);
    return sprite;
}

}  // namespace ember
