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

/// The mini-game as a new game finds it: no state object, the developer switches at their defaults and the set-up
/// index at 0. Tests that run in one process before may have left any of them changed.
void ResetManagementState();
/// The tables that ship with the game, in place of any that a test before put in their place.
void UseShippedManagementTables();

namespace detail {
struct FixtureTables {
    FixtureTables() { ManagementGameTables::Use(MakeManagementTables()); }
};
}  // namespace detail

/// A new game over the small tables, and a fresh mini-game state.
class ManagementTest : private detail::FixtureTables, public NewGameTest {
protected:
    ManagementTest() { ResetManagementState(); }
    ~ManagementTest() override { ResetManagementState(); }

    /// Changes a row and keeps the tables in use.
    static void EditEntry(int entry, const std::function<void(EntryRecord&)>& edit);
    static void EditRival(int rival, const std::function<void(RivalRecord&)>& edit);
    static void EditAction(int action, const std::function<void(ActionRecord&)>& edit);
    static void EditKind(int kind, const std::function<void(KindRecord&)>& edit);
};

/// A new game over the shipped tables, and a fresh mini-game state.
class ShippedManagementTest : public NewGameTest {
protected:
    ShippedManagementTest() {
        UseShippedManagementTables();
        ResetManagementState();
    }
    ~ShippedManagementTest() override { ResetManagementState(); }
};

}  // namespace ember::test
