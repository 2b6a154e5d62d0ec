// The battles' openings on the real screen, in both languages: the plain opening, the march in from the flank, the
// charge, the advance of the enemy's whole line, the ambush from the wings and the fight in the dark, each photographed
// on its way and once the armies stand ready; then every kind of effect played over a battle under way.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effects.h"
#include "battle/rules/view/battle_screen.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "support/game_test.h"

namespace ember {
namespace {

constexpr int kCommandersCompany = 4;
constexpr int kRoundPhase = 5;

/// In the language of the parameter from the start, as a player who chose it meets the battles.
class ArmyOpenings : public test::GameTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameMain::SetLanguage(GetParam());
        BootIdle();
        GameMain::SetState(MainState::Field);
        GameMain::Field().RequestMapChange(TileMap::FindMapIdByName("road"), 44, 29, 0);
        ASSERT_TRUE(RunUntil([] { return GameMain::Field().GetState() == FieldState::Walking; }));
    }

    /// Draws one frame in full and keeps it as a screenshot.
    void Photograph(const std::string& name) {
        App().SetRasterizing(true);
        RunFrames(1);
        Screenshot(name);
        App().SetRasterizing(false);
    }

    /// Starts the battle of that kind with the commander's company and runs until its opening effect has begun.
    BattleState& Start(int kind) {
        GameMain::Progress()._systemValues[0] = kCommandersCompany;
        GameUtil::Seed(3);
        GameMain::BeginRulesBattle(0, kind, kCommandersCompany);
        EXPECT_TRUE(RunUntil(MainState::RulesBattle, 120));
        EXPECT_TRUE(RunUntil([] {
            const BattleState* battle = GameMain::RulesBattle();
            return battle != nullptr && battle->currentEffect != nullptr;
        }));
        return *GameMain::RulesBattle();
    }

    /// Answers every message and prompt until the rounds begin; the frames that took, or -1.
    int RunToTheRounds() {
        for (int frame = 0; frame < 2000; ++frame) {
            const BattleState* battle = GameMain::RulesBattle();
            if (battle == nullptr) {
                return -1;
            }
            if (battle->phase == kRoundPhase && battle->messageSequenceActive == 0 && battle->holdState == 0) {
                engine::InjectedInput::SetKey("Return", false);
                return frame;
            }
            engine::InjectedInput::SetKey("Return", frame % 2 == 0);
            RunFrames(1);
        }
        engine::InjectedInput::SetKey("Return", false);
        return -1;
    }

    /// Ends the battle as a script may, without the ending's words, and waits for the road.
    void LeaveTheBattle() {
        constexpr int kFinalRegister = 26;
        GameMain::RulesBattle()->battleRegisters[kFinalRegister] = 1;
        EXPECT_TRUE(RunUntil(MainState::Field, 600));
        EXPECT_EQ(GameMain::RulesBattle(), nullptr);
    }

    void TearDown() override {
        GameMain::SetLanguage(LanguageSetting::kEnglish);
        GameTest::TearDown();
    }

    static std::string Suffix() { return GetParam() == LanguageSetting::kJapanese ? "ja" : "en"; }
};

TEST_P(ArmyOpenings, EachOpeningPlaysOnTheFieldAndTheArmiesStandReady) {
    struct Opening {
        int kind;
        const std::type_info& effect;
        const char* name;
    };
    const Opening openings[] = {
        {7, typeid(BattleEffect04), "plain"},    {10, typeid(BattleEffect48), "flank"},
        {15, typeid(BattleEffect50), "charge"},  {18, typeid(BattleEffect54), "ambush"},
        {21, typeid(BattleEffect51), "advance"}, {24, typeid(BattleEffect53), "dark"},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.name);
        BattleState& battle = Start(opening.kind);
        const BattleEffect& effect = *battle.currentEffect;
        EXPECT_EQ(typeid(effect), opening.effect);
        RunFrames(20);
        Photograph(std::string("army_opening_") + opening.name + "_" + Suffix());
        EXPECT_GE(RunToTheRounds(), 0) << "the opening ends and the rounds begin";
        EXPECT_EQ(battle.currentEffect, nullptr);
        RunFrames(60);
        Photograph(std::string("army_ready_") + opening.name + "_" + Suffix());
        EXPECT_EQ(TakeErrorCount(), 0);
        LeaveTheBattle();
    }
}

TEST_P(ArmyOpenings, EveryEffectPlaysOverTheArmiesOnTheField) {
    constexpr int kSameField = -1;
    constexpr int kBattlesField = -2;
    constexpr int kCoinsEffect = 29;
    // The bouncing sprites: one for each ten of the product of two battle registers.
    constexpr int kFirstFactorRegister = 21;
    constexpr int kSecondFactorRegister = 22;
    // A battle under way: Gravel Pass once its rounds have begun. Each effect is asked for in the frame in which the
    // one before it has ended, so the rules wait for them all; its words are answered as the player would, and it is
    // photographed on its way. The fade to black comes before the opening that lifts it, the gate's field stands
    // behind the gate's effects and the field of the three beacons behind the effects that light them.
    struct Shot {
        int kind;
        int sideFlag;
        int frame;
        int field = kSameField;  ///< The field variant set up before the effect starts.
    };
    constexpr int kGravelPass = 5;
    constexpr int kGateField = 6;
    constexpr int kBeaconsField = 3;
    constexpr int kEndlessCycle = 99;  // ends only when the battle's end clears it
    constexpr Shot kShots[] = {
        {5, 1, 5},
        {4, 1, 20},
        {1, 1, 25},
        {1, 0, 25},
        {6, 1, 8},
        {6, 0, 8},
        {10, 1, 25},
        {12, 1, 15},
        {13, 1, 30},
        {14, 1, 60},
        {16, 1, 20},
        {17, 1, 20},
        {19, 1, 50},
        {22, 1, 120},
        {24, 1, 60},
        {26, 1, 150},
        {28, 1, 30},
        {29, 1, 20},
        {30, 1, 25},
        {31, 1, 25},
        {34, 1, 40},
        {40, 1, 8},
        {45, 1, 25},
        {45, 0, 25},
        {46, 1, 10},
        {47, 1, 15},
        {48, 1, 25},
        {50, 1, 12},
        {51, 0, 10},
        {52, 1, 15},
        {53, 0, 60},
        {54, 0, 50},
        {55, 1, 12},
        {56, 1, 12},
        {90, 1, 8},
        {99, 1, 20},
        {21, 1, 35},
        {15, 1, 12, kGateField},
        {33, 1, 2},
        {32, 1, 12},
        {3, 1, 4, kBeaconsField},
        {11, 1, 60},
        {23, 1, 120, kBattlesField},
        {38, 1, 45},
        {2, 1, 70},
        {18, 1, 35},
    };
    // The frames it took for the effect to end, or -1.
    const auto play = [&](const Shot& shot, const std::string& name) {
        BattleState& battle = *GameMain::RulesBattle();
        battle.RequestEffect(shot.kind, shot.sideFlag);
        for (int frame = 1; frame < 3000; ++frame) {
            engine::InjectedInput::SetKey("Return", battle.messageSequenceActive != 0 && frame % 2 == 0);
            if (frame == shot.frame) {
                Photograph(name);
            } else {
                RunFrames(1);
            }
            if (battle.IsEffectIdle()) {
                engine::InjectedInput::SetKey("Return", false);
                return frame;
            }
        }
        return -1;
    };
    Start(kGravelPass);
    ASSERT_GE(RunToTheRounds(), 0);
    for (const Shot& shot : kShots) {
        const std::string name =
            fmt::format("army_effect_{}_{}_{}", shot.kind, shot.sideFlag != 0 ? "a" : "b", Suffix());
        SCOPED_TRACE(name);
        ASSERT_NE(GameMain::RulesBattle(), nullptr);
        BattleState& battle = *GameMain::RulesBattle();
        if (shot.field != kSameField) {
            battle.screen->battleField.Setup(shot.field == kBattlesField ? battle.battleVariant : shot.field, false);
        }
        if (shot.kind == kCoinsEffect) {
            battle.battleRegisters[kFirstFactorRegister] = 2;
            battle.battleRegisters[kSecondFactorRegister] = 15;
        }
        if (shot.kind == kEndlessCycle) {
            play(shot, name);
            GameMain::RulesBattle()->ClearEffects();
            continue;
        }
        EXPECT_GT(play(shot, name), 0) << "the effect ends";
        EXPECT_EQ(TakeErrorCount(), 0);
    }
    LeaveTheBattle();
    // The won and the lost scene close battles of their own.
    for (const Shot& ending : {Shot{9, 1, 150}, Shot{49, 1, 150}}) {
        Start(kGravelPass);
        ASSERT_GE(RunToTheRounds(), 0);
        play(ending, fmt::format("army_effect_{}_{}", ending.kind, Suffix()));
        int frame = 0;
        EXPECT_TRUE(RunUntil(
            [&] {
                engine::InjectedInput::SetKey("Return", ++frame % 2 == 0);
                return GameMain::State() == MainState::Field;
            },
            3000))
            << ending.kind;
        engine::InjectedInput::SetKey("Return", false);
    }
}

// Under the sanitizers one language is enough to show that every opening and effect plays.
#ifdef EMBERROAD_SANITIZED
INSTANTIATE_TEST_SUITE_P(InTheGamesLanguages, ArmyOpenings, testing::Values(LanguageSetting::kEnglish));
#else
INSTANTIATE_TEST_SUITE_P(InTheGamesLanguages, ArmyOpenings,
                         testing::Values(LanguageSetting::kEnglish, LanguageSetting::kJapanese));
#endif

}  // namespace
}  // namespace ember
