/*
 * Runs the screen where the party's order is set before a bout, as a small state machine stepped
 * by OnUpdate. OnOpen copies the formation into a working order and builds an icon, a stat box and
 * a frame per member, then waits for the icons to slide in before showing the commands. Choosing
 * to reorder leads to the member list, where two picks start a swap animation that blocks input
 * until it ends. Edits stay in the working order and reach the progress record only when the
 * player chooses to fight. The icon list, the stat boxes and the order share one slot index, so a
 * swap has to change them together.
 */
#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "data/characters/character_ids.h"
#include "data/progress/progress_record.h"
#include "field/tilemap/tile_map.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/tournament/tournament_screens.h"
#include "minigame/tournament_bracket.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

/// The grounds behind the party: Saltmere's harbour, where the Tide Games are held.
constexpr std::string_view kGroundsMap = "saltmere";
/// The middle of the view: the quay, with the boats below it and the light-tower to the left.
constexpr int kGroundsX = 40 * 18;
constexpr int kGroundsY = 36 * 18;
constexpr int kTitleMessage = 900;
constexpr std::array<std::string_view, 4> kCommandLabels{"msg_system_none_OrderTitle_center",
                                                         "msg_system_none_Command1", "msg_system_none_Command2",
                                                         "msg_system_none_Command3"};
constexpr int kIconQueue = 2650;
constexpr int kRaisedIconQueue = 9000;
// Five above the raised queue, so the two icons that are changing places are set apart from the
// others until OnUpdate puts them back to kRaisedIconQueue.
constexpr int kSwappingIconQueue = 9005;
constexpr float kIconLeftOfName = 130;
constexpr float kInfoOffsetX = -190;
constexpr float kInfoOffsetY = 15;
constexpr int kFirstRoundMusic = 38;
constexpr int kLaterRoundMusic = 66;

// Fields are filled by position in kCommandFrames, so their order matters: {180, 46, 210, 60}
// means x 180, y 46, width 210, height 60.
struct FrameRect {
    int x;
    int y;
    int width;
    int height;
};
// The title stands in a window of its own, clear of the list of commands under it.
constexpr std::array<FrameRect, 2> kCommandFrames{{{180, 46, 210, 60}, {135, 116, 250, 136}}};
constexpr int kMemberFrameX = 435;
constexpr int kMemberFrameStepX = 35;
constexpr int kMemberFrameY = 76;
// The product with the slot is cut to a whole number, not rounded: slot 1 gives 62 and so y 138,
// slot 3 gives 187 and so y 263.
constexpr double kMemberFrameStepY = 62.5;
constexpr int kMemberFrameWidth = 180;
constexpr int kMemberFrameHeight = 56;

// Slots count from 0 but the prefab's labels from 1, so slot 0 looks up the label that ends in
// Member1.
std::string MemberLabelName(int slot) {
    return fmt::format("msg_system_none_Member{}", slot + 1);
}

// Serves both as the icon's object name and, through IconNames, as the name that touches and the
// cursor are matched against, so it must stay tied to the slot and not to the character.
std::string MemberIconName(int slot) {
    return fmt::format("OrderIcon{}", slot + 1);
}

}  // namespace

PartyOrderScreen::PartyOrderScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    // The bound keeps every slot index inside the six places of _order: a count of 8 would become
    // 6. With 0 the icon, frame and stat box lists stay empty.
    _memberCount = std::clamp(MenuManager::GetPartyCount(), 0, static_cast<int>(_order.size()));
}

// Defined here because the header only forward-declares TileMap, and the unique_ptr that owns the
// map needs the complete type to destroy it.
PartyOrderScreen::~PartyOrderScreen() = default;

void PartyOrderScreen::DecodeScreenSoon() {
    TileMap::DecodePagesSoon(TileMap::FindMapIdByName(kGroundsMap));
    MemberStatBox::DecodeSoon();
}

// Builds the whole screen and ends in Mode::Entering with the icons as the visible children. The
// icons must join the root before HideAll runs, since HideAll hides the root's children and then
// shows the icons again.
void PartyOrderScreen::OnOpen() {
    // The grounds stand where the parchment would.
    Manager().RemoveTextObject();
    _map = std::make_unique<TileMap>();
    if (_map->LoadById(TileMap::FindMapIdByName(kGroundsMap))) {
        _map->SetScroll(kGroundsX, kGroundsY);
    }
    for (std::size_t index = 0; index < kCommandLabels.size(); ++index) {
        MoveChildLocalX(kCommandLabels[index], -20);
        if (const auto label = FindChild<UiLabel>(kCommandLabels[index])) {
            label->SetColorByIndex(LabelColor::White);
            // Messages run in step with the labels: the title takes 900 and the three commands 901
            // to 903.
            label->SetMessage(MessageCategory::System, kTitleMessage + static_cast<int>(index));
        }
    }
    const ProgressRecord& progress = GameMain::Progress();
    _memberIcons.clear();
    _infoPanels.clear();
    // The boxes are created up front so the loop below can call Init on them by slot.
    _infoPanels.resize(static_cast<std::size_t>(_memberCount));
    for (int slot = 0; slot < _memberCount; ++slot) {
        // From here on the screen works on this copy; the formation in the progress record is left
        // alone until DecideCommand writes it back.
        _order[static_cast<std::size_t>(slot)] = progress._formationSlots[slot];
        const auto label = FindChild<UiLabel>(MemberLabelName(slot));
        if (label) {
            label->SetColorByIndex(LabelColor::White);
            label->SetAlignment(TextAlign::Right);
        }
        const int character = _order[static_cast<std::size_t>(slot)];
        // An id outside the character range, such as an empty place would hold, gets an icon built
        // from its name alone, so the list still has one icon per slot and the indices stay
        // aligned.
        auto icon = character >= 0 && character < kCharacterCount
                        ? std::make_shared<UiIconWidget>(character)
                        : std::make_shared<UiIconWidget>(MemberIconName(slot));
        icon->SetObjectName(MemberIconName(slot));
        GetRoot()->AddChild(icon);
        // Icons sit 130 to the left of their name label, so moving a label in the prefab moves its
        // icon too.
        if (label) {
            const engine::Vec3 at = label->GetLocalPosition();
            icon->SetLocalPosition(at.x - kIconLeftOfName, at.y, 0);
        }
        icon->SetRenderQueue(kIconQueue);
        // Motion stays off while an icon rests; DecideMember turns it on just before the jump of a
        // swap.
        icon->SetMotionEnabled(false);
        _memberIcons.push_back(icon);
        _infoPanels[static_cast<std::size_t>(slot)].Init(character);
    }
    for (std::size_t frame = 0; frame < _frames.size(); ++frame) {
        // Uses the checked at(), so kCommandFrames must have at least as many entries as _frames,
        // which is two in both.
        const FrameRect& rect = kCommandFrames.at(frame);
        _frames.at(frame).SetStyle(FrameStyle::Dusk);
        _frames.at(frame).SetSize(rect.width, rect.height);
        _frames.at(frame).SetPosition(rect.x, rect.y);
    }
    _memberFrames.clear();
    _memberFrames.resize(static_cast<std::size_t>(_memberCount));
    for (int slot = 0; slot < _memberCount; ++slot) {
        WindowFrame& frame = _memberFrames[static_cast<std::size_t>(slot)];
        frame.SetStyle(FrameStyle::Dusk);
        frame.SetSize(kMemberFrameWidth, kMemberFrameHeight);
        frame.SetPosition(kMemberFrameX + kMemberFrameStepX * slot,
                          kMemberFrameY + static_cast<int>(kMemberFrameStepY * slot));
    }
    for (int slot = 0; slot < _memberCount; ++slot) {
        if (const auto label = FindChild<UiLabel>(MemberLabelName(slot))) {
            label->SetText(MenuData::GetCharacterName(_order[static_cast<std::size_t>(slot)]));
        }
    }
    // The chosen entry glows in lamplight over its dark window, never dimmed towards black like one out of use.
    HighlightPanel().ResetColors();
    HideAll();
    for (const auto& icon : _memberIcons) {
        icon->EnterFromRight();
    }
    _mode = Mode::Entering;
    // Round 0 plays track 38, any other round track 66.
    AudioManager::PlayBgmByNumber(TournamentBracket::GetRound() != 0 ? kLaterRoundMusic : kFirstRoundMusic);
}

void PartyOrderScreen::OnClose() {
    for (WindowFrame& frame : _frames) {
        frame.Destroy();
    }
    for (WindowFrame& frame : _memberFrames) {
        frame.Destroy();
    }
    if (_map) {
        _map->Dispose();
        _map.reset();
    }
    for (MemberStatBox& panel : _infoPanels) {
        panel.Release();
    }
    _memberIcons.clear();
}

void PartyOrderScreen::OnLateUpdate() {
    if (_map) {
        _map->Update();
    }
    for (WindowFrame& frame : _frames) {
        frame.Draw(false);
    }
    for (WindowFrame& frame : _memberFrames) {
        frame.Draw(false);
    }
    // Frames are shown and hidden through SetVisible, but the stat boxes are switched by the mode
    // alone, so they are drawn just while it is Info.
    if (_mode == Mode::Info) {
        for (MemberStatBox& panel : _infoPanels) {
            panel.Draw();
        }
    }
}

// The common first step of a mode change: it clears the screen down to the icons, and the mode
// entered next shows its own labels and frames. The last loop has to follow the first, because the
// icons are themselves children of the root.
void PartyOrderScreen::HideAll() {
    for (const auto& child : GetRoot()->GetChildren()) {
        child->SetVisible(false);
    }
    for (WindowFrame& frame : _frames) {
        frame.SetVisible(false);
    }
    for (WindowFrame& frame : _memberFrames) {
        frame.SetVisible(false);
    }
    for (const auto& icon : _memberIcons) {
        icon->SetVisible(true);
    }
    SlotPanel().ClearSlot(0);
}

std::vector<std::string> PartyOrderScreen::IconNames() const {
    std::vector<std::string> names;
    for (const auto& icon : _memberIcons) {
        names.push_back(icon->GetName());
    }
    return names;
}

void PartyOrderScreen::SetIconQueues(int queue) {
    for (const auto& icon : _memberIcons) {
        icon->SetRenderQueue(queue);
    }
}

// Puts the cursor on the entry that the active cursor points at. The range check matters in Info
// mode, where _touchNames is empty and the call does nothing.
void PartyOrderScreen::PutCursor() {
    const int cursor = _cursors[static_cast<std::size_t>(_cursorSlot)];
    if (cursor >= 0 && cursor < static_cast<int>(_touchNames.size())) {
        SetItemByName(_touchNames[static_cast<std::size_t>(cursor)], true, true);
    }
}

void PartyOrderScreen::EnterCommandMode() {
    _mode = Mode::Commands;
    for (const std::string_view name : kCommandLabels) {
        if (const auto label = FindChildWidget(name)) {
            label->SetVisible(true);
        }
    }
    for (WindowFrame& frame : _frames) {
        frame.SetVisible(true);
    }
    SetIconQueues(kIconQueue);
    // The title at index 0 is left out, so cursor 0 is the label ending in Command1. DecideCommand
    // relies on this numbering: 0 fights, 1 reorders, 2 stands down.
    _touchNames.assign(kCommandLabels.begin() + 1, kCommandLabels.end());
    RegisterClickTargets();
    // Selects which of the two cursors is active, 0 for commands and 1 for members, and must be
    // set before PutCursor reads it. Keeping them apart lets each list remember its place.
    _cursorSlot = 0;
    PutCursor();
    SetCommandButtons(6, 0, 0, false);
}

void PartyOrderScreen::EnterMemberMode() {
    _mode = Mode::Members;
    for (int slot = 0; slot < _memberCount; ++slot) {
        if (const auto label = FindChildWidget(MemberLabelName(slot))) {
            label->SetVisible(true);
        }
    }
    for (WindowFrame& frame : _memberFrames) {
        frame.SetVisible(true);
    }
    // Entries follow slot order, so a position in _touchNames is also an index into _memberIcons
    // and _order.
    _touchNames = IconNames();
    SetIconQueues(kRaisedIconQueue);
    RegisterClickTargets();
    _cursorSlot = 1;
    SetCommandButtons(6, 0, 3, false);
    PutCursor();
}

void PartyOrderScreen::OnUpdate() {
    // While icons move, input is not read at all. On the first update with none moving, the next
    // mode is set up and the function still returns, so input is handled from the following update
    // on.
    if (_mode == Mode::Entering || _mode == Mode::Swapping) {
        if (std::ranges::any_of(_memberIcons, [](const auto& icon) { return icon->IsAnimating(); })) {
            return;
        }
        if (_mode == Mode::Entering) {
            EnterCommandMode();
        } else {
            _mode = Mode::Members;
            PutCursor();
            SetIconQueues(kRaisedIconQueue);
        }
        _clickInput = true;
        return;
    }
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    if (!touched.empty()) {
        if (touched == MenuCommandPanel::kCloseMenuButton) {
            ShowMemberInfo();
        } else if (touched == MenuCommandPanel::kBackButton) {
            // The active cursor is handed to SelectByName before Decide, which acts on whatever
            // entry that cursor holds.
            Cancel();
        } else if (SelectByName(_cursors[static_cast<std::size_t>(_cursorSlot)], _touchNames, touched)) {
            Decide();
        } else {
            PlaySe17();
            PutCursor();
        }
        return;
    }
    const int code = InputManager::GetInputCode(false, InputManager::kGameSlot);
    if (code <= 0) {
        return;
    }
    switch (code) {
        case CommandCode::kLeft:
        case CommandCode::kRight:
            MoveMemberCursor(code);
            break;
        case CommandCode::kConfirm:
            Decide();
            break;
        case CommandCode::kCancel:
            Cancel();
            break;
        case CommandCode::kThird:
            ShowMemberInfo();
            break;
        default: {
            int& cursor = _cursors[static_cast<std::size_t>(_cursorSlot)];
            if (MoveGridCursor(cursor, code, 1, static_cast<int>(_touchNames.size()))) {
                PlaySe17();
                PutCursor();
            }
            break;
        }
    }
}

void PartyOrderScreen::MoveMemberCursor(int code) {
    if (_mode != Mode::Members) {
        return;
    }
    int& cursor = _cursors[1];
    // Member frames step right as well as down, so left and right are turned into up and down and
    // walk the same list.
    const int direction = code == CommandCode::kLeft ? CommandCode::kUp : CommandCode::kDown;
    if (MoveGridCursor(cursor, direction, 1, static_cast<int>(_touchNames.size()))) {
        PlaySe17();
        PutCursor();
    }
}

void PartyOrderScreen::Decide() {
    if (_mode == Mode::Commands) {
        DecideCommand();
    } else if (_mode == Mode::Members) {
        DecideMember();
    }
}

void PartyOrderScreen::DecideCommand() {
    switch (_cursors[0]) {
        case 0: {
            PlaySe7();
            ProgressRecord& progress = GameMain::Progress();
            for (int slot = 0; slot < static_cast<int>(_order.size()); ++slot) {
                // Places past the party hold nobody; the tournament's end puts the order of before back.
                progress._formationSlots[slot] =
                    slot < _memberCount ? _order[static_cast<std::size_t>(slot)] : kNoCharacter;
            }
            GameMain::Events()._menuResult = kFight;
            progress._progressValues[kOpponentVariable] = TournamentBracket::GetNextOpponent();
            Manager().BeginClose(MainState::Field, false, false);
            break;
        }
        case 1:
            PlaySe17();
            HideAll();
            EnterMemberMode();
            break;
        default:
            PlaySe17();
            // The formation is not written here, so swaps made on this screen are dropped when the
            // player stands down.
            GameMain::Events()._menuResult = kStandDown;
            Manager().BeginClose(MainState::Field, false, false);
            break;
    }
}

// Works in two steps: the first decide remembers the slot in _picked, the second swaps it with the
// slot under the cursor. Deciding twice on the same slot goes through Cancel, which takes the pick
// back without a swap.
void PartyOrderScreen::DecideMember() {
    const int cursor = _cursors[1];
    if (!_isPicking) {
        PlaySe17();
        _picked = cursor;
        SlotPanel().ShowSlot(_memberIcons.at(static_cast<std::size_t>(_picked)), 1, MenuSlotPanel::kKeepStyle);
        _isPicking = true;
        return;
    }
    if (cursor == _picked) {
        Cancel();
        return;
    }
    PlaySe7();
    UiIconWidget& first = *_memberIcons.at(static_cast<std::size_t>(_picked));
    UiIconWidget& second = *_memberIcons.at(static_cast<std::size_t>(cursor));
    // Both places are read before either icon jumps, so each target is the other's resting place.
    const engine::Vec3 firstAt = first.GetLocalPosition();
    const engine::Vec3 secondAt = second.GetLocalPosition();
    first.SetMotionEnabled(true);
    second.SetMotionEnabled(true);
    first.JumpTo(secondAt.x, secondAt.y);
    second.JumpTo(firstAt.x, firstAt.y);
    first.SetRenderQueue(kSwappingIconQueue);
    second.SetRenderQueue(kSwappingIconQueue);
    // Must run while the mode is still Members, because SwapMembers refreshes the touch names only
    // then. The references above stay valid: the list exchanges its pointers, not the icons they
    // point to.
    SwapMembers(_picked, cursor);
    _mode = Mode::Swapping;
    // The cursor returns to the slot picked first: after picking 0 and swapping with 2, it stands
    // on 0 again.
    _cursors[1] = _picked;
    Manager().ClearSlotPanels();
    // Clicks stay off during the jump; OnUpdate turns them on again once the icons rest.
    _clickInput = false;
    _isPicking = false;
}

void PartyOrderScreen::SwapMembers(int a, int b) {
    const auto first = static_cast<std::size_t>(a);
    const auto second = static_cast<std::size_t>(b);
    std::swap(_memberIcons.at(first), _memberIcons.at(second));
    // The icons have changed slots and carried their names along, so the names are exchanged back.
    // After swapping slots 0 and 2, the icon now at 0 is again called OrderIcon1 and the one at 2
    // OrderIcon3.
    const std::string name = _memberIcons[first]->GetName();
    _memberIcons[first]->SetObjectName(_memberIcons[second]->GetName());
    _memberIcons[second]->SetObjectName(name);
    std::swap(_order.at(first), _order.at(second));
    _infoPanels.at(first).SetCharacterId(_order[first]);
    _infoPanels.at(second).SetCharacterId(_order[second]);
    for (const int slot : {a, b}) {
        if (const auto label = FindChild<UiLabel>(MemberLabelName(slot))) {
            label->SetText(MenuData::GetCharacterName(_order[static_cast<std::size_t>(slot)]));
        }
    }
    if (_mode == Mode::Members) {
        _touchNames = IconNames();
    }
}

// Steps back one level: from Info to the mode it was opened from, from a pending pick to plain
// choosing, from the member list to the commands. In the command list it plays the sound and
// changes nothing, so leaving takes one of the commands.
void PartyOrderScreen::Cancel() {
    PlaySe3();
    switch (_mode) {
        case Mode::Info:
            HideAll();
            if (_previousMode == Mode::Members) {
                EnterMemberMode();
            } else {
                EnterCommandMode();
            }
            break;
        case Mode::Members:
            if (_isPicking) {
                _isPicking = false;
                _cursors[1] = _picked;
                Manager().ClearSlotPanels();
                PutCursor();
            } else {
                HideAll();
                EnterCommandMode();
            }
            break;
        default:
            break;
    }
}

void PartyOrderScreen::ShowMemberInfo() {
    // Without this return, a second press would store Info as the mode to go back to, and Cancel
    // would lose track of the member list.
    if (_mode == Mode::Info) {
        return;
    }
    PlaySe17();
    _previousMode = _mode;
    _mode = Mode::Info;
    HideAll();
    PlaceMemberInfo();
    // With no names left there is nothing to select, and Decide ignores Info mode, so the view is
    // left through Cancel.
    _touchNames.clear();
    SetCommandButtons(0, 0, 3, false);
}

void PartyOrderScreen::PlaceMemberInfo() {
    for (std::size_t slot = 0; slot < _infoPanels.size() && slot < _memberIcons.size(); ++slot) {
        // Taken from the icons each time the view opens, so the boxes stand beside the icons'
        // current places, including after a swap.
        const engine::Vec3 at = _memberIcons[slot]->GetLocalPosition();
        _infoPanels[slot].SetBase(at.x, at.y);
        _infoPanels[slot].SetOffset(kInfoOffsetX, kInfoOffsetY);
    }
}

}  // namespace ember
