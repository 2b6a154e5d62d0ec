/*
 * Chooses what the enemies do in a round and queues it as commands. A group plan may be rolled
 * first; then the ready enemies take one of three paths: two actions, the challenger's own scheme,
 * or one choice per action left. The paths share _choiceFlag, the hand in use: it selects the
 * value row, from which an action is picked by a randomly drawn tier, and it is stored in the
 * command. It therefore has to be set before the row lookup and before AddEnemyCommand.
 */
#include <algorithm>
#include <array>

#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/master/battle_static_tables.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// What an enemy whose rule says so opens a battle with, one drawn at random.
constexpr std::array<int, 3> kOpeningActions = {1, 2, 3};
/// The forms of the challenger, who chooses by rules of its own.
constexpr int kFirstChallengerForm = 310;
constexpr int kLastChallengerForm = 313;
/// Only enemies of the sixteen groups measure themselves against the party's rank.
constexpr int kLastGroupedEnemy = 255;
constexpr int kEnemiesPerGroup = 16;
constexpr int kRankPerTier = 32;
constexpr int kHighestTier = 7;
/// AI types up to this one hold back when they are not in the front line.
constexpr int kCautiousAiType = 3;

}  // namespace

void BattleFlowManager::RunEnemyCommandPhase() {
    if (GameState::RoundFlagC) {
        return;
    }
    _enemyCommands->clear();
    // This may append the group unit to _readyEnemies, so it has to run before the loop; growing
    // the list during iteration could invalidate the iterators.
    RollEnemyGroupPlan();
    for (BattleUnit* unit : _readyEnemies) {
        if (unit->_actsTwice) {
            ChooseTwoEnemyActions(*unit);
            continue;
        }
        const bool challenger = unit->_characterId >= kFirstChallengerForm && unit->_characterId <= kLastChallengerForm;
        if (GameState::EventCode255 && challenger) {
            ChooseChallengerActions(*unit);
            continue;
        }
        // The group unit's command is held in _groupCommand instead, and an id of -1 must not
        // reach the EnemyTable lookup below.
        if (unit->_slotId == slots::kEnemyGroup || unit->_characterId == -1) {
            continue;
        }
        const EnemyData row = MasterData::EnemyTable[unit->_characterId];
        const int passes = unit->_actionsLeft;
        for (int pass = 0; pass < passes; ++pass) {
            ChooseSingleEnemyAction(*unit, row);
        }
    }
}

// Turns the enemy's pattern into at most one command. A pattern is either a list id or a special
// code, and the codes are resolved first: the state code becomes a list id and goes on, while the
// others end the choice here.
void BattleFlowManager::ChooseSingleEnemyAction(const BattleUnit& unit, const EnemyData& row) {
    int pattern = ChooseEnemyPattern(row, unit._participates, row._listRule);
    if (pattern == EnemyData::kListByState) {
        _choiceFlag = GameState::BattleFlagE ? 1 : 0;
        pattern = row.GetActionList(GameState::BattleFlagE);
    } else if (pattern == EnemyData::kOpeningAction) {
        AddEnemyCommand(unit._slotId, kOpeningActions[GameUtil::RandomRange(0, 3)]);
        return;
    } else if (pattern == EnemyData::kSignatureAction) {
        AddEnemyCommand(unit._slotId, BattleStaticTables::LookupActionForKey(unit._characterId));
        return;
    }
    if (pattern == EnemyData::kIdle) {
        return;
    }
    _choiceFlag = pattern != row._actionListA ? 1 : 0;
    if (pattern == EnemyData::kNoList) {
        return;
    }
    const ValueRow values = GetHandValueRow(unit, row);
    const int gap = GetLevelGap(unit);
    const int draw = GameUtil::RandomRange(0, GetTierSpread() + 1);
    // Level 2, a gap of 1 and a spread of 1 give tier 3 or 4; level 6 with a gap of 2 is held at
    // 7.
    const int tier = std::clamp(row._actionLevel + gap + draw, 0, kHighestTier);
    const int action = PickAction(unit, values, tier, unit._slotTable->GetEntryGroup(_choiceFlag));
    if (MasterData::EnemySkills[action]._roundStartCommit || unit._participates) {
        AddEnemyCommand(unit._slotId, action);
    }
}

// Each full 32 points by which the battle rank exceeds the rank of the enemy's group add one tier.
// Enemy 37 is in group 2; with ranks 150 and 60 the gap is 90 / 32 = 2. A lower battle rank gives
// 0, not a penalty.
int BattleFlowManager::GetLevelGap(const BattleUnit& unit) const {
    if (unit._characterId > kLastGroupedEnemy) {
        return 0;
    }
    const ProgressRecord& progress = GameMain::Progress();
    const int group = unit._characterId / kEnemiesPerGroup;
    return std::max(progress._battleRank - progress._areaRanks[group], 0) / kRankPerTier;
}

int BattleFlowManager::GetTierSpread() const {
    // Grows by three sixteenths per round, rounded down. With BattleSettingC at 0, rounds 1 to 6
    // give 0, rounds 7 to 11 give 1 and round 12 gives 2.
    return ((GameState::BattleSettingC + _roundNumber) * 3 - 3) / 16;
}

int BattleFlowManager::PickAction(const BattleUnit& unit, const ValueRow& row, int tier, int group) const {
    return row.Pick(tier, unit.GetPointsA(), unit.GetPointsB(), group);
}

int BattleFlowManager::ChooseEnemyPattern(const EnemyData& row, bool participates, int aiType) const {
    // The coin is tossed only for a cautious type that isn't participating, and one side of it
    // picks list B; otherwise the round number decides.
    if (aiType <= kCautiousAiType && !participates && GameUtil::RandomRange(0, 2) == 0) {
        return row._actionListB;
    }
    return row.PickActionList(_roundNumber);
}

// Reads the hand from _choiceFlag, so the caller sets that first. A hand other than 0 or 1, or a
// slot entry of -1, leads to a lookup with -1.
ValueRow BattleFlowManager::GetHandValueRow(const BattleUnit& unit, const EnemyData& row) const {
    int id = -1;
    if ((_choiceFlag == 0 || _choiceFlag == 1) && unit._slotTable->GetEntryId(_choiceFlag) != -1) {
        id = row.GetActionList(_choiceFlag == 1);
    }
    return MasterData::FindValueRow(id);
}

void BattleFlowManager::AddEnemyCommand(int actorSlot, int actionId) {
    const EnemySkillRow& skill = MasterData::EnemySkills[actionId];
    const BattleUnit& actor = UnitAt(actorSlot);
    int target = slots::kNone;
    switch (skill._targetScope) {
        case TargetScope::Default:
            target = _allies->PickRandomTargetable();
            break;
        case TargetScope::OwnSide:
        case TargetScope::OpposingSide: {
            const bool opponents = skill._targetScope == TargetScope::OpposingSide;
            const bool byRule = actor.DrawAimByRule();
            const Party& party = opponents ? *_allies : *_enemies;
            if (byRule) {
                target = party.PickByStrategy(skill._aiTargetRule, opponents);
            } else {
                target = opponents ? party.PickWeightedStandingTarget() : party.PickAnyTargetable();
            }
            // An action against the other side that finds nobody to aim at becomes a guard; one
            // for the own side is queued with kNone as its target.
            if (opponents && target == slots::kNone) {
                _enemyCommands->push_back({actorSlot, slots::kNone, action_ids::kGuard, 0, _choiceFlag});
                return;
            }
            break;
        }
        case TargetScope::NoSingleTarget:
            break;
        case TargetScope::Self:
            target = actorSlot;
            break;
        default:
            return;
    }
    _enemyCommands->push_back({actorSlot, target, actionId, 0, _choiceFlag});
}

// Queues two actions: the first is the signature action or follows the pattern, the second comes
// from hand 1 whatever the pattern. Gap and spread are worked out once, but each tier has its own
// draw.
void BattleFlowManager::ChooseTwoEnemyActions(const BattleUnit& unit) {
    const EnemyData row = MasterData::EnemyTable[unit._characterId];
    const int gap = GetLevelGap(unit);
    const int spread = GetTierSpread();
    const int pattern = ChooseEnemyPattern(row, unit._participates, row._listRule);
    const auto chooseFromHand = [&](int hand) {
        _choiceFlag = hand;
        const ValueRow values = GetHandValueRow(unit, row);
        const int draw = GameUtil::RandomRange(0, spread + 1);
        const int tier = std::clamp(row._actionLevel + gap + draw, 0, kHighestTier);
        AddEnemyCommand(unit._slotId, PickAction(unit, values, tier, unit._slotTable->GetEntryGroup(hand)));
    };
    if (pattern == EnemyData::kSignatureAction) {
        AddEnemyCommand(unit._slotId, BattleStaticTables::LookupActionForKey(unit._characterId));
    } else {
        chooseFromHand(!GameState::EventCode255 && pattern != row._actionListA ? 1 : 0);
    }
    chooseFromHand(1);
}

}  // namespace ember

namespace ember {
namespace {

/// A chance class of a group plan, in eighths.
int GroupPlanEighths(int chanceClass) {
    // Class 3 yields 5, so draws 1 to 5 out of 1 to 8 succeed; class 5 succeeds on each draw and
    // an unlisted class on none.
    switch (chanceClass) {
        case 1:
            return 2;
        case 2:
            return 4;
        case 3:
            return 5;
        case 4:
            return 6;
        case 5:
            return 8;
        default:
            return 0;
    }
}

constexpr int kSureEighths = 8;

}  // namespace

// Gives each challenger form its own number of actions and choice of hands, overwriting
// _actionsLeft. The level gap that other enemies add to the tier plays no part here.
void BattleFlowManager::ChooseChallengerActions(BattleUnit& unit) {
    const EnemyData row = MasterData::EnemyTable[unit._characterId];
    const int spread = GetTierSpread();
    const auto act = [&](int hand, int cap) {
        _choiceFlag = hand;
        const ValueRow values = GetHandValueRow(unit, row);
        int tier = row._actionLevel + GameUtil::RandomRange(0, spread + 1);
        // A negative cap skips the clamp altogether, including its lower bound of 0.
        if (cap >= 0) {
            tier = std::clamp(tier, 0, cap);
        }
        AddEnemyCommand(unit._slotId, PickAction(unit, values, tier, unit._slotTable->GetEntryGroup(hand)));
    };
    constexpr int kFullCap = 7;
    constexpr int kLowCap = 3;
    constexpr int kNoCap = -1;
    switch (unit._characterId) {
        case kFirstChallengerForm:
            unit._actionsLeft = 1;
            act(_roundNumber % 2 == 0 ? 1 : 0, kFullCap);
            return;
        case kFirstChallengerForm + 1: {
            const int plan = GameUtil::RandomRange(0, 10);
            if (plan < 4) {
                unit._actionsLeft = 1;
                act(GameUtil::RandomRange(0, 2), kFullCap);
                return;
            }
            unit._actionsLeft = 2;
            act(0, kFullCap);
            act(1, kFullCap);
            ++unit._actionsLeft;
            return;
        }
        case kFirstChallengerForm + 2: {
            // Either three actions, the last two from hand 1 with tiers up to 3, or two from hand
            // 0, the second without a cap.
            const int plan = GameUtil::RandomRange(0, 2);
            unit._actionsLeft = plan != 0 ? 3 : 2;
            act(0, kFullCap);
            if (plan != 0) {
                act(1, kLowCap);
                act(1, kLowCap);
            } else {
                act(0, kNoCap);
            }
            return;
        }
        default: {
            const int plan = GameUtil::RandomRange(0, 10);
            // Draws 0 to 2 give two actions, 3 to 6 give three and 7 to 9 give four.
            unit._actionsLeft = plan < 3 ? 2 : (plan >= 7 ? 4 : 3);
            for (int action = 0; action < unit._actionsLeft; ++action) {
                act(0, kFullCap);
            }
            return;
        }
    }
}

void BattleFlowManager::RollEnemyGroupPlan() {
    if (GameState::BattleOrigin != battle_origins::kScripted || GameState::EventBattleCode < 1 ||
        GameState::EventBattleCode > kBattleDefinitionCount) {
        return;
    }
    const int set = MasterData::BattleDefinitionTable[GameState::EventBattleCode - 1]._battleEvent;
    if (set <= 0 || set > std::ssize(MasterData::BattleEventTable)) {
        return;
    }
    // Cleared before the draw, so an earlier round's plan doesn't linger when this draw fails or
    // no option fits.
    _groupCommand._actionId = action_ids::kNone;
    const BattleEventData& plans = MasterData::BattleEventTable[set - 1];
    const int draw = GameUtil::RandomRange(1, 9);
    int eighths = GroupPlanEighths(plans._chanceClass);
    // Type 1 is certain in round 1, type 2 in rounds 1 to 3 and type 3 in each round; otherwise
    // the chance class decides.
    const bool certain = (plans._conditionType == 1 && _roundNumber == 1) ||
                         (plans._conditionType == 2 && _roundNumber < 4) || plans._conditionType == 3;
    if (certain) {
        eighths = kSureEighths;
    }
    if (eighths >= draw) {
        SetUpEnemyGroupPlan(plans);
    }
}

// Collects the options whose flagged positions are all ready, draws one, and prepares the group
// unit and its members for it. With no option ready, nothing is changed and the group command
// stays empty.
void BattleFlowManager::SetUpEnemyGroupPlan(const BattleEventData& plans) {
    std::vector<int> candidates;
    for (int option = 0; option < std::ssize(plans._options); ++option) {
        const BattleEventOption& entry = plans._options[option];
        if (entry._partyActionId == -1) {
            continue;
        }
        bool ready = true;
        for (int position = 0; position < slots::kFieldPositions; ++position) {
            ready = ready && (entry._positionFlags[position] != 1 || _enemies->GetMember(position).IsReadyForCommand());
        }
        if (ready) {
            candidates.push_back(option);
        }
    }
    if (candidates.empty()) {
        return;
    }
    const int option = candidates[GameUtil::RandomRange(0, static_cast<int>(candidates.size()))];
    const BattleEventOption& entry = plans._options[option];
    std::vector<int> members;
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        if (entry._positionFlags[position] == 1) {
            members.push_back(position + slots::kFirstEnemy);
        }
    }
    BattleUnit& group = UnitAt(slots::kEnemyGroup);
    group._isVacant = true;
    group._turnDone = false;
    group.SetOrderBase(5);
    group._orderFixed = true;
    group._pendingCommands = members;
    group._isAlly = false;
    group._levelRate = 1.0F;
    for (const int slot : members) {
        BattleUnit& member = UnitAt(slot);
        member.SetOrderBase(0);
        member._orderFixed = true;
        member._isAutomatic = true;
    }
    const Party::UnitList allies = _allies->ToList();
    // Without a targetable ally this stops before the command is set, so the group isn't listed as
    // ready and _groupCommand keeps kNone.
    if (std::ranges::none_of(allies, [](const BattleUnit* ally) { return ally->IsPresentAndTargetable(); })) {
        return;
    }
    _groupCommand = {slots::kEnemyGroup, _allies->PickWeightedTarget(), entry._partyActionId, -1, option};
    _readyEnemies.push_back(&group);
    _participants.push_back(&group);
}

}  // namespace ember
