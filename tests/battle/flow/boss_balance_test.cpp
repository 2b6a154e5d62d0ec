#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/battle_flow_manager.h"
#include "battle/units/encounter_builder.h"
#include "battle/units/skill_lists.h"
#include "battle/units/unit_slot_table.h"
#include "core/game_registry.h"
#include "data/battle/action_ids.h"
#include "data/battle/battle_helpers.h"
#include "data/characters/character_ids.h"
#include "data/characters/new_game_setup.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "menu/screens/new_game/lead_choice_screen.h"
#include "support/party_balance_test.h"
#include "text/panels/text_overlay.h"

namespace ember::test {
namespace {

/// The first beacon's warden, fought by the party the chapter gives by then: the hero as the new game makes him, the
/// companion the woman at the well sends along (Corin, or Bram to a hero who leads from Corin's record), and Liss from
/// the tower. The hero and the companion come to the tower grown by the road's fights. A sensible player spends the
/// road's pay and the chests' coins in the village shop, on gear and then on salves for every free hand (Liss's too),
/// and in the fight tends whoever is low; a careful one who passes the shop by tends as well, with only the pool
/// chest's Strong Salve in hand; a careless one buys nothing and only ever attacks.
///
/// What the numbers come to: the warden has 1600 Hp. The hero and Liss take off some 250 to 300 a round between them,
/// so he stands five to seven rounds; with the companion too, four or five. In that time his one or two blows a round,
/// each 20 to 70 Hp, wear down the hero first, whose fall ends the battle: a pair that never heals loses about one
/// fight in four. A sensible party brings salves of 100 Hp for its free hands and the pool chest's Strong Salve, more
/// than he can take off in those rounds.
class BossBalanceTest : public PartyBalanceTest {
protected:
    /// The sootling on the Ember Road, and the drip slime and the cave shade of Dripstone Hollow: each starts, on
    /// touch, a battle built from the maps' encounter group 1.
    static constexpr int kRoadFights = 3;
    static constexpr int kRoadEncounterGroup = 1;
    /// The coins in the inn's chest and in the hollow's east hall; the hollow's pool chest holds a Strong Salve.
    static constexpr int kChestCoins = 500 + 150;
    static constexpr int kStrongSalve = 1;
    static constexpr int kChainMail = 96;
    static constexpr int kWoodenShield = 80;
    static constexpr int kShortSword = 8;
    static constexpr int kLeatherCap = 176;
    static constexpr int kWardenBattle = 90;
    static constexpr int kSeeds = 48;
    static constexpr int kCorin = 1;
    static constexpr int kBram = 2;
    static constexpr int kLiss = 9;
    /// The heroes the hero screen offers, by id.
    static constexpr std::array kHeroes{"Wren", "Corin", "Bram", "Isolde", "Tobias", "Maren", "Pip", "Sable"};
    /// The answers to the new game's two questions that the chapter's playthrough gives.
    static constexpr int kBirthSign = 1;
    static constexpr int kFavouriteWeapon = 1;
    static constexpr int kSalve = 0;
    /// The hero leads from the first place and his fall ends the battle, so a low hero whom nobody mends guards.
    static constexpr bool kLeaderGuards = true;

    /// Salves from the village shop for every free hand, while the coins last.
    static void BuySalves(const std::vector<int>& party) {
        ProgressRecord& progress = GameMain::Progress();
        const int price = MasterData::ItemCatalog[kSalve]._price;
        for (const int character : party) {
            CharacterRecord& record = GameMain::Character(character);
            for (int slot = 1; slot < UnitSlotTable::kSlotCount && price <= progress._points; ++slot) {
                if (record.Equip(slot) == kNoItem) {
                    progress._points -= price;
                    record.Equip(slot) = kSalve;
                }
            }
        }
    }

    struct Purchase {
        int item;
        int member;  ///< 0 the hero, 1 the companion, 2 whichever of the two can wear it first.
    };
    static constexpr int kEitherMember = 2;
    /// The village shop's gear in the order that a careful buyer takes it: the best armour for the one whose fall ends
    /// the battle (or, when his coat rules mail out, for the companion), a shield for the companion, caps for both,
    /// and a sword for whoever has a free hand for it.
    static constexpr std::array kShoppingList{Purchase{kChainMail, kEitherMember},
                                              Purchase{kWoodenShield, 1},
                                              Purchase{kLeatherCap, 0},
                                              Purchase{kLeatherCap, 1},
                                              Purchase{kShortSword, 1},
                                              Purchase{kShortSword, 0}};

    static void BuyGear(const std::vector<int>& party) {
        ProgressRecord& progress = GameMain::Progress();
        for (const Purchase& purchase : kShoppingList) {
            const int price = MasterData::ItemCatalog[purchase.item]._price;
            int character = party.at(purchase.member == kEitherMember ? 0 : static_cast<std::size_t>(purchase.member));
            if (purchase.member == kEitherMember && MenuData::FindEquipSlot(character, purchase.item) < 0) {
                character = party.at(1);
            }
            const int slot = MenuData::FindEquipSlot(character, purchase.item);
            if (price <= progress._points && slot >= 0) {
                progress._points -= price;
                GameMain::Character(character).Equip(slot) = purchase.item;
            }
        }
    }

    /// The battle that touching a road enemy starts, fought to its end, and what a won one leaves behind.
    static BattleResult FightOnTheRoad(const std::vector<int>& party, int seed, Play play) {
        StartAgainKeeping(seed, party);
        SetUpParty(party);
        GameState::BattleOrigin = battle_origins::kFieldContact;
        GameState::EventBattleCode = 0;
        GameState::BattleSettingA = kRoadEncounterGroup;
        EncounterBuilder builder;
        builder.Init();
        builder.BuildRandom();
        SetUpEncounter();
        const BattleResult result = RunRounds(play, kLeaderGuards);
        if (result == BattleResult::Victory) {
            // The battle's end clears the words over the stage, which a test without drawing has not made.
            GameRegistry::Get().textLayers[0] = std::make_shared<TextOverlay>();
            Battle().BattleEnd();
        }
        return result;
    }

    /// The road from the village to the tower: its fights and the chests. Gives the number of fights won.
    static int WalkTheRoad(const std::vector<int>& road, int seed, Play play) {
        if (const int hand = MenuData::FindEquipSlot(road[0], kStrongSalve); hand >= 0) {
            GameMain::Character(road[0]).Equip(hand) = kStrongSalve;
        }
        int won = 0;
        while (won < kRoadFights && FightOnTheRoad(road, seed * kRoadFights + won + 1, play) == BattleResult::Victory) {
            ++won;
        }
        GameMain::Progress()._points += kChestCoins;
        return won;
    }

    /// The cell of the hero screen where this hero stands, column + 4 x row.
    static int CellOf(int hero) {
        for (int cell = 0; cell < LeadChoiceScreen::kGroupCount * LeadChoiceScreen::kPerGroup; ++cell) {
            const auto& group =
                LeadChoiceScreen::MemberTable.at(static_cast<std::size_t>(cell / LeadChoiceScreen::kPerGroup));
            if (group.at(static_cast<std::size_t>(cell % LeadChoiceScreen::kPerGroup)) == hero + 1) {
                return cell;
            }
        }
        ADD_FAILURE() << "hero " << hero << " stands in no cell";
        return 0;
    }

    /// The hero as the new game makes him: his own record, with the body of his cell of the hero screen and the birth
    /// sign and favourite weapon that the chapter's playthrough chooses.
    static void ChooseHero(int hero) {
        ProgressRecord& progress = GameMain::Progress();
        progress._members[0] = hero;
        progress._formationSlots[0] = hero;
        progress._memberCount = 1;
        progress._profileA = kBirthSign;
        progress._profileB = kFavouriteWeapon;
        NewGameSetup::SetTemplateIndex(CellOf(hero));
        NewGameSetup::ApplyChoices();
    }

    /// The hero, and the companion Hollis sends along: Corin, or Bram to a hero who leads from Corin's record.
    static std::vector<int> PartyOnTheRoad(int hero) { return {hero, hero == kCorin ? kBram : kCorin}; }

    /// Whether the party calls at the village shop before the tower.
    enum class Shopping { GearAndSalves, Nothing };

    /// Those of the party who walk the road: all but Liss, who waits in the tower.
    static std::vector<int> WalkersOf(const std::vector<int>& party) {
        std::vector<int> road;
        std::ranges::copy_if(party, std::back_inserter(road), [](int member) { return member != kLiss; });
        return road;
    }

    static void StartWarden(const std::vector<int>& party, int seed, Play play, Shopping shopping) {
        StartAgain(seed);
        ChooseHero(party[0]);
        WalkTheRoad(WalkersOf(party), seed, play);
        StartAgainKeeping(seed, party);
        if (shopping == Shopping::GearAndSalves) {
            BuyGear(party);
            BuySalves(party);
        }
        SetUpParty(party);
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = kWardenBattle;
        GameState::BattleRow = MasterData::BattleDefinitionTable[kWardenBattle - 1];
        EncounterBuilder builder;
        builder.Init();
        builder.SetupFromRecord(GameState::BattleRow);
        builder.BuildEvent();
        SetUpEncounter();
        // The hero leads from the first place, so his fall ends the battle.
        GameState::ScenarioFlagA = true;
        GameState::ScenarioValueA = 0;
    }

    /// A sensible player shops, a careless one does not.
    static BattleResult Fight(const std::vector<int>& party, int seed, Play play) {
        return Fight(party, seed, play, play == Play::Sensible ? Shopping::GearAndSalves : Shopping::Nothing);
    }

    static BattleResult Fight(const std::vector<int>& party, int seed, Play play, Shopping shopping) {
        StartWarden(party, seed, play, shopping);
        return RunRounds(play, kLeaderGuards);
    }
};

TEST_F(BossBalanceTest, TheRoadGrowsTheTwoWhoWalkItAndTheChestsCoinsDressThem) {
    // Bram and Corin: the three fights give them something, and the 650 coins and what the fights pay buy chain mail
    // for Bram and a shield for Corin in the village shop.
    StartAgain(1);
    const std::vector<int> road{kBram, kCorin};
    std::vector<int> before;
    for (const int character : road) {
        before.push_back(GameMain::Character(character).Gauge1Max);
    }
    WalkTheRoad(road, 1, Play::Sensible);
    BuyGear(road);
    EXPECT_GT(GameMain::Character(kBram).Gauge1Max + GameMain::Character(kCorin).Gauge1Max, before[0] + before[1]);
    EXPECT_TRUE(MenuData::HasEquipped(kBram, kChainMail));
    EXPECT_TRUE(MenuData::HasEquipped(kCorin, kWoodenShield));
}

TEST_F(BossBalanceTest, CarelessPlayWinsTheRoadsFightsWithEveryHero) {
    for (int hero = 0; hero < std::ssize(kHeroes); ++hero) {
        int walksLost = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            StartAgain(seed);
            ChooseHero(hero);
            walksLost += WalkTheRoad(PartyOnTheRoad(hero), seed, Play::Careless) < kRoadFights ? 1 : 0;
        }
        EXPECT_EQ(walksLost, 0) << kHeroes[static_cast<std::size_t>(hero)];
    }
}

TEST_F(BossBalanceTest, SensiblePlayBeatsTheWardenWithEveryHeroOfAFullParty) {
    int fights = 0;
    int sensibleWins = 0;
    for (int hero = 0; hero < std::ssize(kHeroes); ++hero) {
        std::vector<int> party = PartyOnTheRoad(hero);
        party.push_back(kLiss);
        const std::string where = kHeroes[static_cast<std::size_t>(hero)];
        int wins = 0;
        std::string outcomes;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            const BattleResult sensible = Fight(party, seed, Play::Sensible);
            wins += sensible == BattleResult::Victory ? 1 : 0;
            outcomes += std::to_string(static_cast<int>(sensible)) + ' ';
            ++fights;
        }
        sensibleWins += wins;
        EXPECT_GE(wins * 6, kSeeds * 5) << where << " wins " << wins << " of " << kSeeds << ": " << outcomes;
    }
    // Three who tend their hurt win fifteen fights in sixteen or more: with 1600 Hp the warden falls to every one.
    EXPECT_GE(sensibleWins * 16, fights * 15) << "sensible play won " << sensibleWins << " of " << fights;
}

TEST_F(BossBalanceTest, TheHeroAndLissAloneBeatTheWardenInFourToSevenRoundsWhenTheyTendTheirHurt) {
    // A hero who never asked Hollis about the east road walks it alone and meets the warden with Liss. Dressed and
    // tending the low, the two win five fights in six or more with every hero, two in three of them in four to seven
    // rounds; Wren, the first hero, wins all 48, each in four to seven rounds.
    int wins = 0;
    int winsInFourToSeven = 0;
    for (int hero = 0; hero < std::ssize(kHeroes); ++hero) {
        const std::vector<int> party{hero, kLiss};
        int heroWins = 0;
        int heroInBand = 0;
        std::string rounds;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            if (Fight(party, seed, Play::Sensible) == BattleResult::Victory) {
                ++heroWins;
                heroInBand += RoundsFought() >= 4 && RoundsFought() <= 7 ? 1 : 0;
                rounds += std::to_string(RoundsFought()) + ' ';
            }
        }
        const std::string where = kHeroes[static_cast<std::size_t>(hero)];
        EXPECT_GE(heroWins * 6, kSeeds * 5) << where << " and Liss win " << heroWins << " of " << kSeeds;
        if (hero == 0) {
            EXPECT_GE(heroInBand * 4, heroWins * 3) << "Wren and Liss win in these rounds: " << rounds;
        }
        wins += heroWins;
        winsInFourToSeven += heroInBand;
    }
    EXPECT_GE(winsInFourToSeven * 3, wins * 2) << winsInFourToSeven << " of " << wins << " wins in 4 to 7 rounds";
}

TEST_F(BossBalanceTest, TwoWhoNeverTendTheirHurtCanFallToTheWarden) {
    // Wren and Liss, buying nothing and only attacking, still lose one fight in eight or more (13 of 48): the warden
    // strikes the hero most, and his fall ends the battle. The hero and the companion who walked the road together,
    // without Liss, fall nearly always, as the chapter's playthrough has them do before it fetches her.
    int wrenLosses = 0;
    int pairLosses = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        wrenLosses += Fight({0, kLiss}, seed, Play::Careless) == BattleResult::Victory ? 0 : 1;
        pairLosses += Fight({kCorin, kBram}, seed, Play::Careless) == BattleResult::Victory ? 0 : 1;
    }
    EXPECT_GE(wrenLosses * 8, kSeeds) << "Wren and Liss lost " << wrenLosses << " of " << kSeeds;
    EXPECT_GE(pairLosses * 12, kSeeds * 11) << "Corin and Bram lost " << pairLosses << " of " << kSeeds;
}

TEST_F(BossBalanceTest, CarefulPlayThatPassesTheShopByStillBeatsTheWardenMostOfTheTime) {
    // Tending whoever is low with what the road gave, the party wins four fights in five or more (330 of 384), and
    // with every hero two in three or more: Wren 47 of the 48, Corin, Bram and Isolde 35, Pip 34, the others all.
    int fights = 0;
    int wins = 0;
    for (int hero = 0; hero < std::ssize(kHeroes); ++hero) {
        std::vector<int> party = PartyOnTheRoad(hero);
        party.push_back(kLiss);
        int heroWins = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            heroWins += Fight(party, seed, Play::Sensible, Shopping::Nothing) == BattleResult::Victory ? 1 : 0;
            ++fights;
        }
        wins += heroWins;
        EXPECT_GE(heroWins * 3, kSeeds * 2)
            << kHeroes[static_cast<std::size_t>(hero)] << " wins " << heroWins << " of " << kSeeds;
    }
    EXPECT_GE(wins * 5, fights * 4) << "careful play that bought nothing won " << wins << " of " << fights;
}

}  // namespace
}  // namespace ember::test
