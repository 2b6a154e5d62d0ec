// Which army is whose, read at a glance: in every story army battle the strip's half that names our army, shows our
// bar and flies the banner that the opening words name stands over our leader and most of our soldiers.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <string>
#include <string_view>

#include "battle/rules/army_fight_fixture.h"
#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/progress/progress_record.h"
#include "effects/panels/battle_side_panel.h"
#include "engine/input/injected_input.h"

namespace ember {
namespace {

constexpr int kRoundPhase = 5;
constexpr int kScreenMiddle = 480;
constexpr int kWardens = 0;
constexpr int kCommandersCompany = 4;
/// The words that give the formation prompt, which name our banner's colour.
constexpr int kFormationWords = 58;
/// The frames that a battle may take to reach its rounds while every word is answered.
constexpr int kToTheRounds = 3000;

struct StoryBattle {
    const char* name;
    int kind;
    int leader;
    std::array<int, 6> orders;
    int formationA;
    int formationB;
};

constexpr std::array<StoryBattle, 3> kStoryBattles{{
    {"Gravel Pass", 5, kWardens, {}, 0, 2},
    {"Reed causeway", 7, kCommandersCompany, {12, 6, 2, 4, 21, 44}, 0, 6},
    {"Cape road", 21, kCommandersCompany, {12, 6, 2, 4, 21, 44}, 0, 10},
}};

enum class Hue { Blue, Red, Neither };

/// The colour that a text names, in either language.
Hue NamedHue(std::string_view words) {
    const bool blue = words.find("blue") != std::string_view::npos || words.find("青") != std::string_view::npos;
    const bool red = words.find("red") != std::string_view::npos || words.find("赤") != std::string_view::npos;
    return blue == red ? Hue::Neither : blue ? Hue::Blue : Hue::Red;
}

class ArmySides : public test::ArmyFightTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ArmyFightTest::SetUp();
        GameMain::SetLanguage(GetParam());
        BootIdle();
    }
    void TearDown() override {
        GameMain::SetLanguage(LanguageSetting::kEnglish);
        ArmyFightTest::TearDown();
    }

    /// Starts the battle and answers every word until its rounds begin; the battle then, or null.
    BattleState* ToTheRounds(const StoryBattle& story) {
        GiveArmy(story.orders, story.formationA, story.formationB);
        GameMain::Progress()._systemValues[0] = story.leader;
        GameMain::SetState(MainState::Field);
        GameUtil::Seed(3);
        GameMain::BeginRulesBattle(0, story.kind, story.leader);
        if (!RunUntil(MainState::RulesBattle, 120)) {
            return nullptr;
        }
        for (int frame = 0; frame < kToTheRounds; ++frame) {
            BattleState* battle = GameMain::RulesBattle();
            if (battle == nullptr) {
                break;
            }
            if (battle->phase == kRoundPhase) {
                // The first round step fills the strip.
                engine::InjectedInput::SetKey("Return", false);
                RunFrames(2);
                return GameMain::RulesBattle();
            }
            engine::InjectedInput::SetKey("Return", frame % 2 == 0);
            RunFrames(1);
        }
        engine::InjectedInput::SetKey("Return", false);
        return nullptr;
    }

    /// The hue of the most pixels of the pennant of the banner at the strip's end of that half.
    Hue BannerHue(int half) {
        const int poleX = half == 0 ? 30 : 910;
        int blue = 0;
        int red = 0;
        for (int y = 10; y < 25; ++y) {
            for (int x = poleX + 3; x < poleX + 22; ++x) {
                const engine::Color32 pixel = VirtualPixel(x, y);
                blue += pixel.b > pixel.r + 40 && pixel.b > pixel.g + 30 ? 1 : 0;
                red += pixel.r > pixel.b + 60 && pixel.r > pixel.g + 60 ? 1 : 0;
            }
        }
        return blue > 2 * red ? Hue::Blue : red > 2 * blue ? Hue::Red : Hue::Neither;
    }
};

TEST_P(ArmySides, OurNameBarAndNamedBannerStandOverOurArmy) {
    for (const StoryBattle& story : kStoryBattles) {
        SCOPED_TRACE(story.name);
        BattleState* battle = ToTheRounds(story);
        ASSERT_NE(battle, nullptr) << "the rounds begin";
        ASSERT_TRUE(battle->backdrop);
        BattleSidePanel& strip = *battle->backdrop;

        // Our half is the one whose name is ours; the other names the foe.
        const std::string ours = battle->SideName(RuleSide::A);
        const int half = strip.GetSideName(0) == ours ? 0 : 1;
        ASSERT_EQ(strip.GetSideName(half), ours);
        EXPECT_EQ(strip.GetSideName(1 - half), battle->SideName(RuleSide::B));
        const auto inOurHalf = [half](float screenX) { return (screenX >= kScreenMiddle) == (half == 1); };

        // Our leader and most of our soldiers stand under it; the foe's leader and most of its soldiers do not.
        for (const RuleSide id : {RuleSide::A, RuleSide::B}) {
            const BattleSide& side = battle->SideOf(id);
            const bool underOurs = id == RuleSide::A;
            const CombatantRecord& leader = side.combatants[static_cast<std::size_t>(side.record.leaderIndex)];
            EXPECT_EQ(inOurHalf(leader.ScreenX()), underOurs) << "side " << SideIndex(id) << "'s leader";
            int under = 0;
            int present = 0;
            for (int i = 0; i < side.recordCount; ++i) {
                const CombatantRecord& c = side.combatants[static_cast<std::size_t>(i)];
                if (!c.IsRemoved()) {
                    ++present;
                    under += inOurHalf(c.ScreenX()) ? 1 : 0;
                }
            }
            ASSERT_GT(present, 0);
            EXPECT_EQ(2 * under > present, underOurs) << "side " << SideIndex(id) << ": " << under << " of " << present;
        }

        // Our bar is the one under our name.
        BattleSide& a = battle->SideOf(RuleSide::A);
        BattleSide& b = battle->SideOf(RuleSide::B);
        a.barStart = 200;
        a.barValue = 50;
        b.barStart = 200;
        b.barValue = 200;
        battle->UpdateBackdrop();
        const float left = strip.GetLeftFraction();
        const float right = strip.GetRightFraction();
        EXPECT_EQ(half == 0 ? left : right, 0.25f);
        EXPECT_EQ(half == 0 ? right : left, 1.0f);

        // The banner over our half is in the colour that the opening words give ours.
        const Hue named = NamedHue(battle->messageLines.at(kFormationWords));
        ASSERT_NE(named, Hue::Neither) << battle->messageLines.at(kFormationWords);
        App().SetRasterizing(true);
        RunFrames(1);
        Screenshot(fmt::format("army_sides_{}_{}", story.kind, GetParam()));
        App().SetRasterizing(false);
        EXPECT_EQ(BannerHue(half), named);
        EXPECT_NE(BannerHue(1 - half), named);

        battle->battleRegisters[26] = 1;
        ASSERT_TRUE(RunUntil(MainState::Field, 600));
    }
}

INSTANTIATE_TEST_SUITE_P(InTheGamesLanguages, ArmySides,
                         testing::Values(LanguageSetting::kEnglish, LanguageSetting::kJapanese));

}  // namespace
}  // namespace ember
