#pragma once

#include <functional>

#include "minigame/management_game.h"
#include "minigame/management_game_tables.h"
#include "support/new_game_test.h"

namespace ember::test {

/// Small tables of the mini-game's own: eight entries of a price of 10,000 and a value of 20,000, of which the player
/// owns 0, 1, 3 and 4 at a new game; rival 0 guards entries 5 to 7 and goes by entry 5; entry 2 has the fixed code 21;
/// group 0 holds entries 0 to 2; 26 rivals, 32 kinds, 41 actions and 48 groups.
ManagementData MakeManagementTables();

namespace detail {
struct FixtureTables {
    FixtureTables() { ManagementGameTables::Use(MakeManagementTables()); }
};
}  // namespace detail

/// A new game over the small tables, and a fresh mini-game state.
class ManagementTest : private detail::FixtureTables, public NewGameTest {
protected:
    ManagementTest() { ManagementGame::DropState(); }
    ~ManagementTest() override { ManagementGame::DropState(); }

    /// Changes a row and keeps the tables in use.
    static void EditEntry(int entry, const std::function<void(EntryRecord&)>& edit);
    static void EditRival(int rival, const std::function<void(RivalRecord&)>& edit);
    static void EditAction(int action, const std::function<void(ActionRecord&)>& edit);
};

}  // namespace ember::test
