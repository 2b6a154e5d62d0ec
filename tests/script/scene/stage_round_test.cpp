// A round as the battle hands it over, played with the shipped scripts.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/sprites/character_sprite.h"
#include "stage_test.h"
#include "text/windows/window_pool.h"

namespace ember::test {
namespace {

class StageRoundTest : public StageTest {
protected:
    /// An action that marks its target before its caption and its actor after it.
    static std::shared_ptr<SceneRequest> Marked(SceneKind kind, int actor, int target, int script, int value,
                                                std::string tag, std::string caption) {
        auto scene = Action(kind, actor, target, script, value);
        scene->_flaggedTargetsA = {target};
        scene->_flaggedTargetsB = {actor};
        scene->_actorName = std::move(tag);
        scene->_skillName = std::move(caption);
        return scene;
    }
};

/// The states that one action went through, each once in the order in which it first entered them.
using StateOrder = std::vector<SceneState>;

int PlaceIn(const StateOrder& order, SceneState state) {
    const auto found = std::ranges::find(order, state);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

TEST_F(StageRoundTest, EachActionShowsMarkersCaptionScriptAndResultsInOrderAndTheRoundEndsOnce) {
    Enter();
    const std::string tagged(scene_tags::kForced);
    // A tagged sword stroke, the wolf's claws without a tag, and the fire spell.
    const std::vector<std::shared_ptr<SceneRequest>> round{
        Marked(SceneKind::AllySkill, 0, 10, 61, 24, tagged, "Cross Cut"),
        Marked(SceneKind::EnemySkill, 11, 1, 8, 17, "", "Claws"),
        Marked(SceneKind::AllySkill, 2, 11, 17, 41, "", "Fire"),
    };
    const std::vector<int> captionPasses{19, 4, 4};
    std::vector<StateOrder> orders(round.size());
    std::vector<int> passes(round.size(), 0);
    int ends = 0;
    Start(round);
    for (int frame = 0; frame < 1500; ++frame) {
        StageFrame();
        ends += _lastUpdate == 1 ? 1 : 0;
        const auto index = static_cast<std::size_t>(Player().ParticipantIndex());
        if (ends > 0 || index >= round.size()) {
            continue;
        }
        const SceneState state = Player().State();
        passes[index] += state == SceneState::Caption ? 1 : 0;
        if (std::ranges::find(orders[index], state) == orders[index].end()) {
            orders[index].push_back(state);
        }
    }
    EXPECT_EQ(ends, 1) << "the round's end is reported exactly once";

    for (std::size_t action = 0; action < round.size(); ++action) {
        const StateOrder& order = orders[action];
        const std::vector<int> places{PlaceIn(order, SceneState::WaitPreMarkers), PlaceIn(order, SceneState::Caption),
                                      PlaceIn(order, SceneState::WaitPostMarkers), PlaceIn(order, SceneState::Script),
                                      PlaceIn(order, SceneState::Results)};
        for (std::size_t step = 0; step < places.size(); ++step) {
            EXPECT_GE(places[step], 0) << "action " << action << " skipped step " << step;
        }
        EXPECT_TRUE(std::ranges::is_sorted(places)) << "action " << action << " played its steps out of order";
        EXPECT_EQ(passes[action], captionPasses[action]) << "action " << action;
    }

    // Once an action is over its actors go back to the depths that they rest at.
    ASSERT_NE(Stage().Sprite(0), nullptr);
    ASSERT_NE(Stage().Sprite(2), nullptr);
    ASSERT_NE(Stage().Model(11), nullptr);
    EXPECT_EQ(Stage().Sprite(0)->GetRenderQueue(), 2655);
    EXPECT_EQ(Stage().Sprite(2)->GetRenderQueue(), 2655);
    EXPECT_EQ(Stage().Model(11)->GetRenderQueue(), 2652);
    EXPECT_TRUE(WindowPool::GetShownText(9).empty()) << "no caption is left standing";
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
