/*
 * Shows the save slots page by page for saving, loading or carrying a finished game over; the
 * kModes row for the screen's id picks the entry count, caption, buttons and confirmation. The
 * page and cursor together name a slot. RefreshList reads SaveManager into the entry labels and
 * into _hasData and _isDamaged, which Confirm consults later, so it has to run after a page
 * change. RefreshDetails fills the summary area for the selected slot, from the cursor handler and
 * from TurnPage. While a notice is up, OnUpdate serves only the notice and the list takes no
 * commands.
 */
#include "menu/screens/save/save_slot_list_screen.h"

#include <fmt/format.h>

#include "core/game_main.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_list_panel.h"
#include "menu/screens/dialogs/quit_confirm_screen.h"
#include "storage/save/save_manager.h"
#include "storage/save/slot_summary.h"
#include "text/sources/message_table.h"
#include "text/widgets/menu_resource_cache.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr int kEmptyEntryMessage = 39;
constexpr int kEmptySlotMessage = 40;
/// In the lists that load, while no slot keeps anything: what the player sees says there is nothing to choose, not
/// only that this one slot is free.
constexpr int kNothingKeptMessage = 1615;
constexpr int kDamagedEntryMessage = 41;
constexpr int kDamagedSlotMessage = 1528;
constexpr int kBackdrop = 1;
constexpr int kBackButton = 3;
constexpr std::string_view kAutoFrame = "pic_slot_frame";
constexpr std::string_view kDetailFrame = "pic_detail_frame";
constexpr std::string_view kPortrait = "icon_none_Portrait";
constexpr std::string_view kPlayTime = "msg_system_none_PlayTime_right";
constexpr std::string_view kLevel = "msg_system_none_Level_right";
constexpr std::string_view kSubtitle = "msg_system_none_Subtitle";
constexpr std::string_view kEmpty = "msg_system_40_Empty_center";
constexpr std::string_view kMarker = "pic_marker_3";
constexpr std::array<std::string_view, 3> kCurrent{"msg_system_none_Now1_right", "msg_system_none_Now2_right",
                                                   "msg_system_none_Now3_right"};
constexpr std::array<std::string_view, 3> kMaximum{"msg_system_none_Max1_right", "msg_system_none_Max2_right",
                                                   "msg_system_none_Max3_right"};
/// The rest of the detail area, which shows only with a summary.
constexpr std::array<std::string_view, 9> kDecorations{
    "msg_system_35_Caption", "msg_system_34_Caption", "msg_system_36_Caption",
    "msg_system_37_Caption", "msg_system_38_Caption", "val_slash_1",
    "val_slash_2",           "val_slash_3",           kDetailFrame};
constexpr engine::Color32 kPageColour{93, 227, 247, 255};
/// How far one kind of points must outweigh the other to mark the member a specialist.
constexpr int kSpecialistFactor = 10;
constexpr int kSpecialistMargin = 45;
constexpr int kLowPercent = 26;
constexpr int kFullPercent = 100;

/// By mode: the caption, the command buttons, and the confirmation that follows.
struct ListMode {
    ScreenId id;
    // Counts the names taken from the front of EntryNames, so it must not exceed that array's
    // size. Four leaves out the automatic entry, which is the fifth name; that keeps it out of
    // reach when saving.
    int entries;
    int caption;
    int closeButton;
    ScreenId confirmation;

    std::array<int, 3> Buttons() const { return {closeButton, 0, kBackButton}; }
};

constexpr std::array<ListMode, 3> kModes{{
    {ScreenId::SaveList, 4, 5, 1, ScreenId::SaveConfirm},
    {ScreenId::LoadList, 5, 6, 0, ScreenId::LoadConfirm},
    {ScreenId::CarryOverList, 5, 16, 1, ScreenId::CarryOverConfirm},
}};

// Falls back to the load list's row for an id that is not in the table, so the reference returned
// is valid for any id.
const ListMode& ModeOf(ScreenId id) {
    for (const ListMode& mode : kModes) {
        if (mode.id == id) {
            return mode;
        }
    }
    return kModes[1];
}

/// No slot keeps a record, whole or damaged.
bool NothingKept() {
    // A count of zero does not settle the answer, because a damaged slot may have no summary. Each
    // slot is therefore also asked about damage before the lists may say that nothing is kept.
    if (SaveManager::SummaryCount() > 0) {
        return false;
    }
    for (int slot = 0; slot < SaveManager::kSlotCount; ++slot) {
        if (SaveManager::IsDamaged(slot)) {
            return false;
        }
    }
    return true;
}

void SetVisible(const std::shared_ptr<UiWidget>& widget, bool visible) {
    if (widget) {
        widget->SetVisible(visible);
    }
}

}  // namespace

std::string SaveSlotListScreen::PlaceName(const SlotProgressInfo& progress) {
    // The stored index counts from 0 and the place messages from 1, so index 6 asks for message 7.
    std::string name = MessageTable::GetText(MessageCategory::Place, progress.LocationIndex + 1);
    return name.empty() ? progress.LocationName : name;
}

// The position in this array is the cursor value: 0 to 3 are the numbered slots of the page and
// kAutoEntry is the last. Reordering the names would make the cursor mark one slot and select
// another.
const std::array<std::string, SaveSlotListScreen::kPerPage + 1> SaveSlotListScreen::EntryNames{
    "msg_system_none_Slot1", "msg_system_none_Slot2", "msg_system_none_Slot3", "msg_system_none_Slot4",
    "msg_system_none_Slot5"};

SaveSlotListScreen::SaveSlotListScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    _touchNames.assign(EntryNames.begin(), EntryNames.begin() + ModeOf(id).entries);
    const int last = SaveManager::LastSlot();
    // Opens on the last used slot by undoing the sum in GetSelectedSlot. Slot 7 gives cursor 6 % 4
    // = 2 and page 6 / 4 = 1, and 1 * 4 + 2 + 1 is 7 again. With 0 the cursor and page keep their
    // defaults, which is slot 1.
    if (last > 0) {
        _cursor = (last - 1) % kPerPage;
        _page = (last - 1) / kPerPage;
    }
    // Set once: the list opens again each time a question above it is answered No.
    AddCursorMovedHandler([this] { RefreshDetails(); });
}

SaveSlotListScreen::~SaveSlotListScreen() = default;

int SaveSlotListScreen::GetSelectedSlot() const {
    // The automatic entry stands outside the paging, so it means the same slot on every page. The
    // others count from 1: the last entry of the last page is 3 * 4 + 3 + 1 = 16.
    return _cursor == kAutoEntry ? SaveManager::kAutoSlot : _page * kPerPage + _cursor + 1;
}

// Asks ahead of time for the pictures that OnOpen will need, taking caption and buttons from the
// same mode row, so a change to that row reaches both.
void SaveSlotListScreen::DecodeScreenSoon(ScreenId id) {
    const ListMode& mode = ModeOf(id);
    MenuResourceCache::DecodeSoon(MenuManager::BackdropPath(kBackdrop));
    MenuResourceCache::DecodeLocalizedSoon(MenuListPanel::GetCaptionName(mode.caption));
    for (const int button : mode.Buttons()) {
        MenuCommandPanel::DecodePictureSoon(button);
    }
    for (const std::string_view widget : {kPrevPageButton, kNextPageButton, kAutoFrame, kDetailFrame, kMarker}) {
        DecodeWidgetPictureSoon(widget);
    }
}

void SaveSlotListScreen::OnOpen() {
    const ListMode& mode = ModeOf(GetScreenId());
    Manager().OpenByNumber(kBackdrop);
    // Both numbers are shown counting from 1 while the fields count from 0. The colour is set only
    // here; RefreshList later changes just the number.
    for (const auto& [name, value] : {std::pair{kPageCountLabel, _lastPage + 1}, std::pair{kPageLabel, _page + 1}}) {
        if (const auto label = FindChild<UiLabel>(name)) {
            label->SetValueIndex(value);
            label->SetColor(kPageColour.r, kPageColour.g, kPageColour.b);
        }
    }
    Manager().SetPanelEntry(kCaption, mode.caption, 2);
    const std::array<int, 3> buttons = mode.Buttons();
    SetCommandButtons(buttons[0], buttons[1], buttons[2], true);
    // The entries are filled before the cursor is placed, so that the entry it lands on already
    // has its text and flags.
    RefreshList();
    SetItemByName(EntryNames[static_cast<std::size_t>(_cursor)], true, true);
}

void SaveSlotListScreen::RefreshList() {
    if (const auto label = FindChild<UiLabel>(kPageLabel)) {
        label->SetValueIndex(_page + 1);
    }
    for (int entry = 0; entry < kPerPage; ++entry) {
        // Slot numbers run on across pages: entry 1 on page 2 is 2 * 4 + 1 + 1 = slot 10.
        const int slot = _page * kPerPage + entry + 1;
        const SlotSummary* summary = SaveManager::Summary(slot);
        _hasData[static_cast<std::size_t>(entry)] = summary != nullptr;
        _isDamaged[static_cast<std::size_t>(entry)] = SaveManager::IsDamaged(slot);
        if (const auto label = FindChild<UiLabel>(EntryNames[static_cast<std::size_t>(entry)])) {
            if (summary) {
                // The number is padded to two places, so slot 7 takes as many characters as slot
                // 12 before the name begins.
                label->SetText(fmt::format("{:2}  {}", slot, summary->Progress.LeaderName));
            } else {
                label->SetMessage(MessageCategory::System,
                                  SaveManager::IsDamaged(slot) ? kDamagedEntryMessage : kEmptyEntryMessage);
            }
        }
    }
    const auto autoEntry = FindChild<UiLabel>(EntryNames[kAutoEntry]);
    // Both flags are cleared first, and only the branches that find a record set them again. In a
    // loading list an empty automatic slot thus ends with both false, and Confirm refuses it.
    _hasData[kAutoEntry] = false;
    _isDamaged[kAutoEntry] = false;
    if (IsSaving()) {
        SetVisible(autoEntry, false);
        SetVisible(FindChildWidget(kAutoFrame), false);
    } else if (const SlotSummary* summary = SaveManager::Summary(SaveManager::kAutoSlot); summary && autoEntry) {
        // Named like the numbered slots, so that it does not pass for one of them.
        autoEntry->SetText(fmt::format("{}  {}", MessageTable::GetText(MessageCategory::System, kAutoSlotMessage),
                                       summary->Progress.LeaderName));
        _hasData[kAutoEntry] = true;
    } else if (SaveManager::IsDamaged(SaveManager::kAutoSlot) && autoEntry) {
        autoEntry->SetMessage(MessageCategory::System, kDamagedEntryMessage);
        _isDamaged[kAutoEntry] = true;
    } else if (autoEntry) {
        autoEntry->SetMessage(MessageCategory::System, kEmptyEntryMessage);
    }
}

void SaveSlotListScreen::RefreshDetails() {
    const SlotSummary* summary = SaveManager::Summary(GetSelectedSlot());
    // One test drives the whole area: the decorations, texts and gauges show with a summary, and
    // the empty label shows exactly when they do not.
    const bool shown = summary != nullptr;
    for (const std::string_view name : kDecorations) {
        SetVisible(FindChildWidget(name), shown);
    }
    for (const std::string_view name : {kPlayTime, kLevel, kSubtitle}) {
        SetVisible(FindChildWidget(name), shown);
    }
    for (std::size_t gauge = 0; gauge < kCurrent.size(); ++gauge) {
        SetVisible(FindChildWidget(kCurrent[gauge]), shown);
        SetVisible(FindChildWidget(kMaximum[gauge]), shown);
    }
    SetVisible(FindChildWidget(kEmpty), !shown);
    if (const auto empty = FindChild<UiLabel>(kEmpty)) {
        int message = kEmptySlotMessage;
        // Damage is tested first, so a damaged slot is never described as free. The nothing-kept
        // text is limited to the loading lists, because an empty slot is still a valid choice when
        // saving.
        if (SaveManager::IsDamaged(GetSelectedSlot())) {
            message = kDamagedSlotMessage;
        } else if (!IsSaving() && NothingKept()) {
            message = kNothingKeptMessage;
        }
        empty->SetMessageId(message);
    }
    // A summary may have no members; the portrait then stays hidden although the rest of the area
    // shows.
    SetVisible(FindChildWidget(kPortrait), shown && !summary->Members.empty());
    // Hidden on each refresh because ShowMember only ever turns the marker on. Without this it
    // would remain from the slot selected before.
    SetVisible(FindChildWidget(kMarker), false);
    if (shown) {
        ShowMember(*summary);
    }
}

void SaveSlotListScreen::ShowMember(const SlotSummary& summary) {
    // Only the first member is shown. For an empty list a value-initialised one stands in, since
    // front() must not be called on an empty container.
    const SlotMemberInfo member = summary.Members.empty() ? SlotMemberInfo{} : summary.Members.front();
    if (const auto portrait = FindChild<UiIconWidget>(kPortrait)) {
        portrait->SetGraphic(member.IconId, true);
        portrait->SetRenderQueue(5000);
    }
    const int seconds = summary.Progress.PlaySeconds;
    if (const auto label = FindChild<UiLabel>(kPlayTime)) {
        // Hours and minutes, with the seconds dropped: 7384 gives 7384 / 3600 = 2 and 123 % 60 =
        // 3, shown as 02:03. The hours are not wrapped, so 100 hours take three digits.
        label->SetText(fmt::format("{:02}:{:02}", seconds / 3600, seconds / 60 % 60));
    }
    if (const auto label = FindChild<UiLabel>(kLevel)) {
        label->SetText(std::to_string(member.Value1));
    }
    // Pairs of current and maximum value, in the order of kCurrent and kMaximum. The marker test
    // below relies on the second and third pairs keeping their places.
    const std::array<std::pair<int, int>, 3> gauges{
        {{member.Value2, member.Value3}, {member.Value4, member.Value5}, {member.Value6, member.Value7}}};
    for (std::size_t gauge = 0; gauge < gauges.size(); ++gauge) {
        const auto [now, most] = gauges[gauge];
        if (const auto label = FindChild<UiLabel>(kCurrent[gauge])) {
            label->SetText(std::to_string(now));
            // A maximum of 0 counts as full, which also avoids a division by zero. The cast drops
            // the fraction, so 199 of 200 is 99 percent and does not count as full.
            const int percent = most == 0
                                    ? kFullPercent
                                    : static_cast<int>(static_cast<float>(now) / static_cast<float>(most) * 100.0f);
            // Black for full, red below 26 percent, blue between: 1 of 4 gives 25 and is red, 1 of
            // 2 gives 50 and is blue.
            if (most == 0 || percent == kFullPercent) {
                label->SetColor(0, 0, 0);
            } else if (percent < kLowPercent) {
                label->SetColor(255, 0, 0);
            } else {
                label->SetColor(0, 0, 255);
            }
        }
        if (const auto label = FindChild<UiLabel>(kMaximum[gauge])) {
            label->SetText(std::to_string(most));
        }
    }
    if (const auto label = FindChild<UiLabel>(kSubtitle)) {
        label->SetText(PlaceName(summary.Progress));
    }
    const auto marker = FindChildWidget(kMarker);
    if (!marker) {
        return;
    }
    std::shared_ptr<UiWidget> beside;
    // Compares the maximums of the second and third gauges. Against a 5 the other needs 10 * 5 +
    // 45 = 95, so 95 earns the marker and 94 does not. The margin keeps two zeros, or a small
    // value against zero, from counting.
    if (gauges[1].second >= kSpecialistFactor * gauges[2].second + kSpecialistMargin) {
        beside = FindChildWidget(kCurrent[1]);
    } else if (gauges[2].second >= kSpecialistFactor * gauges[1].second + kSpecialistMargin) {
        beside = FindChildWidget(kCurrent[2]);
    }
    if (beside) {
        marker->SetVisible(true);
        // Only the height is taken from the gauge; the marker keeps its own column.
        marker->SetLocalPosition(marker->GetLocalPosition().x, beside->GetLocalPosition().y, 0);
    }
}

void SaveSlotListScreen::OnUpdate() {
    // Returns even in the update that closes the notice, so the key press that answered it is not
    // also handled by the list.
    if (_notice) {
        _notice->Update();
        if (_notice->GetResult()) {
            _notice->Close();
            _notice.reset();
        }
        return;
    }
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .back = [this] { Back(); },
        .close = [this] { Leave(); },
        .other = [this](int code) { Move(code); },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Confirm();
                }
            },
    });
}

void SaveSlotListScreen::Move(int code) {
    // The page commands work from any entry, while left and right turn the page only from a
    // numbered one. On the automatic entry they match no branch and do nothing.
    if (code == CommandCode::kPreviousPage || (code == CommandCode::kLeft && _cursor != kAutoEntry)) {
        TurnPage(-1);
    } else if (code == CommandCode::kNextPage || (code == CommandCode::kRight && _cursor != kAutoEntry)) {
        TurnPage(1);
    } else if (code != CommandCode::kLeft && code != CommandCode::kRight &&
               MoveGridCursor(_cursor, code, 1, static_cast<int>(_touchNames.size()))) {
        SetItemByName(EntryNames[static_cast<std::size_t>(_cursor)], true, true);
        PlaySe17();
    }
}

void SaveSlotListScreen::OnClose() {
    if (_notice) {
        _notice->Close();
        _notice.reset();
    }
}

void SaveSlotListScreen::TurnPage(int step) {
    PlaySe17();
    // Adding kPageCount before the remainder keeps a step back from page 0 from going negative: (0
    // - 1 + 4) % 4 = 3. Forward from page 3 wraps to 0.
    _page = (_page + step + kPageCount) % kPageCount;
    RefreshList();
    // The cursor stays on its entry while the slot behind it changes, so the details are refreshed
    // here directly and not left to the cursor handler.
    RefreshDetails();
}

void SaveSlotListScreen::Confirm() {
    const ListMode& mode = ModeOf(GetScreenId());
    // A damaged record says so, and the list stays, where the other slots still load; saving over it is allowed.
    if (!IsSaving() && _isDamaged[static_cast<std::size_t>(_cursor)]) {
        PlaySe2();
        _notice = std::make_unique<QuitConfirmScreen>(
            _cursor == kAutoEntry ? QuitConfirmScreen::kAutoSlotUnreadable : QuitConfirmScreen::kSlotUnreadable,
            GetSelectedSlot());
        _notice->Open();
        return;
    }
    // An empty slot can be saved to but not loaded, so only the loading lists stop here. The
    // damage test has to come first, because a damaged slot without a summary would also end here,
    // with no notice.
    if (!IsSaving() && !_hasData[static_cast<std::size_t>(_cursor)]) {
        PlaySe2();
        return;
    }
    PlaySe17();
    RequestScreen(mode.confirmation, false);
}

void SaveSlotListScreen::Back() {
    const bool carryOver = GetScreenId() == ScreenId::CarryOverList;
    carryOver ? PlaySe6() : PlaySe3();
    if (GetScreenId() == ScreenId::LoadList) {
        Manager().SetFlags(true, false);
    }
    // A chapter's end opens the list from its story, with no menu under it: back goes on with the story.
    if (IsSaving() && GameMain::IsEventRunning()) {
        // Returns before the request below, so only one of the two ways out is taken.
        Manager().Call5(true);
        return;
    }
    RequestScreenObject(ScreenId::None);
}

void SaveSlotListScreen::Leave() {
    GetScreenId() == ScreenId::CarryOverList ? PlaySe6() : PlaySe3();
    // Leaving differs from going back: the save list ends through the manager whether or not an
    // event runs, and the loading lists go to the title screen instead of to ScreenId::None.
    if (IsSaving()) {
        Manager().Call5(true);
        return;
    }
    RequestScreenObject(ScreenId::Title);
    Manager().SetFlags(true, false);
}

}  // namespace ember
