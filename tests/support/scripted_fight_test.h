#pragma once

#include <functional>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "support/battle_setup.h"
#include "support/game_test.h"

namespace ember::test {

/// A scripted fight entered from the field. With the party in its plain formation each member takes its own command
/// on the members' pages; with the hero in reserve the party decides once a turn through the party's pages.
///
///     EnterWithHeroInReserve({1, 2, 3}, {0});
///     ASSERT_TRUE(RunUntil(PagesWait));
class ScriptedFightTest : public GameTest {
protected:
    /// Boots, makes these characters the party in its plain formation against these enemies in the first layout, and
    /// starts the fight.
    void EnterWithParty(const std::vector<int>& characters, const std::vector<int>& enemies);
    /// Boots, puts these characters in the party with the hero in reserve and these enemies in the first layout, lets
    /// `stock` fill the bag, and starts the fight.
    void EnterWithHeroInReserve(const std::vector<int>& characters, const std::vector<int>& enemies,
                                const std::function<void(ProgressRecord&)>& stock = {});

    static MenuPagesController& Pages() { return GameMain::Preset().MenuPages(); }
    /// True while the fight waits for the party's command on its pages.
    static bool PagesWait() { return WaitsForCommands() && Pages().GetState() == MenuPagesState::CommandList; }

    static StatusPagesController& StatusPages() { return GameMain::Preset().StatusPages(); }
    /// True once the members' pages have stepped the member forward and take keys.
    static bool TakesKeys() { return WaitsForCommands() && StatusPages().IsPoseDone(); }
};

}  // namespace ember::test
