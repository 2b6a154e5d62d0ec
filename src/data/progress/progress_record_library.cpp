/*
 * Unlocks and locks library entries, keeping a flag for unlocked, a flag for new and a list of
 * story topics in the order found. SetLibraryEntry returns the entry's number only when it has
 * just joined that list; every other outcome, a plain unlock included, returns 0. Entry 0 is never
 * valid, so 0 can mean none.
 */
#include <algorithm>

#include "data/progress/packed_list.h"
#include "data/progress/progress_record.h"
#include "text/sources/help_text_table.h"

namespace ember {
namespace {

/// The topics that tell the story, which the library shows in the order in which they were found.
constexpr int kStoryCategory = 3;

}  // namespace

bool ProgressRecord::IsLibraryIndexValid(int entry) {
    return entry > 0 && entry < kLibrarySize;
}

std::int16_t ProgressRecord::SetLibraryEntry(int entry, bool unlock) {
    if (!IsLibraryIndexValid(entry)) {
        return 0;
    }
    const auto number = static_cast<std::int16_t>(entry);
    if (!unlock) {
        _libraryUnlocked[entry] = false;
        _libraryNew[entry] = false;
        if (const int place = IndexOf(_libraryList, number); place >= 0) {
            CloseGap(_libraryList, place, _libraryList.back());
        }
        return 0;
    }

    if (_libraryUnlocked[entry]) {
        return 0;
    }
    const auto topic = HelpTextTable::FindEntry(entry);
    if (!topic || !HelpTextTable::IsEntryForCurrentHero(*topic)) {
        return 0;
    }
    _libraryUnlocked[entry] = true;
    _libraryNew[entry] = true;

    // A value of 0 or less marks a free place. With a full list the story topic stays unlocked but
    // unlisted.
    auto* place = std::ranges::find_if(_libraryList, [](int listed) { return listed <= 0; });
    if (topic->category != kStoryCategory || place == _libraryList.end()) {
        return 0;
    }
    *place = number;
    return number;
}

bool ProgressRecord::MarkLibraryEntrySeen(int entry) {
    if (!IsLibraryIndexValid(entry)) {
        return false;
    }
    _libraryNew[entry] = false;
    return true;
}

}  // namespace ember
