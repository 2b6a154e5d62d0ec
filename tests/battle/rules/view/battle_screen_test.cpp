/*
 * Draws a battle through the renderer and checks what reaches the screen: where figures stand and
 * which covers which, palettes, blinking, message windows and the strip of the two sides' ratings.
 * Place writes a combatant record straight into a side, Show draws one frame through
 * BattleState::DrawFrame, and the tests then compare boxes of pixels or read back what the frame
 * computed. A frame also advances the battle's counters, so the number of Show calls is part of a
 * test.
 */
#include <array>

#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effect.h"
#include "battle/rules/view/battle_screen.h"
#include "effects/panels/battle_side_panel.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"
#include "support/render_test.h"

namespace ember {
namespace {

using engine::Color32;

/// A battle's screen over the game's own tables, with combatants placed by the test.
class BattleScreenTest : public test::RenderTest {
protected:
    BattleScreenTest() {
        ScreenManager::Initialize();
        battle = std::make_unique<BattleState>();
        battle->SetUpScreen();
        battle->CreateEffectManager();
        // Let the field load and settle.
        for (int frame = 0; frame < 5; ++frame) {
            Show();
        }
    }
    // The screen is released while the battle and the render fixture still exist; members and the
    // base class are destroyed after this body has run.
    ~BattleScreenTest() override { battle->ReleaseScreen(); }

    CombatantRecord& Place(RuleSide side, int index, int x, int y, int graphic = 0) {
        BattleSide& army = battle->SideOf(side);
        // The count grows but does not shrink, so placing record 2 first also counts records 0 and
        // 1 as they stand.
        army.recordCount = std::max(army.recordCount, index + 1);
        CombatantRecord& unit = army.combatants[static_cast<std::size_t>(index)];
        unit = CombatantRecord{};
        unit.x = x;
        unit.y = y;
        unit.homeY = y;
        unit.graphic = graphic;
        // So long a period keeps the figure on its first frame, and pictures taken a few frames
        // apart stay comparable.
        unit.animPeriod = 1000;
        unit.frameCount = 2;
        return unit;
    }

    void Show() {
        Draw([&] { battle->DrawFrame(); });
    }

    /// The pixels of a box of the latest frame, in reading order.
    std::vector<Color32> Box(int left, int top, int width, int height) {
        std::vector<Color32> pixels;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                pixels.push_back(VirtualPixel(x, y));
            }
        }
        return pixels;
    }

    // Counts the positions where two boxes differ. The length comes from a, so b must be at least
    // as long.
    static int Differing(const std::vector<Color32>& a, const std::vector<Color32>& b) {
        int count = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            count += a[i] == b[i] ? 0 : 1;
        }
        return count;
    }

    std::unique_ptr<BattleState> battle;
};

TEST_F(BattleScreenTest, AFigureOfTheFieldStandsWhereTheScreenPutsIt) {
    Show();
    // Taken before the figure is placed, so that a later difference comes from the figure; this
    // relies on the field itself not changing in between.
    const std::vector<Color32> empty = Box(380, 210, 110, 110);
    Place(RuleSide::A, 0, 100, 100);
    Show();
    const std::vector<Color32> shown = Box(380, 210, 110, 110);
    // The figure covers 18 pixels to each side of (434, 264), and nothing beyond.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 110; ++y) {
        for (int x = 0; x < 110; ++x) {
            // Box stores row after row, so column 54 of row 54 has index 54 x 110 + 54 = 5994,
            // which is (434, 264) on the screen.
            const std::size_t at = static_cast<std::size_t>(y * 110 + x);
            const bool near = std::abs(380 + x - 434) <= 18 && std::abs(210 + y - 264) <= 18;
            (near ? inside : outside) += empty[at] == shown[at] ? 0 : 1;
        }
    }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
    Screenshot("army_screen_one_figure");
}

TEST_F(BattleScreenTest, LowerFiguresCoverHigherOnesAndTiesGoToSideA) {
    Place(RuleSide::A, 0, 100, 104);
    Show();
    const std::vector<Color32> lowerAlone = Box(414, 250, 40, 40);
    Place(RuleSide::B, 0, 102, 100, 3);
    Show();
    EXPECT_GT(battle->SideOf(RuleSide::A).combatants[0].drawRank, battle->SideOf(RuleSide::B).combatants[0].drawRank);
    // Where both figures overlap, the lower one is drawn as if it stood alone.
    const std::vector<Color32> both = Box(414, 250, 40, 40);
    const CombatantRecord& lower = battle->SideOf(RuleSide::A).combatants[0];
    // Left edge, within the box, of a strip 8 pixels wide around the lower figure's ScreenX: for
    // 434 it would be 434 - 414 - 4 = 16, and columns 16 to 23 would be compared.
    const int lowerLeft = static_cast<int>(lower.ScreenX()) - 414 - 4;
    int checked = 0;
    for (int y = 10; y < 30; ++y) {
        for (int x = std::max(lowerLeft, 0); x < std::min(lowerLeft + 8, 40); ++x) {
            const std::size_t at = static_cast<std::size_t>(y * 40 + x);
            EXPECT_EQ(both[at], lowerAlone[at]) << x << "," << y;
            ++checked;
        }
    }
    // Holding the strip to the box could leave no columns at all, and the loop would then pass
    // without a comparison.
    EXPECT_GT(checked, 0);

    battle->SideOf(RuleSide::B).combatants[0].homeY = 104;
    battle->AssignDrawRanks();
    EXPECT_EQ(battle->SideOf(RuleSide::B).combatants[0].drawRank, 1);
    EXPECT_EQ(battle->SideOf(RuleSide::A).combatants[0].drawRank, 2);
}

TEST_F(BattleScreenTest, AFigureTakesThePaletteOfItsSlot) {
    Place(RuleSide::A, 0, 100, 100);
    // All slots are filled, so the result does not depend on which one the figure uses.
    battle->paletteSlots.fill(0);
    Show();
    const std::vector<Color32> first = Box(416, 246, 36, 36);
    battle->paletteSlots.fill(8);
    Show();
    const std::vector<Color32> second = Box(416, 246, 36, 36);
    EXPECT_GT(Differing(first, second), 40);
    EXPECT_EQ(battle->GetPaletteSlot(0), 8);
}

TEST_F(BattleScreenTest, AFallenFigureBlinksUntilItsCounterRunsOut) {
    Show();
    const std::vector<Color32> empty = Box(416, 246, 36, 36);
    CombatantRecord& unit = Place(RuleSide::A, 0, 100, 100);
    unit.state = combatant_state::kRemoved;
    // Eight frames then cover counts 1 to 5, the turn at 6 and two frames after it, in which the
    // figure must not come back.
    unit.animPeriod = 6;
    std::vector<bool> seen;
    for (int frame = 0; frame < 8; ++frame) {
        Show();
        seen.push_back(Differing(empty, Box(416, 246, 36, 36)) > 0);
    }
    // Counters 1 to 5 are drawn on odd counts; at 6 the frame turns 1 and the figure is gone.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false, false, false}));
}

TEST_F(BattleScreenTest, AFleeingFigureOnTheRunnersPictureStandsThirtyTwoPixelsHigher) {
    for (const RuleSide side : {RuleSide::A, RuleSide::B}) {
        CombatantRecord& unit = Place(side, 2, side == RuleSide::A ? 150 : 60, 100);
        unit.state = combatant_state::kExiting;
        unit.motionState = 2;
        unit.motionWait = 10;  // the frame's two motion steps only count down
        unit.motionAltSprite = 1;
        unit.motionDx = 5;
        unit.motionDy = 3;
    }
    Show();
    for (const RuleSide side : {RuleSide::A, RuleSide::B}) {
        const bool sideA = side == RuleSide::A;
        const CombatantRecord& unit = battle->SideOf(side).combatants[2];
        const BattleSprite& runner = battle->screen->SpritesOf(sideA)[2];
        EXPECT_EQ(unit.motionWait, 8);
        EXPECT_EQ(runner.GetImage(), sideA ? 3 : 2);
        EXPECT_TRUE(runner.IsVisible());
        const float shift = sideA ? 0 : 12;  // side B's picture stands 12 pixels further left
        // With a motionDx of 5, side A's sprite lies at ScreenX + 5 and side B's at ScreenX + 5 -
        // 12 = ScreenX - 7; both lie at ScreenY + 3 - 32 = ScreenY - 29.
        EXPECT_FLOAT_EQ(runner.GetPosition().x, unit.ScreenX() + 5 - shift);
        EXPECT_FLOAT_EQ(runner.GetPosition().y, unit.ScreenY() + 3 - 32);
    }
}

TEST_F(BattleScreenTest, AHeldBattleStopsThePresentButLetsTheFallenBlink) {
    CombatantRecord& standing = Place(RuleSide::A, 0, 100, 100);
    // A period of 1 turns the frame as soon as a drawn frame is not held, so two held frames must
    // leave it at 0 and one free frame makes it 1.
    standing.animPeriod = 1;
    CombatantRecord& fallen = Place(RuleSide::A, 1, 60, 100);
    fallen.state = combatant_state::kRemoved;
    fallen.animPeriod = 100;
    battle->roundFlags |= BattleState::kBattleHeld;
    Show();
    Show();
    EXPECT_EQ(standing.frame, 0);
    EXPECT_EQ(fallen.animCounter, 2);
    battle->roundFlags &= ~BattleState::kBattleHeld;
    Show();
    EXPECT_EQ(standing.frame, 1);
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

TEST_F(BattleScreenTest, TheChoiceWindowShowsItsLinesWithACursorAndTouchAreas) {
    BattleMessageWindow& window = battle->messageWindows[0];
    window.x = 360;
    window.y = 140;
    window.width = 240;
    window.height = 120;
    window.lines[0] = "Advance";
    window.lines[1] = "Hold the line";
    window.lines[2] = "Fall back";
    window.lineColors.fill({1, 1, 1, 1});
    battle->menuOffsetY = 0;
    battle->windowLineCount = 3;
    battle->selectedLine = 1;
    battle->cursorVisible = true;
    battle->windowShown = true;
    battle->lineButtonsDirty = true;
    battle->lineButtonNames = {"line_0", "line_1", "line_2", "line_3", "line_4", "line_5", "line_6", "line_7"};
    Place(RuleSide::A, 0, 150, 150);
    Place(RuleSide::B, 0, 60, 150, 3);
    Show();
    Screenshot("army_screen_choice");
    EXPECT_FALSE(battle->lineButtonsDirty);
    for (int line = 0; line < 3; ++line) {
        EXPECT_GE(InputManager::FindButtonAt({400, 160 + 40 * line}), 0) << line;
    }
    EXPECT_EQ(battle->cursorX, 328);
    EXPECT_EQ(battle->cursorY, 180);
    // The highlight blinks in every drawn frame.
    const float green = battle->highlightColor.g;
    Show();
    EXPECT_NE(battle->highlightColor.g, green);
}

TEST_F(BattleScreenTest, AWideTextCentresTheWindowWhateverItsOffset) {
    BattleMessageWindow& window = battle->messageWindows[0];
    window.x = 100;
    window.width = 200;
    window.height = 40;
    window.lines[0] = "The banners rise over the ford";
    battle->windowLineCount = 1;
    battle->menuOffsetX = 50;
    // Text wider than the window decides the placing: neither x 100 nor the offset 50 enters the
    // cursor's position, 196 - 32 = 164.
    battle->textWidth = 600;
    battle->windowShown = true;
    battle->cursorVisible = true;
    Show();
    // The text starts where a window of the text's width starts when centred on the screen: (960 - 600) / 2 + 16.
    EXPECT_EQ(battle->cursorX, 196 - 32);
    Screenshot("army_screen_wide_window");
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

TEST_F(BattleScreenTest, TheStripFollowsTheRatingsAndCountsDownADelayedOrder) {
    battle->CreateBackdrop();
    ASSERT_TRUE(battle->backdrop);
    EXPECT_FALSE(battle->backdrop->IsActive());
    battle->SetBackdropActive(true);
    BattleSide& sideA = battle->SideOf(RuleSide::A);
    BattleSide& sideB = battle->SideOf(RuleSide::B);
    // Side A is 40 above its start and side B 150 above its own, which drives the strip all the
    // way to one end: right 0, left 1.
    sideA.barStart = 0;
    sideA.barValue = 40;
    sideB.barStart = 100;
    sideB.barValue = 250;
    battle->UpdateBackdrop();
    // Our army stands in the field's right half, under the strip's right end.
    EXPECT_EQ(battle->backdrop->GetRightFraction(), 0);
    EXPECT_EQ(battle->backdrop->GetLeftFraction(), 1);

    // The textures shown without a countdown are kept to compare with; index 1 is side A's and
    // index 0 side B's.
    const engine::TextureHandle own = battle->backdrop->GetSideTexture(1);
    const engine::TextureHandle foes = battle->backdrop->GetSideTexture(0);
    // Side A's 2 changes its texture, while side B's 7 leaves its own as it was.
    sideA.delayedCountdown = 2;
    sideB.delayedCountdown = 7;
    Show();
    EXPECT_NE(battle->backdrop->GetSideTexture(1), own);
    EXPECT_EQ(battle->backdrop->GetSideTexture(0), foes);
    sideA.delayedCountdown = 0;
    Show();
    EXPECT_EQ(battle->backdrop->GetSideTexture(1), own);
    Screenshot("army_screen_strip");
    battle->DestroyBackdrop();
    EXPECT_FALSE(battle->backdrop);
}

}  // namespace
}  // namespace ember
