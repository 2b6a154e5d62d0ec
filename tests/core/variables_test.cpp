/*
 * Writes and reads game variables by numeric id and checks which stored value an id reaches. A
 * test typically calls GameMain::SetVariable, looks straight at the progress record, character or
 * script register behind the id, and then reads back with GetVariable, so a matching mistake in
 * both directions still shows. The fixture boots the game before each test, and the expected
 * starting values rest on that. Where an id has no writable target, the tests look at what stays
 * unchanged and at the lines in DebugOverlay::LogLines.
 */
#include <climits>

#include "core/util/debug_overlay.h"
#include "core/variable_id.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "data/progress/scenario_presets.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "support/game_test.h"

namespace ember {
namespace {

class Variables : public test::GameTest {
protected:
    void SetUp() override { BootIdle(); }

    static ProgressRecord& Progress() { return GameMain::Progress(); }
};

TEST_F(Variables, PlainIdsAddressTheirFields) {
    const std::pair<int, const int*> cases[] = {
        {62222, &Progress()._locationIndex},   {62233, &Progress()._memberCount},
        {62242, &Progress()._formation},       {62796, &Progress()._auxValue5},
        {62800, &Progress()._auxValue7},       {62236, &Progress()._money},
        {64219, &Progress()._systemValues[0]}, {64217, &Progress()._systemValues[1]},
        {64218, &Progress()._systemValues[2]}};
    // Writing id + 1 gives each field a different value, so two ids that reached the same field
    // would be caught.
    for (const auto& [id, field] : cases) {
        GameMain::SetVariable(id, id + 1);
        EXPECT_EQ(*field, id + 1) << id;
        EXPECT_EQ(GameMain::GetVariable(id), id + 1) << id;
    }
    // A negative amount is stored as 0, not refused and not kept.
    GameMain::SetVariable(62236, -5);
    EXPECT_EQ(GameMain::GetMoney(), 0);
}

/// The purse and the stored counts keep within the limits that every other way of changing them keeps, so that a
/// script cannot write a record that the next load refuses.
TEST_F(Variables, ThePurseAndTheStoredCountsKeepTheirLimits) {
    // The ids 62314 to 62569 address the 256 storage counts in order, so 62569 is _storage[255].
    // Each count has its own upper limit from ItemLimit, while the lower limit is 0.
    const struct {
        int id;
        int value;
        const int* field;
        int expected;
    } cases[] = {
        {62234, 1234, &Progress()._points, 1234},
        {62234, 62235, &Progress()._points, ProgressRecord::kPurseLimit},
        {62234, -3, &Progress()._points, 0},
        {62314, 3, &Progress()._storage[0], 3},
        {62314, 62315, &Progress()._storage[0], ProgressRecord::ItemLimit(0)},
        {62569, -1, &Progress()._storage[255], 0},
    };
    for (const auto& c : cases) {
        GameMain::SetVariable(c.id, c.value);
        EXPECT_EQ(*c.field, c.expected) << c.id << " " << c.value;
        EXPECT_EQ(GameMain::GetVariable(c.id), c.expected) << c.id << " " << c.value;
    }
}

TEST_F(Variables, PackedFlagsAreOnlyEverRaised) {
    // One id covers eight flags with the lowest index in the highest bit: 64226 holds flags 32 to
    // 39, so flag 33 is 0x40. Writing 0xA5 adds its bits to that one and gives 0xE5; a plain
    // assignment would have lost flag 33.
    Progress()._flagSet96[33] = true;
    GameMain::SetVariable(64226, 0xA5);
    EXPECT_EQ(GameMain::GetVariable(64226), 0xE5);
    EXPECT_TRUE(Progress()._flagSet96[32] && Progress()._flagSet96[39]);
    // The neighbouring bytes must stay 0, which shows that the write did not spill over.
    EXPECT_EQ(GameMain::GetVariable(64225) | GameMain::GetVariable(64227), 0);
    GameMain::SetVariable(64234, 0x01);
    EXPECT_EQ(GameMain::GetVariable(64234), 0xA1) << "flags 0 and 2 are set in a new game";
}

TEST_F(Variables, AnEventByteIsTwoNibbles) {
    // Only the low byte counts, so 0x13C is stored as 0x3C. Its high nibble, 3, goes to the lower
    // index 256 and its low nibble, 12, to 257.
    GameMain::SetVariable(62698, 0x13C);
    EXPECT_EQ(GameMain::GetProgressValue(256), 3);
    EXPECT_EQ(GameMain::GetProgressValue(257), 12);
    EXPECT_EQ(GameMain::GetVariable(62698), 0x3C);
}

TEST_F(Variables, TheWideFormSpansTwoScriptRegisters) {
    constexpr int kWide = 1;
    const auto& registers = GameMain::Events().Tables().WorkValues();
    // The low byte of the id picks the register. The wide form puts the low byte of the value
    // there and the high byte in the next one, while a plain read returns the first register
    // alone.
    GameMain::SetVariable(0xEF10, 0x1234, kWide);
    EXPECT_EQ(registers[0x10], 0x34);
    EXPECT_EQ(registers[0x11], 0x12);
    EXPECT_EQ(GameMain::GetVariable(0xEF10, kWide), 0x1234);
    EXPECT_EQ(GameMain::GetVariable(0xEF10), 0x34);

    // The upper register keeps the sign: -256 is stored as 0 and -1, and reading gives -1 * 256 +
    // 0.
    GameMain::SetVariable(0xEF00, -256, kWide);
    EXPECT_EQ(registers[0], 0);
    EXPECT_EQ(registers[1], -1);
    EXPECT_EQ(GameMain::GetVariable(0xEF00, kWide), -256);
}

TEST_F(Variables, TheLastRegisterHasNoHighByteButIsStillWritten) {
    constexpr int kWide = 1;
    // 0xEFFF is register 255, the last one. The high byte 0x12 has nowhere to go and is dropped,
    // and the wide read must not reach past the array either.
    GameMain::SetVariable(0xEFFF, 0x1234, kWide);
    EXPECT_EQ(GameMain::Events().Tables().WorkValues()[255], 0x34);
    EXPECT_EQ(GameMain::GetVariable(0xEFFF, kWide), 0x34);
}

TEST_F(Variables, PartyStatsAreReadOnlyAndEmptySlotsReadZero) {
    // The ids from 0xF080 read the member in place 1, here character 3. Values wider than a byte
    // are split: 0x1F4 reads as 0xF4 under stat 22 and as 1 under stat 23.
    Progress()._members[1] = 3;
    GameMain::Character(3).Gauge1Current = 0x1F4;
    GameMain::Character(3).LevelA1 = 11;
    GameMain::Character(3).LevelB6 = 22;
    const std::pair<int, int> cases[] = {{0xF080 + 22, 0xF4}, {0xF080 + 23, 1}, {0xF080 + 37, 11},
                                         {0xF080 + 47, 22},   {0xF080 + 48, 0}, {0xF280 + 22, 0}};
    for (const auto& [id, value] : cases) {
        // The write has to be ignored, otherwise 99 would come back below.
        GameMain::SetVariable(id, 99);
        EXPECT_EQ(GameMain::GetVariable(id), value) << id;
    }
}

TEST_F(Variables, AStatOfAnEmptyPlaceOrOfNoCodeIsToldInTheDevelopersLog) {
    Progress()._members[1] = 3;
    // Stat 47 is the last code and logs nothing although it reads 0, whereas 48 and the empty
    // place behind 0xF280 log one line each. A plain 0 is thus told apart from a failed lookup.
    const std::pair<int, std::size_t> cases[] = {{0xF080 + 1, 0}, {0xF080 + 47, 0}, {0xF080 + 48, 1}, {0xF280 + 1, 1}};
    for (const auto& [id, lines] : cases) {
        DebugOverlay::LogLines.clear();
        EXPECT_EQ(GameMain::GetVariable(id), id == 0xF080 + 1 ? GameMain::Character(3).ResourceIndex : 0) << id;
        ASSERT_EQ(DebugOverlay::LogLines.size(), lines) << id;
        if (lines != 0) {
            EXPECT_NE(DebugOverlay::LogLines[0].find(fmt::format("{:#x}", id)), std::string::npos);
        }
    }
}

TEST_F(Variables, UnknownIdsShareOneSpareValueAndTouchNothingElse) {
    // The copy is taken before the writes and differs only in _systemValues[63], the spare value,
    // so the comparison below catches a stray write anywhere in the record.
    ProgressRecord expected = Progress();
    expected._systemValues[63] = 77;
    DebugOverlay::LogLines.clear();
    // The last id would become 62234, the id of the points, if it were cut to 16 bits.
    for (const int id : {0, -1, INT_MIN, INT_MAX, 0xF300, 0xF4EB, 0x10000 + 62234}) {
        GameMain::SetVariable(id, 77);
    }
    EXPECT_TRUE(Progress() == expected);
    // Each of them is told in the developer's log, by its id.
    ASSERT_EQ(DebugOverlay::LogLines.size(), 7U);
    EXPECT_NE(DebugOverlay::LogLines[4].find("0xf300"), std::string::npos) << DebugOverlay::LogLines[4];
    EXPECT_EQ(GameMain::GetVariable(VariableId::kOverlayValue), 77);
    DebugOverlay::LogLines.clear();
    // A variable of the game's own is not.
    GameMain::SetVariable(VariableId::kArmyLeader, 3);
    EXPECT_TRUE(DebugOverlay::LogLines.empty());
}

TEST_F(Variables, TheLeadersGraphicMayBeWrittenWithoutAParty) {
    // With nobody in place 0 there is no character to write to, and the call must simply do
    // nothing.
    EXPECT_NO_THROW(GameMain::SetVariable(VariableId::kLeaderGraphic, 9));
    Progress()._members[0] = 2;
    GameMain::SetVariable(VariableId::kLeaderGraphic, 9);
    EXPECT_EQ(GameMain::Character(2).ResourceIndex, 9);
}

TEST_F(Variables, TheScoreSaturatesAndANewGameForgetsIt) {
    const int initial = GameMain::GetScore();
    ScenarioPresets::Select(3);
    // The purse keeps its limit; what passes it goes to the money, which saturates.
    EXPECT_EQ(GameMain::AddScore(INT_MAX), ProgressRecord::kPurseLimit);
    // The purse takes limit - initial of the INT_MAX points and the rest becomes money. The second
    // call finds the purse full, so its whole amount goes to the money, which stops at INT_MAX
    // instead of wrapping.
    EXPECT_EQ(GameMain::GetMoney(), INT_MAX - (ProgressRecord::kPurseLimit - initial));
    EXPECT_EQ(GameMain::AddScore(INT_MAX), ProgressRecord::kPurseLimit);
    EXPECT_EQ(GameMain::GetMoney(), INT_MAX);
    EXPECT_EQ(GameMain::AddScore(INT_MIN), 0);
    // Characters 35 and 18 share one record, so a level set through one shows through the other
    // until NewGame resets it.
    GameMain::Character(35).Level = 41;
    EXPECT_EQ(GameMain::Character(18).Level, 41);
    GameMain::NewGame();
    EXPECT_EQ(GameMain::GetScore(), initial);
    EXPECT_NE(GameMain::Character(40).Level, 41);
    EXPECT_EQ(ScenarioPresets::SelectedIndex(), ScenarioPresets::kFirst);
    EXPECT_THROW(GameMain::SetProgressValue(512, 1), std::out_of_range);
}

}  // namespace
}  // namespace ember
