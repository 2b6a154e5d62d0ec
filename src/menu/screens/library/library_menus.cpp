/*
 * Drives the library's top menu and the journal below it, and registers the library's screens with
 * the factory. Both menus share one input path: OnUpdate turns keys and touches into moves of
 * _cursor, then hands the choice to the Decide or Back of the screen in question. The constructors
 * fill _touchNames, which bounds the cursor and supplies the names MarkEntry highlights, so it has
 * to be complete before OnOpen runs. What a topic list will show is chosen in HelpTextTable just
 * before that screen is requested.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/library/library_screens.h"
#include "text/sources/help_text_table.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kLibraryCaption = 9;

constexpr auto kTopicList = static_cast<ScreenId>(37);
constexpr auto kChapterList = static_cast<ScreenId>(38);
constexpr auto kNotesList = static_cast<ScreenId>(39);
constexpr auto kShelfList = static_cast<ScreenId>(40);
constexpr auto kJournal = static_cast<ScreenId>(36);

/// The library's categories of topics.
enum HelpCategory { kBasics = 1, kBattles = 2, kStory = 3, kNotes = 4, kShelf = 5 };

// Entry numbers count from 0, so entry 0 gives msg_system_711_Entry and entry 3 gives
// msg_system_714_Entry.
std::string MenuEntryName(int entry) {
    return fmt::format("msg_system_{}_Entry", 711 + entry);
}

std::string MarkerName(int entry) {
    return fmt::format("pic_new_mark_{}", entry + 1);
}

void SetMarker(const MenuScreen& screen, int entry, bool shown) {
    if (const auto marker = screen.FindChildWidget(MarkerName(entry))) {
        marker->SetVisible(shown);
    }
}

/// The journal's entries: both levels use the same two labels.
constexpr std::array<std::string_view, 2> kJournalEntries{"msg_system_716_Entry1_center",
                                                          "msg_system_717_Entry2_center"};
// Indexed by level, then by entry: level 0 shows messages 716 and 717, level 1 shows 719 and 720.
// The labels keep their names on both levels; only their message ids change.
constexpr std::array<std::array<int, 2>, 2> kJournalTexts{{{716, 717}, {719, 720}}};
constexpr std::string_view kJournalDecoration = "pic_detail_frame";
constexpr std::string_view kJournalCaption = "msg_system_715_Caption";
constexpr float kJournalCaptionX = 163.23f;
constexpr float kJournalPointerOffset = 48;

bool IsShelfHero() {
    return GameMain::Progress()._members[0] == LibraryMenuScreen::kShelfHero;
}

}  // namespace

LibraryMenuScreen::LibraryMenuScreen(ScreenId id) : LibraryEntryScreen(id) {
    _prefabName = kPrefab;
    // Other heroes get three names instead of four. OnUpdate takes its limit from the size of
    // _touchNames, so their cursor cannot reach the shelf.
    const int entries = IsShelfHero() ? kEntries : kEntries - 1;
    for (int entry = 0; entry < entries; ++entry) {
        _touchNames.push_back(MenuEntryName(entry));
    }
}

void LibraryMenuScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kLibraryCaption, 2);
    // The third flag joins two categories because the journal leads to both the story and the
    // notes; one unread topic in either is enough.
    _newMarks = {HelpTextTable::HasUnreadInCategory(kBasics), HelpTextTable::HasUnreadInCategory(kBattles),
                 HelpTextTable::HasUnreadInCategory(kStory) || HelpTextTable::HasUnreadInCategory(kNotes),
                 HelpTextTable::HasUnreadInCategory(kShelf)};
    if (!IsShelfHero()) {
        if (const auto entry = FindChildWidget(MenuEntryName(kEntries - 1))) {
            entry->SetVisible(false);
        }
        _newMarks.back() = false;
    }
    MarkEntry();
    // Runs over all four entries, not just the touchable ones, so that the shelf's marker is
    // switched off for heroes without a shelf.
    for (int entry = 0; entry < kEntries; ++entry) {
        SetMarker(*this, entry, _newMarks.at(entry));
    }
    SetCommandButtons(1, 4, 3, true);
}

void LibraryEntryScreen::MarkEntry() {
    SetItemByName(_touchNames.at(_cursor), true, true);
}

void LibraryEntryScreen::Back() {
    PlaySe3();
    RequestScreenObject(ScreenId::None);
}

void LibraryEntryScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back = [this] { Back(); },
        .other =
            [this](int code) {
                if (MoveGridCursor(_cursor, code, 1, static_cast<int>(_touchNames.size()))) {
                    PlaySe17();
                    MarkEntry();
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Decide();
                } else {
                    MarkEntry();
                }
            },
    });
}

void LibraryMenuScreen::Decide() {
    PlaySe17();
    // An entry opens even when nothing behind it is unlocked: the list then says so by being empty.
    switch (_cursor) {
        case 0:
            // Basics and battles open the same screen, so the category travels through the table's
            // selection and not through the screen id. Select first, then request.
            HelpTextTable::SelectUnlockedEntries(kBasics, 0);
            RequestScreen(kTopicList, false);
            break;
        case 1:
            HelpTextTable::SelectUnlockedEntries(kBattles, 0);
            RequestScreen(kTopicList, false);
            break;
        case 2:
            RequestScreen(kJournal, false);
            break;
        // Only cursor 3 gets here, and only the shelf hero has a fourth name to move to.
        default:
            RequestScreen(kShelfList, false);
            break;
    }
}

LibraryJournalScreen::LibraryJournalScreen(ScreenId id) : LibraryEntryScreen(id) {
    _prefabName = kPrefab;
    _touchNames.assign(kJournalEntries.begin(), kJournalEntries.end());
}

void LibraryJournalScreen::OnOpen() {
    Manager().OpenByNumber(1);
    for (const std::string_view name : kJournalEntries) {
        if (const auto label = FindChild<UiLabel>(name)) {
            label->SetAlignment(TextAlign::Centre);
        }
    }
    if (const auto decoration = FindChildWidget(kJournalDecoration)) {
        decoration->SetLocalScale(1.1f, 1.0f, 1.0f);
    }
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        SetChildLocalX(kJournalCaption, kJournalCaptionX);
        SlotPanel().SetSlotValue(0, kJournalPointerOffset);
    }
    Manager().SetPanelEntry(kCaption, kLibraryCaption, 2);
    // Read once on opening and kept, so that ShowLevel can restore the markers when the player
    // comes back from the second level.
    _unread = {HelpTextTable::HasUnreadInCategory(kStory), HelpTextTable::HasUnreadInCategory(kNotes)};
    ShowLevel();
    MarkEntry();
    SetCommandButtons(1, 4, 3, true);
}

void LibraryJournalScreen::ShowLevel() {
    for (std::size_t entry = 0; entry < kJournalEntries.size(); ++entry) {
        if (const auto label = FindChild<UiLabel>(kJournalEntries.at(entry))) {
            label->SetMessageId(kJournalTexts.at(_level).at(entry));
        }
        // Markers belong to the first level; on the second both are hidden whatever _unread holds.
        SetMarker(*this, static_cast<int>(entry), _level == 0 && _unread.at(entry));
    }
}

void LibraryJournalScreen::Decide() {
    PlaySe17();
    if (_level == 0 && _cursor == 0) {
        _savedCursor = _cursor;
        _cursor = 0;
        _level = 1;
        // ShowLevel and MarkEntry read _level and _cursor, so both must be set before these calls.
        ShowLevel();
        MarkEntry();
    } else if (_level == 0) {
        RequestScreen(kNotesList, false);
    } else if (_cursor == 0) {
        // Puts the topics in the table's current list before the shared topic screen is requested;
        // the chapter entry below goes to a list screen of its own instead.
        HelpTextTable::ListProgressIds();
        RequestScreen(kTopicList, false);
    } else {
        RequestScreen(kChapterList, false);
    }
}

// The second level is no screen of its own, so going back from it only resets _level and redraws.
// The base class's Back, which leaves the screen, is used on the first level alone.
void LibraryJournalScreen::Back() {
    if (_level == 0) {
        LibraryEntryScreen::Back();
        return;
    }
    PlaySe3();
    _level = 0;
    _cursor = _savedCursor;
    ShowLevel();
    MarkEntry();
}

void RegisterLibraryScreens(ScreenFactory& factory) {
    factory.Register<LibraryMenuScreen>({static_cast<ScreenId>(35)});
    factory.Register<LibraryJournalScreen>({kJournal});
    factory.Register<HelpTopicListScreen>({kTopicList});
    // One class serves three ids, so a change to it affects the chapters, the notes and the shelf
    // alike.
    factory.Register<LibraryListScreen>({kChapterList, kNotesList, kShelfList});
    factory.Register<HelpViewerScreen>({static_cast<ScreenId>(41)});
}

}  // namespace ember
