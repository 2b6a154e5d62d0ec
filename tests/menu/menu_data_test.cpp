/*
 * Checks the shared menu helpers by writing straight to the global progress and character records,
 * calling the static MenuData and MenuManager functions, then comparing their results and what
 * they left in those records. MenuDataTest boots the game before each test, and DetailArea adds a
 * group of labels on top for the item description area. Expectations rest on shared numbering:
 * equipment slots 0 to 3 are the hands and 4 to 7 the worn pieces, -1 marks an empty one, and
 * characters run from 0 to 41, so 42 stands for an index out of range. Skill and item message
 * numbers are one above the table index. Many tests assert in sequence on state left by the lines
 * before them, so the order of calls within a test matters.
 */
#include "menu/menu_data.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "support/game_test.h"
#include "text/sources/message_table.h"
#include "text/sources/text_placeholder_expander.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

using test::EmptyBag;

class MenuDataTest : public test::GameTest {
protected:
    void SetUp() override { BootIdle(); }

    // Returns a reference, so a test that writes through it changes the same record that MenuData
    // reads and updates.
    static ProgressRecord& Progress() { return GameMain::Progress(); }
};

/// Japanese sums leave out a group of nothing and fill none with zeros: 10万, never 10万0000.
TEST_F(MenuDataTest, NumbersKeepTheirSignAndEveryGroupInBothLanguages) {
    // With omitLastGroup set, the last four digits are cut off rather than rounded: 123456 becomes
    // 12万. A value that has nothing left after the cut reads as a bare 0, so -9999 gives "0"
    // without a minus sign.
    struct Case {
        int language;
        std::int64_t value;
        bool omitLastGroup;
        std::string expected;
    };
    // Japanese groups hold four digits. 1200005000 splits into 12億, an empty 万 group and 5000, and
    // the empty one is skipped to give 12億5000. 1230045 splits into 123万 and 45, with no padding
    // in front of the 45.
    const std::vector<Case> cases{
        {LanguageSetting::kEnglish, 1234567, false, "1,234,567"},
        {LanguageSetting::kEnglish, 999, false, "999"},
        {LanguageSetting::kEnglish, -12345, false, "-12,345"},
        {LanguageSetting::kJapanese, 12345, false, "1万2345"},
        {LanguageSetting::kJapanese, -12345, false, "-1万2345"},
        {LanguageSetting::kJapanese, 1200000000, false, "12億"},
        {LanguageSetting::kJapanese, 100000, false, "10万"},
        {LanguageSetting::kJapanese, 60000, false, "6万"},
        {LanguageSetting::kJapanese, 1230045, false, "123万45"},
        {LanguageSetting::kJapanese, 1200005000, false, "12億5000"},
        {LanguageSetting::kJapanese, 0, false, "0"},
        {LanguageSetting::kJapanese, 9999, true, "0"},
        {LanguageSetting::kJapanese, 0, true, "0"},
        {LanguageSetting::kJapanese, 123456, true, "12万"},
        {LanguageSetting::kJapanese, -9999, true, "0"},
        {LanguageSetting::kJapanese, -123456, true, "-12万"},
        {LanguageSetting::kJapanese, -7, false, "-7"},
    };
    for (const Case& test : cases) {
        // The language is global state that FormatNumber reads, so it has to be set before each
        // call.
        GameMain::SetLanguage(test.language);
        EXPECT_EQ(MenuData::FormatNumber(test.value, test.omitLastGroup), test.expected) << test.value;
    }
}

TEST_F(MenuDataTest, EveryLevelReadsInTheSameStyle) {
    const struct {
        int language;
        int level;
        std::string expected;
    } cases[] = {
        {LanguageSetting::kJapanese, 0, "1番目"},  {LanguageSetting::kJapanese, 1, "2番目"},
        {LanguageSetting::kJapanese, 9, "10番目"}, {LanguageSetting::kEnglish, 0, "No. 1"},
        {LanguageSetting::kEnglish, 1, "No. 2"},
    };
    // Levels count from zero and are shown from one, so level 9 reads as 10番目. The language goes
    // into the failure message because the same level appears under both.
    for (const auto& c : cases) {
        GameMain::SetLanguage(c.language);
        EXPECT_EQ(MenuData::FormatOrdinal(c.level), c.expected) << c.language << ", level " << c.level;
    }
}

TEST_F(MenuDataTest, RoundingAndCuttingWorkOnOneDigit) {
    // Digit 7 counts from the right, starting at one. A six-digit number has no such digit and
    // comes back unchanged; otherwise the value is rounded to a multiple of 10,000,000. In
    // 2,500,000 the digit is 2, which rounds down to 0, while the 5 in 15,000,000 rounds up to
    // 20,000,000.
    EXPECT_EQ(MenuData::RoundAtDigit(999999, 7), 999999);
    EXPECT_EQ(MenuData::RoundAtDigit(2500000, 7), 0);
    EXPECT_EQ(MenuData::RoundAtDigit(15000000, 7), 20000000);
    // Cutting counts differently from rounding: an argument of 3 leaves numbers of up to three
    // digits alone and cuts longer ones down to a multiple of 10,000. So 5000 becomes 0 and 12345
    // becomes 10000.
    EXPECT_EQ(MenuData::TruncateAtDigit(999, 3), 999);
    EXPECT_EQ(MenuData::TruncateAtDigit(5000, 3), 0);
    EXPECT_EQ(MenuData::TruncateAtDigitText(12345, 3), "10000");
}

TEST_F(MenuDataTest, TheBagNeverHoldsMoreThanNinetyNineAndStaysPacked) {
    EmptyBag();
    EXPECT_TRUE(MenuData::AddItem(30, 97));
    // 97 + 5 would be 102. The count stops at 99 and the call still reports success, so a true
    // result does not mean that the whole amount went in.
    EXPECT_TRUE(MenuData::AddItem(30, 5));
    EXPECT_EQ(MenuData::GetInventoryCount(30), 99);
    EXPECT_TRUE(MenuData::AddItem(31, 150)) << "a new slot is capped as well";
    EXPECT_EQ(MenuData::GetInventoryCount(31), 99);
    EXPECT_TRUE(MenuData::AddItem(32, 1));

    // The bag holds a single 32, and asking for two is refused. The entry has to survive that
    // refusal, because the lines below expect it to move up.
    EXPECT_FALSE(MenuData::RemoveItem(32, 2));
    // Taking all 99 empties the first slot. Items 31 and 32 then move up to slots 0 and 1, which
    // leaves slot 2 free with a count of 0.
    EXPECT_TRUE(MenuData::RemoveItem(30, 99));
    EXPECT_EQ(Progress()._bagItems[0], 31);
    EXPECT_EQ(Progress()._bagItems[1], 32);
    EXPECT_EQ(Progress()._bagCounts[2], 0);
}

TEST_F(MenuDataTest, StorageTakesWhatFitsAndTheRestStaysOrIsLost) {
    EmptyBag();
    // Storage is indexed by item id and holds at most 9 of each. With 7 there already, two of the
    // five fit and the other three are the overflow that the flag decides about.
    Progress()._storage[10] = 7;
    MenuData::AddItem(10, 5);
    EXPECT_TRUE(MenuData::MoveToStorage(0, true, 5));
    EXPECT_EQ(Progress()._storage[10], 9);
    EXPECT_EQ(MenuData::GetInventoryCount(10), 3) << "the overflow stays in the bag";

    Progress()._storage[10] = 7;
    // The three left over from the first move plus these two make five in the bag again. Two fit
    // once more, and with the flag off the remaining three vanish instead of staying.
    MenuData::AddItem(10, 2);
    EXPECT_TRUE(MenuData::MoveToStorage(0, false, 5));
    EXPECT_EQ(Progress()._storage[10], 9);
    EXPECT_EQ(MenuData::GetInventoryCount(10), 0) << "without keeping it, the overflow is lost";

    // Taking from storage moves a single piece: 9 becomes 8 and the bag gains one. With a stored
    // count of zero the call fails.
    EXPECT_TRUE(MenuData::TakeFromStorage(10));
    EXPECT_EQ(Progress()._storage[10], 8);
    EXPECT_EQ(MenuData::GetInventoryCount(10), 1);
    Progress()._storage[11] = 0;
    EXPECT_FALSE(MenuData::TakeFromStorage(11));
}

TEST_F(MenuDataTest, TheBagFindsOnlyActiveSlotsAndCompactsInOrder) {
    EmptyBag();
    // Pairs of id and count, written past AddItem so that the bag can hold a gap: the second slot
    // has id 7 with count 0, and the same id follows with a real count in the last slot.
    const std::array<std::array<int, 2>, 4> slots{{{5, 2}, {7, 0}, {9, 1}, {7, 3}}};
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        Progress()._bagItems[slot] = slots[slot][0];
        Progress()._bagCounts[slot] = slots[slot][1];
    }
    EXPECT_EQ(MenuData::FindActiveEntry(7), 3) << "a slot with the id and no count is passed over";
    EXPECT_EQ(MenuData::FindActiveEntry(-1), -1);
    EXPECT_EQ(MenuData::FindActiveEntry(0), -1) << "free slots hold id 0 and count 0";

    // Compacting drops the entry without a count and keeps the others in their order. The freed
    // places at the end must be reset to id 0 and count 0, or the old entry would still be found
    // there.
    MenuData::CompactInventory();
    const std::array<std::array<int, 2>, 5> expected{{{5, 2}, {9, 1}, {7, 3}, {0, 0}, {0, 0}}};
    for (std::size_t slot = 0; slot < expected.size(); ++slot) {
        EXPECT_EQ(Progress()._bagItems[slot], expected[slot][0]) << slot;
        EXPECT_EQ(Progress()._bagCounts[slot], expected[slot][1]) << slot;
    }
}

TEST_F(MenuDataTest, EachEntryHasTheIconOfItsKind) {
    struct Case {
        int id;
        int icon;
        const char* what;
    };
    const std::vector<Case> cases{
        {0, 9, "a salve"},      {5, 10, "a thrown pot"}, {8, 1, "a sword"},   {80, 8, "a shield"},
        {96, 12, "chain mail"}, {224, 11, "food"},       {-1, 9, "no entry"}, {256, 9, "past every table"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(MenuData::GetItemClassCode(test.id), test.icon) << test.what;
    }
    // The name is built from the class of the id, not from the id itself: id 8 has class 1, hence
    // item_01.
    EXPECT_EQ(MenuData::GetIconTextureName(8), "menu/item_01.png");
    EXPECT_TRUE(MenuData::IsValue13(13)) << "the class of an id in no band";
    EXPECT_FALSE(MenuData::IsValue13(9));
}

TEST_F(MenuDataTest, TheArmysLoadoutStartsWithItsFiveOrdersAndCountsOnlyUnusedOnesAsFree) {
    EXPECT_EQ(MenuData::GetSetting(0), 0);
    EXPECT_EQ(MenuData::GetSetting(1), 2);
    EXPECT_EQ(MenuData::GetSetting(2), 0) << "there are two settings";
    // The first five slots hold orders that are flagged as known. The sixth holds 0, which stands
    // for an empty slot and carries no flag.
    const std::array<int, 6> orders{12, 6, 2, 4, 21, 0};
    for (int slot = 0; slot < static_cast<int>(orders.size()); ++slot) {
        EXPECT_EQ(MenuData::GetSlotId(slot), orders[static_cast<std::size_t>(slot)]) << slot;
        EXPECT_EQ(MenuData::GetPoolFlag(orders[static_cast<std::size_t>(slot)]), slot < 5) << slot;
    }
    EXPECT_TRUE(MenuData::IsFixedSlotId(12));
    EXPECT_EQ(MenuData::CountFreePoolIds(), 0);

    // Setting the flag makes order 30 known while no slot holds it, so it counts as free. Putting
    // it into the sixth slot below uses it up and the count drops back to zero.
    Progress()._flagSet96[30] = true;
    EXPECT_EQ(MenuData::CountFreePoolIds(), 1);
    MenuData::SetSlotId(5, 30);
    EXPECT_EQ(MenuData::CountFreePoolIds(), 0) << "an order in a slot is not free";
    MenuData::SetSetting(1, 7);
    // Index 3 names no setting, so this write must be dropped. The two fields checked below would
    // show it if it landed in either of them.
    MenuData::SetSetting(3, 9);
    EXPECT_EQ(Progress()._commandCount, 7);
    EXPECT_EQ(Progress()._commandCursor, 0);

    // Index 11 lies past the pictures and falls back to the first one, while 10 still has a
    // picture of its own.
    EXPECT_EQ(MenuData::GetSettingPictureName(0), MenuData::GetSettingPictureName(11));
    EXPECT_NE(MenuData::GetSettingPictureName(10), MenuData::GetSettingPictureName(0));
    // The text number is the formation plus one, so formation 3 gives 4.
    Progress()._formation = 3;
    EXPECT_EQ(MenuData::GetVariableTextId(), 4);
}

TEST_F(MenuDataTest, TheOrderListHoldsEveryOrderAnArmyCanKnowAndMissesCountAsTheFirst) {
    EXPECT_EQ(MenuManager::GetIdListEntry(0), 0);
    for (const int order : {2, 4, 5, 6, 12, 24, 44, 47}) {
        // Looking an order up and reading the entry back must give the same order. An order
        // missing from the list would come back as 0 and fail here, because a miss yields index 0.
        EXPECT_EQ(MenuManager::GetIdListEntry(MenuManager::IndexInIdList(order)), order) << order;
    }
    EXPECT_EQ(MenuManager::IndexInIdList(95), 0);
    // The two directions treat bad input differently: an unknown order quietly gives index 0,
    // whereas an index past the end throws.
    EXPECT_THROW(MenuManager::GetIdListEntry(MenuManager::kIdListSize), std::out_of_range);
}

TEST_F(MenuDataTest, AccessoriesHalveTheLastStatOnTheKindsOfMemberTheyWeighOn) {
    constexpr int kCloak = 169;  // halves on kinds 0 and 1
    constexpr int kShirt = 173;  // halves on kinds 0 and 2
    constexpr int kMask = 221;   // halves on everyone
    struct Case {
        int character;  ///< Of master-row kind 0 (29), 1 (0 and 8, whose kind number is 4), 2 (1) or 3 (28).
        std::array<int, 4> worn;
        float lastStat;
    };
    const Case cases[] = {
        {0, {kCloak, -1, -1, -1}, 0.5f},       {0, {-1, kShirt, -1, -1}, 1.0f},
        {0, {kCloak, -1, kMask, -1}, 0.25f},   {0, {kMask, kMask, -1, -1}, 0.25f},
        {1, {kCloak, -1, -1, -1}, 1.0f},       {1, {kShirt, -1, -1, -1}, 0.5f},
        {29, {kCloak, kShirt, -1, -1}, 0.25f}, {28, {kCloak, kShirt, -1, -1}, 1.0f},
        {28, {-1, -1, -1, kMask}, 0.5f},       {8, {kCloak, kShirt, -1, -1}, 0.5f},
    };
    // Each accessory that weighs on the member multiplies the factor by 0.5, and duplicates count
    // again: two masks give 0.25. Character 28 is of kind 3, so the cloak and the shirt together
    // leave it at 1.0. Powers of one half are exact in floating point, which is why plain equality
    // works.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.character << " " << c.worn[0] << " " << c.worn[1]);
        CharacterRecord& record = GameMain::Character(c.character);
        for (int slot = 0; slot < 4; ++slot) {
            record.Equip(4 + slot) = c.worn.at(static_cast<std::size_t>(slot));
            // Four masks in the hands would cut every factor by a further sixteenth if they were
            // counted, so a wrong slot range shows up in each case.
            record.Equip(slot) = kMask;  // what is held in the hands does not count
        }
        EXPECT_EQ(MenuData::GetAccessoryFactor(c.character, static_cast<int>(ValueKind::Stat7)), c.lastStat);
        EXPECT_EQ(MenuData::GetAccessoryFactor(c.character, static_cast<int>(ValueKind::Stat1)), 1.0f);
        EXPECT_EQ(MenuData::GetAccessoryFactor(c.character, static_cast<int>(ValueKind::Stat6)), 1.0f);
        // Points is not one of the stats that accessories scale. It yields 0 rather than the
        // neutral 1, so a caller must not multiply by it blindly.
        EXPECT_EQ(MenuData::GetAccessoryFactor(c.character, static_cast<int>(ValueKind::Points)), 0.0f);
    }
}

TEST_F(MenuDataTest, TheDefenceTotalsCountOnlyWhatIsWornAndTheWraithRobeAsTheBestArmour) {
    constexpr int kWraithRobe = 158;
    constexpr int kPlate = 161;
    const MasterRow132 plate = MasterData::FindRow132(kPlate);
    // If the plate had no figures, the four in the hands would add nothing and the totals below
    // could not tell whether the hand slots were skipped.
    ASSERT_GT(plate._combatValues[0] + plate._listedValue2, 0) << "a piece with figures of its own";
    CharacterRecord& record = GameMain::Character(3);
    for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
        record.Equip(slot) = slot < 4 ? kPlate : -1;
    }
    // The robe counts as 42 in both totals and the plate in slot 6 adds its own figures once. The
    // other two worn slots hold -1 and have to add nothing.
    record.Equip(4) = kWraithRobe;
    record.Equip(6) = kPlate;
    int defence = 0;
    int magicDefence = 0;
    MenuData::GetEquipmentTotals(3, defence, magicDefence);
    EXPECT_EQ(defence, 42 + plate._combatValues[0]);
    EXPECT_EQ(magicDefence, 42 + plate._listedValue2);
    EXPECT_EQ(TextPlaceholderExpander::Parse("val_defence_3").ResolveValue(), std::to_string(defence))
        << "as a label shows it";
    EXPECT_EQ(TextPlaceholderExpander::Parse("val_magicDefence_3").ResolveValue(), std::to_string(magicDefence));

    // The two totals still hold the sums from above, so reading zero proves that the call
    // overwrites its outputs for a position without a member instead of leaving them alone.
    Progress()._memberCount = 0;
    MenuData::GetPartyEquipmentTotals(0, defence, magicDefence);
    EXPECT_EQ(defence + magicDefence, 0) << "past the party";
}

/// The first id of a band whose table row passes the test; -1 when the tables hold none.
template <typename Test>
int FindId(int band, Test test) {
    for (int id = 0; id < 256; ++id) {
        // The band is tested first, so the test runs just for ids of that band. Callers rely on
        // this order when they dereference a table row without a null check. The scan goes upward,
        // so the lowest match is returned.
        if (MenuData::GetBand(id) == band && test(id)) {
            return id;
        }
    }
    return -1;
}

int WornOfKind(int kind) {
    return FindId(3, [kind](int id) { return MasterData::FindRow132(id)._kind == kind; });
}

TEST_F(MenuDataTest, EquipmentGoesOnlyIntoAnEmptySlotThatTakesIt) {
    // The ids are looked up in the tables, so the cases keep their meaning when the item data
    // changes. Band 0 holds plain items, 1 weapons, 2 shields and 3 worn pieces; weapon kind 2 is
    // the two-handed one.
    const int item = FindId(0, [](int) { return true; });
    const int sword = FindId(1, [](int id) { return MasterData::FindRow72(id)->_kind != 2; });
    const int greatSword = FindId(1, [](int id) { return MasterData::FindRow72(id)->_kind == 2; });
    const int shield = FindId(2, [](int id) { return MasterData::FindRow16(id) != nullptr; });
    const int worn = FindId(3, [](int) { return true; });
    ASSERT_TRUE(item >= 0 && sword >= 0 && greatSword >= 0 && shield >= 0 && worn >= 0)
        << item << " " << sword << " " << greatSword << " " << shield << " " << worn;
    struct Case {
        int member;
        std::array<int, 4> hands;
        int id;
        int slot;
    };
    // A piece for the hands takes the first hand slot that is free and accepts it: with swords in
    // 0 and 2, the next goes into 1. Member 4 skips slot 0 for a sword or shield, so once slots 1
    // to 3 are full a sword finds no place although slot 0 is empty.
    const Case cases[] = {
        {0, {-1, -1, -1, -1}, sword, 0},
        {0, {sword, -1, sword, -1}, sword, 1},
        {0, {sword, sword, sword, sword}, sword, -1},  // a full hand group offers no slot
        {0, {-1, -1, -1, -1}, item, 0},
        {0, {sword, -1, -1, -1}, shield, 1},
        {0, {shield, -1, -1, -1}, shield, -1},  // one guard at a time
        {0, {-1, -1, -1, -1}, worn, 4},
        {0, {-1, -1, -1, -1}, 250, -1},
        {4, {-1, -1, -1, -1}, sword, 1},  // this member's first hand takes only two-handed weapons
        {4, {-1, -1, -1, -1}, greatSword, 0},
        {4, {-1, -1, -1, -1}, shield, 1},
        {4, {-1, sword, sword, sword}, sword, -1},
        {42, {-1, -1, -1, -1}, sword, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.member << " " << c.id << " " << c.hands[0] << " " << c.hands[1]);
        // Member 42 has no record to prepare. The query itself still runs for it and must answer
        // -1.
        if (c.member < 42) {
            CharacterRecord& record = GameMain::Character(c.member);
            for (int slot = 0; slot < 4; ++slot) {
                record.Equip(slot) = c.hands.at(static_cast<std::size_t>(slot));
                // The worn slots are emptied too, so that a worn piece finds the first of them,
                // slot 4, whatever the previous case left behind.
                record.Equip(4 + slot) = -1;
            }
        }
        EXPECT_EQ(MenuData::FindEquipSlot(c.member, c.id), c.slot);
    }
}

/// Equipping from the bag: the piece put on leaves it, the one taken off comes back, and the bag stays packed.
TEST_F(MenuDataTest, PuttingOnAPieceFromTheBagTradesItForTheOneThatCameOff) {
    struct Case {
        const char* story;
        std::vector<std::pair<int, int>> bag;  // before
        int worn;                              // in slot 0 before
        std::vector<std::pair<int, int>> after;
    };
    const Case cases[] = {
        {"into an empty slot, the last one", {{20, 1}, {30, 2}}, -1, {{30, 2}}},
        {"into an empty slot, one of several", {{20, 3}}, -1, {{20, 2}}},
        {"the one off joins its own entry and the emptied one closes", {{20, 1}, {21, 4}}, 21, {{21, 5}}},
        {"the one off takes the emptied entry's place", {{30, 2}, {20, 1}, {31, 1}}, 21, {{30, 2}, {21, 1}, {31, 1}}},
        {"the one off goes to the end", {{20, 2}, {31, 1}}, 21, {{20, 1}, {31, 1}, {21, 1}}},
        {"a full entry of the one off loses it", {{20, 1}, {21, 99}}, 21, {{21, 99}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        EmptyBag();
        for (const auto& [id, count] : c.bag) {
            MenuData::AddItem(id, count);
        }
        GameMain::Character(0).Equip(0) = c.worn;
        // The call returns what the slot held before. The order inside it shows in the bag: the
        // new piece is taken out first, then the old one is added, and the gaps close last. With
        // 30, 20 and 31 in the bag, the single 20 leaves a hole that 21 fills in the middle;
        // closing the gap earlier would have sent 21 to the end.
        EXPECT_EQ(MenuData::SetValueByType(0, 0, 20, true), c.worn);
        EXPECT_EQ(GameMain::Character(0).Equip(0), 20);
        for (std::size_t entry = 0; entry < c.after.size(); ++entry) {
            EXPECT_EQ(Progress()._bagItems[entry], c.after[entry].first) << entry;
            EXPECT_EQ(Progress()._bagCounts[entry], c.after[entry].second) << entry;
        }
        EXPECT_EQ(MenuData::CountActiveEntries(), static_cast<int>(c.after.size()));
    }

    EmptyBag();
    // Two of each id fill all the slots. Putting on one 100 still leaves one behind, so no entry
    // opens up and the 21 that came off has nowhere to go.
    for (int id = 100; id < 100 + ProgressRecord::kBagSize; ++id) {
        MenuData::AddItem(id, 2);
    }
    GameMain::Character(0).Equip(0) = 21;
    MenuData::SetValueByType(0, 0, 100, true);
    EXPECT_EQ(MenuData::GetInventoryCount(21), 0) << "a full bag has no room for what came off";
    EXPECT_EQ(MenuData::GetInventoryCount(100), 1);

    EmptyBag();
    MenuData::AddItem(20, 2);
    // Slot 9 does not exist, so nothing is put on and -1 comes back, yet the bag still pays one
    // piece. Callers have to check the slot before asking for the bag to be used.
    EXPECT_EQ(MenuData::SetValueByType(0, 9, 20, true), -1) << "beyond the slots only the bag changes";
    EXPECT_EQ(MenuData::GetInventoryCount(20), 1);
    GameMain::Character(0).Equip(0) = 21;
    EXPECT_EQ(MenuData::SetValueByType(0, 0, 22, false), 21);
    EXPECT_EQ(MenuData::GetInventoryCount(21), 0) << "without the bag nothing comes back";
}

TEST_F(MenuDataTest, AWeaponsPaidArtsNeverReadLikeItsFreeOnesInEitherLanguage) {
    // The description line is all that tells a player why a point is worth paying.
    for (const int language : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        for (int paid = 0; paid < static_cast<int>(MasterData::AllySkills.size()); ++paid) {
            const AllySkillRow& art = MasterData::AllySkills[paid];
            // Types 1 to 8 are the weapon arts, and a positive cost marks a paid one. Each is
            // compared below with the arts of the same type that cost nothing.
            if (art._skillType < 1 || art._skillType > 8 || art._costA <= 0) {
                continue;
            }
            const std::string description = MessageTable::GetText(MessageCategory::SkillInfo, paid + 1, language);
            for (int free = 0; free < static_cast<int>(MasterData::AllySkills.size()); ++free) {
                const AllySkillRow& other = MasterData::AllySkills[free];
                if (other._skillType != art._skillType || other._costA != 0) {
                    continue;
                }
                EXPECT_NE(MessageTable::GetText(MessageCategory::SkillInfo, free + 1, language), description)
                    << MessageTable::GetText(MessageCategory::Skill, paid + 1, language) << " reads like "
                    << MessageTable::GetText(MessageCategory::Skill, free + 1, language);
            }
        }
    }
}

TEST_F(MenuDataTest, AWeaponsArtThatHitsHarderThanItsFreeOnesNeverNamesTheirDamageInEitherLanguage) {
    // The word that weighs the damage: the first English word of "Light slashing damage ...", and in Japanese the
    // character before ダメージ; empty where the description weighs none.
    const auto weight = [](const std::string& text, int language) -> std::string {
        // A description that mentions no damage gives an empty word, and the comparison below
        // leaves out any paid art whose word is empty. Otherwise two descriptions without damage
        // would count as a match.
        if (language == LanguageSetting::kEnglish) {
            return text.find(" damage") == std::string::npos ? "" : text.substr(0, text.find(' '));
        }
        const std::string damage = "ダメージ";
        const std::size_t at = text.find(damage);
        // Positions are bytes, and a Japanese character of this kind takes three in UTF-8, so
        // stepping back three yields the one character before the word: 大ダメージ gives 大. The check
        // for at least three bytes keeps the unsigned position from wrapping below zero.
        return at == std::string::npos || at < 3 ? "" : text.substr(at - 3, 3);
    };
    for (const int language : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        for (int paid = 0; paid < static_cast<int>(MasterData::AllySkills.size()); ++paid) {
            const AllySkillRow& art = MasterData::AllySkills[paid];
            if (art._skillType < 1 || art._skillType > 8 || art._costA <= 0) {
                continue;
            }
            const std::string word =
                weight(MessageTable::GetText(MessageCategory::SkillInfo, paid + 1, language), language);
            for (int free = 0; free < static_cast<int>(MasterData::AllySkills.size()); ++free) {
                const AllySkillRow& other = MasterData::AllySkills[free];
                // Just the free arts with less power are compared; one that hits as hard or harder
                // may share the paid art's word.
                if (other._skillType != art._skillType || other._costA != 0 || other._power >= art._power ||
                    word.empty()) {
                    continue;
                }
                EXPECT_NE(weight(MessageTable::GetText(MessageCategory::SkillInfo, free + 1, language), language), word)
                    << MessageTable::GetText(MessageCategory::Skill, paid + 1, language) << " hits harder than "
                    << MessageTable::GetText(MessageCategory::Skill, free + 1, language);
            }
        }
    }
}

TEST_F(MenuDataTest, SkillListsAreKeptByCharacterWithoutThePartyAndASecondSchoolDrivesOutTheFirst) {
    // Gives the zero-based index of the first skill of a type, the form AddSkill expects, or -1,
    // which the assertion below catches before it could be used.
    const auto firstOfType = [](int type) {
        for (int skill = 0; skill < static_cast<int>(MasterData::AllySkills.size()); ++skill) {
            if (MasterData::AllySkills[skill]._skillType == type) {
                return skill;
            }
        }
        return -1;
    };
    const int wind = firstOfType(9);
    const int fire = firstOfType(10);
    const int sword = firstOfType(2);
    ASSERT_TRUE(wind >= 0 && fire >= 0 && sword >= 0);
    // Character 7 stands in no party.
    CharacterRecord& record = GameMain::Character(7);
    // The record is reset by hand because -1 marks a free place in both lists and a level of 0 a
    // school not begun. The checks on the first skill depend on this start.
    record.ListB.fill(-1);
    record.ListA.fill(-1);
    record.LevelB1 = record.LevelB2 = 0;
    record.Misc19 = 0;
    ASSERT_TRUE(MenuData::AddSkill(7, sword));
    EXPECT_EQ(record.Misc19, 5) << "the first skill starts the rate level";
    record.Misc19 = 7;
    ASSERT_TRUE(MenuData::AddSkill(7, wind));
    EXPECT_EQ(record.Misc19, 7) << "a rate level already begun is kept";
    EXPECT_EQ(record.LevelB1, 1) << "the school is begun";
    // The wind skill learned above is of type 9, and that type is what comes back as the conflict
    // for a fire skill. The query changes nothing; AddSkill on the next line does the replacing.
    EXPECT_EQ(MenuData::GetConflictingKind(7, fire), 9);
    ASSERT_TRUE(MenuData::AddSkill(7, fire));
    EXPECT_EQ(MenuData::GetSkills(7), (std::vector<int>{sword, fire})) << "the wind's spell is driven out";
    EXPECT_EQ(record.LevelB1, 0);
    EXPECT_EQ(MenuData::IndexOfSkill(7, fire), 1);
    MenuData::SwapSkills(7, 0, 1);
    EXPECT_EQ(MenuData::GetSkills(7), (std::vector<int>{fire, sword}));
    MenuData::RemoveSkill(7, fire);
    EXPECT_EQ(MenuData::CountSkills(7), 1);

    // Fills the second list with the values 1 to 8, one for each place. A ninth value is then
    // dropped without an error, so a caller has to ask ListAContains to find out.
    for (int skill = 0; skill < 8; ++skill) {
        MenuData::AddToListA(7, skill + 1);
    }
    MenuData::AddToListA(7, 20);
    EXPECT_FALSE(MenuData::ListAContains(7, 20)) << "the eight slots are full";
    // The argument is a position, not a value as in RemoveSkill: dropping position 0 removes the
    // 1, the rest move up so that 2 comes first, and the last place becomes -1.
    MenuData::RemoveFromListA(7, 0);
    EXPECT_EQ(record.ListA[0], 2);
    EXPECT_EQ(record.ListA[7], -1);
    EXPECT_EQ(MenuData::CountListA(7), 7);

    EXPECT_FALSE(MenuData::AddSkill(42, sword));
    EXPECT_EQ(MenuData::CountSkills(-1), 0);
    EXPECT_EQ(MenuData::GetConflictingKind(42, fire), 0);
}

TEST_F(MenuDataTest, TheEquipmentQueriesByPartySlotAskTheMemberThereAndNobodyPastTheParty) {
    const int sword = FindId(1, [](int id) { return MasterData::FindRow72(id)->_kind != 2; });
    const int worn = FindId(3, [](int) { return true; });
    ASSERT_TRUE(sword >= 0 && worn >= 0);
    // The position in the party and the character number differ on purpose: position 1 is
    // character 2. A query that used the position as the character would read the wrong record.
    Progress()._members[0] = 0;
    Progress()._members[1] = 2;
    Progress()._memberCount = 2;
    CharacterRecord& second = GameMain::Character(2);
    for (int slot = 0; slot < 8; ++slot) {
        second.Equip(slot) = -1;
    }
    second.Equip(0) = sword;
    second.Equip(4) = worn;

    EXPECT_TRUE(MenuData::HasEquippedAt(1, sword));
    EXPECT_TRUE(MenuData::HasEquippedAt(1, worn));
    EXPECT_FALSE(MenuData::IsSlotEmptyAt(1, 0));
    EXPECT_TRUE(MenuData::IsSlotEmptyAt(1, 1));
    EXPECT_FALSE(MenuData::IsSlotEmptyAt(1, 5)) << "only the hand slots are asked";
    EXPECT_EQ(MenuData::FirstEmptyWeaponSlotAt(1), 1);
    EXPECT_EQ(MenuData::FirstEmptyAccessorySlotAt(1), 5);
    // The form that takes a party position must agree with the one that takes a character, so the
    // comparison holds without fixing which slot the tables give.
    EXPECT_EQ(MenuData::FindWeaponSlotAt(1, sword), MenuData::FindWeaponSlot(2, sword));
    EXPECT_EQ(MenuData::CanEquipAccessoryAt(1, worn), MenuData::CanEquipAccessory(2, worn));
    second.Equip(1) = second.Equip(2) = second.Equip(3) = sword;
    EXPECT_EQ(MenuData::FirstEmptyWeaponSlotAt(1), -1);

    // With two members, position 2 is the first one past the party. Every query answers with its
    // negative there, even the one for an empty slot, so false does not mean that something is
    // held.
    EXPECT_FALSE(MenuData::HasEquippedAt(2, sword));
    EXPECT_FALSE(MenuData::IsSlotEmptyAt(2, 1));
    EXPECT_EQ(MenuData::FirstEmptyWeaponSlotAt(2), -1);
    EXPECT_EQ(MenuData::FirstEmptyAccessorySlotAt(2), -1);
    EXPECT_EQ(MenuData::FindWeaponSlotAt(2, sword), -1);
    EXPECT_FALSE(MenuData::CanEquipAccessoryAt(2, worn));
}

TEST_F(MenuDataTest, WornPiecesOfKindsThatRuleEachOtherOutAreRefused) {
    // For each kind, the kinds whose wearing refuses it.
    const std::vector<std::pair<int, std::vector<int>>> ruledOut = {
        {1, {3, 9, 1, 2}}, {2, {3, 9, 1, 2}}, {3, {3, 9, 1, 2, 5, 6, 7}},
        {4, {9, 4}},       {5, {3, 9, 5}},    {6, {3, 9, 6}},
        {7, {3, 9, 7}},    {8, {}},           {9, {3, 9, 1, 2, 5, 6, 7, 4}},
    };
    // The table above is symmetric: kind 3 refuses 5 and kind 5 refuses 3. A change to one row
    // needs its mirror in the other. Kind 0 appears just as the piece already worn and refuses
    // nothing.
    CharacterRecord& record = GameMain::Character(1);
    int checked = 0;
    for (const auto& [kind, refusedBy] : ruledOut) {
        const int piece = WornOfKind(kind);
        if (piece < 0) {
            continue;
        }
        for (int wornKind = 0; wornKind <= 9; ++wornKind) {
            const int wornPiece = WornOfKind(wornKind);
            if (wornPiece < 0) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "kind " << kind << " beside kind " << wornKind);
            for (int slot = 4; slot < 8; ++slot) {
                record.Equip(slot) = -1;
            }
            // The piece sits in slot 5, so slot 4 stays free. A refusal can then come from the
            // kinds alone and not from a lack of room, and an accepted piece must land in slot 4.
            record.Equip(5) = wornPiece;
            const bool refused = std::ranges::find(refusedBy, wornKind) != refusedBy.end();
            EXPECT_EQ(MenuData::CanEquipAccessory(1, piece), !refused);
            EXPECT_EQ(MenuData::FindEquipSlot(1, piece), refused ? -1 : 4);
            ++checked;
        }
        for (int slot = 4; slot < 8; ++slot) {
            record.Equip(slot) = piece;
        }
        EXPECT_FALSE(MenuData::CanEquipAccessory(1, piece)) << "no empty worn slot";
    }
    // Kinds without a piece in the tables are skipped, so without this check the test would pass
    // even if no pair had been compared.
    EXPECT_GT(checked, 0) << "the tables hold worn pieces of ruled kinds";
}

TEST_F(MenuDataTest, PartySlotsGiveTheirMembersFiguresNumbersAndNamesAndNobodyPastTheParty) {
    Progress()._heroName = "Tamsin";
    // Character 0 lands at position 0 and character 4 at position 1. The checks below rely on the
    // party having been empty before.
    for (const int character : {0, 4}) {
        Progress().AddMember(character);
    }
    EXPECT_EQ(MenuData::GetPartyMemberInfo(1), GameMain::Character(4).ResourceIndex);
    EXPECT_EQ(MenuData::GetPartyMemberNumber(0), 0) << "the hero's own message";
    EXPECT_EQ(MenuData::GetPartyMemberNumber(1), 5);
    EXPECT_EQ(MenuData::AddOne(4), MenuData::GetPartyMemberNumber(1)) << "a character's message counts from one";
    // The hero has two message numbers. GetPartyMemberNumber gives 0, which stands for the name
    // the player chose, while this function gives 1, the name from the table. For other members
    // the two agree: character 4 gives 5 in both.
    EXPECT_EQ(MenuData::GetMemberValueAtPosition(0), 1) << "the stock name, not the one the player chose";
    EXPECT_EQ(MenuData::GetMemberValueAtPosition(1), 5);
    EXPECT_EQ(MenuData::GetPartyEntryValue(1, 2), GameMain::Character(4).Equip(2));
    // Slot 8 is the first past the eight equipment slots and gets the same marker as a missing
    // member.
    EXPECT_EQ(MenuData::GetEntryValue(4, 8), MenuManager::kNoMember);
    for (const int past : {2, 6}) {
        EXPECT_EQ(MenuData::GetPartyMemberInfo(past), MenuManager::kNoMember) << past;
        EXPECT_EQ(MenuData::GetPartyMemberNumber(past), MenuManager::kNoMember) << past;
        EXPECT_EQ(MenuData::GetMemberValueAtPosition(past), MenuManager::kNoMember) << past;
        EXPECT_EQ(MenuData::GetPartyEntryValue(past, 0), MenuManager::kNoMember) << past;
    }
    EXPECT_EQ(MenuData::GetCharacterName(0), "Tamsin");
    EXPECT_EQ(MenuData::GetCharacterName(4), MessageTable::GetText(MessageCategory::Character, 5));
    EXPECT_EQ(MenuData::GetMemberValue(42), MenuManager::kNoMember);
}

// Gives ShowEntryDetails a group with one label for each detail place, found by name. A test reads
// back which labels show, what they say and where they were moved. English is set because the
// expected texts are written out in it.
class DetailArea : public MenuDataTest {
protected:
    void SetUp() override {
        MenuDataTest::SetUp();
        GameMain::SetLanguage(LanguageSetting::kEnglish);
        group = std::make_shared<UiGroup>("Details");
        // Places 0 and 1, 2 and 3, 4 and 5 are pairs of a caption and its figure, 80 apart. The
        // last three are single lines below them. The positions asserted in the tests derive from
        // these coordinates, so moving a label here changes them.
        const std::array<std::pair<float, float>, MenuData::kDetailCount> places{
            {{-200, 50}, {-120, 50}, {-200, 20}, {-120, 20}, {0, 0}, {80, 0}, {-200, -20}, {-200, -50}, {-200, -80}}};
        for (int place = 0; place < MenuData::kDetailCount; ++place) {
            names.at(static_cast<std::size_t>(place)) = "detail_" + std::to_string(place);
            auto label =
                std::make_shared<UiLabel>(names.at(static_cast<std::size_t>(place)), "", engine::Rect{0, 0, 100, 24});
            label->SetPosition(places.at(static_cast<std::size_t>(place)).first,
                               places.at(static_cast<std::size_t>(place)).second);
            group->AddChild(label);
        }
    }

    std::shared_ptr<UiLabel> Detail(int place) const {
        return group->FindChild<UiLabel>(names.at(static_cast<std::size_t>(place)));
    }
    /// The places that show, in order.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (int place = 0; place < MenuData::kDetailCount; ++place) {
            if (Detail(place)->IsVisible()) {
                shown.push_back(place);
            }
        }
        return shown;
    }
    static std::string System(int id) { return MessageTable::GetText(MessageCategory::System, id); }

    std::shared_ptr<UiGroup> group;
    MenuData::DetailNames names;
};

TEST_F(MenuDataTest, ACopiedCharacterKeepsListsOfItsOwnAndAnIndexPastTheCharactersCopiesNothing) {
    CharacterRecord& source = GameMain::Character(5);
    source.ListB[0] = 40;
    source.Equip(4) = 120;
    // The destination comes first and the source second: character 5 is copied over character 9.
    MenuData::CopyCharacter(9, 5);
    CharacterRecord& copy = GameMain::Character(9);
    EXPECT_EQ(copy, source);
    source.ListB[0] = 41;
    EXPECT_EQ(copy.ListB[0], 40) << "the copy's skill list is its own";

    // This has to be a copy by value. A reference would be compared with itself below and hide any
    // change.
    const CharacterRecord before = GameMain::Character(0);
    MenuData::CopyCharacter(0, 42);
    MenuData::CopyCharacter(-1, 5);
    EXPECT_EQ(GameMain::Character(0), before);
}

TEST_F(DetailArea, AWeaponShowsPowerAndWeightAndOnlyTheSkillsItTeachesThatAreKnown) {
    constexpr int kSabre = 11;  // power 12, weight 2; teaches skills 31 and 32
    // The flags count from zero and the skill messages from one, so flag 30 belongs to skill 31.
    // Skill 32 is still unknown, which is why place 8 stays hidden until flag 31 is set.
    Progress()._learnedSkills[30] = true;
    MenuData::ShowEntryDetails(group, kSabre, names);
    EXPECT_EQ(Shown(), (std::vector{0, 1, 4, 5, 6, 7}));
    EXPECT_EQ(Detail(0)->GetText(), System(455));
    EXPECT_EQ(Detail(1)->GetText(), "12");
    EXPECT_EQ(Detail(5)->GetText(), "2");
    EXPECT_EQ(Detail(7)->GetText(), "Teaches: " + MessageTable::GetText(MessageCategory::Skill, 31));
    // Beside the power, on its line, with the same gap between caption and figure.
    EXPECT_EQ(Detail(4)->GetLocalPosition().x, -3);
    EXPECT_EQ(Detail(4)->GetLocalPosition().y, 50);
    // The weight pair moves up to the line of the power. Its caption goes from the first caption's
    // -200 to -3, a step of 197, and the figure keeps the gap of 80: -3 + 80 = 77.
    EXPECT_EQ(Detail(5)->GetLocalPosition().x, 77);
    EXPECT_EQ(Detail(5)->GetLocalPosition().y, 50);

    Progress()._learnedSkills[31] = true;
    MenuData::ShowEntryDetails(group, kSabre, names);
    EXPECT_EQ(Shown(), (std::vector{0, 1, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Detail(8)->GetText(), "Teaches: " + MessageTable::GetText(MessageCategory::Skill, 32));
}

TEST_F(DetailArea, WornPiecesShieldsAndEverythingElseShowWhatTheirTablesHold) {
    constexpr int kPlate = 161;
    const MasterRow132 plate = MasterData::FindRow132(kPlate);
    MenuData::ShowEntryDetails(group, kPlate, names);
    // An armour piece has three pairs on one line, 197 apart: the captions stand at -200, -3 and
    // 194.
    EXPECT_EQ(Shown(), (std::vector{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Detail(1)->GetText(), std::to_string(plate._combatValues[0]));
    EXPECT_EQ(Detail(3)->GetText(), std::to_string(plate._listedValue2));
    EXPECT_EQ(Detail(5)->GetText(), std::to_string(plate._extraValue));
    EXPECT_EQ(Detail(2)->GetLocalPosition().x, -3);
    EXPECT_EQ(Detail(4)->GetLocalPosition().x, 194);
    EXPECT_EQ(Detail(4)->GetLocalPosition().y, 50) << "on the line of the second pair";
    // The robe's figures of 42 come in the order defence, magic defence, weight, and its weight is
    // 0.
    EXPECT_EQ(MenuData::GetItemRecordValues(158), (std::array{42, 42, 0}));

    constexpr int kWoodenShield = 80;  // weight 3
    // The same labels are used again, so this also checks that a call hides what the one before it
    // showed: places 1, 2, 3 and 6 were visible for the plate.
    MenuData::ShowEntryDetails(group, kWoodenShield, names);
    EXPECT_EQ(Shown(), (std::vector{0, 4, 5}));
    EXPECT_EQ(Detail(0)->GetText(), MessageTable::GetText(MessageCategory::ItemInfo, kWoodenShield + 1));
    EXPECT_EQ(Detail(5)->GetText(), "3");
    // The weight keeps the third column even though the second pair is hidden, because the
    // description stands in place 0 of the same area.
    EXPECT_EQ(Detail(4)->GetLocalPosition().x, 194);

    MenuData::ShowEntryDetails(group, 1, names);
    EXPECT_EQ(Shown(), std::vector{0}) << "a plain item has its description only";
    MenuData::ShowEntryDetails(group, -1, names);
    EXPECT_TRUE(Shown().empty()) << "an id of no table hides everything";
}

}  // namespace
}  // namespace ember
