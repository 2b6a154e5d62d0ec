/*
 * Checks how character records start from their master rows and how scripts, equipment and the
 * player's choices then change them. The fixture tests work on live records reached through
 * Character(id), which returns a reference, so they take a copy wherever a later comparison needs
 * the earlier state. The plain tests need no running game: they build a bare record or read the
 * static row and name tables. Some ids lead to a shared record or share a name, and several tests
 * rest on that.
 */
#include <tuple>

#include "core/util/debug_overlay.h"
#include "data/characters/character_master_table.h"
#include "data/characters/new_game_setup.h"
#include "data/master/id_name_table.h"
#include "support/new_game_test.h"

namespace ember {
namespace {

using Characters = test::NewGameTest;

TEST_F(Characters, StartFromTheirMasterRows) {
    const CharacterRecord& maren = Character(5);
    EXPECT_EQ(maren.Name, "maren");
    EXPECT_EQ(maren.Gauge1Current, 145);
    EXPECT_EQ(maren.Gauge3Max, 14 + 2 * 7);
    EXPECT_EQ(maren.Gauge4Current, 15);
    EXPECT_EQ(maren.BaseStat7, 21);
    // The list has a fixed length of eight, and -1 fills the places that hold nothing.
    EXPECT_EQ(maren.ListA, (std::array{94, 97, 74, -1, -1, -1, -1, -1}));
    EXPECT_EQ(maren.InitialEquipA3, 46);
    EXPECT_EQ(maren.EquipB3, kNoItem);
    EXPECT_EQ(maren.Misc19, 5);
    EXPECT_EQ(std::pair(Character(17).ExtraEquipAlt, Character(17).ExtraEquip), std::pair(40, -1));
    EXPECT_EQ(std::pair(Character(29).Misc38, Character(29).Misc39), std::pair(11, 4));
    EXPECT_EQ(Character(41).Name, Character(16).Name);
    // The addresses are compared, not the contents: 35 and 18 are one and the same record.
    EXPECT_EQ(&Character(35), &Character(18));
    EXPECT_EQ(Character(40).CharacterId, 18);
    // Each wears the figure of its name; the second form wears the first's, and guests the guests' one.
    EXPECT_EQ((std::array{Character(9).ResourceIndex, Character(41).ResourceIndex, Character(35).ResourceIndex}),
              (std::array{9, 16, 18}));
    // 41 is the last valid id.
    EXPECT_THROW(Character(42), std::out_of_range);
}

TEST_F(Characters, ScriptsReachValuesByName) {
    CharacterRecord& wren = Character(0);
    // The steps write under one name and read under another, which shows that both names reach
    // linked values. They run on the same record in order, so a step starts from what the earlier
    // ones left. Values are held within limits: 1000 becomes 999 and -5 becomes 0.
    const struct {
        const char* written;
        int value;
        const char* read;
        int expected;
    } steps[] = {{"MaxHp", 50, "hp", 50},       {"hp", 120, "mhp", 120},     {"speed", 1000, "stat3", 999},
                 {"charm", -5, "charm", 0},     {"bow", 9, "bestweapon", 9}, {"moon", 4, "bestschool", 4},
                 {"figure", 48, "graphic", 48}, {"Club", 7, "weapon2", 7},   {"fists", 6, "fist", 6},
                 {"pointsA", 7, "sp", 7}};
    for (const auto& step : steps) {
        EXPECT_TRUE(wren.SetValueByName(step.written, step.value));
        EXPECT_EQ(wren.GetValueByName(step.read), step.expected) << step.read;
    }
    // A refused name must leave the record untouched. "bestweapon" can be read but not written,
    // since it follows from the weapon levels, as the bow step shows.
    const CharacterRecord before = wren;
    for (const char* name : {"bestweapon", "luck", ""}) {
        EXPECT_FALSE(wren.SetValueByName(name, 1)) << name;
    }
    EXPECT_TRUE(wren == before);
}

TEST_F(Characters, EquipmentGoesToItsOwnGroup) {
    CharacterRecord& wren = Character(0);
    // Slots 0 to 3 and 4 to 7 form two groups, and the item decides which one it enters: 100 asked
    // for place 2 ends in slot 6, while 60 goes to slots 1 and 3. Item 5 is accepted but appears
    // in none of the eight slots.
    EXPECT_TRUE(wren.EquipById(100, 2) && wren.EquipById(60, 1) && wren.EquipById(60, 3) && wren.EquipById(5, 7));
    EXPECT_FALSE(wren.EquipById(230, 0));
    // Item 60 is worn twice and only the first one is taken off, so slot 3 still holds it.
    wren.UnequipById(60);
    const int expected[] = {8, -1, -1, 60, 144, 192, 100, -1};
    for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
        EXPECT_EQ(wren.Equip(slot), expected[slot]) << slot;
    }
}

TEST_F(Characters, AHandSlotThatHoldsNoHandItemIsRefusedAndTheRefusalIsLogged) {
    CharacterRecord& wren = Character(0);
    DebugOverlay::LogLines.clear();
    // Slot 1 is EquipA2. An empty slot and the items 0 and 7 may be changed without a word in the
    // log.
    for (const int item : {-1, 0, 7}) {
        wren.EquipA2 = item;
        EXPECT_TRUE(wren.CanChangeSlotA(1)) << item;
    }
    EXPECT_TRUE(DebugOverlay::LogLines.empty());
    wren.EquipA2 = 150;
    EXPECT_FALSE(wren.CanChangeSlotA(1));
    ASSERT_EQ(DebugOverlay::LogLines.size(), 1U);
    EXPECT_NE(DebugOverlay::LogLines.back().find("150"), std::string::npos) << DebugOverlay::LogLines.back();
    // The log is shared by the whole program, so the line provoked here is removed again.
    DebugOverlay::LogLines.clear();
}

TEST_F(Characters, TheHeroTakesThePlayersChoicesAndCanChooseAgain) {
    // This is a copy, while hero below is a reference that follows the changes.
    const CharacterRecord untouched = Character(0);
    Progress()._members[0] = 0;
    NewGameSetup::SetTemplateIndex(0);
    NewGameSetup::ApplyChoices();
    const CharacterRecord& hero = Character(0);
    EXPECT_EQ(hero.Gauge2Max, 10);
    EXPECT_EQ(hero.LevelA1, 3);
    EXPECT_EQ(hero.Gauge3Max, 9);
    EXPECT_EQ(hero.Stat7, 13);
    EXPECT_EQ(hero.EquipA1, 8);
    EXPECT_EQ(Progress()._points, 100);

    // Refreshing takes back what the choices changed; without it a second choice would add to the
    // first.
    NewGameSetup::RefreshHeroFromMaster();
    EXPECT_TRUE(hero == untouched);

    Progress()._profileB = 8;
    NewGameSetup::ApplyChoices();
    EXPECT_EQ(hero.LevelsB(), (std::array{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(hero.Gauge4Max, 5);

    // A hero from an earlier play-through keeps the levels.
    Character(0).LevelA1 = 20;
    // Unlike the full refresh above, this leaves the levels alone. LevelB5 therefore still holds
    // the 1 gained from profile 8, even though the profile is 0 by now.
    NewGameSetup::CopyMasterCore();
    Progress()._profileB = 0;
    NewGameSetup::ApplyChoices();
    EXPECT_EQ(hero.LevelA1, 20);
    EXPECT_EQ(hero.LevelB5, 1);
}

TEST(NewHero, AHeroWhoFavoursNoWeaponLearnsTheSchoolOfItsSpellKindAndAKindOfNoSchoolOnlyGivesSpellPoints) {
    struct Case {
        int spellKind;
        std::array<int, CharacterRecord::kLevelBCount> levels;
    };
    // Kinds 1 to 6 raise the level at index kind - 1, so 3 raises the third. The kinds 0, 7 and -1
    // lie just outside and must not index the array, yet the 5 points are given all the same.
    for (const Case c :
         {Case{3, {0, 0, 1, 0, 0, 0}}, Case{6, {0, 0, 0, 0, 0, 1}}, Case{0, {}}, Case{7, {}}, Case{-1, {}}}) {
        CharacterRecord record;
        NewGameSetup::FavourSpells(record, c.spellKind);
        EXPECT_EQ(record.LevelsB(), c.levels) << c.spellKind;
        EXPECT_EQ(record.Gauge4Current, 5) << c.spellKind;
        EXPECT_EQ(record.Gauge4Max, 5) << c.spellKind;
    }
    // A hero who knows a school already gains nothing here.
    CharacterRecord learned;
    learned.LevelB2 = 2;
    // Kind 3 would raise the third level, but the 2 already held in LevelB2 stops both the level
    // and the points.
    NewGameSetup::FavourSpells(learned, 3);
    EXPECT_EQ(learned.LevelsB(), (std::array{0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(learned.Gauge4Max, 0);
}

TEST(CharacterRows, AlternateRowsAndGuestsShareWhatTheyShouldAndTheStartingGearIsTheirOwn) {
    const auto& rows = CharacterMasterTable::Rows;
    for (int id = 0; id < kCharacterCount; ++id) {
        EXPECT_EQ(rows[id]._id, id);
        EXPECT_EQ(rows[id]._extraParam, (id == 19 || id == 24 || id == 26 || (id >= 29 && id <= 31)) ? 4 : 0) << id;
        EXPECT_EQ(rows[id]._skillsB[4], -1) << id;
        EXPECT_EQ(rows[id]._skillsB[5], -1) << id;
    }
    // The guests differ only in who they are.
    const auto shape = [](const CharacterMasterRow& row) {
        return std::tie(row._personNo, row._gauge1, row._stats, row._levelsA, row._equipA, row._equipB, row._extraEquip,
                        row._levelAGrows, row._formationNo);
    };
    // Row 33 is the first guest and serves as the pattern for 34 to 40.
    for (int id = 34; id <= 40; ++id) {
        EXPECT_EQ(shape(rows[id]), shape(rows[33])) << id;
    }
    EXPECT_EQ(std::pair(rows[41]._name, rows[41]._personNo), std::pair(rows[16]._name, rows[16]._personNo));
    // The one who never grows while away.
    EXPECT_EQ(std::tuple(rows[8]._gauge1, rows[8]._gauge2, rows[8]._gauge1Grows), std::tuple(666, 0, false));
    // Counting the true flags in both lists and expecting 0 covers them without naming their
    // lengths.
    EXPECT_EQ(std::ranges::count(rows[8]._levelAGrows, true) + std::ranges::count(rows[8]._levelBGrows, true), 0);
    // Rook wears from the start the ring that the strongest foes wear.
    EXPECT_EQ(rows[17]._equipB, (std::array{211, 145, 168, 192}));
}

TEST(SkillNames, AnAnimationLeadsToTheFirstSkillThatPlaysIt) {
    EXPECT_TRUE(std::ranges::equal(IdNameTable::Entry(230)._animationNum, std::array{-1, 237}));
    EXPECT_EQ(IdNameTable2::Entry(170)._animationNum.size(), 10U);
    // Animation 137 leads to entry 69 and not to 80; the table order decides.
    EXPECT_EQ(IdNameTable::GetSecondName(137), IdNameTable::Entry(69)._secondName);
    EXPECT_NE(IdNameTable::GetSecondName(137), IdNameTable::Entry(80)._secondName);
    EXPECT_EQ(IdNameTable::GetFirstName(-1), "");
    EXPECT_EQ(IdNameTable::GetFirstName(165), std::nullopt);
    EXPECT_EQ(IdNameTable2::GetFirstName(109), IdNameTable2::Entry(48)._name);
    // Animation and skill numbers often agree but need not: 52 leads to skill 49. Animation 84
    // leads to 83 although skill 84 plays it too, because the search stops at the first match.
    for (const auto& [animation, skill] :
         {std::pair{8, 8}, {1, 1}, {52, 49}, {16, 16}, {84, 83}, {127, 127}, {-1, 11}}) {
        EXPECT_EQ(IdNameTable2::GetFirstName(animation), IdNameTable2::Entry(skill)._name) << animation;
    }
    // Skills 84 to 131 each play the animation of their own number.
    for (int skill = 84; skill <= 131; ++skill) {
        EXPECT_TRUE(std::ranges::equal(IdNameTable2::Entry(skill)._animationNum, std::array{skill})) << skill;
    }
    EXPECT_THROW(IdNameTable::Entry(250), std::out_of_range);
}

}  // namespace
}  // namespace ember
