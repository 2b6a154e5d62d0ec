/*
 * Checks what the progress record does with items: bag and storage, money, worn equipment,
 * recovery items and the lists offered for equipping. The tests reach the record through
 * Progress() and the characters through Character(), and set fields directly where that is the
 * shortest way to a state. Bag slots keep ids and counts in parallel arrays. The id 0 is a real
 * item and also fills a free slot, so the count has to tell the two apart.
 */
#include <climits>

#include "support/new_game_test.h"

namespace ember {
namespace {

using Items = test::NewGameTest;
using Ids = std::vector<int>;

// A failed ASSERT only leaves this helper, not the test that called it, so the caller runs on with
// fewer items than it asked for.
void Add(ProgressRecord& progress, int item, int times) {
    for (int i = 0; i < times; ++i) {
        ASSERT_EQ(progress.AddItem(item), AddItemStatus::Added);
    }
}

Ids IdsOf(const std::vector<BagEntry>& entries) {
    Ids ids;
    for (const BagEntry& entry : entries) {
        ids.push_back(entry.itemId);
    }
    return ids;
}

TEST_F(Items, AStackStopsAtItsLimitAndTheRestGoesToStorage) {
    for (const auto& [item, limit] : {std::pair{0, 99}, {10, 9}, {223, 9}, {230, 99}, {246, 9}, {250, 99}}) {
        Add(Progress(), item, limit);
        EXPECT_EQ(Progress().AddItem(item), AddItemStatus::AtLimit) << item;
        EXPECT_FALSE(Progress().IsInStorage(item));
        // The status still says AtLimit although the item was kept: it describes the bag, and the
        // storage count of 1 on the next line shows where the item went.
        EXPECT_EQ(Progress().AddItemOrStore(item), AddItemStatus::AtLimit);
        EXPECT_EQ(Progress()._storage[item], 1);
    }
}

TEST_F(Items, AFullBagTakesMoreOfWhatItHoldsButNothingNew) {
    // Thirty-two different items take up every slot. Another 32 still fits because it raises a
    // count, while 33 would need a slot of its own.
    for (int item = 1; item <= 32; ++item) {
        Add(Progress(), item, 1);
    }
    EXPECT_EQ(Progress().AddItem(32), AddItemStatus::Added);
    EXPECT_EQ(Progress().AddItemOrStore(33), AddItemStatus::BagFull);
    EXPECT_EQ(Progress()._storage[33], 1);

    Progress().RemoveItem(1);
    // Removing the last of item 1 moves the later slots down by one, ids and counts together: item
    // 32, held twice, goes from index 31 to 30 and leaves the last slot free for 33.
    EXPECT_EQ(Progress()._bagItems[0], 2);
    EXPECT_EQ(Progress()._bagCounts[30], 2);
    EXPECT_EQ(Progress()._bagCounts[31], 0);
    EXPECT_EQ(Progress().AddItem(33), AddItemStatus::Added);
}

TEST_F(Items, WhatIsNotInTheBagOrNoItemChangesNothing) {
    Add(Progress(), 5, 2);
    const ProgressRecord before = Progress();
    // Free slots hold the id 0 too.
    for (const int item : {0, 9}) {
        Progress().RemoveItem(item);
        Progress().DiscardItem(item);
        Progress().StoreBagSlot(item);
    }
    EXPECT_EQ(Progress().AddItemOrStore(-1), AddItemStatus::NoItem);
    EXPECT_THROW(Progress().AddItem(256), std::out_of_range);
    EXPECT_TRUE(Progress() == before);
}

TEST_F(Items, StorageAboveTheLimitIsNeverLowered) {
    // Storing the nine from the bag would make 95 + 9 = 104. The total stops at 99, which one more
    // AddToStorage still reports.
    Progress()._storage[10] = 95;
    Add(Progress(), 10, 9);
    // The argument is the item's id, not the index of its slot.
    Progress().StoreBagSlot(10);
    EXPECT_FALSE(Progress().HasItem(10));
    EXPECT_EQ(Progress().AddToStorage(10), 99);
}

TEST_F(Items, MoneySaturates) {
    Progress().SetMoney(INT_MAX);
    Progress().AddMoney(1);
    EXPECT_EQ(Progress().GetMoney(), INT_MAX);
    // INT_MAX + INT_MIN is -1, so the sum ends at 0. Subtracting INT_MIN from 0 would give one
    // more than an int holds, so it ends at INT_MAX; negating INT_MIN as an int first would
    // overflow.
    Progress().AddMoney(INT_MIN);
    EXPECT_EQ(Progress().GetMoney(), 0);
    Progress().SubtractMoney(INT_MIN);
    EXPECT_EQ(Progress().GetMoney(), INT_MAX);
}

TEST_F(Items, StrippingLeavesWhatIsFixed) {
    Progress().AddMember(28);
    ASSERT_EQ(Progress().FindMemberEquipping(58), 28);
    // Member 28 arrives wearing 58, 68 and 134. Stripping puts the first two in the bag but leaves
    // 134 on; UnequipFromMembers does take 134 off, and it does not go to the bag.
    Progress().StripMember(28);
    Progress().StripMember(45);
    EXPECT_TRUE(Progress().HasItem(58) && Progress().HasItem(68));
    EXPECT_FALSE(Progress().IsEquippedByMember(58));
    EXPECT_TRUE(Progress().IsEquippedByMember(134));

    Progress().UnequipFromMembers(134);
    EXPECT_EQ(Character(28).EquipB1, kNoItem);
    EXPECT_FALSE(Progress().HasItem(134));
}

TEST_F(Items, RecoveryItemsFillTheirOwnGauge) {
    for (const int character : {0, 1}) {
        CharacterRecord::SetGauge3(character, GameMain::Characters(), 10, 40);
        CharacterRecord::SetGauge4(character, GameMain::Characters(), 0, 90);
    }
    EXPECT_FALSE(Progress().UseRecoveryItem(238, 0));
    EXPECT_FALSE(Progress().UseRecoveryItem(8, 0));
    EXPECT_TRUE(Progress().UseRecoveryItem(226, 0));
    // The first use filled the gauge to its maximum of 40, so a second has nothing to restore and
    // is refused.
    EXPECT_FALSE(Progress().UseRecoveryItem(226, 0));
    EXPECT_EQ(Character(0).Gauge3Current, 40);
    EXPECT_EQ(Character(0).Gauge4Current, 0);
    EXPECT_EQ(Character(1).Gauge3Current, 10);

    // Character 0 is already full, yet the use succeeds because 227 also reaches character 1,
    // whose gauge goes from 10 to 30.
    EXPECT_TRUE(Progress().UseRecoveryItem(227, 0));
    EXPECT_EQ(Character(1).Gauge3Current, 30);
}

TEST_F(Items, ARecoveryForEveryoneReachesTheGuestsSharedRecordOnce) {
    // The maximum of 200 leaves room to notice a double use: 10 + 20 is 30, while a second helping
    // through another guest would make 50.
    CharacterRecord::SetGauge3(kGuestRecord, GameMain::Characters(), 10, 200);
    EXPECT_TRUE(Progress().UseRecoveryItem(227, 0));
    EXPECT_EQ(Character(kGuestRecord).Gauge3Current, 30);
    EXPECT_EQ(Character(kFirstGuest).Gauge3Current, 30);
}

TEST_F(Items, HandsAreOfferedOneShieldAtMost) {
    for (const int item : {8, 80, 11, 85, 0, 96, 224}) {
        Add(Progress(), item, 1);
    }
    EXPECT_EQ(IdsOf(Progress().BuildCandidateListA(1, 0)), (Ids{8, 80, 11, 85, 0}));
    EXPECT_EQ(IdsOf(Progress().BuildCandidateListA(0, 4)), Ids{11});
    // 80 and 85 are the shields. With 85 in EquipA2, place 1 may change it for 80, but place 2 is
    // offered neither, as the other hand keeps its shield.
    Character(0).EquipA2 = 85;
    EXPECT_EQ(IdsOf(Progress().BuildCandidateListA(1, 0)), (Ids{8, 80, 11, 0}));
    EXPECT_EQ(IdsOf(Progress().BuildCandidateListA(2, 0)), (Ids{8, 11, 0}));
    Character(0).EquipA2 = 150;
    EXPECT_TRUE(Progress().BuildCandidateListA(1, 0).empty());
}

TEST_F(Items, TheBodyIsOfferedWhatGoesWithTheRest) {
    constexpr int kMail = 96, kCoat = 144, kPlate = 160, kShirt = 168, kCap = 176, kGloves = 184, kRing = 203;
    for (const int item : {kMail, kCoat, kPlate, kShirt, kCap, kGloves, kRing, 8, 224}) {
        Add(Progress(), item, 1);
    }
    // The order of each list counts. With 161 in the second place, only the shirt and the ring go
    // beside it. With 161 in the first place, taking it off brings back mail, coat, plate, cap and
    // gloves, listed after those two. In the row with 97 and 177, 177 stays on, so neither plate
    // nor cap returns.
    const struct {
        std::array<int, 4> worn;
        Ids offeredForFirstSlot;
    } cases[] = {
        {{-1, -1, -1, -1}, {kMail, kCoat, kPlate, kShirt, kCap, kGloves, kRing}},
        {{-1, 161, -1, -1}, {kShirt, kRing}},
        {{161, -1, -1, -1}, {kShirt, kRing, kMail, kCoat, kPlate, kCap, kGloves}},
        {{kMail, -1, -1, -1}, {kShirt, kCap, kGloves, kRing, kCoat, kPlate}},
        {{97, 177, -1, -1}, {kShirt, kGloves, kRing, kMail, kCoat}},
        {{177, 169, -1, -1}, {kMail, kCoat, kPlate, kGloves, kRing, kCap}},
        {{112, -1, -1, -1}, {}},
    };
    for (const auto& row : cases) {
        CharacterRecord::SetEquipB(0, GameMain::Characters(), row.worn);
        EXPECT_EQ(IdsOf(Progress().BuildCandidateListB(0, 0)), row.offeredForFirstSlot)
            << testing::PrintToString(row.worn);
    }
    // Beside a whole outfit only what no rule of wearing touches goes on, and taking off a ring brings back no kind.
    CharacterRecord::SetEquipB(0, GameMain::Characters(), {159, 204, -1, -1});
    EXPECT_EQ(IdsOf(Progress().BuildCandidateListB(1, 0)), Ids{kRing});
}

}  // namespace
}  // namespace ember
