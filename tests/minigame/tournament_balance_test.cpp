#include <algorithm>
#include <array>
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
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "minigame/tournament_bracket.h"
#include "support/party_balance_test.h"
#include "text/panels/text_overlay.h"

namespace ember::test {
namespace {

/// The tournament's four bouts, fought by the party that the first chapter leaves: a hero, a companion and Liss, as the
/// road and the hollow have grown them. Each bout is the battle of the band that the bracket draws against the party,
/// 185 + its number, with the party rested before it (the tournament's script heals it). A sensible party has spent
/// its coins on gear and salves and tends whoever is low; a careless one has bought nothing and only ever attacks.
///
/// What the numbers come to: a drawn band is three or four of the road's kind (some 400 to 600 Hp in all), a seeded
/// band fighters of the next tier (700 to 1300 Hp). The party meets a seeded band in the second round and most often in
/// the semi-final and the final too. Unarmoured and never healing, it loses about a third of its tournaments (35 of 96
/// seeds), most often to the bats or the Iron Pots; dressed and tending the low, it wins all 96.
class TournamentBalanceTest : public PartyBalanceTest {
protected:
    /// The battle of each band, as the tournament's script starts it by the number that the bracket drew.
    static constexpr std::array kBoutBattles{190, 246, 174, 147, 156, 100, 185, 146, 194, 199, 164, 251, 160, 256, 169};
    static constexpr int kBouts = 4;
    static constexpr int kSeeds = 32;
    static constexpr int kCorin = 1;
    static constexpr int kBram = 2;
    static constexpr int kLiss = 9;
    static constexpr std::array kHeroes{0, 3, 6};
    static constexpr int kSalve = 0;
    static constexpr int kChainMail = 96;
    static constexpr int kWoodenShield = 80;
    static constexpr int kLeatherCap = 176;
    static constexpr int kShortSword = 8;
    /// What the first chapter's fights and chests leave in the purse by its end.
    static constexpr int kPurse = 1400;
    /// The chapter's fights grow the party by about this many wins before the tournament.
    static constexpr int kGrowingFights = 6;

    static void Buy(int character, int item) {
        ProgressRecord& progress = GameMain::Progress();
        const int price = MasterData::ItemCatalog[item]._price;
        const int slot = MenuData::FindEquipSlot(character, item);
        if (slot >= 0 && price <= progress._points) {
            progress._points -= price;
            GameMain::Character(character).Equip(slot) = item;
        }
    }

    /// Gear first, for the one who leads and the companion, then salves in every free hand.
    static void Shop(const std::vector<int>& party) {
        Buy(party[0], kChainMail);
        Buy(party[1], kChainMail);
        Buy(party[1], kWoodenShield);
        Buy(party[0], kLeatherCap);
        Buy(party[1], kLeatherCap);
        if (party.size() > 2) {
            Buy(party[2], kLeatherCap);
        }
        Buy(party[0], kShortSword);
        ProgressRecord& progress = GameMain::Progress();
        const int price = MasterData::ItemCatalog[kSalve]._price;
        for (const int character : party) {
            for (int slot = 1; slot < UnitSlotTable::kSlotCount && price <= progress._points; ++slot) {
                if (GameMain::Character(character).Equip(slot) == kNoItem) {
                    progress._points -= price;
                    GameMain::Character(character).Equip(slot) = kSalve;
                }
            }
        }
    }

    /// Fights a numbered battle to its end; a won one writes its growth and spoils back.
    static BattleResult FightBattle(const std::vector<int>& party, int battle, int seed, Play play) {
        StartAgainKeeping(seed, party);
        ProgressRecord::RestoreAllGauges();
        SetUpParty(party);
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = battle;
        GameState::BattleRow = MasterData::BattleDefinitionTable[static_cast<std::size_t>(battle - 1)];
        EncounterBuilder builder;
        builder.Init();
        builder.SetupFromRecord(GameState::BattleRow);
        builder.BuildEvent();
        SetUpEncounter();
        const BattleResult result = RunRounds(play);
        if (result == BattleResult::Victory) {
            GameRegistry::Get().textLayers[0] = std::make_shared<TextOverlay>();
            Battle().BattleEnd();
        }
        return result;
    }

    /// What the chapter's fights have made of the party by the tournament: its records and the purse.
    struct GrownParty {
        std::vector<int> members;
        std::vector<CharacterRecord> records;
        ProgressRecord progress;
    };

    static GrownParty GrowParty(int hero, int seed) {
        return GrowParty({hero, hero == kCorin ? kBram : kCorin, kLiss}, seed);
    }

    static GrownParty GrowParty(const std::vector<int>& members, int seed) {
        StartAgain(seed);
        const int hero = members[0];
        GrownParty grown{.members = members};
        ProgressRecord& progress = GameMain::Progress();
        progress._members[0] = hero;
        progress._formationSlots[0] = hero;
        progress._memberCount = 1;
        for (int fight = 0; fight < kGrowingFights; ++fight) {
            const auto band = static_cast<std::size_t>(TournamentBracket::kPlayer - 1 - fight);
            FightBattle(grown.members, kBoutBattles.at(band), seed * 100 + fight, Play::Sensible);
        }
        for (const int character : grown.members) {
            grown.records.push_back(GameMain::Character(character));
        }
        grown.progress = GameMain::Progress();
        grown.progress._points = kPurse;
        return grown;
    }

    /// The party as the chapter leaves it, dressed when the player is sensible.
    static void Arrive(const GrownParty& grown, int seed, Play play) {
        StartAgain(seed);
        for (std::size_t member = 0; member < grown.members.size(); ++member) {
            GameMain::Character(grown.members[member]) = grown.records[member];
        }
        GameMain::Progress() = grown.progress;
        if (play == Play::Sensible) {
            Shop(grown.members);
        }
    }

    /// The four opponents that the bracket drawn for this seed names in turn.
    static std::vector<int> DrawOpponents(int seed) {
        StartAgain(seed);
        TournamentBracket::Start(GameMain::Progress());
        std::vector<int> opponents;
        for (int bout = 0; bout < kBouts; ++bout) {
            TournamentBracket::AdvanceRound();
            opponents.push_back(TournamentBracket::GetNextOpponent());
        }
        TournamentBracket::End(GameMain::Progress());
        return opponents;
    }

    /// The whole tournament: the four bouts in turn. Gives the bouts won before the first lost one.
    static int PlayTournament(const GrownParty& grown, int seed, Play play) {
        const std::vector<int> opponents = DrawOpponents(seed);
        Arrive(grown, seed, play);
        const std::vector<int>& party = grown.members;
        int won = 0;
        for (int bout = 0; bout < kBouts; ++bout) {
            const int battle = kBoutBattles.at(static_cast<std::size_t>(opponents[static_cast<std::size_t>(bout)]));
            if (FightBattle(party, battle, seed * 10 + bout, play) != BattleResult::Victory) {
                break;
            }
            ++won;
        }
        return won;
    }
};

TEST_F(TournamentBalanceTest, TheBracketNamesFourBandsInTurnEndingWithASeededOne) {
    for (int seed = 1; seed <= kSeeds; ++seed) {
        std::vector<int> opponents = DrawOpponents(seed);
        ASSERT_EQ(opponents.size(), static_cast<std::size_t>(kBouts));
        // The first bout is against a drawn band; from the second round on the party meets the seeded.
        EXPECT_FALSE(TournamentBracket::IsStrong(opponents[0])) << "seed " << seed;
        EXPECT_TRUE(TournamentBracket::IsStrong(opponents[1])) << "seed " << seed;
        std::ranges::sort(opponents);
        EXPECT_EQ(std::ranges::adjacent_find(opponents), opponents.end()) << "a band is met twice, seed " << seed;
        EXPECT_TRUE(std::ranges::all_of(opponents, [](int id) { return id >= 0 && id < TournamentBracket::kPlayer; }));
    }
}

TEST_F(TournamentBalanceTest, SensiblePlayWinsTheFinalAndCarelessPlayOftenFallsOnTheWay) {
    int tournaments = 0;
    int sensibleWins = 0;
    int carelessLosses = 0;
    for (const int hero : kHeroes) {
        int wins = 0;
        std::string bouts;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            const GrownParty grown = GrowParty(hero, seed);
            const int won = PlayTournament(grown, seed, Play::Sensible);
            wins += won == kBouts ? 1 : 0;
            bouts += std::to_string(won);
            carelessLosses += PlayTournament(grown, seed, Play::Careless) == kBouts ? 0 : 1;
            ++tournaments;
        }
        sensibleWins += wins;
        EXPECT_GE(wins * 6, kSeeds * 5) << "hero " << hero << " wins " << wins << " of " << kSeeds << ": " << bouts;
    }
    EXPECT_GE(sensibleWins * 6, tournaments * 5) << "sensible play won " << sensibleWins << " of " << tournaments;
    EXPECT_GE(carelessLosses * 3, tournaments) << "careless play lost " << carelessLosses << " of " << tournaments;
}

TEST_F(TournamentBalanceTest, TheStrongestSeededBandIsAStepAboveTheOthersNotAWall) {
    // Wren and Liss, as the road has grown them (some 95 and 180 Hp), dressed and tending the low, fight each seeded
    // band rested. The Iron Pots, the strongest, stand longest (about seven rounds against five or fewer), yet fall in
    // 31 fights of 32, and every seeded band falls in five fights of six or more (the sootlings' 27 the fewest); the
    // pair win the whole tournament in three seeds of four or more (29 of 32).
    constexpr std::size_t kSeededBands = 5;
    constexpr std::size_t kStrongest = 0;
    std::array<int, kSeededBands> wins{};
    std::array<int, kSeededBands> rounds{};
    int tournaments = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const GrownParty grown = GrowParty({0, kLiss}, seed);
        tournaments += PlayTournament(grown, seed, Play::Sensible) == kBouts ? 1 : 0;
        for (std::size_t band = 0; band < kSeededBands; ++band) {
            Arrive(grown, seed, Play::Sensible);
            const int bout = seed * 1000 + static_cast<int>(band);
            const BattleResult result = FightBattle(grown.members, kBoutBattles.at(band), bout, Play::Sensible);
            wins[band] += result == BattleResult::Victory ? 1 : 0;
            rounds[band] += RoundsFought();
        }
    }
    for (std::size_t band = 0; band < kSeededBands; ++band) {
        EXPECT_GE(wins[band] * 6, kSeeds * 5) << "band " << band << " fell in " << wins[band] << " of " << kSeeds;
        if (band != kStrongest) {
            EXPECT_GT(rounds[kStrongest], rounds[band]) << "band " << band << " stands longer than the strongest";
        }
    }
    EXPECT_GE(tournaments * 4, kSeeds * 3) << "Wren and Liss won " << tournaments << " of " << kSeeds;
}

}  // namespace
}  // namespace ember::test
