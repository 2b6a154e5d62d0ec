#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/object/live_count.h"
#include "minigame/match/coin_pile.h"
#include "minigame/match/match_board.h"

namespace ember {
namespace {

/// Animates until the pile has settled; the frames it took.
int Settle(CoinPile& pile) {
    int frames = 0;
    while (!pile.IsSettled() && frames < 1000) {
        pile.Layout();
        pile.Animate();
        ++frames;
    }
    return frames;
}

// The game keeps both piles of its match from start-up on, with a hundred and twenty-four stacks of pieces each.
TEST(CoinPile, APileWithoutPicturesHoldsNoMaterialsForItsCoins) {
    const CoinPile first;  // The library of materials makes its templates when first asked.
    const int before = engine::GetLiveCounts().materials;
    CoinPile pile;
    pile.Init(nullptr);
    pile.AddAmount(500);
    Settle(pile);
    EXPECT_LE(engine::GetLiveCounts().materials - before, 1) << "the board's base alone";
    pile.Release();
}

TEST(CoinPile, APileHoldsItsStacksAndCoinsOnlyFromItsInitToItsRelease) {
    const auto heapInUse = [] {
        const struct mallinfo2 heap = mallinfo2();
        return static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
    };
    // Far less than the thousands of pieces of its stacks and coins, which most games never show.
    constexpr std::int64_t kSmall = 16 * 1024;
    EXPECT_LT(static_cast<std::int64_t>(sizeof(CoinPile)), kSmall);
    CoinPile pile;
    [[maybe_unused]] const std::int64_t before = heapInUse();
    pile.Init(nullptr);
    pile.AddAmount(500);
    Settle(pile);
    EXPECT_GT(pile.GetStackLevel(0), 0);
    // The address sanitizer keeps its own heap, which the allocator's counts do not see.
#ifndef EMBERROAD_SANITIZED
    EXPECT_GT(heapInUse() - before, kSmall) << "the pieces are made for the match";
#endif
    pile.Release();
#ifndef EMBERROAD_SANITIZED
    EXPECT_LT(heapInUse() - before, kSmall) << "the pieces outlived the match";
#endif
    pile.Init(nullptr);
    pile.AddAmount(500);
    Settle(pile);
    EXPECT_EQ(pile.GetTotal(), 500) << "a pile released plays again";
    pile.Release();
}

TEST(CoinPile, ACoinIsPlacedAsSoonAsAnyOfItsValueIsPaid) {
    CoinPile pile;
    pile.Init(nullptr);
    pile.AddAmount(1);
    Settle(pile);
    EXPECT_EQ(pile.GetTotal(), 1);
    EXPECT_EQ(pile.GetCoinCount(), 1);
    EXPECT_EQ(pile.GetPaid(), 1);
    // The coins grow in value: the third is worth 2, and one unit of it places it.
    pile.AddToStacks(1);
    pile.AddToStacks(1);
    EXPECT_EQ(pile.GetCoinCount(), 3);
    EXPECT_EQ(pile.GetCoinValue(), 2);
    EXPECT_EQ(pile.GetPaid(), 1);
    EXPECT_EQ(pile.GetStackLevel(0), 3);
}

TEST(CoinPile, ACoinWorthMoreThanThirtyTwoBitsPaidInPartsEndsAsOnePaidAtOnce) {
    // Some hundred thousand coins on, each coin is worth several billion.
    CoinPile atOnce;
    CoinPile inParts;
    for (CoinPile* pile : {&atOnce, &inParts}) {
        pile->Init(nullptr);
        pile->AddToStacks(200'000'000'000'000);
    }
    ASSERT_GT(atOnce.GetCoinValue(), std::int64_t{1} << 32);
    atOnce.AddToStacks(6'000'000'000);
    for (int part = 0; part < 6; ++part) {
        inParts.AddToStacks(1'000'000'000);
    }
    EXPECT_EQ(inParts.GetCoinCount(), atOnce.GetCoinCount());
    EXPECT_EQ(inParts.GetPaid(), atOnce.GetPaid());
    EXPECT_EQ(inParts.GetTotal(), atOnce.GetTotal());
    EXPECT_GT(inParts.GetPaid(), std::int64_t{1} << 31);
}

TEST(CoinPile, NothingToPaySettlesAfterOneFrame) {
    CoinPile pile;
    pile.Init(nullptr);
    for (const std::int64_t amount : {0, -5}) {
        pile.AddAmount(amount);
        EXPECT_FALSE(pile.IsSettled());
        EXPECT_EQ(pile.CountDrops(), 0);
        pile.Animate();
        EXPECT_TRUE(pile.IsSettled());
    }
}

TEST(CoinPile, CoinsFallInGroupsThatFinishTheStackFirst) {
    CoinPile pile;
    pile.Init(nullptr);
    // Three coins make the count 3, the third worth 2 and half paid; then 24 whole coins and an empty remainder.
    pile.AddToStacks(1);
    pile.AddToStacks(1);
    pile.AddToStacks(1);
    ASSERT_EQ(pile.GetCoinCount(), 3);
    std::int64_t value = pile.GetCoinValue();
    float step = 2.6f;  // after three coins
    std::int64_t amount = 0;
    for (int n = 0; n < 24; ++n) {
        amount += value;
        value += static_cast<std::int64_t>(step);
        step += 1.3f;
    }
    pile.AddAmount(amount);
    const std::vector<CoinPile::Drop>& drops = pile.GetDrops();
    ASSERT_EQ(drops.size(), 1U + 3U + 8U);
    EXPECT_EQ(drops[0].pieces, 2);
    EXPECT_EQ(drops[0].delay, 0);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(drops[static_cast<std::size_t>(n)].pieces, 5);
        EXPECT_EQ(drops[static_cast<std::size_t>(n)].delay, 2);
    }
    EXPECT_EQ(drops[4].delay, 4);
    EXPECT_EQ(drops[11].delay, 18);
    EXPECT_EQ(drops[1].slot, 1);
    Settle(pile);
    EXPECT_EQ(pile.GetTotal(), 3 + amount);
    EXPECT_EQ(pile.GetCoinCount(), 27);
}

// A pledge onto a pile whose last coin is part paid once counted that part again: the bidding's opening 42,000 and a
// pledge of 4,408 showed 46,936.
TEST(CoinPile, TheShownTotalGrowsByWhatIsAddedWhenTheLastCoinIsPartPaid) {
    for (const auto& [first, second] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {42'000, 4'408}, {3, 24}, {1'000'000, 1'000'000}, {7, 1}, {500, 123'456}}) {
        CoinPile pile;
        pile.Init(nullptr);
        pile.AddAmount(first);
        Settle(pile);
        ASSERT_EQ(pile.GetTotal(), first);
        pile.AddAmount(second);
        Settle(pile);
        EXPECT_EQ(pile.GetTotal(), first + second) << first << " then " << second << ", " << pile.GetPaid() << " paid";
        pile.Release();
    }
}

TEST(CoinPile, TheShownTotalGrowsOnlyAsCoinsLandAndThePileSinksAfterThreeHundredAndSixtyCoins) {
    CoinPile pile;
    pile.Init(nullptr);
    pile.SetPosition(300, 320);
    pile.AddAmount(1'000'000);
    EXPECT_EQ(pile.GetTotal(), 0);
    const int frames = Settle(pile);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(pile.GetTotal(), 1'000'000);
    for (int n = 0; n < 30 && pile.GetCoinCount() < 360; ++n) {
        pile.AddAmount(1'000'000);
        Settle(pile);
    }
    ASSERT_GE(pile.GetCoinCount(), 360);
    EXPECT_EQ(pile.GetLayers(), 1 + (pile.GetCoinCount() - 360) / 120);
}

TEST(CoinPile, WithEveryPooledCoinInFlightADropLandsAtOnce) {
    CoinPile pile;
    pile.Init(nullptr);
    EXPECT_EQ(pile.GetFreeCoin(), 0);
    // Far below the screen's top the coins fall for some hundred and forty frames, while new drops start every
    // other frame: the pool of a hundred runs dry long before the first coin lands.
    pile.SetPosition(0, 5000);
    pile.AddAmount(1'000'000'000);
    pile.Animate();
    EXPECT_EQ(pile.GetFreeCoin(), 4) << "the first group's four drops took the first four coins";
    int frames = 0;
    while (pile.GetFreeCoin() >= 0 && frames < 200) {
        pile.Layout();
        pile.Animate();
        ++frames;
    }
    ASSERT_EQ(pile.GetFreeCoin(), -1);
    ASSERT_EQ(pile.GetTotal(), 0) << "no coin has landed yet";
    // The next group starts within two frames.
    for (int frame = 0; frame < 2; ++frame) {
        pile.Layout();
        pile.Animate();
    }
    EXPECT_EQ(pile.GetFreeCoin(), -1);
    EXPECT_GT(pile.GetTotal(), 0) << "the drops that found no coin landed without one";
    Settle(pile);
    EXPECT_TRUE(pile.IsSettled());
    EXPECT_EQ(pile.GetTotal(), 1'000'000'000);
    EXPECT_EQ(pile.GetFreeCoin(), 0) << "every coin went back to the pool";
}

TEST(CoinPile, AStackTallerThanItsPicturesIsDrawnAtTheTallest) {
    CoinStack stack;
    stack.Init(false);
    stack.SetPosition(0, 0);
    stack.SetLevel(CoinStack::kTallest);
    stack.Draw();
    const float tallest = stack.GetTopY();
    stack.SetLevel(5000);
    stack.Draw();
    EXPECT_EQ(stack.GetTopY(), tallest);
    stack.SetLevel(-1);
    EXPECT_EQ(stack.GetLevel(), 5000);
}

TEST(MatchBoard, ANarrowScreenShrinksTheBoardsTravel) {
    MatchBoard board;
    board.Init(2048, 1536);
    EXPECT_FLOAT_EQ(board.GetScale(), 0.75f);
    board.Init(2436, 1125);
    EXPECT_FLOAT_EQ(board.GetScale(), 1.0f);
    board.SetGauge(100);
    EXPECT_FLOAT_EQ(board.GetX(), -187.5f);
    board.SetGauge(256);
    EXPECT_FLOAT_EQ(board.GetX(), -480.0f);
}

TEST(MatchBoard, TheTexturesScrollEverySecondStepAndWrapToNothing) {
    MatchBoard board;
    board.Init(960, 540);
    for (int n = 0; n < 14; ++n) {
        board.Step();
    }
    EXPECT_NEAR(board.GetScrollOffset(), 7 * MatchBoard::kScrollStep, 1e-5f);
    board.Step();
    board.Step();
    EXPECT_EQ(board.GetScrollOffset(), 0);
}

}  // namespace
}  // namespace ember
