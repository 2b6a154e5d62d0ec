/*
 * Lets the player pick a formation, swap the places of the members and look at what the formation
 * allows, over a view of the current field map. The screen is a small state machine: the mode
 * decides what input does, and after a change that moves figures it waits until no figure is
 * animating before it enters the next mode. Figures, stat boxes and the saved party order are
 * parallel lists indexed by place, so a swap must change all three. Choices are written straight
 * into the progress record.
 */
#include "menu/screens/formation/formation_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "core/game_main.h"
#include "data/characters/character_ids.h"
#include "data/master/formation_rows.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "field/tilemap/tile_map.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "text/sources/message_table.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kPageButton = "btn_page_scroll";
constexpr std::string_view kGroupLabel = "msg_system_none_Group_center";
constexpr std::string_view kEffectsObject = "msg_system_247_Effects_right";
constexpr std::string_view kEffectsSign = "pic_new_mark_9";

/// The members that each group's formations place; the twelfth formation of five is one that is never learned.
const std::array<std::vector<int>, 6> kGroups{{
    {-1},
    {31},
    {29, 30},
    {24, 25, 26},
    {16, 17, 18, 19},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
}};
/// The group sizes offered for each party size, the first the one that fills the party.
const std::array<std::vector<int>, 7> kGroupChoices{{{0}, {1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {5}}};

/// For each formation and place, the corner of the stat box beside the member who stands there.
constexpr std::array<std::array<int, 6>, kFormationCount> kSlotOffsetRows{{
    {0, 0, 0, 0, 0, 8},   {2, 3, 0, 0, 0, 8},   {0, 1, 7, 0, 0, 8}, {13, 0, 0, 0, 0, 8}, {4, 5, 0, 0, 0, 8},
    {0, 15, 18, 0, 0, 8}, {9, 0, 0, 0, 0, 8},   {2, 3, 4, 5, 0, 8}, {0, 0, 0, 0, 0, 8},  {0, 0, 0, 0, 0, 8},
    {10, 0, 0, 0, 0, 8},  {0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 8, 8},   {0, 0, 0, 0, 8, 8}, {0, 14, 0, 0, 8, 8}, {0, 0, 0, 0, 8, 8},
    {0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},  {0, 0, 0, 8, 8, 8},
    {0, 0, 0, 8, 8, 8},   {0, 0, 0, 8, 8, 8},   {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},  {0, 0, 8, 8, 8, 8},
    {0, 0, 8, 8, 8, 8},   {11, 12, 0, 0, 0, 0},
}};
// The numbers in kSlotOffsetRows are indexes into this table, so they must stay within 0 to 22.
// Formation 1 has index 2 for its first place, which puts that box at (-136, 49.4) from the
// figure.
constexpr std::array<std::array<float, 2>, 23> kStatBoxOffsets{{
    {-190, 15},    {-208, 15},   {-136, 49.4}, {-136, -19.4}, {-100, 49.4},  {-100, -19.4}, {-8, -2.2},   {-208, -2.2},
    {-100, -36.6}, {-136, 66.6}, {-224, 15},   {-172, -19.4}, {-82, -36.6},  {-172, 15},    {-244, -2.2}, {-190, -2.2},
    {-136, -53.8}, {-82, -105},  {-172, -2.2}, {-82, -53.8},  {-118, -36.6}, {-136, -36.6}, {-100, -105},
}};

/// The screen's origin in the grid's screen pixels.
constexpr float kGridOriginX = 630;
// Grid pixels count y downwards and the screen counts it upwards, so y is subtracted from this
// origin while the x origin is subtracted from x.
constexpr float kGridOriginY = 270;
constexpr float kMarkerDrop = 32;
constexpr int kIconBaseQueue = 2650;
// This lies above the queues that UpdateRenderQueues gives to standing figures, so a jumping
// figure passes in front of them.
constexpr int kMovingQueue = 9000;
// Positions are floats, so a figure this close to its target counts as already there and doesn't
// jump.
constexpr float kSettled = 0.1f;
// The list frame is this height per entry plus the padding: six rows give 6 * 38 + 22 = 250, the
// fixed height in kFrameRects.
constexpr int kRowHeight = 38;
constexpr int kFramePadding = 22;
constexpr int kListFrameWidth = 450;
/// The frames of the caption, of the list and of the formation's name, in screen pixels.
constexpr std::array<std::array<int, 4>, 3> kFrameRects{{{215, 50, 280, 64}, {155, 116, 450, 250}, {565, 20, 255, 64}}};
constexpr std::array<FrameStyle, 3> kFrameStyles{FrameStyle::Dusk, FrameStyle::Dusk, FrameStyle::Moss};
constexpr int kListFrame = 1;

// The group size is added to this number, so a group of four shows message 613.
constexpr int kGroupCaptions = 609;
constexpr int kEffectsCaption = 246;
constexpr int kEffectsHeaderHelp = 65;
/// The formation's moves above this one are all the party's joint attacks, which the list shows as one.
constexpr int kLastSingleEffect = 54;
// Single effects are listed as their number less one, at most 53, so this entry can't collide with
// them and sorts last.
constexpr int kJointEffects = 64;

/// The speed that a place adds, and the modifier that its marker shows.
constexpr std::array<std::array<int, 2>, 7> kSpeedModifiers{
    {{2, 1}, {0, 0}, {5, 2}, {10, 3}, {-3, -1}, {-5, -2}, {-10, -3}}};
/// The marker pictures for the modifiers +1 to +3, then -1 to -3.
constexpr std::array<std::string_view, 6> kMarkerParts{"up1", "up2", "up3", "down1", "down2", "down3"};
// Indexed by the modifier plus 3. Zero means no marker, and other values are one above the index
// in kMarkerParts: modifier -2 reads position 1, gets 5 and so picks "down2".
constexpr std::array<int, 7> kMarkerIndex{6, 5, 4, 0, 1, 2, 3};

/// The commands of the touch buttons.
enum class TouchCommand { PreviousGroup, NextGroup, Page, Details, Back, Effects };

// The map is built once, on the first call. Two different buttons lead to Back.
const std::map<std::string_view, TouchCommand>& TouchCommands() {
    static const std::map<std::string_view, TouchCommand> commands{
        {MenuScreen::kPrevPageButton, TouchCommand::PreviousGroup},
        {MenuScreen::kNextPageButton, TouchCommand::NextGroup},
        {kPageButton, TouchCommand::Page},
        {MenuCommandPanel::kCommandButton3, TouchCommand::Details},
        {MenuCommandPanel::kCommandButton5, TouchCommand::Back},
        {MenuCommandPanel::kCloseMenuButton, TouchCommand::Effects},
        {MenuCommandPanel::kBackButton, TouchCommand::Back},
    };
    return commands;
}

std::string RowName(int row) {
    return fmt::format("msg_formation_none_Row{}", row + 1);
}

std::string IconName(int member) {
    return fmt::format("FormationMember{}", member + 1);
}

// The result can be something other than a character when the place is empty, so it has to be
// tested before it is used to look one up.
int PartyCharacter(int member) {
    return GameMain::Progress()._formationSlots[member];
}

}  // namespace

FormationScreen::FormationScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    // The party size is clamped to the rows of kGroupChoices, so later lookups by it stay in
    // range.
    _partyCount = std::clamp(MenuManager::GetPartyCount(), 0, static_cast<int>(kGroupChoices.size()) - 1);
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
}

FormationScreen::~FormationScreen() = default;

// A party of four can choose groups of four or three. A party of six has only the group of five,
// which leaves one member in reserve.
std::vector<int> FormationScreen::GroupChoices(int partyCount) {
    return kGroupChoices.at(std::clamp(partyCount, 0, static_cast<int>(kGroupChoices.size()) - 1));
}

const std::vector<int>& FormationScreen::GroupFormations(int members) {
    return kGroups.at(members);
}

// Converts the speed bonus of a place into marker steps: 10 gives 3 and -5 gives -2. A speed
// missing from the table, or a formation or place out of range, gives 0.
int FormationScreen::SlotModifier(int formation, int slot) {
    if (formation < 0 || formation >= kFormationCount || slot < 0 || slot >= kFormationPositionCount) {
        return 0;
    }
    const int speed = MasterData::FormationTable[formation]._positions[slot]._value;
    const auto* found = std::ranges::find(kSpeedModifiers, speed, [](const auto& row) { return row[0]; });
    return found == kSpeedModifiers.end() ? 0 : (*found)[1];
}

// This is the number of places in the chosen group, which can be one less than the party.
int FormationScreen::GetGroupSize() const {
    return GroupChoices(_partyCount).at(_groupChoice);
}

// Places beyond the group size hold the reserve. In a party of five with a group of four, place 4
// gets the reserve position, whatever the formation.
std::array<float, 2> FormationScreen::GetSlotPosition(int formation, int slot) const {
    if (slot >= GetGroupSize()) {
        return {kReserveX, kReserveY};
    }
    const engine::Vec2 cell = MasterData::GetGridCell(formation, slot);
    // A cell at pixel (700, 200) becomes (70, 70) on the screen.
    return {cell.x - kGridOriginX, kGridOriginY - cell.y};
}

// This is where the figure stands now, not where it is going, so callers that need a place's
// position must run once the jumps are over.
std::array<float, 2> FormationScreen::GetIconPosition(int member) const {
    const engine::Vec3 position = _icons.at(member)->GetLocalPosition();
    return {position.x, position.y};
}

void FormationScreen::OnOpen() {
    Manager().RemoveBackground();
    _map = std::make_unique<TileMap>();
    // A field without its map file leaves the view empty.
    if (_map->LoadById(GameMain::GetMapInfo().id)) {
        // The screen loads a map of its own and copies the field's view, so it shows the same
        // section without touching the field's map.
        const TileMap& field = GameMain::GetTileMap();
        _map->viewX = field.viewX;
        _map->viewY = field.viewY;
    }
    for (std::size_t frame = 0; frame < _frames.size(); ++frame) {
        const auto& rect = kFrameRects.at(frame);
        _frames.at(frame).SetStyle(kFrameStyles.at(frame));
        _frames.at(frame).SetPosition(rect[0], rect[1]);
        _frames.at(frame).SetSize(rect[2], rect[3]);
        _frames.at(frame).SetVisible(false);
    }
    _help.Init();
    _help.SetText({});
    _help.SetVisible(false);
    for (const auto& label : GetAllWidgets<UiLabel>()) {
        label->SetColorByIndex(LabelColor::White);
    }
    HighlightPanel().SetColor(0, 0.0f, 0.0f, 0.0f);
    const ProgressRecord& progress = GameMain::Progress();
    const std::vector<int> choices = GroupChoices(_partyCount);
    _groupChoiceCount = static_cast<int>(choices.size());
    // The search starts from the first choice and keeps it if no offered group contains the
    // current formation.
    _groupChoice = 0;
    for (int choice = 0; choice < _groupChoiceCount; ++choice) {
        if (std::ranges::count(kGroups.at(choices.at(choice)), progress._formation) > 0) {
            _groupChoice = choice;
            break;
        }
    }
    // The list depends on the group choice, so it can be built only after the search above.
    BuildFormationList();
    const auto current = std::ranges::find(_formations, progress._formation);
    // A current formation that isn't in the learned list puts the cursor on the first entry.
    _listCursor = current == _formations.end() ? 0 : static_cast<int>(current - _formations.begin());
    if (static_cast<int>(_formations.size()) > kRows) {
        // The scroll stops at the last full page, so a cursor near the end still falls on a
        // visible row.
        _listScroll = std::min(_listCursor, static_cast<int>(_formations.size()) - kRows);
    }
    _icons.clear();
    _markers.clear();
    _statBoxes.clear();
    for (int member = 0; member < _partyCount; ++member) {
        // A place of the party order that holds nobody keeps an empty figure rather than reading past the records.
        const int character = PartyCharacter(member);
        auto icon = IsCharacter(character) ? std::make_shared<UiIconWidget>(character)
                                           : std::make_shared<UiIconWidget>(IconName(member));
        icon->SetObjectName(IconName(member));
        const auto place = GetSlotPosition(progress._formation, member);
        icon->SetPosition(place[0], place[1]);
        icon->SetRenderQueue(kIconBaseQueue);
        icon->SetVisible(true);
        GetRoot()->AddChild(icon);
        _icons.push_back(icon);
        // There can be fewer markers than members, so code that goes through the members must
        // check the marker count.
        if (member < kMarkerCount) {
            auto marker = std::make_shared<UiSprite>(MenuPicturePath("formation_mark_up1"),
                                                     fmt::format("FormationMarker{}", member + 1));
            marker->SetPosition(place[0], place[1] - kMarkerDrop);
            marker->SetVisible(false);
            GetRoot()->AddChild(marker);
            _markers.push_back(marker);
        }
        _statBoxes.emplace_back();
        _statBoxes.back().Init(PartyCharacter(member));
    }
    for (const std::string_view name : {kEffectsObject, kEffectsSign}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    UpdateRenderQueues();
    HideControls();
    // The controls stay hidden until OnUpdate finds no figure animating and enters the list mode.
    _mode = Mode::Waiting;
    _nextMode = Mode::List;
}

void FormationScreen::OnClose() {
    for (MemberStatBox& box : _statBoxes) {
        box.Release();
    }
    _statBoxes.clear();
    _icons.clear();
    _markers.clear();
    if (_map) {
        _map->Dispose();
        _map.reset();
    }
    for (WindowFrame& frame : _frames) {
        frame.Destroy();
    }
    _help.Destroy();
}

void FormationScreen::OnDraw() {
    if (_map) {
        _map->Update();
    }
    for (WindowFrame& frame : _frames) {
        frame.Draw();
    }
    _help.Draw();
    // The boxes are created when the screen opens but drawn only in this mode, after
    // PlaceStatBoxes has set their positions.
    if (_mode != Mode::StatBoxes) {
        return;
    }
    for (MemberStatBox& box : _statBoxes) {
        box.Draw();
    }
}

// In waiting mode no input is read. When the last jump ends, the draw order is renewed for the new
// heights and the next mode is entered. In the other modes commands are read only if there was no
// touch.
void FormationScreen::OnUpdate() {
    if (_mode != Mode::Waiting) {
        if (!HandleTouch()) {
            HandleInputCode();
        }
        return;
    }
    if (std::ranges::any_of(_icons, [](const auto& icon) { return icon->IsAnimating(); })) {
        return;
    }
    UpdateRenderQueues();
    // The mode is set before the enter call because EnterListMode returns at once in any other
    // mode.
    _mode = _nextMode;
    if (_mode == Mode::List) {
        EnterListMode();
    } else if (_mode == Mode::Members) {
        EnterMemberMode();
    }
}

// Returns true for any touch, even one that the current mode ignores, so a command isn't handled
// in the same update.
bool FormationScreen::HandleTouch() {
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    if (touched.empty()) {
        return false;
    }
    // Command buttons are looked up before the rows. Their handlers test the mode themselves, so
    // no test is needed here.
    if (const auto command = TouchCommands().find(touched); command != TouchCommands().end()) {
        switch (command->second) {
            case TouchCommand::PreviousGroup:
                StepGroup(-1);
                break;
            case TouchCommand::NextGroup:
                StepGroup(1);
                break;
            case TouchCommand::Page:
                NextPage();
                break;
            case TouchCommand::Details:
                ShowDetails();
                break;
            case TouchCommand::Effects:
                ShowEffects();
                break;
            case TouchCommand::Back:
                Back();
                break;
        }
        return true;
    }
    if (_mode == Mode::List) {
        // Touch names stand for visible rows, while the cursor counts the whole list. With cursor
        // 7 and scroll 3, the touch is compared from row 4, and the result has the scroll added
        // again.
        int row = _listCursor - _listScroll;
        if (SelectByName(row, _touchNames, touched)) {
            Confirm();
        } else if (row + _listScroll < static_cast<int>(_formations.size())) {
            _listCursor = row + _listScroll;
            PlaySe17();
            ShowFormationHelp();
        }
    } else if (_mode == Mode::Members) {
        if (SelectByName(_memberCursor, _touchNames, touched)) {
            ConfirmMember();
        } else {
            PlaySe17();
        }
    } else if (_mode == Mode::Effects) {
        int row = _effectCursor - _effectScroll;
        // Effects can't be chosen, so a touch only moves the cursor and shows the help of that
        // row.
        if (!SelectByName(row, _touchNames, touched)) {
            _effectCursor = row + _effectScroll;
            PlaySe17();
            ShowEffectHelp();
        }
    }
    return true;
}

void FormationScreen::HandleInputCode() {
    const int code = InputManager::GetInputCode();
    if (code <= 0) {
        return;
    }
    switch (code) {
        // Left, right and the page commands all change the group. StepGroup acts only in list
        // mode, so they do nothing elsewhere.
        case CommandCode::kLeft:
        case CommandCode::kPreviousPage:
            StepGroup(-1);
            return;
        case CommandCode::kRight:
        case CommandCode::kNextPage:
            StepGroup(1);
            return;
        case CommandCode::kConfirm:
            Confirm();
            return;
        case CommandCode::kCancel:
            Back();
            return;
        case CommandCode::kThird:
            ShowDetails();
            return;
        case CommandCode::kFourth:
            ShowEffects();
            return;
        default:
            break;
    }
    if (_mode == Mode::List) {
        const int oldScroll = _listScroll;
        if (MoveScrollCursor(_listCursor, _listScroll, code, kRows, static_cast<int>(_formations.size()))) {
            PlaySe17();
            MarkRow(_listCursor - _listScroll);
            ShowFormationHelp();
            // The row labels change only when the list has scrolled; a move within the visible
            // rows needs just the new mark and help.
            if (oldScroll != _listScroll) {
                RefreshFormationRows();
            }
        }
    } else if (_mode == Mode::Members) {
        if (MoveGridCursor(_memberCursor, code, 1, _partyCount)) {
            PlaySe17();
            SetItemByName(_touchNames.at(_memberCursor), true, true);
        }
    } else if (_mode == Mode::Effects) {
        const int oldScroll = _effectScroll;
        if (MoveScrollCursor(_effectCursor, _effectScroll, code, kRows, static_cast<int>(_effects.size()) + 1)) {
            PlaySe17();
            MarkRow(_effectCursor - _effectScroll);
            const bool inForce = _effectCursor == 0 || _effectsInForce.at(_effectCursor - 1);
            HighlightPanel().SetVisible(inForce);
            ShowEffectHelp();
            if (oldScroll != _effectScroll) {
                RefreshEffectRows();
            }
        }
    }
}

// Expects a visible row, so callers subtract the scroll from the cursor first.
void FormationScreen::MarkRow(int row) {
    SetItemByName(RowName(row), true, true);
}

void FormationScreen::BuildFormationList() {
    _formations.clear();
    for (const int formation : kGroups.at(GetGroupSize())) {
        // Learned formations are bits of one number, with bit n for formation n. The placeholder
        // -1 is dropped before the shift, which a negative count would make undefined. Bits 0 and
        // 2 alone list formations 0 and 2 in the group of five.
        if (formation >= 0 && (GameMain::Progress()._formations >> formation & 1U) != 0) {
            _formations.push_back(formation);
        }
    }
}

void FormationScreen::StepGroup(int direction) {
    if (_mode != Mode::List) {
        return;
    }
    PlaySe17();
    // The count is added so that stepping back from 0 doesn't go negative: with two choices, (0 -
    // 1 + 2) % 2 gives 1. With a single choice the result stays 0.
    _groupChoice = (_groupChoice + direction + _groupChoiceCount) % _groupChoiceCount;
    BuildFormationList();
    const int count = static_cast<int>(_formations.size());
    // The new group may have fewer formations, so the scroll is pulled back to its last full page.
    // A cursor beyond the new end restarts at the top.
    _listScroll = std::clamp(_listScroll, 0, std::max(count - kRows, 0));
    if (_listCursor >= count) {
        _listCursor = 0;
        _listScroll = 0;
    }
    RefreshFormationRows();
    ShowGroupCaption();
    MarkRow(_listCursor - _listScroll);
    ShowFormationHelp();
    FitListFrame(count);
}

// A list longer than the rows gets the page button and the full frame. A shorter one hides the
// button and shrinks the frame: three entries give 3 * 38 + 22 = 136.
void FormationScreen::FitListFrame(int entries) {
    const bool paged = entries > kRows;
    if (const auto page = FindChild<UiSprite>(kPageButton)) {
        page->SetVisible(paged);
        page->SetTouchAreaEnabled(paged);
    }
    const int height = paged ? kFrameRects.at(kListFrame)[3] : entries * kRowHeight + kFramePadding;
    _frames.at(kListFrame).SetSize(kListFrameWidth, height);
}

void FormationScreen::NextPage() {
    const bool effects = _mode == Mode::Effects;
    if (_mode != Mode::List && !effects) {
        return;
    }
    // References let the same steps work on either list and write the result back into its own
    // cursor and scroll.
    int& cursor = effects ? _effectCursor : _listCursor;
    int& scroll = effects ? _effectScroll : _listScroll;
    const int count = effects ? static_cast<int>(_effects.size()) + 1 : static_cast<int>(_formations.size());
    PlaySe17();
    // Each press scrolls by one line. Past the last full page it wraps to the top, and a cursor
    // that wouldn't be visible there goes to the first line.
    ++scroll;
    if (scroll > count - kRows) {
        scroll = 0;
        if (cursor >= kRows) {
            cursor = 0;
        }
    }
    // A cursor that has scrolled off the top is moved to the first visible line, so the row passed
    // to MarkRow isn't negative.
    cursor = std::max(cursor, scroll);
    MarkRow(cursor - scroll);
    if (effects) {
        ShowEffectHelp();
        RefreshEffectRows();
    } else {
        ShowFormationHelp();
        RefreshFormationRows();
    }
}

// The boxes are placed beside the figures' current positions. That works because list mode is
// entered only after the jumps have ended.
void FormationScreen::ShowDetails() {
    if (_mode != Mode::List) {
        return;
    }
    PlaySe17();
    _mode = Mode::StatBoxes;
    SetCommandButton(3, 0);
    SetCommandButton(5, 0);
    HideControls();
    HideSelection();
    PlaceStatBoxes();
    SetCommandButton(2, 3);
}

void FormationScreen::Confirm() {
    if (_mode == Mode::Members) {
        ConfirmMember();
        return;
    }
    if (_mode != Mode::List || _formations.empty()) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    const int formation = _formations.at(_listCursor);
    if (formation == progress._formation) {
        PlaySe17();
    } else {
        PlaySe10();
    }
    // The choice takes effect here. Going back from member mode to the list doesn't restore the
    // earlier formation.
    progress._formation = formation;
    MoveMembersToFormation();
    SetCommandButton(3, 0);
    SetCommandButton(5, 0);
    HideControls();
    HideSelection();
    // Input rests while the figures jump, and member mode follows once they have landed. If nobody
    // has to move, the next update can enter it.
    _mode = Mode::Waiting;
    _nextMode = Mode::Members;
}

// The index of a figure is also its place in the formation, so member n goes to place n. Markers
// move to their target at once while the figures jump; EnterMemberMode makes them visible.
void FormationScreen::MoveMembersToFormation() {
    const int formation = GameMain::Progress()._formation;
    for (int member = 0; member < static_cast<int>(_icons.size()); ++member) {
        const auto target = GetSlotPosition(formation, member);
        const auto now = GetIconPosition(member);
        if (std::abs(now[0] - target[0]) > kSettled || std::abs(now[1] - target[1]) > kSettled) {
            _icons.at(member)->JumpTo(target[0], target[1]);
            _icons.at(member)->SetRenderQueue(kMovingQueue);
        }
        if (member < static_cast<int>(_markers.size())) {
            _markers.at(member)->SetPosition(target[0], target[1] - kMarkerDrop);
            // Markers belong to places and not to people, which is why member and place are the
            // same here and why swapping two members leaves the markers alone.
            SetSlotMarker(member, formation, member);
        }
    }
}

void FormationScreen::SetSlotMarker(int member, int formation, int slot) {
    const int modifier = SlotModifier(formation, slot);
    // The clamp keeps the index within the seven entries. Modifier 2 reads position 5, gets 2 and
    // uses "up2".
    const int index = kMarkerIndex.at(static_cast<std::size_t>(std::clamp(modifier, -3, 3) + 3));
    UiSprite& marker = *_markers.at(member);
    if (index == 0) {
        // A place without a modifier is made transparent, not invisible, because the modes switch
        // the visibility of all markers together and would bring it back.
        marker.SetAlpha(0);
        return;
    }
    marker.SetAlpha(1);
    marker.SetTextureFromCache(MenuPicturePath(fmt::format("formation_mark_{}", kMarkerParts.at(index - 1))), false);
}

// The caller must have set list mode already. The whole display is rebuilt, since this is entered
// from opening, from member mode and from the stat boxes.
void FormationScreen::EnterListMode() {
    if (_mode != Mode::List) {
        return;
    }
    // In member mode the touch names are those of the figures, so the row names have to be put
    // back before the touch areas are registered.
    _touchNames.clear();
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
    RegisterTouchAreas();
    const bool groups = _groupChoiceCount > 1;
    for (const std::string_view name : {kPrevPageButton, kNextPageButton}) {
        if (const auto button = FindChild<UiSprite>(name)) {
            button->SetVisible(groups);
            button->SetTouchAreaEnabled(groups);
        }
    }
    SetFramesVisible(true, true);
    if (const auto caption = FindChildWidget(kGroupLabel)) {
        caption->SetVisible(true);
    }
    for (const auto& marker : _markers) {
        marker->SetVisible(false);
    }
    for (const std::string_view name : {kEffectsObject, kEffectsSign}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    BuildFormationList();
    // The frame height comes from the list, so the list is built first.
    FitListFrame(static_cast<int>(_formations.size()));
    RefreshFormationRows();
    ShowFormationHelp();
    ShowGroupCaption();
    if (!_formations.empty()) {
        MarkRow(_listCursor - _listScroll);
    }
    SetCommandButtons(0, 0, 3, false);
    SetCommandButton(3, 6);
    SetCommandButton(5, 3);
    if (groups) {
        GuidePanel().SetCell(6, 5);
    }
    // Member mode entered from the list starts at the first figure, whereas a swap sets its own
    // cursor.
    _memberCursor = 0;
}

// The same labels serve each scroll position. Rows past the end are hidden and their touch areas
// shut, so they can't select an entry that isn't there.
void FormationScreen::RefreshFormationRows() {
    for (int row = 0; row < kRows; ++row) {
        const int place = row + _listScroll;
        const bool used = place < static_cast<int>(_formations.size());
        if (const auto label = FindChild<UiLabel>(RowName(row))) {
            label->SetVisible(used);
            label->SetTouchAreaEnabled(used);
            if (used) {
                label->SetMessage(MessageCategory::Formation, _formations.at(place) + 1);
                label->SetColorByIndex(LabelColor::White);
            }
        }
    }
}

void FormationScreen::SetHelp(std::string text) {
    // The test has to come before the text is moved away below. Empty text hides the whole window.
    _help.SetVisible(!text.empty());
    _help.SetText(std::move(text));
    _help.ResetScroll();
}

void FormationScreen::SetFramesVisible(bool caption, bool list) {
    _frames.at(0).SetVisible(caption);
    _frames.at(kListFrame).SetVisible(list);
    _frames.at(2).SetVisible(false);
}

void FormationScreen::ShowFormationHelp() {
    // With no learned formation in the group there is no entry to look up, and the help is hidden.
    SetHelp(_formations.empty()
                ? std::string()
                : MessageTable::GetText(MessageCategory::FormationInfo, _formations.at(_listCursor) + 1));
}

void FormationScreen::ShowGroupCaption() {
    if (const auto caption = FindChild<UiLabel>(kGroupLabel)) {
        caption->SetVisible(true);
        caption->SetMessage(MessageCategory::System, kGroupCaptions + GetGroupSize());
    }
}

// Runs after the figures have settled, both on arrival from the list and after each swap. The
// order is worked out first because it supplies the touch names used below.
void FormationScreen::EnterMemberMode() {
    OrderMembersByHeight();
    _memberCursor = std::clamp(_memberCursor, 0, std::max(_partyCount - 1, 0));
    if (!_touchNames.empty()) {
        SetItemByName(_touchNames.at(_memberCursor), true, true);
    }
    _clickInput = true;
    SetFramesVisible(true, false);
    if (const auto caption = FindChild<UiLabel>(kGroupLabel)) {
        caption->SetVisible(true);
        caption->SetMessage(MessageCategory::Formation, GameMain::Progress()._formation + 1);
    }
    // All markers are switched on here; those of places without a modifier remain unseen through
    // their alpha of 0.
    for (const auto& marker : _markers) {
        marker->SetVisible(true);
    }
    const ProgressRecord& progress = GameMain::Progress();
    // Effects need a member in reserve, and that member must be the first of _members. An empty
    // party fails the first test, so index -1 is never read.
    _effectsAvailable = GetGroupSize() < _partyCount && PartyCharacter(_partyCount - 1) == progress._members[0];
    for (const std::string_view name : {kEffectsObject, kEffectsSign}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(_effectsAvailable);
        }
    }
    // Needs _effectsAvailable from above, since the list is left empty without it.
    BuildEffectList(progress._formation);
    SetCommandButtons(0, 0, 3, false);
    if (_effectsAvailable) {
        SetCommandButton(0, 16);
    }
}

// Sorts the placed members from the top of the screen downwards, so that the cursor moves the way
// the figures stand. Heights of 10, 60 and -20 give the order 1, 0, 2; at equal heights the lower
// index comes first.
void FormationScreen::OrderMembersByHeight() {
    const int placed = std::min(GetGroupSize(), _partyCount);
    _memberOrder.clear();
    std::vector<bool> taken(_icons.size(), false);
    for (int position = 0; position < placed; ++position) {
        int best = -1;
        for (int member = 0; member < placed; ++member) {
            if (!taken.at(member) && (best < 0 || GetIconPosition(member)[1] > GetIconPosition(best)[1])) {
                best = member;
            }
        }
        taken.at(best) = true;
        _memberOrder.push_back(best);
    }
    // The reserve always comes last, whatever its height. The group choices leave out at most one
    // member, so the order is as long as the party and the cursor's range fits it.
    if (placed < _partyCount) {
        _memberOrder.push_back(_partyCount - 1);
    }
    _touchNames.clear();
    for (const int member : _memberOrder) {
        _touchNames.push_back(_icons.at(member)->GetName());
    }
    RegisterTouchAreas();
}

// Works in two presses: the first marks a member and the second swaps it with the one under the
// cursor. _memberCursor and _markedMember are positions in _memberOrder and must be translated
// before they index the figures.
void FormationScreen::ConfirmMember() {
    if (_memberOrder.empty()) {
        return;
    }
    if (_markedMember < 0) {
        PlaySe17();
        _markedMember = _memberCursor;
        SlotPanel().ShowSlot(_icons.at(_memberOrder.at(_memberCursor)), 1, MenuSlotPanel::kKeepStyle);
        return;
    }
    for (int slot = 0; slot < MenuSlotPanel::kSlotCount; ++slot) {
        SlotPanel().ClearSlot(slot);
    }
    // Pressing the marked member again takes the mark away without a swap. Back relies on this
    // branch to cancel.
    if (_memberCursor == _markedMember) {
        PlaySe3();
        _markedMember = -1;
        SetItemByName(_touchNames.at(_memberCursor), true, true);
        return;
    }
    PlaySe10();
    SetCommandButton(0, 0);
    SetCommandButton(2, 0);
    const int first = _memberOrder.at(_memberCursor);
    const int second = _memberOrder.at(_markedMember);
    // Both positions are read before either jump starts, since each figure needs the place the
    // other one is leaving.
    const auto firstPlace = GetIconPosition(first);
    const auto secondPlace = GetIconPosition(second);
    _icons.at(first)->JumpTo(secondPlace[0], secondPlace[1]);
    _icons.at(second)->JumpTo(firstPlace[0], firstPlace[1]);
    _icons.at(first)->SetRenderQueue(kMovingQueue);
    _icons.at(second)->SetRenderQueue(kMovingQueue);
    // Figures, saved order and stat boxes are swapped together so that an index goes on meaning a
    // place. The jumps above come first, because afterwards the two indexes name the other figure.
    std::swap(_icons.at(first), _icons.at(second));
    ProgressRecord& progress = GameMain::Progress();
    std::swap(progress._formationSlots[first], progress._formationSlots[second]);
    std::swap(_statBoxes.at(first), _statBoxes.at(second));
    // Member mode is entered anew after the jumps, which renews the touch names from the exchanged
    // figures.
    _mode = Mode::Waiting;
    _nextMode = Mode::Members;
    // The cursor goes to the position marked first, which now holds the figure that was under the
    // cursor.
    _memberCursor = _markedMember;
    _markedMember = -1;
    _clickInput = false;
    HideSelection();
    for (const auto& marker : _markers) {
        marker->SetVisible(false);
    }
    for (const std::string_view name : {kGroupLabel, kEffectsObject, kEffectsSign}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    SetFramesVisible(false, false);
}

void FormationScreen::Back() {
    switch (_mode) {
        case Mode::List:
            PlaySe10();
            Manager().SetFlags(true, false);
            RequestReturnTo(ScreenId::None);
            break;
        case Mode::Members:
            // With a member marked, back only removes the mark: the cursor is put on it and
            // ConfirmMember takes its unmarking branch. Without a mark, back returns to the list.
            if (_markedMember >= 0) {
                _memberCursor = _markedMember;
                ConfirmMember();
                break;
            }
            [[fallthrough]];
        case Mode::StatBoxes:
            PlaySe3();
            _mode = Mode::List;
            EnterListMode();
            break;
        case Mode::Effects:
            PlaySe3();
            SetCommandButton(3, 0);
            SetCommandButton(5, 0);
            HideControls();
            // Moving through the effects can hide the highlight, so it is shown again before
            // member mode needs it.
            HighlightPanel().SetVisible(true);
            _mode = Mode::Members;
            EnterMemberMode();
            break;
        case Mode::Waiting:
            break;
    }
}

void FormationScreen::ShowEffects() {
    if (!_effectsAvailable || _mode != Mode::Members) {
        return;
    }
    PlaySe17();
    _mode = Mode::Effects;
    _effectCursor = 0;
    _effectScroll = 0;
    // A pending mark is dropped, so returning from the effects can't complete a swap begun before.
    // The cursor stays on the member that was marked.
    if (_markedMember >= 0) {
        SlotPanel().ClearSlot(1);
        _memberCursor = _markedMember;
        _markedMember = -1;
    }
    _touchNames.clear();
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
    RegisterTouchAreas();
    SetFramesVisible(true, true);
    for (const std::string_view name : {kPrevPageButton, kNextPageButton, kEffectsObject, kEffectsSign}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    for (const auto& marker : _markers) {
        marker->SetVisible(false);
    }
    // The extra entry is the header line with the formation's name.
    FitListFrame(static_cast<int>(_effects.size()) + 1);
    RefreshEffectRows();
    ShowEffectHelp();
    if (const auto caption = FindChild<UiLabel>(kGroupLabel)) {
        caption->SetVisible(true);
        caption->SetMessage(MessageCategory::System, kEffectsCaption);
    }
    MarkRow(0);
    SetCommandButtons(0, 0, 3, false);
}

void FormationScreen::BuildEffectList(int formation) {
    _effects.clear();
    _effectsInForce.clear();
    if (!_effectsAvailable || formation < 0 || formation >= kFormationCount) {
        return;
    }
    const ProgressRecord& progress = GameMain::Progress();
    for (const int effect : MasterData::FormationTable[formation]._commandIds) {
        // Command ids count from 1, so an id of 0 or below, one past the end of the learned list,
        // or one not yet learned is skipped.
        if (effect < 1 || effect > static_cast<int>(progress._learnedExtras.size()) ||
            !progress._learnedExtras[effect - 1]) {
            continue;
        }
        // Id 12 becomes entry 11, while 57 and 60 both become the joint entry 64, which the check
        // below lets in only once.
        const int entry = effect > kLastSingleEffect ? kJointEffects : effect - 1;
        if (std::ranges::count(_effects, entry) == 0) {
            _effects.push_back(entry);
        }
    }
    std::ranges::sort(_effects);
    // Everything that the formation lets the party do is in force while the formation is chosen.
    _effectsInForce.assign(_effects.size(), true);
}

void FormationScreen::RefreshEffectRows() {
    for (int row = 0; row < kRows; ++row) {
        const int place = row + _effectScroll;
        const bool used = place <= static_cast<int>(_effects.size());
        const auto label = FindChild<UiLabel>(RowName(row));
        if (!label) {
            continue;
        }
        label->SetVisible(used);
        label->SetTouchAreaEnabled(used);
        if (!used) {
            continue;
        }
        if (place == 0) {
            label->SetMessage(MessageCategory::Formation, GameMain::Progress()._formation + 1);
            label->SetColorByIndex(LabelColor::White);
        } else {
            label->SetMessage(MessageCategory::PartyAction, _effects.at(place - 1) + 1);
            label->SetColorByIndex(_effectsInForce.at(place - 1) ? LabelColor::White : LabelColor::Grey);
        }
    }
}

void FormationScreen::ShowEffectHelp() {
    if (_effectCursor == 0) {
        SetHelp(MessageTable::GetText(MessageCategory::FormationEffect, kEffectsHeaderHelp));
        return;
    }
    const int effect = _effects.at(_effectCursor - 1);
    SetHelp(effect == kJointEffects ? std::string()
                                    : MessageTable::GetText(MessageCategory::FormationEffect, effect + 1));
}

void FormationScreen::PlaceStatBoxes() {
    // The row of the formation gives each place an index into kStatBoxOffsets, and the box is then
    // set relative to where the figure stands.
    const auto& row = kSlotOffsetRows.at(GameMain::Progress()._formation);
    for (int member = 0; member < static_cast<int>(_statBoxes.size()); ++member) {
        const auto place = GetIconPosition(member);
        const auto& offset = kStatBoxOffsets.at(row.at(member));
        _statBoxes.at(member).SetBase(place[0], place[1]);
        _statBoxes.at(member).SetOffset(offset[0], offset[1]);
    }
}

void FormationScreen::UpdateRenderQueues() {
    for (const auto& icon : _icons) {
        const int y = static_cast<int>(icon->GetLocalPosition().y);
        // Figures lower on the screen get a higher queue and so overlap those behind them. A
        // height of 70 gives 2650 + 200 / 2 = 2750, and -30 gives 2650 + 300 / 2 = 2800.
        icon->SetRenderQueue(kIconBaseQueue + (static_cast<int>(kGridOriginY) - y) / 2);
    }
}

void FormationScreen::HideControls() {
    for (int row = 0; row < kRows; ++row) {
        if (const auto label = FindChild<UiLabel>(RowName(row))) {
            label->SetVisible(false);
            // Visibility and touch area are separate switches, so both are turned off here and
            // both must be turned on again by the mode that shows the row.
            label->SetTouchAreaEnabled(false);
        }
    }
    for (const std::string_view name : {kPrevPageButton, kNextPageButton, kPageButton}) {
        if (const auto button = FindChild<UiSprite>(name)) {
            button->SetVisible(false);
            button->SetTouchAreaEnabled(false);
        }
    }
    for (const std::string_view name : {kGroupLabel, kEffectsObject}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    SetFramesVisible(false, false);
    _help.SetVisible(false);
}

void RegisterFormationScreens(ScreenFactory& factory) {
    // This is the id that the field menu's formation entry requests, and that entry is refused
    // when the factory can't build it.
    factory.Register<FormationScreen>({static_cast<ScreenId>(28)});
}

}  // namespace ember
