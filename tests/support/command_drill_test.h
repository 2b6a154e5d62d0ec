#pragma once

#include <initializer_list>

#include <gtest/gtest.h>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "menu/command/battle_command_menu.h"
#include "support/battle_setup.h"
#include "support/game_test.h"

namespace ember::test {

/// The scripted drill fight, entered from the field with the party given: its leader steps back behind the line and
/// calls the moves, and the others take their commands from the battle command menu.
///
///     EnterTheDrill({kHunter, kHero}, 2);   // two salves in the bag
///     WaitForPage(BattleCommandPage::PartyCommand);
class CommandDrillTest : public GameTest {
protected:
    /// The next fight started in this process is not the drill.
    ~CommandDrillTest() override;

    /// Boots, makes these characters the party in their plain formation with this many salves, and starts the drill
    /// against that many enemies in the first enemy layout's first places.
    void EnterTheDrill(std::initializer_list<int> party, int salves, int enemies = 1);

    static BattleCommandMenu& Menu() { return GameMain::Preset().CommandMenu(); }
    /// True while the fight waits for commands on this page of the menu.
    static bool OnPage(BattleCommandPage page) { return WaitsForCommands() && Menu().GetPage() == page; }
    void WaitForPage(BattleCommandPage page, int frames = 600) {
        ASSERT_TRUE(RunUntil([page] { return OnPage(page); }, frames)) << "page " << static_cast<int>(Menu().GetPage());
    }
    /// From the party's page to the items, and the salve handed to the first ally; that member then steps forward.
    void HandTheSalveToTheFirstAlly();
    /// The member steps forward for eleven frames after the frame of the member start, and its page opens on the
    /// twelfth.
    void ExpectTheMembersPageOnTheTwelfthFrame();
};

}  // namespace ember::test
