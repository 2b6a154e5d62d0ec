#pragma once

#include "minigame/management_game_tables.h"

namespace ember {

/// The rows of the mini-game's tables as its rules read them. An entry without a row (the free match has none, though
/// a table that runs past its number keeps an empty place there) reads as a row of zeros; any other table's index is
/// checked and throws.
struct ManagementRows {
    static const EntryRecord& Entry(int entry);
    static bool HasEntry(int entry);
    static int CountEntries();
    static const RivalRecord& Rival(int rival);
    static const KindRecord& Kind(int kind);
    static const ActionRecord& Action(int action);
    /// Null for a number without a row.
    static const ActionRecord* FindAction(int action);
    static const GroupRecord& Group(int group);
    static int CountGroups();
    static bool HasCodeList(int row);
    static const CodeListRecord& CodeList(int row);
};

}  // namespace ember
