#include "menu/command/gauge_number_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "field/models/map_model.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_help_line.h"
#include "menu/command/menu_touch_areas.h"
#include "render/screen_manager.h"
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
/// What a member's figure covers, from its feet up.
constexpr float kFigureWidth = 32;
constexpr float kFigureHeight = 54;
/// Numbers moved beside, over or under their figure keep this far from it.
constexpr float kNearGap = 4;
constexpr float kFarthestNearGap = 20;
/// Numbers that stand apart from their figure keep at least this far from it, so that the line to it shows, and are
/// looked for on a grid of this step.
constexpr float kLeastTie = 8;
constexpr float kTieSearchStep = 4;
/// A tie runs from this far inside the digits' pictures, past their clear edges, and this far into the figure.
constexpr float kTieIntoDigits = 3;
constexpr float kTieIntoFigure = 7;
constexpr engine::Color32 kTieLight{255, 255, 255};
constexpr engine::Color32 kTieEdge{26, 20, 32};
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

/// How far apart two areas stand: nothing where they touch or cover each other.
float Gap(const engine::Rect& a, const engine::Rect& b) {
    const float across = std::max({0.0f, a.x - b.MaxX(), b.x - a.MaxX()});
    const float down = std::max({0.0f, a.y - b.MaxY(), b.y - a.MaxY()});
    return std::hypot(across, down);
}

/// How far a point stands from an area: nothing inside it.
float Distance(engine::Vec2 point, const engine::Rect& area) {
    return Gap({point.x, point.y, 0, 0}, area);
}

engine::Rect Moved(const engine::Rect& area, engine::Vec2 by) {
    return {area.x + by.x, area.y + by.y, area.width, area.height};
}

/// The command list around so many rows.
engine::Rect ListArea(int rows) {
    const WindowRect list = MenuPageFrame::RectForRows(rows);
    return {static_cast<float>(list.x), static_cast<float>(list.y), static_cast<float>(list.width),
            static_cast<float>(list.height)};
}

/// The same area, this much smaller on every side.
engine::Rect Inset(const engine::Rect& area, float by) {
    const float across = std::min(by, area.width / 2);
    const float down = std::min(by, area.height / 2);
    return {area.x + across, area.y + down, area.width - 2 * across, area.height - 2 * down};
}

/// Along one axis, the nearest points of two spans: their ends that face each other, or both in the middle of what
/// they share.
std::pair<float, float> NearestAlong(float aLow, float aHigh, float bLow, float bHigh) {
    if (aHigh < bLow) {
        return {aHigh, bLow};
    }
    if (bHigh < aLow) {
        return {aLow, bHigh};
    }
    const float middle = std::round((std::max(aLow, bLow) + std::min(aHigh, bHigh)) / 2);
    return {middle, middle};
}

GaugeNumberDisplay::Tie NearestPoints(const engine::Rect& from, const engine::Rect& to) {
    const auto [fromX, toX] = NearestAlong(from.x, from.MaxX(), to.x, to.MaxX());
    const auto [fromY, toY] = NearestAlong(from.y, from.MaxY(), to.y, to.MaxY());
    return {{fromX, fromY}, {toX, toY}};
}

/// Whether the line from `from` to `to` passes through the inside of `area`.
bool Crosses(engine::Vec2 from, engine::Vec2 to, const engine::Rect& area) {
    float enter = 0;
    float leave = 1;
    const engine::Vec2 along = to - from;
    const std::array<std::pair<float, float>, 4> sides{{{-along.x, from.x - area.x},
                                                        {along.x, area.MaxX() - from.x},
                                                        {-along.y, from.y - area.y},
                                                        {along.y, area.MaxY() - from.y}}};
    for (const auto& [towards, room] : sides) {
        if (towards == 0) {
            if (room <= 0) {
                return false;
            }
            continue;
        }
        const float at = room / towards;
        if (towards < 0) {
            enter = std::max(enter, at);
        } else {
            leave = std::min(leave, at);
        }
    }
    return enter < leave;
}

/// Whether numbers with this slash position could stand under a command list of so many rows.
bool UnderTheList(engine::Vec2 block, int rows) {
    const WindowRect list = MenuPageFrame::RectForRows(rows);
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
        // The command list is as tall as the member's longest one, six rows at most; the numbers keep clear of the
        // tallest list of the members on the field rather than of the tallest any member could have.
        int rows = 0;
        if (unit.IsOnField()) {
            for (const std::vector<int>& list : MenuCommandRows::BuildCommandRows(unit)) {
                rows = std::max(rows, static_cast<int>(list.size()));
            }
        }
        At(_listRows, position) = std::min(rows, BattleCommandMenu::kVisibleRows);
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
    // The tallest list that a shown member's commands make; with none known, the tallest there is.
    int listRows = 0;
    for (int position = 0; position < places; ++position) {
        if (ShowsNumbers(*At(preset.AllyUnits, position), stage, position)) {
            listRows = std::max(listRows, At(_listRows, position));
        }
    }
    if (listRows == 0) {
        listRows = BattleCommandMenu::kVisibleRows;
    }
    // The side is chosen by the figures' homes, so that the numbers keep it while the figures step about; when the
    // command list could cover one member's numbers, every member's stand on the other side, so that they read alike.
    bool beside = false;
    for (int position = 0; position < places; ++position) {
        if (ShowsNumbers(*At(preset.AllyUnits, position), stage, position)) {
            const engine::Vec2 shift = At(offsets, position) + engine::Vec2(kBlockX, kBlockY);
            beside =
                beside || UnderTheList(engine::Vec2(At(stage.Stage()._slotBasePositions, position)) + shift, listRows);
        }
    }
    // The numbers stand where the formation puts them; a member's spot is worked out again only when the figures'
    // homes, the widths of the numbers, the list's height or the foes on the stage change.
    LayoutKey key{GameMain::Progress()._formation, beside, listRows, {}, {}};
    static_assert(kFoePlaces == SceneStage::kSideSlots);
    for (int foe = 0; foe < kFoePlaces && foe < std::ssize(GameState::EnemyEntries); ++foe) {
        const MapModel* model = stage.Stage().Model(SceneStage::kSideSlots + foe);
        if (model != nullptr && model->IsVisible()) {
            const engine::Vec2 home(At(stage.Stage()._slotBasePositions, SceneStage::kSideSlots + foe));
            At(key.foes, foe) = MenuTouchAreas::EnemyPictureArea(At(GameState::EnemyEntries, foe).KindId, home);
        }
    }
    std::array<engine::Vec2, kPlaces> spots;
    spots.fill(kOffScreen);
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
        if (beside && besideX + kNumbersRight <= kScreenRight) {
            block.x = besideX;
        }
        block.y = std::min(block.y, kLowestLifeLine);
        At(spots, position) = block;
        At(key.places, position) = {home, NumbersReach(position, engine::Vec2(0, 0), true),
                                    NumbersReach(position, engine::Vec2(0, 0), false)};
    }
    if (key != _layoutKey) {
        _layoutKey = key;
        LayOut(spots);
    }
    const std::array<engine::Vec2, kPlaces>& blocks = _blocks;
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
        if (_captions[0] && _captions[1] && !At(_figuresOnly, position)) {
            _captions[0]->DrawCopy(block.x + kCaptionX, hpY);
            _captions[1]->DrawCopy(block.x + kCaptionX, block.y);
            area = Joined(area, Covered(*_captions[0], block.x + kCaptionX, hpY));
            area = Joined(area, Covered(*_captions[1], block.x + kCaptionX, block.y));
        }
        if (const std::optional<Tie>& tie = At(_ties, position)) {
            DrawTie(*tie);
        }
    }
}

engine::Rect GaugeNumberDisplay::NumbersReach(int position, engine::Vec2 block, bool captions) const {
    // As many digits before the slash as the longer maximum has, since no current value is longer; the maxima and
    // the longer word after it; from the top of the Health line's digits to the foot of the Life line's.
    const DigitSprites& maxHp = At(_maxHpDigits, position);
    const DigitSprites& maxLife = At(_maxLifeDigits, position);
    const DigitSprites& longer = maxHp.size() >= maxLife.size() ? maxHp : maxLife;
    const engine::Vec2 digit =
        longer.empty() ? engine::Vec2(0, 0) : longer.front().GetSize() * longer.front().GetScale();
    float right = kMaximumX + digit.x;
    for (const std::optional<Sprite2D>& caption : _captions) {
        if (caption && captions) {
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

engine::Rect GaugeNumberDisplay::FigureArea(engine::Vec2 home) {
    const engine::Vec2 feet = home + engine::Vec2(SceneStage::kFeetFromPoint);
    return {feet.x - kFigureWidth / 2, feet.y - kFigureHeight, kFigureWidth, kFigureHeight};
}

void GaugeNumberDisplay::LayOut(const std::array<engine::Vec2, kPlaces>& spots) {
    _blocks.fill(kOffScreen);
    _ties.fill(std::nullopt);
    _figuresOnly.fill(false);
    std::vector<int> shown;
    std::array<engine::Rect, kPlaces> figures{};
    for (int position = 0; position < kPlaces; ++position) {
        if (At(spots, position).x != kOffScreen.x) {
            shown.push_back(position);
            At(figures, position) = FigureArea(At(_layoutKey.places, position).home);
        }
    }
    std::vector<engine::Rect> foes;
    for (const engine::Rect& foe : _layoutKey.foes) {
        if (foe.width > 0 && foe.height > 0) {
            foes.push_back(foe);
        }
    }
    const engine::Rect list = ListArea(_layoutKey.listRows);
    std::vector<engine::Rect> taken;
    const auto reachAt = [&](int position, engine::Vec2 block, bool captions) {
        const PlaceLayout& place = At(_layoutKey.places, position);
        return Moved(captions ? place.reach : place.figuresReach, block);
    };
    // On the screen, above the help line, out from under the command list and off every figure, every foe's
    // picture and the numbers placed so far.
    const auto clear = [&](const engine::Rect& reach, engine::Vec2 block) {
        if (reach.x < 0 || reach.MaxX() > kScreenRight || reach.y < 0 || block.y > kLowestLifeLine ||
            Overlapping(reach, list)) {
            return false;
        }
        const auto covers = [&](const engine::Rect& other) { return Overlapping(reach, other); };
        return std::ranges::none_of(shown, [&](int other) { return covers(At(figures, other)); }) &&
               std::ranges::none_of(foes, covers) && std::ranges::none_of(taken, covers);
    };
    // Numbers read as a member's own when no other figure's middle, and no foe's picture, stands as near them.
    const auto ownFigureNearest = [&](int position, const engine::Rect& reach) {
        const float own = Distance(At(figures, position).Center(), reach);
        return std::ranges::none_of(shown,
                                    [&](int other) {
                                        return other != position && Distance(At(figures, other).Center(), reach) <= own;
                                    }) &&
               std::ranges::none_of(foes, [&](const engine::Rect& foe) { return Gap(foe, reach) <= own; });
    };
    const auto fits = [&](int position, engine::Vec2 block, bool captions) {
        const engine::Rect reach = reachAt(position, block, captions);
        return clear(reach, block) && ownFigureNearest(position, reach);
    };
    const auto place = [&](int position, engine::Vec2 block, bool captions) {
        At(_blocks, position) = block;
        At(_figuresOnly, position) = !captions;
        taken.push_back(reachAt(position, block, captions));
    };
    // The formation's own spots first, wherever they read as the member's; then, for the others in the party's
    // order, the nearest spot beside, above or below the figure that does, with the words after the numbers, and
    // then for those still left without them.
    std::vector<int> moved;
    for (const int position : shown) {
        if (fits(position, At(spots, position), true)) {
            place(position, At(spots, position), true);
        } else {
            moved.push_back(position);
        }
    }
    for (const bool captions : {true, false}) {
        std::vector<int> left;
        for (const int position : moved) {
            const PlaceLayout& layout = At(_layoutKey.places, position);
            const std::vector<engine::Vec2> near =
                SpotsAround(At(figures, position), captions ? layout.reach : layout.figuresReach);
            const auto found =
                std::ranges::find_if(near, [&](engine::Vec2 block) { return fits(position, block, captions); });
            if (found != near.end()) {
                place(position, *found, captions);
            } else {
                left.push_back(position);
            }
        }
        moved = std::move(left);
    }
    // A member whom the others and the command list leave no room beside gets the clear spot nearest its figure, a
    // little apart from it and nearer it than any foe, and a line from the digits to the figure that passes no other
    // figure, numbers or foe, nor the words after its own digits; failing that, the same without the words.
    const auto tiedSpot = [&](int position, bool captions) {
        const engine::Rect& figure = At(figures, position);
        std::optional<std::pair<engine::Vec2, Tie>> best;
        float bestLength = 0;
        for (float y = 0; y <= kLowestLifeLine; y += kTieSearchStep) {
            for (float x = 0; x <= kScreenRight; x += kTieSearchStep) {
                const engine::Vec2 block{x, y};
                const engine::Rect reach = reachAt(position, block, captions);
                if (!clear(reach, block)) {
                    continue;
                }
                const float length = Gap(reach, figure);
                if (length < kLeastTie || (best && length >= bestLength) ||
                    std::ranges::any_of(foes, [&](const engine::Rect& foe) { return Gap(foe, reach) <= length; })) {
                    continue;
                }
                const engine::Rect digits = reachAt(position, block, false);
                const Tie tie = TieBetween(digits, figure);
                if (captions && tie.to.x > digits.MaxX()) {
                    continue;
                }
                const auto crossed = [&](const engine::Rect& other) { return Crosses(tie.from, tie.to, other); };
                if (std::ranges::any_of(shown,
                                        [&](int other) { return other != position && crossed(At(figures, other)); }) ||
                    std::ranges::any_of(taken, crossed) || std::ranges::any_of(foes, crossed)) {
                    continue;
                }
                best = {block, tie};
                bestLength = length;
            }
        }
        return best;
    };
    for (const int position : moved) {
        bool captions = true;
        std::optional<std::pair<engine::Vec2, Tie>> best = tiedSpot(position, captions);
        if (!best) {
            captions = false;
            best = tiedSpot(position, captions);
        }
        if (best) {
            place(position, best->first, captions);
            At(_ties, position) = best->second;
        } else {
            place(position, At(spots, position), true);
        }
    }
}

std::vector<engine::Vec2> GaugeNumberDisplay::SpotsAround(const engine::Rect& figure, const engine::Rect& reach) {
    // Beside the figure and level with it, or a little up or down; then just over or under it, centred on it or
    // slid along either way while they still stand over it; nearest first, and then the same a little further out,
    // where a window's edge or a foe stands just beside the figure.
    std::vector<engine::Vec2> spots;
    const float levelY = std::round(figure.Center().y - reach.Center().y);
    const float centredX = std::round(figure.Center().x - reach.Center().x);
    const float slide = (reach.width - figure.width) / 2;
    for (float gap = kNearGap; gap <= kFarthestNearGap; gap += kNearGap) {
        const float rightX = std::ceil(figure.MaxX() + gap - reach.x);
        const float leftX = std::floor(figure.x - gap - reach.MaxX());
        for (const float nudge : {0.0f, -18.0f, 18.0f, -26.0f, 26.0f, -36.0f, 36.0f}) {
            spots.push_back({rightX, levelY + nudge});
            spots.push_back({leftX, levelY + nudge});
        }
        const float aboveY = std::floor(figure.y - gap - reach.MaxY());
        const float belowY = std::ceil(figure.MaxY() + gap - reach.y);
        for (float along = 0; along <= slide; along += kTieSearchStep) {
            for (const float y : {aboveY, belowY}) {
                spots.push_back({centredX + along, y});
                spots.push_back({centredX - along, y});
            }
        }
    }
    return spots;
}

GaugeNumberDisplay::Tie GaugeNumberDisplay::TieBetween(const engine::Rect& numbers, const engine::Rect& figure) {
    // The pictures of the digits and of the figure have clear edges: the line starts on the digits' strokes and ends
    // on the figure's body, so that it touches both.
    return NearestPoints(Inset(numbers, kTieIntoDigits), Inset(figure, kTieIntoFigure));
}

void GaugeNumberDisplay::DrawTie(const Tie& tie) {
    // Two pixels of light between a dark pixel each side, so that it reads plainly on the grass and the road alike.
    const engine::Vec2 along = tie.to - tie.from;
    const engine::Vec2 across = std::abs(along.x) >= std::abs(along.y) ? engine::Vec2(0, 1) : engine::Vec2(1, 0);
    const auto line = [&](float offset, engine::Color32 colour) {
        const engine::Vec2 from = tie.from + across * offset;
        const engine::Vec2 to = tie.to + across * offset;
        ScreenManager::DrawLine(static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                                static_cast<int>(to.y), colour, kQueue);
    };
    line(-1, kTieEdge);
    line(2, kTieEdge);
    line(0, kTieLight);
    line(1, kTieLight);
}

std::optional<GaugeNumberDisplay::Tie> GaugeNumberDisplay::GetTie(int position) const {
    return HasIndex(_ties, position) ? At(_ties, position) : std::nullopt;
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
