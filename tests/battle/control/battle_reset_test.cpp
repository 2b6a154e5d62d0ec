#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/progress/progress_record.h"
#include "engine/object/live_count.h"
#include "engine/scene/scene_object.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "menu/menu_manager.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/live_counts.h"

namespace ember::test {
namespace {

StatusPagesState MemberMenu() {
    return GameMain::Preset().StatusPages().GetState();
}
MenuPagesState PartyMenu() {
    return GameMain::Preset().MenuPages().GetState();
}

/// A place in a battle: the party it is fought with, how it is reached, and the keys pressed there once it is.
struct BattleMoment {
    const char* name;
    bool heroInReserve;
    /// Whether a round has been fought before the moment counts.
    bool afterARound;
    std::function<bool()> reached;
    std::vector<std::string> thenKeys;
    std::function<bool()> thenShows;
};

class BattleResetTest : public GameTest {
protected:
    BattleResetTest() {
        BootIdle();
        TakeErrorCount();
    }

    static void StartBattle(bool heroInReserve) {
        if (heroInReserve) {
            ArrangeHeroInReserve({1, 2, 3});
        } else {
            ArrangeParty({0, 1});
        }
        ArrangeEnemies({0});
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
    }

    /// Fights on with the first row and the first target, and presses on through the end, until the moment.
    bool Reach(const BattleMoment& moment) {
        constexpr int kMostFrames = 20000;
        bool roundFought = false;
        for (int frame = 0; frame < kMostFrames && InBattle(); ++frame) {
            if (moment.afterARound && !roundFought && WaitsForCommands()) {
                // The sootling outlasts the first round.
                BattleUnit& enemy = GameMain::Preset().EnemyParty.GetMember(0);
                enemy.SetMaxHp(BattleUnit::kMaxHp);
                enemy.SetHp(BattleUnit::kMaxHp);
            }
            roundFought = roundFought || InState(&GamePreset::AfterRound);
            if ((roundFought || !moment.afterARound) && moment.reached()) {
                return true;
            }
            const bool takesKeys = moment.heroInReserve
                                       ? WaitsForCommands() && (PartyMenu() == MenuPagesState::CommandList ||
                                                                PartyMenu() == MenuPagesState::TargetSelect)
                                       : WaitsForCommands() && GameMain::Preset().StatusPages().IsPoseDone();
            const bool waitsForAKey = InState(&GamePreset::CommandPhase) || InState(&GamePreset::AwaitEndShown);
            if (takesKeys || (waitsForAKey && (roundFought || !moment.afterARound))) {
                PressKey("Return");
            } else {
                RunFrames(1);
            }
        }
        return false;
    }

    /// The title, a few frames after the reset.
    bool ResetToTitle() {
        GameMain::RequestReset();
        RunFrames(1);
        const bool atTitle = GameMain::State() == MainState::Title;
        RunFrames(10);
        return atTitle && !GameMain::Flags().resetRequested;
    }
};

TEST_F(BattleResetTest, AResetInAnyStateOfABattleReachesTheTitleAndLeavesNothingBehind) {
    const auto commands = [] { return WaitsForCommands() && GameMain::Preset().StatusPages().IsPoseDone(); };
    const auto partyPages = [] { return WaitsForCommands() && PartyMenu() == MenuPagesState::CommandList; };
    const std::vector<BattleMoment> moments{
        {"the opening fade", false, false, [] { return InState(&GamePreset::FadeInWait); }, {}, {}},
        {"the entrance", false, false, [] { return InState(&GamePreset::WaitScenePlayerReady); }, {}, {}},
        {"the command list", false, false, commands, {}, [] { return MemberMenu() == StatusPagesState::CommandList; }},
        {"aiming at an enemy",
         false,
         false,
         commands,
         {"Return"},
         [] { return MemberMenu() == StatusPagesState::TargetSelect; }},
        {"the second member's list",
         false,
         false,
         commands,
         {"Return", "Return"},
         [] { return GameMain::Preset().StatusPages().GetMemberIndex() == 1; }},
        {"the status view", false, false, commands, {"c"}, [] { return MemberMenu() == StatusPagesState::EnemyInfo; }},
        {"the question whether to give up",
         false,
         false,
         commands,
         {"c", "c"},
         [] { return MemberMenu() == StatusPagesState::LeaveConfirm; }},
        {"a round", false, false, [] { return InState(&GamePreset::AfterRound); }, {}, {}},
        {"between rounds", false, true, [] { return InState(&GamePreset::CommandPhase); }, {}, {}},
        {"the results", false, false, [] { return InState(&GamePreset::AwaitEndShown); }, {}, {}},
        {"the closing fade", false, false, [] { return InState(&GamePreset::FadeOutWait); }, {}, {}},
        {"the party's pages", true, false, partyPages, {}, [] { return PartyMenu() == MenuPagesState::CommandList; }},
        // The plan under the formation's own action: its members step forward, and then it aims.
        {"the party's target",
         true,
         false,
         partyPages,
         {"Down", "Return"},
         [this] {
             RunUntil([] { return PartyMenu() != MenuPagesState::JointWait; }, 30);
             return PartyMenu() == MenuPagesState::TargetSelect;
         }},
        {"the standing orders",
         true,
         false,
         partyPages,
         {"v"},
         [] { return PartyMenu() == MenuPagesState::OrderList; }},
        {"the formations", true, false, partyPages, {"Escape"}, [] { return PartyMenu() == MenuPagesState::ModeList; }},
        {"the party's status view",
         true,
         false,
         partyPages,
         {"c"},
         [] { return PartyMenu() == MenuPagesState::EnemyInfo; }},
        {"the party's round", true, false, [] { return InState(&GamePreset::AfterRound); }, {}, {}},
    };

    // A battle fought to its end and a reset make every window and picture that a battle keeps for the next.
    for (const std::string_view warmUp : {"the closing fade", "the party's round"}) {
        const BattleMoment& moment =
            *std::ranges::find_if(moments, [&](const BattleMoment& row) { return row.name == warmUp; });
        StartBattle(moment.heroInReserve);
        ASSERT_TRUE(Reach(moment)) << warmUp;
        ASSERT_TRUE(ResetToTitle()) << warmUp;
    }
    const engine::LiveCounts before = LiveCountsBeyondCaches();

    for (const BattleMoment& moment : moments) {
        SCOPED_TRACE(moment.name);
        StartBattle(moment.heroInReserve);
        ASSERT_TRUE(Reach(moment)) << "never reached";
        for (const std::string& key : moment.thenKeys) {
            PressKey(key);
        }
        if (moment.thenShows) {
            ASSERT_TRUE(moment.thenShows());
        }
        ASSERT_TRUE(ResetToTitle());
        // A battle may keep a picture for the next one, which a reset lets go; nothing may be added.
        const engine::LiveCounts after = LiveCountsBeyondCaches();
        EXPECT_LE(after.meshes, before.meshes);
        EXPECT_LE(after.materials, before.materials);
        EXPECT_LE(after.textures, before.textures);
        EXPECT_LE(after.sceneObjects, before.sceneObjects);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleResetTest, ClosingTheGameInTheMidstOfABattleLeavesNoMenusBehind) {
    // The menus of a running battle close as the game ends; the menu manager that they close through goes after
    // them, and is not made anew for the next start.
    for (const bool heroInReserve : {false, true}) {
        SCOPED_TRACE(heroInReserve);
        StartBattle(heroInReserve);
        const auto menusOpen = [heroInReserve] {
            return WaitsForCommands() && (heroInReserve ? PartyMenu() == MenuPagesState::CommandList
                                                        : MemberMenu() == StatusPagesState::CommandList);
        };
        ASSERT_TRUE(Reach({"the menus", heroInReserve, false, menusOpen, {}, {}}));
        engine::Scene::Clear();
        EXPECT_FALSE(MenuManager::Exists());
        BootIdle();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
