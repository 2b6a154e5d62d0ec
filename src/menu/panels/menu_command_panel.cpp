/*
 * Keeps six button sprites that menu screens and the battle share, created once and then shown,
 * hidden, moved and given new pictures as needed. Places are worked out from the first button's
 * drawn size and the screen's proportions, in virtual pixels around the screen's centre, and are
 * computed anew when the layout changes or the battle column is turned on. Visibility and picture
 * are set by separate calls. Both depend on the key guide option: while it is on, buttons can't be
 * shown and their pictures are left as they are.
 */
#include "menu/panels/menu_command_panel.h"

#include <algorithm>

#include "core/game_main.h"
#include "core/option_data.h"
#include "engine/app/screen.h"
#include "input/input_manager.h"

namespace ember {
namespace {

constexpr std::string_view kPanelName = "MenuCommandPanel";
constexpr float kButtonScale = 0.5f;
constexpr float kSecondRowX = 245.1f;
constexpr float kSecondRowBase = -178.2f;
// Together with the base this keeps the second row in step with the button size: a button 60 high
// gives 60 * 0.33 - 178.2 = -158.4, and a taller one sits higher.
constexpr float kSecondRowLift = 0.33f;
/// The battle's column of buttons: its distance from the screen's top edge and the space between two buttons. At
/// the side a button's own border keeps it off the edge, and the second clear of the points beside it.
constexpr float kColumnMargin = 12.0f;
constexpr float kColumnGap = 12.0f;

// Asked afresh on every call instead of being stored. Switching the option doesn't itself hide or
// show a button; that happens at the next `SetButtonEnabled`.
bool KeyGuideOn() {
    return GameMain::Options().GetFlag() != 0;
}

/// How much of the 960 virtual pixels a screen narrower than 16:9 shows.
float VisibleWidthFactor() {
    // Scales the width to a height of 540 and compares it with 960. A 1920x1080 screen gives 0.5 *
    // 1920 / 960 = 1, a 1440x1080 one 0.75, and a wider one more than 1, which `Layout` caps.
    // Sizes below 1 are caught so that there is no division by zero and no collapsed layout.
    const int width = engine::Screen::GetWidth();
    const int height = engine::Screen::GetHeight();
    if (width < 1) {
        return 1.0f;
    }
    return (height < 1 ? 1.0f : 540.0f / static_cast<float>(height)) * static_cast<float>(width) / 960.0f;
}

}  // namespace

// A name's position is the button's number throughout this class: the index into `_buttons`, the
// bit in `Layout` and the argument of the setters. Reordering the names would move and switch the
// wrong buttons.
const std::array<std::string_view, MenuCommandPanel::kButtonCount> MenuCommandPanel::ButtonNames{
    kCloseMenuButton, kConfirmButton, kBackButton, kCommandButton3, kCommandButton4, kCommandButton5};

// Callers pick a picture by its position here, so inserting a name in the middle would shift every
// later picture. Append new ones and raise `kPictureCount` with them; too large a count would
// leave empty names at the end.
const std::array<std::string_view, MenuCommandPanel::kPictureCount> MenuCommandPanel::PictureNames{"",
                                                                                                   "cmd_close",
                                                                                                   "cmd_library",
                                                                                                   "cmd_back",
                                                                                                   "cmd_ok",
                                                                                                   "cmd_return",
                                                                                                   "cmd_next",
                                                                                                   "cmd_sort",
                                                                                                   "cmd_swap",
                                                                                                   "cmd_leave",
                                                                                                   "cmd_help",
                                                                                                   "cmd_page",
                                                                                                   "cmd_use",
                                                                                                   "cmd_equip",
                                                                                                   "cmd_remove",
                                                                                                   "cmd_store",
                                                                                                   "cmd_take",
                                                                                                   "cmd_reset",
                                                                                                   "cmd_learn",
                                                                                                   "cmd_forget",
                                                                                                   "cmd_arrange",
                                                                                                   "cmd_done",
                                                                                                   "cmd_status",
                                                                                                   "cmd_orders",
                                                                                                   "cmd_formation",
                                                                                                   "cmd_report",
                                                                                                   "cmd_pause",
                                                                                                   "cmd_switch",
                                                                                                   "cmd_withdraw",
                                                                                                   "cmd_view"};

// Buttons start hidden and deaf to touch, so nothing shows until a screen enables it. The touch
// area is registered once here and afterwards only switched on and off.
MenuCommandPanel::MenuCommandPanel() : UiGroup(std::string(kPanelName)) {
    for (int button = 0; button < kButtonCount; ++button) {
        const int picture = button == 0 ? kClosePicture : kPlainPicture;
        auto sprite = std::make_shared<UiButtonSprite>(PictureNames[static_cast<std::size_t>(picture)],
                                                       std::string(ButtonNames[static_cast<std::size_t>(button)]));
        sprite->SetVisible(false);
        sprite->SetScale(kButtonScale, kButtonScale);
        sprite->RegisterTouchArea(false, 0);
        sprite->SetTouchAreaEnabled(false);
        // The group and `_buttons` share ownership of the sprite. The child is added first because
        // the move on the next line leaves `sprite` empty.
        AddChild(sprite);
        _buttons[static_cast<std::size_t>(button)] = std::move(sprite);
    }
    // Has to follow the loop: `Layout` measures `_buttons[0]` and may move any of the six, and
    // those pointers are null until the loop has filled them.
    LayoutAll();
}

// A number outside 0 to 5 throws `std::out_of_range`, a negative one too, since the cast turns it
// into a huge index. `SetButtonEnabled` ignores such numbers instead.
const std::shared_ptr<UiButtonSprite>& MenuCommandPanel::GetButton(int button) const {
    return _buttons.at(static_cast<std::size_t>(button));
}

void MenuCommandPanel::OnLayoutChanged() {
    UiGroup::OnLayoutChanged();
    LayoutAll();
}

// Bit n of `bits` moves button n; 0x38, for example, moves buttons 3, 4 and 5 and leaves the rest
// where they are. All places are computed from button 0's size, so the six are taken to be equally
// large.
void MenuCommandPanel::Layout(int bits) {
    const float width = _buttons[0]->GetWidth();
    const float height = _buttons[0]->GetHeight();
    const float bottom = height * 0.5f - 270.0f;
    // Puts the outer buttons flush with the visible side. For a button 120 wide, a 4:3 screen
    // gives 0.75 * 480 - 60 = 300 and 16:9 gives 420. The cap at 1 keeps that 420 on wider
    // screens, so the buttons don't drift outwards there.
    const float edge = std::min(VisibleWidthFactor(), 1.0f) * 960.0f * 0.5f - width * 0.5f;
    const float secondRow = height * kSecondRowLift + kSecondRowBase;
    std::array<engine::Vec2, kButtonCount> places{{
        {-edge, bottom},
        {0, bottom},
        {edge, bottom},
        {-kSecondRowX, secondRow},
        {0, secondRow},
        {kSecondRowX, secondRow},
    }};
    // Only places 3 to 5 are replaced; buttons 0 to 2 keep the bottom row in battle too.
    if (_battleColumn) {
        // The first two in the top corner, close together above the members' column and beside the points, and the
        // last at the foot of the screen beside the help line, below the numbers of a member who stands back from
        // the line: none of them over a member's figure or numbers, however many stand.
        const float x = edge;
        // Within the pair the gap is halved to 6. With a height of 60 the pitch is 66, the first
        // button sits at 270 - 12 - 30 = 228 and the second at 162.
        const float pitch = height + kColumnGap * 0.5f;
        const float top = 270.0f - kColumnMargin - height * 0.5f;
        places[3] = {x, top};
        places[4] = {x, top - pitch};
        // This is also button 2's place, so the two would cover each other if both were shown
        // while the column is on.
        places[5] = {x, bottom};
    }
    for (int button = 0; button < kButtonCount; ++button) {
        if ((bits & (1 << button)) != 0) {
            SetButtonPosition(button, places[static_cast<std::size_t>(button)].x,
                              places[static_cast<std::size_t>(button)].y);
        }
    }
}

void MenuCommandPanel::SetBattleColumn(bool on) {
    // Stored before the layout runs, because `Layout` reads it to choose between the row and the
    // column.
    _battleColumn = on;
    // Going back waits for the next layout: a battle may end while the game shuts down and its buttons are gone.
    if (on) {
        LayoutAll();
    }
}

// A place set from outside lasts only until the next layout that includes this button, so a screen
// with its own arrangement has to set it again after a layout change.
void MenuCommandPanel::SetButtonPosition(int button, float x, float y) {
    _buttons.at(static_cast<std::size_t>(button))->SetPosition(x, y);
}

void MenuCommandPanel::SetButtonEnabled(int button, bool on) {
    if (button < 0 || button >= kButtonCount) {
        return;
    }
    // A request to show a button while the key guide is on hides it instead. Touch and visibility
    // always get the same value, so a hidden button can't take a touch.
    const bool shown = on && !KeyGuideOn();
    UiButtonSprite& sprite = *_buttons[static_cast<std::size_t>(button)];
    sprite.SetTouchAreaEnabled(shown);
    sprite.SetVisible(shown);
}

// With the key guide on the call is dropped, not remembered. The sprite keeps its earlier picture,
// and the caller must set the new one again after the option is turned off.
void MenuCommandPanel::SetButtonPicture(int button, int pictureIndex) {
    if (KeyGuideOn()) {
        return;
    }
    _buttons.at(static_cast<std::size_t>(button))
        ->SetTextureByName(PictureNames.at(static_cast<std::size_t>(pictureIndex)), false);
}

void MenuCommandPanel::DecodePictureSoon(int pictureIndex) {
    // Skips the work when the picture wouldn't be shown: with the key guide on, or for a command
    // without a picture. Other numbers must lie within `PictureNames`, or `at` throws.
    if (!KeyGuideOn() && pictureIndex != kNoPicture) {
        UiButtonSprite::DecodeSoon(PictureNames.at(static_cast<std::size_t>(pictureIndex)));
    }
}

// Goes by name and covers all six buttons, hidden ones included, so a button enabled later already
// belongs to the group.
void MenuCommandPanel::AssignButtonsToGroup(int group) {
    for (const std::string_view name : ButtonNames) {
        InputManager::SetButtonGroup(name, group);
    }
}

}  // namespace ember
