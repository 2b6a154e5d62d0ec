/*
 * Checks the management part of a new game against its tables, and the binary layout those tables
 * are decoded from. The layout test builds a file whose bytes name their own positions, so a field
 * read from the wrong place shows the offset it came from.
 */
#include <numeric>

#include "engine/platform/errors.h"
#include "minigame/management_game_tables.h"
#include "support/new_game_test.h"

namespace ember {
namespace {

using Management = test::NewGameTest;

TEST_F(Management, ANewGameHasAStartingPosition) {
    EXPECT_EQ(Progress()._funds, 100'000);
    EXPECT_EQ(std::ranges::count(Progress()._ownedEntries, true), 4);
    EXPECT_EQ(Progress()._marketEventB, 255);
    for (int index = 0; index < 32; ++index) {
        const KindRecord& kind = ManagementGameTables::GetKinds()[index];
        EXPECT_EQ(Progress()._kindLevels[index], kind.minLevel);
        // The starting share varies from game to game, so only its distance from startShare is
        // bounded.
        EXPECT_NEAR(Progress()._kindShares[index], kind.startShare, kind.shareSpread);
    }
}

TEST(ManagementData, RowsAreReadAtTheirOffsets) {
    // One row in each table; each byte of a row holds its own offset.
    Bytes file;
    // Each table is a four-byte little-endian count, here 1, followed by its rows. The numbering
    // restarts at 0 for each row.
    for (const int rowSize : {49, 47, 101, 16, 2, 33, 11, 2, 5, 1}) {
        file.insert(file.end(), {1, 0, 0, 0});
        file.resize(file.size() + rowSize);
        std::iota(file.end() - rowSize, file.end(), 0);
    }
    const ManagementData data = ManagementData::Decode(file);

    EXPECT_EQ(data.rivals[0].guardedEntry, 0x0201);
    // The three chances lie six bytes apart in the row, not side by side.
    EXPECT_EQ(data.rivals[0].groupChance, (ByteList<3>{35, 41, 47}));
    EXPECT_EQ(data.kinds[0].iconNumber, 9);
    EXPECT_EQ(data.kinds[0].maxLevel, 13);
    EXPECT_EQ(data.entries[0].basePrice, 0x0908070605040302U);
    EXPECT_EQ(data.entries[0].kind, 68);
    EXPECT_EQ(data.entries[0].linkCodes[7], 100);
    EXPECT_TRUE(data.actions[0].oncePerMatch);
    EXPECT_EQ(data.codeLists[0].codesA[14], 29);
    EXPECT_EQ(data.extraRecords[0][4], 4);
    EXPECT_EQ(data.Encode().size(), file.size());

    // One missing byte leaves the last table's only row incomplete.
    file.pop_back();
    EXPECT_THROW(ManagementData::Decode(file), engine::DataError);
}

}  // namespace
}  // namespace ember
