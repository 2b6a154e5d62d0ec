/*
 * Looks up rows of the mini-game's tables by number for the rules. Each lookup goes through the
 * getters of `ManagementGameTables`, so the first one may read the data file and throw. A bad
 * entry number gives a zero row, a bad action number can be tested with `FindAction`, and the
 * other row lookups throw.
 */
#include "minigame/management_rows.h"

#include "core/util/checked.h"
#include "minigame/management_game.h"

namespace ember {

const EntryRecord& ManagementRows::Entry(int entry) {
    // Static, so the reference stays good after the call.
    static const EntryRecord none;
    return HasEntry(entry) ? ManagementGameTables::GetEntries()[static_cast<std::size_t>(entry)] : none;
}

bool ManagementRows::HasEntry(int entry) {
    return entry >= 0 && entry < CountEntries() && entry != ManagementGame::kFreeEntry;
}

int ManagementRows::CountEntries() {
    return static_cast<int>(ManagementGameTables::GetEntries().size());
}

const RivalRecord& ManagementRows::Rival(int rival) {
    return At(ManagementGameTables::GetRivals(), rival);
}

const KindRecord& ManagementRows::Kind(int kind) {
    return At(ManagementGameTables::GetKinds(), kind);
}

const ActionRecord& ManagementRows::Action(int action) {
    return At(ManagementGameTables::GetActions(), action);
}

const ActionRecord* ManagementRows::FindAction(int action) {
    const std::vector<ActionRecord>& actions = ManagementGameTables::GetActions();
    // The pointer is into the table itself and lasts until `ManagementGameTables::Use` replaces
    // it.
    return action >= 0 && action < std::ssize(actions) ? &actions[static_cast<std::size_t>(action)] : nullptr;
}

const GroupRecord& ManagementRows::Group(int group) {
    return At(ManagementGameTables::GetGroups(), group);
}

int ManagementRows::CountGroups() {
    return static_cast<int>(ManagementGameTables::GetGroups().size());
}

bool ManagementRows::HasCodeList(int row) {
    return row >= 0 && row < static_cast<int>(ManagementGameTables::GetCodeLists().size());
}

const CodeListRecord& ManagementRows::CodeList(int row) {
    return At(ManagementGameTables::GetCodeLists(), row);
}

}  // namespace ember
