/*
 * Checks the answers that the menus ask of the mini-game, and the refusal of table files and
 * loaded records that break its rules. The queries run over the fixture's small tables, whose
 * kinds, links and weights make each expected list and sum easy to work out by hand. The file test
 * instead decodes the shipped tables, damages a copy, encodes it and reads it back, so the reader
 * meets the fault as it would in a real file. The record tests change the progress or a copy of it
 * and expect a data error beyond the limits.
 */
#include <functional>
#include <limits>
#include <memory>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "management_fixture.h"
#include "menu/menu_data.h"
#include "minigame/management_game_tables.h"
#include "storage/byte_stream.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using Queries = test::ManagementTest;
using M = ManagementGame;

TEST_F(Queries, AnEntrysStateNamesTheRivalThatGuardsItUntilThatRivalIsBeaten) {
    EXPECT_EQ(MenuData::GetEntryState(M::kFreeEntry, false), M::kFreeEntry);
    EXPECT_EQ(MenuData::GetEntryState(0, false), MenuData::kOwnedCode);
    // With the second argument set, ownership is left out of the answer, and entry 0, which no
    // rival guards, gives -1.
    EXPECT_EQ(MenuData::GetEntryState(0, true), -1);
    EXPECT_EQ(MenuData::GetEntryState(2, false), 21);
    EXPECT_EQ(MenuData::GetEntryState(6, false), 0);
    EXPECT_EQ(MenuData::GetEntriesOfCategory(0), (M::List{5, 6, 7}));
    EXPECT_EQ(MenuData::CountEntriesOfCategory(25), 1);
    // Rival 0's guarded entry is stored as 6, which is entry 5 counted from 1, so the answer is
    // that rival's index. Once the rival is beaten, the same question gives -1 below.
    EXPECT_EQ(MenuData::FindFreeSlotFor(5), 0);

    // Beaten, the rival no longer guards; an alternative code then answers.
    Progress()._rivalFlags[0] = true;
    EXPECT_EQ(MenuData::GetEntryState(6, false), -1);
    // The first code is passed over because its flag is 0, and the second, 31, gives no answer
    // although its flag is set. The third, 26, is stored one too high like the entry's own link
    // and gives 25.
    EditEntry(6, [](EntryRecord& row) {
        row.linkFlags = {0, 1, 1, 0, 0, 0, 0, 0};
        row.linkCodes = {24, 31, 26, 0, 0, 0, 0, 0};
    });
    EXPECT_EQ(MenuData::GetEntryState(6, false), 25);
    EXPECT_EQ(MenuData::FindFreeSlotFor(5), -1);
}

TEST_F(Queries, ListSumsRoundFromAMillionToTheNearestTenMillions) {
    struct Case {
        int storedPrice;
        std::int64_t rounded;
    };
    // Prices are stored in hundreds. 9,999 makes 999,900, which is below a million and stays
    // exact; 25,000 makes 2,500,000 and rounds to 0; 145,000 makes 14,500,000 and rounds down to
    // 10,000,000; 155,000 makes 15,500,000 and rounds up to 20,000,000.
    for (const Case c : {Case{9'999, 999'900}, Case{25'000, 0}, Case{145'000, 10'000'000}, Case{155'000, 20'000'000}}) {
        Progress()._entryPrices[2] = c.storedPrice;
        // The list lasts from one case to the next, so it is emptied to keep the sum to this one
        // entry.
        MenuData::ClearIdList(false);
        MenuData::AddIdsToList(2, false);
        EXPECT_EQ(MenuData::SumIdsRounded(false), c.rounded) << c.storedPrice;
    }
}

TEST_F(Queries, IdListsStaySortedAndNeverPassSixtyFour) {
    MenuData::MergeIdLists({7, 3, 5}, true);
    EXPECT_EQ(MenuData::GetIdsFromByteList(true), (M::List{3, 5, 7}));
    // 9 is not in the list, and removing it changes nothing.
    MenuData::RemoveIdsFromList({5, 9}, true);
    EXPECT_EQ(MenuData::GetIdsFromByteList(true), (M::List{3, 7}));
    M::List many;
    for (int id = 100; id < 200; ++id) {
        many.push_back(id);
    }
    // The two ids left and these hundred would make 102; the list stops at 64 and keeps its lowest
    // id in front.
    MenuData::MergeIdLists(many, true);
    EXPECT_EQ(MenuData::GetIdsFromByteList(true).size(), 64U);
    EXPECT_EQ(MenuData::GetIdsFromByteList(true).front(), 3);
    // The flag selects one of two separate lists, and the other one was not touched.
    EXPECT_TRUE(MenuData::GetIdsFromByteList(false).empty());
}

TEST_F(Queries, OwnedKindsBeginWithTheFreeKindAndSortByTotal) {
    // Owned: entries 0 and 3 of kind 1, 1 and 4 of kind 2; each worth 10,000.
    EXPECT_EQ(MenuData::GetOwnedKinds(), (M::List{1, 2, 11}));
    EXPECT_EQ(MenuData::SumValueOfKind(1), 20'000);
    // Tabs count from 0 and kinds from 1, so tab 2 shows kind 3, which entries 2 and 5 have. Tab 4
    // would show kind 5, which no entry has.
    EXPECT_EQ(MenuData::GetEntriesForTab(2), (M::List{2, 5}));
    EXPECT_EQ(MenuData::GetEntriesForTab(10), (M::List{M::kFreeEntry}));
    EXPECT_TRUE(MenuData::GetEntriesForTab(4).empty());
    EXPECT_EQ(MenuData::GetTableCEntries(1), (M::List{3, 7}));
    EXPECT_TRUE(MenuData::GetTableCEntries(0).empty());
}

TEST_F(Queries, ACodeListNamesARivalsMirrorActionByItsBase) {
    EXPECT_TRUE(MenuData::EntryLinksValue(0, 12));
    // The list holds only action 12, stored as 13. 30 lies 18 above 12 and matches through it.
    EXPECT_TRUE(MenuData::EntryLinksValue(0, 30));
    EXPECT_FALSE(MenuData::EntryLinksValue(0, 11));
    EXPECT_FALSE(MenuData::EntryLinksValue(5, 12));
}

TEST_F(Queries, CategoryTotalsSumTheKindWeightsOfACompetitor) {
    // The player owns entries 0, 1, 3 and 4. The even ones list kind 4 with weights 1 and 5, the
    // odd ones kind 5 with weights 2 and 4.
    const MenuData::CategoryTotals player = MenuData::GetTotalsFor19(false);
    EXPECT_EQ(player.kinds, (M::List{4, 5}));
    EXPECT_EQ(player.sums, (M::List{1 + 5, 2 + 4}));
    EXPECT_EQ(player.counts, (M::List{2, 2}));
    // Rival 0 has entries 5 to 7 with weights 6, 7 and 8. Entries 5 and 7 list kind 5, which
    // stands first here, and entry 6 lists kind 4.
    EXPECT_EQ(MenuData::BuildCategoryTotals(0, false).sums, (M::List{6 + 8, 7}));
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

using Records = test::ManagementTest;

TEST(ManagementTablesFile, ACopyWhoseRowsDoNotHoldTogetherIsRefusedWithTheFilesName) {
    // No game fixture stands behind this test, so it starts the file layer itself and shuts it
    // down once the bytes are in memory.
    FileUtil::Initialize();
    const std::unique_ptr<ByteStream> file = FileUtil::OpenStream(kManagementDataFile);
    ASSERT_NE(file, nullptr);
    const Bytes shipped = file->ReadToEnd();
    FileUtil::Shutdown();
    const ManagementData good = ManagementGameTables::Read(shipped);
    // The first number past a table's end, as rows are counted from 1: with 32 kinds, 32 is the
    // last one and 33 is refused. The result must fit a byte, so this works for tables of at most
    // 254 rows.
    const auto beyond = [](const auto& table) { return static_cast<std::uint8_t>(table.size() + 1); };

    // Each text names the fault and completes the failure message "is read" below.
    const std::vector<std::pair<const char*, std::function<void(ManagementData&)>>> cases = {
        {"a kind's lowest level above its highest",
         [](ManagementData& d) {
             d.kinds[4].minLevel = 106;
             d.kinds[4].maxLevel = 90;
         }},
        {"fewer kinds than a new game sets up", [](ManagementData& d) { d.kinds.resize(31); }},
        {"more kinds ranked than there are", [](ManagementData& d) { d.kindPairs.resize(d.kinds.size() + 1); }},
        {"an entry of no kind", [&](ManagementData& d) { d.entries[3].kind = beyond(d.kinds); }},
        {"an entry listing no kind", [&](ManagementData& d) { d.entries[0].kindList[1] = beyond(d.kinds); }},
        {"an entry of no code list", [&](ManagementData& d) { d.entries[2].effectCode = beyond(d.codeLists); }},
        {"code lists that are gone",
         [](ManagementData& d) {
             d.codeLists.clear();
             // Set here so that a reference to the missing lists exists whatever the shipped row
             // holds.
             d.entries[0].effectCode = 1;
         }},
        {"an entry whose income may fall below nothing", [](ManagementData& d) { d.entries[1].valueSpread = 1.5F; }},
        {"an entry whose income spread is not a number",
         [](ManagementData& d) { d.entries[1].valueSpread = std::numeric_limits<float>::quiet_NaN(); }},
        {"an entry that earns below nothing", [](ManagementData& d) { d.entries[6].valueRate = -1; }},
        {"an entry's match status past its highest", [](ManagementData& d) { d.entries[5].startStatus = 128; }},
        {"more entries than a record keeps", [](ManagementData& d) { d.entries.resize(257); }},
        {"a rival guarding no entry",
         [](ManagementData& d) { d.rivals[0].guardedEntry = static_cast<std::uint16_t>(d.entries.size() + 1); }},
        {"a rival holding no group", [&](ManagementData& d) { d.rivals[2].groupList[0] = beyond(d.groups); }},
        {"a rival rolling no action", [&](ManagementData& d) { d.rivals[1].actionList[3] = beyond(d.actions); }},
        {"a rival's band action that does not exist",
         [&](ManagementData& d) { d.rivals[7].bandAction[2] = beyond(d.actions); }},
        {"fewer rivals than a match may name", [](ManagementData& d) { d.rivals.resize(29); }},
        {"a code list of no action", [&](ManagementData& d) { d.codeLists[0].codesA[14] = beyond(d.actions); }},
        {"a group of no entry", [&](ManagementData& d) { d.groups[0].members[8] = beyond(d.entries); }},
    };
    for (const auto& [fault, damage] : cases) {
        // A fresh copy for each case, so that a refusal can come only from that case's own damage.
        ManagementData damaged = good;
        damage(damaged);
        try {
            ManagementGameTables::Read(damaged.Encode());
            // Reached only when the damaged tables were accepted.
            ADD_FAILURE() << fault << " is read";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(kManagementDataFile)) << error.what();
        }
    }
    // A file one byte short must be refused as well, not read with its last row incomplete.
    Bytes cut = shipped;
    cut.pop_back();
    EXPECT_THROW(ManagementGameTables::Read(cut), engine::DataError);
}

TEST_F(Records, ANewGamesKindShareLiesWithinItsSpreadAndOneBeyondAByteIsRefused) {
    EditKind(0, [](KindRecord& row) {
        row.startShare = 50;
        row.shareSpread = 5;
    });
    // Each reset draws the share anew, from 50 - 5 to 50 + 5, so many resets are needed to try the
    // range.
    for (int n = 0; n < 64; ++n) {
        M::ResetKeepingFunds(GameMain::Progress());
        EXPECT_GE(GameMain::Progress()._kindShares[0], 45);
        EXPECT_LE(GameMain::Progress()._kindShares[0], 55);
    }
    // From 255 with a spread of 255, half the draws pass a byte.
    EditKind(0, [](KindRecord& row) {
        row.startShare = 255;
        row.shareSpread = 255;
    });
    // One refusal is enough. At even odds for each draw, 64 draws without any would come about
    // once in 2 to the power of 64.
    bool refused = false;
    for (int n = 0; n < 64 && !refused; ++n) {
        try {
            M::ResetKeepingFunds(GameMain::Progress());
        } catch (const engine::DataError&) {
            refused = true;
        }
    }
    EXPECT_TRUE(refused);
}

TEST_F(Records, ALoadedRecordOutsideTheTablesOrRangesIsRefused) {
    // The untouched record has to pass first, or the refusals below would prove nothing about the
    // damage.
    EXPECT_NO_THROW(M::CheckRecord(Progress()));
    // Some of these values lie just outside the fixture's tables: listed entry 8 follows the last
    // of eight entries, numbered 0 to 7, and kind level 6 exceeds the highest level of 5. Changing
    // those tables may make them valid.
    const std::vector<std::function<void(ProgressRecord&)>> damages{
        [](ProgressRecord& p) { p._marketPhase = 0x27; },
        [](ProgressRecord& p) { p._marketEventA = 32; },
        [](ProgressRecord& p) { p._listedEntries[0] = 8; },
        [](ProgressRecord& p) { p._offeredEntries = {}; },  // entry 0 twice
        [](ProgressRecord& p) { p._ownedEntries[M::kFreeEntry] = true; },
        [](ProgressRecord& p) { p._kindShares[3] = 101; },
        [](ProgressRecord& p) { p._kindLevels[0] = 6; },
        [](ProgressRecord& p) { p._listingTurns = 101; },
        [](ProgressRecord& p) { p._careerStats[0] = 6; },
        [](ProgressRecord& p) { p._entryPrices[200] = -1; },
        [](ProgressRecord& p) { p._funds = M::kMoneyLimit + 1; },
        [](ProgressRecord& p) { p._funds = -5; },
        [](ProgressRecord& p) { p._turnCount = 0; },
        [](ProgressRecord& p) { p._careerStats[2] = -100; },
        [](ProgressRecord& p) { p._careerStats[3] = -1; },
    };
    for (std::size_t n = 0; n < damages.size(); ++n) {
        ProgressRecord damaged = Progress();
        damages[n](damaged);
        // The index printed on failure is the position of the damage in the list above.
        EXPECT_THROW(M::CheckRecord(damaged), engine::DataError) << n;
    }
    // What the rules may write stays loadable: empty funds, a reputation that lost matches took below nothing, a
    // phase's turns in the high bits, a turn count that has reached its limit.
    ProgressRecord played = Progress();
    played._turnCount = M::kTurnLimit;
    played._funds = 0;
    played._careerStats[1] = -100;
    // The low digit 6 is still a valid phase, where the 7 of 0x27 above is refused.
    played._marketPhase = 0xF6;
    played._marketEventB = 5;
    EXPECT_NO_THROW(M::CheckRecord(played));
}

}  // namespace
}  // namespace ember
