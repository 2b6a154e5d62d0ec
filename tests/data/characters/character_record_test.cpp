#include "core/util/debug_overlay.h"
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
    EXPECT_EQ(maren.ListA, (std::array{94, 97, 74, -1, -1, -1, -1, -1}));
    EXPECT_EQ(maren.InitialEquipA3, 46);
    EXPECT_EQ(maren.EquipB3, kNoItem);
    EXPECT_EQ(maren.Misc19, 5);
    EXPECT_EQ(std::pair(Character(17).ExtraEquipAlt, Character(17).ExtraEquip), std::pair(40, -1));
    EXPECT_EQ(std::pair(Character(29).Misc38, Character(29).Misc39), std::pair(11, 4));
    EXPECT_EQ(Character(41).Name, Character(16).Name);
    EXPECT_EQ(&Character(35), &Character(18));
    EXPECT_EQ(Character(40).CharacterId, 18);
    // Each wears the figure of its name; the second form wears the first's, and guests the guests' one.
    EXPECT_EQ((std::array{Character(9).ResourceIndex, Character(41).ResourceIndex, Character(35).ResourceIndex}),
              (std::array{9, 16, 18}));
    EXPECT_THROW(Character(42), std::out_of_range);
}

TEST_F(Characters, ScriptsReachValuesByName) {
    CharacterRecord& wren = Character(0);
    const struct {
        const char* written;
        int value;
        const char* read;
        int expected;
    } steps[] = {{"MaxHp", 50, "hp", 50},      {"hp", 120, "mhp", 120},     {"speed", 1000, "stat3", 999},
                 {"charm", -5, "charm", 0},    {"bow", 9, "bestweapon", 9}, {"moon", 4, "bestschool", 4},
                 {"figure", 48, "graphic", 48}};
    for (const auto& step : steps) {
        EXPECT_TRUE(wren.SetValueByName(step.written, step.value));
        EXPECT_EQ(wren.GetValueByName(step.read), step.expected) << step.read;
    }
    const CharacterRecord before = wren;
    for (const char* name : {"bestweapon", "luck", ""}) {
        EXPECT_FALSE(wren.SetValueByName(name, 1)) << name;
    }
    EXPECT_TRUE(wren == before);
}

TEST_F(Characters, EquipmentGoesToItsOwnGroup) {
    CharacterRecord& wren = Character(0);
    EXPECT_TRUE(wren.EquipById(100, 2) && wren.EquipById(60, 1) && wren.EquipById(60, 3) && wren.EquipById(5, 7));
    EXPECT_FALSE(wren.EquipById(230, 0));
    wren.UnequipById(60);
    const int expected[] = {8, -1, -1, 60, 144, 192, 100, -1};
    for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
        EXPECT_EQ(wren.Equip(slot), expected[slot]) << slot;
    }
}

TEST_F(Characters, AHandSlotThatHoldsNoHandItemIsRefusedAndTheRefusalIsLogged) {
    CharacterRecord& wren = Character(0);
    DebugOverlay::LogLines.clear();
    for (const int item : {-1, 0, 7}) {
        wren.EquipA2 = item;
        EXPECT_TRUE(wren.CanChangeSlotA(1)) << item;
    }
    EXPECT_TRUE(DebugOverlay::LogLines.empty());
    wren.EquipA2 = 150;
    EXPECT_FALSE(wren.CanChangeSlotA(1));
    ASSERT_EQ(DebugOverlay::LogLines.size(), 1U);
    EXPECT_NE(DebugOverlay::LogLines.back().find("150"), std::string::npos) << DebugOverlay::LogLines.back();
    DebugOverlay::LogLines.clear();
}

TEST_F(Characters, TheHeroTakesThePlayersChoicesAndCanChooseAgain) {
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

    NewGameSetup::RefreshHeroFromMaster();
    EXPECT_TRUE(hero == untouched);

    Progress()._profileB = 8;
    NewGameSetup::ApplyChoices();
    EXPECT_EQ(hero.LevelsB(), (std::array{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(hero.Gauge4Max, 5);

    // A hero from an earlier play-through keeps the levels.
    Character(0).LevelA1 = 20;
    NewGameSetup::CopyMasterCore();
    Progress()._profileB = 0;
    NewGameSetup::ApplyChoices();
    EXPECT_EQ(hero.LevelA1, 20);
    EXPECT_EQ(hero.LevelB5, 1);
}

TEST(SkillNames, AnAnimationLeadsToTheFirstSkillThatPlaysIt) {
    EXPECT_TRUE(std::ranges::equal(IdNameTable::Entry(230)._animationNum, std::array{-1, 237}));
    EXPECT_EQ(IdNameTable2::Entry(170)._animationNum.size(), 10U);
    EXPECT_EQ(IdNameTable::GetSecondName(137), IdNameTable::Entry(69)._secondName);
    EXPECT_NE(IdNameTable::GetSecondName(137), IdNameTable::Entry(80)._secondName);
    EXPECT_EQ(IdNameTable::GetFirstName(-1), "");
    EXPECT_EQ(IdNameTable::GetFirstName(165), std::nullopt);
    EXPECT_EQ(IdNameTable2::GetFirstName(109), IdNameTable2::Entry(48)._name);
    EXPECT_THROW(IdNameTable::Entry(250), std::out_of_range);
}

}  // namespace
}  // namespace ember
