// GamePreset: what a battle leaves behind: growth, the spoils, the points, and the party as the battle changed it.

#include <algorithm>
#include <array>

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "script/event/event_script_engine.h"

namespace ember {
namespace {

/// Battle music indices.
constexpr int kVictoryMusic = 0;
constexpr int kDefeatMusic = 1;
constexpr int kVictoryBonusScale = 20;
constexpr int kChanceScale = 256;
/// The odds of the three chance spoils: one in so many plus one.
constexpr std::array<int, 3> kSpoilChances{3, 7, 15};
constexpr int kMostPointsWon = 1000;
/// The battle whose members come out of it with their Life and points whole.
constexpr int kRestoringBattle = 141;
/// What a member's variable says once the member has fallen in battle and left the party.
constexpr int kFallenMember = 15;
constexpr int kMostPurse = 10000;
constexpr int kLevelBits = 15;
constexpr int kFirstRankedLevel = 11;
constexpr int kLastOwnLevelEnemy = 255;

bool IsKnownCharacter(int character) {
    return character >= 0 && character < kCharacterCount;
}

/// In the pair battle and a duel series only the first ally grows, in the escort battle only the first three: a later
/// ally who could grow ends the rolls there, and the weakest is not consoled.
constexpr int kEscortGrowingAllies = 3;
bool EndsGrowthRolls(int position) {
    if (GameState::EventCode21 || GameState::EventCode225To239) {
        return position != 0;
    }
    return GameState::EventCode28 && position >= kEscortGrowingAllies;
}

/// The item of a spoils entry: one of the enemy's hands, or an item id plus one.
int SpoilItem(const BattleUnit& enemy, int entry) {
    if (entry == SpoilsRow::kDropHand0) {
        return enemy._slotTable ? enemy._slotTable->GetEntryId(0) : kNoItem;
    }
    if (entry == SpoilsRow::kDropHand1) {
        return enemy._slotTable ? enemy._slotTable->GetEntryId(1) : kNoItem;
    }
    return entry - 1;
}

const SpoilsRow* SpoilsOf(const BattleUnit& enemy) {
    if (enemy._characterId < 0 || enemy._characterId >= kEnemyCount) {
        return nullptr;
    }
    const int row = MasterData::EnemyTable[enemy._characterId]._rewardSet;
    return row > 0 && HasIndex(MasterData::EnemySpoils, row) ? &MasterData::EnemySpoils[row] : nullptr;
}

}  // namespace

void GamePreset::RollGrowth() {
    const int base = EnemyUnits[0]->_rewardC;
    int lowestMaxHp = BattleUnit::kMaxHp + 1;
    int weakest = -1;
    bool grewAny = false;
    for (int position = 0; position < slots::kPerSide; ++position) {
        BattleUnit& unit = *AllyUnits.at(static_cast<std::size_t>(position));
        if (!unit.IsActiveAlly() && !unit._isHidden) {
            continue;
        }
        if (!IsKnownCharacter(unit._characterId)) {
            continue;
        }
        if (EndsGrowthRolls(position)) {
            return;
        }
        CharacterRecord& member = GameMain::Character(unit._characterId);
        const int count = member.Misc36;
        member.Misc36 = std::min(count + 1, CharacterRecord::kMostVictories);
        const int bonus = count * kVictoryBonusScale / kChanceScale;
        const GrowthValues& bonuses = MasterData::GrowthBonuses[unit._characterId];
        const auto offset = [&](int type) { return base + bonus + bonuses.Get(type); };
        if (position == kReservePosition) {
            // The leader in reserve grows in command and in health, but neither is shown.
            if (unit.CanGrow(growth_types::kLevel) &&
                GameUtil::RandomRange(0, kChanceScale) <
                    unit.GetGrowthChance(growth_types::kLevel, offset(growth_types::kLevel), 0)) {
                member.Misc36 = 0;
                member.Misc19 = std::min(member.Misc19 + 1, CharacterRecord::kMostRateLevel);
            }
            if (unit.CanGrow(growth_types::kHp)) {
                const int chance = unit.GetGrowthChance(growth_types::kHp, offset(growth_types::kHp), 0);
                if (GameUtil::RandomRange(0, kChanceScale) < chance) {
                    member.Misc36 = 0;
                    unit.Grow(growth_types::kHp);
                    // The reserve's unit is never written back, so its record takes the new health here.
                    member.Gauge1Current = unit.GetMaxHp();
                    member.Gauge1Max = unit.GetMaxHp();
                }
            }
            continue;
        }
        if (unit.GetMaxHp() < lowestMaxHp) {
            lowestMaxHp = unit.GetMaxHp();
            weakest = position;
        }
        const int pattern = member.ParamA - 1;
        if (!HasIndex(MasterData::GrowthOrders, pattern)) {
            continue;
        }
        int penalty = 0;
        for (int type : MasterData::GrowthOrders[pattern]._kinds) {
            if (type == growth_types::kLevel || !unit.CanGrow(type)) {
                continue;
            }
            const int chance = unit.GetGrowthChance(type, offset(type), penalty);
            if (GameUtil::RandomRange(0, kChanceScale) < chance) {
                member.Misc36 = 0;
                unit.Grow(type);
                GameState::IntPairs.push_back({position, type});
                penalty += unit.GetGrowthPenalty();
                grewAny = true;
            }
        }
    }
    if (grewAny || weakest < 0) {
        return;
    }
    BattleUnit& unit = *AllyUnits.at(static_cast<std::size_t>(weakest));
    if (unit.GetMaxHp() < BattleUnit::kMaxHp) {
        unit._hp.SetMax(unit.GetMaxHp() + 1);
        GameState::IntPairs.push_back({weakest, growth_types::kHp});
    }
}

void GamePreset::RollItemDrop() {
    ProgressRecord& progress = GameMain::Progress();
    if (!progress.HasFreeBagSlot()) {
        return;
    }
    for (const auto& enemyUnit : EnemyUnits) {
        const BattleUnit& enemy = *enemyUnit;
        if (enemy._isVacant) {
            continue;
        }
        const SpoilsRow* spoils = SpoilsOf(enemy);
        if (spoils == nullptr) {
            continue;
        }
        if (spoils->Drop0 != 0) {
            const int item = SpoilItem(enemy, spoils->Drop0);
            const AddItemStatus status = progress.CanAddItem(item);
            if (status == AddItemStatus::Added) {
                GameState::ScenarioIndexA = item;
                return;
            }
            if (status != AddItemStatus::BagFull) {
                GameState::ScenarioIndexA = kNoItem;
                continue;
            }
        }
        for (int k = 1; k <= std::ssize(kSpoilChances); ++k) {
            const int entry = spoils->Get(k);
            if (entry == 0) {
                continue;
            }
            const int item = SpoilItem(enemy, entry);
            const AddItemStatus status = progress.CanAddItem(item);
            if (status == AddItemStatus::AtLimit || status == AddItemStatus::NoItem) {
                GameState::ScenarioIndexA = kNoItem;
                continue;
            }
            GameState::ScenarioIndexA = item;
            if (GameUtil::RandomRange(0, At(kSpoilChances, k - 1) + 1) != 0) {
                GameState::ScenarioIndexA = kNoItem;
                continue;
            }
            if (status == AddItemStatus::Added) {
                return;
            }
        }
    }
}

void GamePreset::ComputePointsReward() {
    ProgressRecord& progress = GameMain::Progress();
    int won = 0;
    GameState::PointsOverflowed = false;
    for (const auto& enemyUnit : EnemyUnits) {
        const BattleUnit& enemy = *enemyUnit;
        if (enemy._isVacant) {
            continue;
        }
        // A foe that the counted spell felled pays through the battle's tally instead.
        if (enemy._knockedOutByEffect) {
            continue;
        }
        const SpoilsRow* spoils = SpoilsOf(enemy);
        const int base = spoils != nullptr ? spoils->RewardBase : 0;
        const int id = enemy._characterId;
        int level = id & kLevelBits;
        if (id > kLastOwnLevelEnemy || level >= kFirstRankedLevel) {
            level = (progress._battleRank >> 4) & kLevelBits;
        }
        const int extra = GameUtil::RandomRange(0, base + 1);
        const int levelRoll = GameUtil::RandomRange(1, 5);
        won += (base + extra) * (level + levelRoll);
    }
    won = std::min(won + GameState::BattleCounterA, kMostPointsWon);
    GameState::ScenarioIndexB = won;
    // In 64 bits, as the purse may stand at the largest int.
    const std::int64_t total = std::int64_t{progress._points} + won;
    if (total > kMostPurse) {
        GameState::PointsOverflowed = true;
        progress.AddMoney(static_cast<int>(std::min<std::int64_t>(total - kMostPurse, INT32_MAX)));
    }
}

void GamePreset::WriteBackResults() {
    ProgressRecord& progress = GameMain::Progress();
    progress.AddItem(GameState::ScenarioIndexA);
    progress._points = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{progress._points} + GameState::ScenarioIndexB, kMostPurse));
    int removed = 0;
    for (int position = 0; position < slots::kPerSide; ++position) {
        BattleUnit& unit = *AllyUnits.at(static_cast<std::size_t>(position));
        // The tables hold fewer characters than the ids that a battle may name.
        if (unit._isVacant || !IsKnownCharacter(unit._characterId)) {
            continue;
        }
        if (GameState::EventBattleCode == kRestoringBattle) {
            // This battle is a trial of skill: the members leave it as fresh as they came.
            unit.SetLife(unit.GetMaxLife());
            unit.SetPointsA(unit.GetMaxPointsA());
            unit.SetPointsB(unit.GetMaxPointsB());
        }
        GameMain::Character(unit._characterId).CopyBackFromUnit(unit);
        const bool alive = !unit.IsLifeEmpty() || unit._diesAtZeroHp;
        const bool keyMember = GameState::ScenarioFlagA && position == GameState::ScenarioValueA;
        const bool storyHolds = GameState::BattleOutcome == BattleResult::Victory && GameState::EventBattleCode >= 20 &&
                                GameState::EventBattleCode <= 25;
        // The hero never leaves, and the member in reserve has no place of its own in the line-up.
        if (alive || keyMember || storyHolds || position == 0 || position >= progress._memberCount + removed) {
            continue;
        }
        // A member who ends the battle with no Life left has fallen, and leaves the party.
        progress.RemoveMemberAtSlot(position - removed);
        EventScriptEngine::SetMemberVariable(unit._characterId, kFallenMember);
        progress._formation = 0;
        progress.CheckFormation();
        _battlePartyMode = progress._formation;
        ++removed;
    }
}

void GamePreset::OnVictory() {
    ApplyVictoryRules();
    // The challenge and the duel series are won for their story alone.
    if (_battle255Flag) {
        return;
    }
    RollGrowth();
    RollItemDrop();
    ComputePointsReward();
    // What the party saw through in the battle is its own once the battle is won.
    for (const int id : GameState::IdList) {
        UnlockEntry(id);
    }
    GameMain::Progress().AdvanceRanks();
    WriteBackResults();
    if (!GameState::EventCode28) {
        BattleAudio::StopMusic();
        BattleAudio::PlayMusic(kVictoryMusic);
    }
}

void GamePreset::UnlockEntry(int id) {
    GameMain::Progress()._learnedSkills[id] = true;
}

void GamePreset::OnDefeat() {
    ApplyDefeatRules();
    if (_forcedEnd) {
        return;
    }
    BattleAudio::StopMusic();
    if (!GameState::EventCode255) {
        BattleAudio::PlayMusic(kDefeatMusic);
    }
}

void GamePreset::OnWithdraw() {
    // Every member of the line-up counts its victories afresh, the one waiting in reserve too.
    for (const int character : GameMain::Progress()._formationSlots) {
        if (IsKnownCharacter(character)) {
            GameMain::Character(character).Misc36 = 0;
        }
    }
    if (GameState::EventCode225To239) {
        ReturnDuelFighters();
        return;
    }
    WriteBackResults();
}

}  // namespace ember
