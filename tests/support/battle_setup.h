#pragma once

#include <vector>

namespace ember {
class GamePreset;
}

namespace ember::test {

/// Makes these characters (up to five) the party, in its plain formation, as the field leaves the progress before a
/// fight. Units are not touched: the fight sets them up from the records when it starts.
void ArrangeParty(const std::vector<int>& characters);
/// The same party with the first of them, the hero, in reserve: the formation has one place fewer than the party, and
/// the hero stands in the line-up's last place, outside it.
void ArrangeHeroInReserve(const std::vector<int>& characters);
/// True while the game shows a fight.
bool InBattle();
/// True while the fight runs this step of its flow, such as `&GamePreset::AfterRound`.
bool InState(void (GamePreset::*handler)());
/// True while the fight waits for the party's commands.
bool WaitsForCommands();
/// Lines these enemy kinds (up to five) up in one of the enemy layouts, as an encounter leaves them for the fight.
void ArrangeEnemies(const std::vector<int>& enemyKinds, int layout = 0);

}  // namespace ember::test
