// The battles' openings on the real screen, in both languages: the plain opening, the charge out of the dark and the
// advance of the enemy's whole line, each photographed on its way and once the armies stand ready.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <typeinfo>
#include <utility>

#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effects.h"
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

class ArmyOpenings : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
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
};

TEST_F(ArmyOpenings, EachOpeningPlaysOnTheFieldAndTheArmiesStandReady) {
    struct Opening {
        int kind;
        const std::type_info& effect;
        const char* name;
    };
    const Opening openings[] = {
        {7, typeid(BattleEffect04), "plain"},
        {15, typeid(BattleEffect50), "charge"},
        {21, typeid(BattleEffect51), "advance"},
    };
    // Under the sanitizers one language is enough to show that every opening plays.
#ifdef EMBERROAD_SANITIZED
    const std::initializer_list<std::pair<int, const char*>> languages{{LanguageSetting::kEnglish, "en"}};
#else
    const std::initializer_list<std::pair<int, const char*>> languages{{LanguageSetting::kEnglish, "en"},
                                                                       {LanguageSetting::kJapanese, "ja"}};
#endif
    for (const auto& [language, suffix] : languages) {
        GameMain::SetLanguage(language);
        for (const Opening& opening : openings) {
            SCOPED_TRACE(opening.name);
            BattleState& battle = Start(opening.kind);
            const BattleEffect& effect = *battle.currentEffect;
            EXPECT_EQ(typeid(effect), opening.effect);
            RunFrames(20);
            Photograph(std::string("army_opening_") + opening.name + "_" + suffix);
            EXPECT_GE(RunToTheRounds(), 0) << "the opening ends and the rounds begin";
            EXPECT_EQ(battle.currentEffect, nullptr);
            RunFrames(60);
            Photograph(std::string("army_ready_") + opening.name + "_" + suffix);
            EXPECT_EQ(TakeErrorCount(), 0);
            LeaveTheBattle();
        }
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
}

}  // namespace
}  // namespace ember
