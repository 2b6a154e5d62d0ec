/*
 * Draws the parts of a command page that take no input: the list's frame, the points with their
 * maximum, and the title. Points and title get their pictures on loading and draw nothing while
 * hidden or without them, so drawing before a load or after a release has no effect. The title's
 * text is the party's until a unit is chosen, and then comes from the player's record, the
 * messages or the event scripts' names.
 */
#include "text/panels/menu_page_parts.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/parse.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "engine/graphics/texture.h"
#include "render/screen_manager.h"
#include "render/sprite_2d.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

struct PointsIconRow {
    std::string_view picture;
    int x;
    int y;
    float scaleX;
    float scaleY;
};

// The row's place is the icon's index: `GetPlaqueArea` measures the first, and `Draw` puts the
// second down after it.
constexpr std::array<PointsIconRow, 2> kPointsIcons{{
    {"menu/page_points", 670, 75, 0.6f, 0.5f},
    {"menu/page_points_slash", 740, 95, 0.4f, 0.4f},
}};
/// The value ends just before the slash and the maximum starts just after it, so the pair reads as one figure.
constexpr int kValueRight = 742;
constexpr int kMaximumLeft = 756;
constexpr int kNumbersY = 97;
constexpr float kNumberScale = 0.8f;

constexpr int kTitleX = 570;
constexpr int kTitleY = 10;
constexpr int kTitleTextInsetX = 20;
constexpr int kTitleTextInsetY = 18;
constexpr int kEnglishTitleTextX = 586;
constexpr int kEnglishTitleTextY = 28;
constexpr float kTitleScale = 0.9f;
constexpr int kPartyTitleMessage = 1606;

// `x` is the edge that `align` names. For 17 of 120, the 17 ends at 742 and the 120 starts at 756,
// so longer numbers grow away from the slash.
void DrawNumber(int number, int x, TextAlign align) {
    ScreenManager::DrawText(std::to_string(number), x, kNumbersY, kWindowTextColor, TextFlags::kAppend, align,
                            kNumberScale);
}

}  // namespace

void MenuPageFrame::Load() {
    _frame.SetStyle(FrameStyle::Dusk);
    ResetLayout();
}

void MenuPageFrame::ResetLayout() {
    _frame.SetRect(kLargestRect);
}

MenuPagePoints::MenuPagePoints() = default;
MenuPagePoints::~MenuPagePoints() = default;

// Puts the icons back in their table places and shows them again, but leaves the values, which may
// therefore be set before or after.
void MenuPagePoints::Load() {
    for (std::size_t index = 0; index < _icons.size(); ++index) {
        const PointsIconRow& row = kPointsIcons.at(index);
        _icons.at(index) = {MakeFrameSprite(engine::Texture::Load(row.picture), 1.0f), row.x, row.y};
        _icons.at(index).sprite->SetScaleXY(row.scaleX, row.scaleY);
    }
    _visible = true;
}

void MenuPagePoints::Release() {
    _icons = {};
}

void MenuPagePoints::Draw() {
    // The first icon answers for both, since they are loaded and released together.
    if (!_visible || !_icons[0].sprite) {
        return;
    }
    DrawNumber(_value, kValueRight, TextAlign::Right);
    DrawNumber(_maximum, kMaximumLeft, TextAlign::Left);
    for (const Icon& icon : _icons) {
        icon.sprite->Draw(static_cast<float>(icon.x), static_cast<float>(icon.y));
    }
}

void MenuPagePoints::SetValues(int value, int maximum) {
    _value = value;
    _maximum = maximum;
}

// Follows the plaque when it is moved, and is reported even while the points are hidden. A size of
// 200 by 80 at the scales 0.6 and 0.5 gives an area of 120 by 40.
engine::Rect MenuPagePoints::GetPlaqueArea() const {
    const Icon& plaque = _icons[0];
    if (!plaque.sprite) {
        return {};
    }
    const engine::Vec2 size = plaque.sprite->GetSize() * plaque.sprite->GetScale();
    return {static_cast<float>(plaque.x), static_cast<float>(plaque.y), size.x, size.y};
}

// Moves the picture alone: the numbers keep their fixed places, and the next `Load` undoes the
// move.
void MenuPagePoints::SetIconPosition(int index, int x, int y) {
    Icon& icon = At(_icons, index);
    icon.x = x;
    icon.y = y;
}

MenuPageTitle::MenuPageTitle() = default;
MenuPageTitle::~MenuPageTitle() = default;

void MenuPageTitle::Load() {
    _image = MakeFrameSprite(engine::Texture::Load("menu/page_title"), kHalfSize);
    SetPosition(kTitleX, kTitleY);
    SetDefaultText();
    _visible = true;
}

void MenuPageTitle::LoadForSelectedUnit() {
    Load();
    // This must follow `Load`, which sets the party's text and would overwrite the name.
    SetTextFromSelectedUnit();
}

void MenuPageTitle::Release() {
    _image.reset();
}

void MenuPageTitle::Draw() {
    if (!_visible || !_image) {
        return;
    }
    _image->Draw(static_cast<float>(_x), static_cast<float>(_y));
    // At the default place the text starts at 570 + 20 = 590 across and 10 + 18 = 28 down; the
    // English text starts at 586 and 28, wherever the plaque is.
    const int x = IsEnglish() ? kEnglishTitleTextX : _x + kTitleTextInsetX;
    const int y = IsEnglish() ? kEnglishTitleTextY : _y + kTitleTextInsetY;
    ScreenManager::DrawText(_text, x, y, kWindowTextColor, TextFlags::kAppend, TextAlign::Left, kTitleScale);
}

void MenuPageTitle::SetDefaultText() {
    _text = MessageTable::GetText(MessageCategory::System, kPartyTitleMessage);
}

void MenuPageTitle::SetTextFromSelectedUnit() {
    // A negative slot falls back to the first unit.
    SetTextFromUnit(std::max(GameMain::Preset().GetSelectedSlot(), 0));
}

// The first source that fits gives the name. Special kinds have to be sorted out before the last
// step, which would use their number as an index into the table of names.
void MenuPageTitle::SetTextFromUnit(int index) {
    // The hero answers to the name the player gave him, not the one in the table.
    const int character = GameMain::Preset().AllParty.GetMember(index)._characterId;
    if (GameState::IsFirstPartySlot(character)) {
        SetText(GameState::GetRecordName());
        return;
    }
    // A special unit in a member's place goes by the name of its kind.
    if (character == GameState::kSpecialKindOne || character == GameState::kSpecialKindThree) {
        // The messages for these kinds are numbered one above the character's number.
        SetText(MessageTable::GetTextInCurrentLanguage(MessageCategory::Enemy, character + 1));
        return;
    }
    // The event scripts' table of names has the Japanese name first and the English one second.
    const auto& name = At(GameMain::Events().Tables().CharacterNames(), GetUnitNameId(index));
    SetText(name[IsEnglish() ? 1 : 0]);
}

// `SetDefaultText` does not pass through here, so its message keeps any line feeds.
void MenuPageTitle::SetText(std::string_view text) {
    _text = ReplaceAll(text, "\n", " ");
}

int MenuPageTitle::GetUnitNameId(int index) {
    const int character = GameMain::Preset().AllParty.GetMember(index)._characterId;
    return character == kSecondForm ? kFirstForm : character;
}

void MenuPageTitle::SetPosition(int x, int y) {
    _x = x;
    _y = y;
}

}  // namespace ember
