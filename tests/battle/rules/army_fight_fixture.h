#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "support/game_test.h"

namespace ember::test {

/// When the player gives an order: from that frame of the rounds on, the line of the order list; each once.
struct ArmyOrder {
    int frame = 0;
    int line = 0;
};

struct ArmyFightResult {
    bool ended = false;
    bool won = false;
    int frames = 0;  ///< From the request to the battle's end, or the limit when it did not end.
};

/// A booted game that fights whole army battles headless, as a player who answers every word with confirm, takes the
/// first line of the formation prompt and gives orders when they are due.
class ArmyFightTest : public GameTest {
protected:
    /// The player's army as the progress record holds it: six orders (0 an empty place) and two formations.
    static void GiveArmy(const std::array<int, 6>& orders, int formationA, int formationB);

    /// Fights the battle of that kind, led by that leader, from that seed: the order choice opens only when the next
    /// order is due, and an order whose line is spent cancels the choice.
    ArmyFightResult Fight(int kind, int leader, std::uint32_t seed, const std::vector<ArmyOrder>& orders,
                          int maxFrames);
};

}  // namespace ember::test
