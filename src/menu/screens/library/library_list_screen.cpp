/*
 * Serves several library lists with one class, in which the screen id decides whether the entries
 * are story chapters or single topics. The constructor collects the entries together with a
 * parallel list of new marks, and ShowRows and ShowDetails draw from these. Input moves _row and
 * _page, and AfterMove derives _index from them for ShowDetails and Decide. A chapter leads on to
 * the topic list and a topic to the viewer, with HelpTextTable carrying the choice.
 */
#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/screens/library/library_screens.h"
#include "text/sources/help_text_table.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kLibraryCaption = 9;
constexpr auto kChapterList = static_cast<ScreenId>(38);
constexpr auto kNotesList = static_cast<ScreenId>(39);
constexpr auto kTopicList = static_cast<ScreenId>(37);
constexpr auto kViewer = static_cast<ScreenId>(41);
constexpr int kStoryCategory = 3;
constexpr int kNotesCategory = 4;
constexpr int kShelfCategory = 5;
constexpr int kChaptersHeader = 718;
constexpr int kTopicsHeader = 710;

constexpr std::string_view kHeader = "msg_system_none_Header";
constexpr std::string_view kPageLabel = "msg_system_none_Page_center";

std::string RowName(int row) {
    return fmt::format("msg_system_none_Row{}", row + 1);
}

std::string MarkerName(int row) {
    return fmt::format("pic_new_mark_{}", row + 1);
}

std::string PlaceName(int number) {
    return fmt::format("msg_place_none_Place{}", number + 1);
}

// Gives false for an empty list. The topics index _libraryNew directly, so they must be valid
// library indexes.
bool AnyNew(const std::vector<int>& topics) {
    return std::ranges::any_of(topics, [](int topic) { return GameMain::Progress()._libraryNew[topic]; });
}

}  // namespace

LibraryListScreen::LibraryListScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    if (ListsChapters()) {
        for (int chapter = 1; chapter <= kChapters; ++chapter) {
            const std::vector<int> topics = HelpTextTable::ListUnlockedEntries(kStoryCategory, chapter);
            // A chapter with nothing unlocked is left out, so a position in _entries is not a
            // chapter number. If only chapters 1 and 3 have topics, position 1 holds chapter 3.
            if (!topics.empty()) {
                _entries.push_back(chapter);
                _newMarks.push_back(AnyNew(topics));
            }
        }
    } else {
        // Any id other than the chapter list and the notes list gets the shelf category.
        _entries = HelpTextTable::ListUnlockedEntries(id == kNotesList ? kNotesCategory : kShelfCategory, 0);
        for (const int topic : _entries) {
            // One mark is added for each entry, in the same order, because ShowRows reads both
            // lists at the same position.
            _newMarks.push_back(GameMain::Progress()._libraryNew[topic]);
        }
    }
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
    // Zero-based and rounded up, so a full last page does not add an empty one; an empty list
    // stays on page 0.
    _lastPage = _entries.empty() ? 0 : (static_cast<int>(_entries.size()) - 1) / kRows;
}

// Settles how the numbers in _entries are to be read: as chapters here, as topics on the other
// screens. Code that looks up an entry has to ask this first.
bool LibraryListScreen::ListsChapters() const {
    return GetScreenId() == kChapterList;
}

// Reads the progress record afresh and not the stored mark. A chapter stays marked as long as one
// of its unlocked topics is new.
bool LibraryListScreen::IsMarked(int entry) const {
    return ListsChapters() ? AnyNew(HelpTextTable::ListUnlockedEntries(kStoryCategory, entry))
                           : GameMain::Progress()._libraryNew[entry];
}

void LibraryListScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kLibraryCaption, 2);
    // Reading a topic can clear its mark, so after a choice the mark of the chosen entry is
    // renewed. The others keep the values from construction.
    if (_returning && _index < static_cast<int>(_entries.size())) {
        _newMarks.at(_index) = IsMarked(_entries.at(_index));
    }
    if (const auto header = FindChild<UiLabel>(kHeader)) {
        header->SetMessageId(ListsChapters() ? kChaptersHeader : kTopicsHeader);
    }
    ShowLibraryPageCount(*this, _lastPage + 1);
    ShowDetails();
    ShowRows();
    SetItemByName(_touchNames.at(_row), true, true);
    SetCommandButtons(1, 4, 3, true);
}

void LibraryListScreen::ShowRows() {
    if (const auto page = FindChild<UiLabel>(kPageLabel)) {
        page->SetText(fmt::format("{}", _page + 1));
    }
    // Chapters and topics have their names in different message categories, so the same number
    // would give a different text in the wrong one.
    const MessageCategory category = ListsChapters() ? MessageCategory::HelpGroup : MessageCategory::HelpTitle;
    for (int row = 0; row < kRows; ++row) {
        const int place = _page * kRows + row;
        const bool used = place < static_cast<int>(_entries.size());
        if (const auto label = FindChild<UiLabel>(RowName(row))) {
            label->SetVisible(used);
            label->SetTouchAreaEnabled(used);
            if (used) {
                label->SetMessage(category, _entries.at(place));
            }
        }
        if (const auto marker = FindChildWidget(MarkerName(row))) {
            // The marks are looked up after `used` is known to be true, as the last page may have
            // more rows than entries.
            marker->SetVisible(used && _newMarks.at(place));
        }
    }
}

// Collects the places that belong to the selected entry and spreads them over the place labels. A
// topic has one place, a chapter those of its unlocked topics. With nothing selected, or on screen
// 40, the list stays empty and the labels are hidden.
void LibraryListScreen::ShowDetails() {
    std::vector<int> places;
    const bool shown = _index < static_cast<int>(_entries.size()) && GetScreenId() != static_cast<ScreenId>(40);
    if (shown && ListsChapters()) {
        // The set drops repeats and sorts by number, so topics at places 7, 3 and 7 show 3 and
        // then 7.
        std::set<int> sorted;
        for (const int topic : HelpTextTable::ListUnlockedEntries(kStoryCategory, _entries.at(_index))) {
            if (const std::optional<HelpEntry> entry = HelpTextTable::FindEntry(topic)) {
                sorted.insert(entry->detail);
            }
        }
        places.assign(sorted.begin(), sorted.end());
    } else if (shown) {
        const std::optional<HelpEntry> entry = HelpTextTable::FindEntry(_entries.at(_index));
        // A missing entry gives 0, which the loop below treats as no place.
        places.push_back(entry ? entry->detail : 0);
    }
    // Runs over the labels and not the places, so labels left over from a longer list are hidden
    // and places beyond the last label are not shown.
    for (int number = 0; number < kPlaceLabels; ++number) {
        if (const auto label = FindChild<UiLabel>(PlaceName(number))) {
            const bool used = number < static_cast<int>(places.size()) && places.at(number) != 0;
            label->SetVisible(used);
            if (used) {
                label->SetMessageId(places.at(number));
            }
        }
    }
}

void LibraryListScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .other =
            [this](int code) {
                // Saved first because MovePagedGridCursor changes _page in place.
                const int oldPage = _page;
                if (MovePagedGridCursor(_row, _page, code, kRows, static_cast<int>(_entries.size()), 1,
                                        paged_cursor_flags::kFreePages)) {
                    AfterMove(oldPage);
                }
            },
        .touch =
            [this](std::string_view name) {
                if (SelectByName(_row, _touchNames, name)) {
                    Decide();
                } else {
                    // Passing the current page as the old one tells AfterMove that the page is
                    // unchanged, so it does not refill the rows.
                    AfterMove(_page);
                }
            },
    });
}

// _index has to be renewed before ShowDetails, which reads it. The rows are redrawn on a change of
// page alone.
void LibraryListScreen::AfterMove(int oldPage) {
    PlaySe17();
    _index = _row + _page * kRows;
    SetItemByName(_touchNames.at(_row), true, true);
    ShowDetails();
    if (_page != oldPage) {
        ShowRows();
    }
}

void LibraryListScreen::Decide() {
    if (_entries.empty() || _index >= static_cast<int>(_entries.size())) {
        PlaySe2();
        return;
    }
    // Tells OnOpen to renew the mark of this entry when the list is shown again.
    _returning = true;
    PlaySe17();
    if (ListsChapters()) {
        // The choice travels through HelpTextTable and not through RequestScreen, so in both
        // branches it is stored before the next screen is requested.
        HelpTextTable::SelectUnlockedEntries(kStoryCategory, _entries.at(_index));
        RequestScreen(kTopicList, false);
    } else {
        HelpTextTable::SetCurrentIndex(_entries.at(_index));
        RequestScreen(kViewer, false);
    }
}

}  // namespace ember
