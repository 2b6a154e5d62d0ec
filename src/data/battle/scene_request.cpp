/*
 * Builds the requests that describe one battle scene each, in one of two ways. Action scenes grow
 * from action records, whose fields are spread over parallel lists so that one index means the
 * same target in each; later records for the same unit, or a second half of the action, are folded
 * into those entries. The setup methods instead fill just the few lists their kind reads and set
 * the kind.
 */
#include "data/battle/scene_request.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/battle_slots.h"
#include "data/progress/progress_record.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

/// The plain formation for a party of one to five.
constexpr std::array kFormationByLastPosition = {31, 29, 24, 16, 0};

constexpr int kChallengerNameId = 311;

// Needs both indices inside the list, since `at` throws `std::out_of_range` otherwise.
template <typename List>
void SwapEntries(List& list, int i, int j) {
    // The explicit value type matters for `std::vector<bool>`: `auto` would keep a proxy to the
    // element, which would show the new value after the next line and leave both entries equal.
    const typename List::value_type first = list.at(i);
    list.at(i) = list.at(j);
    list.at(j) = first;
}

void AddIfHappened(std::vector<int>& flagged, int eventSlot, int unitId) {
    if (eventSlot != slots::kNone) {
        flagged.push_back(unitId);
    }
}

}  // namespace

// Every list takes exactly one entry per call, which keeps the indices aligned; a new per-target
// list has to be filled here too. The weak-point bits are one value for the whole scene, and the
// event lists grow only when their event happened, so neither can be read by target index.
void SceneRequest::AddTarget(const BattleActionRecord& record) {
    _targetSlots.push_back(record._unitId);
    _targetValues.push_back(record._value);
    _targetHit.push_back(record._hit);
    _targetMarkB.push_back(record._markB);
    _targetLifeLost.push_back(record._lifeLost);
    _targetSubStateBits |= record._subStateBits;
    _targetStatusA.push_back(record._statusA);
    _targetNoEffect.push_back(record._noEffect);
    _targetReactions.push_back(record._reaction);
    _targetStatusCodes.push_back(record._statusCode);
    _targetFlagC.push_back(record._flagC);
    _targetFlagD.push_back(record._flagD);
    _targetConditionLevels.push_back(record._conditionLevel);
    _targetHpBands.push_back(record._hpBand);
    _targetExtras.push_back(record._extra);
    _targetMarkA.push_back(record._markA);
    _targetStatusB.push_back(record._statusB);
    AddIfHappened(_flaggedTargetsA, record._eventSlotA, record._unitId);
    AddIfHappened(_flaggedTargetsB, record._eventSlotB, record._unitId);
    AddIfHappened(_flaggedTargetsC, record._eventSlotC, record._unitId);
    AddIfHappened(_flaggedTargetsD, record._eventSlotD, record._unitId);
    AddIfHappened(_flaggedTargetsE, record._eventSlotE, record._unitId);
}

void SceneRequest::AddActor(const BattleActionRecord& record) {
    _actorSlots.push_back(record._unitId);
    _actorStatusCodes.push_back(record._statusCode);
    _actorFlagC.push_back(record._flagC);
    _actorFlagD.push_back(record._flagD);
    _actorConditionLevels.push_back(record._conditionLevel);
    _actorHpBands.push_back(record._hpBand);
}

void SceneRequest::AddOrMergeTarget(BattleActionRecord& record) {
    const bool shielded = record._eventSlotD != slots::kNone;
    // Done before the lookup, so that a new entry and a merged one both see the cleared mark.
    if (shielded) {
        record._markA = false;
    }
    const auto entry = std::ranges::find(_targetSlots, record._unitId);
    if (entry == _targetSlots.end()) {
        AddTarget(record);
        return;
    }

    // The position in the slot list serves as index into the other lists, which holds only for
    // targets that came in through `AddTarget`.
    const auto k = entry - _targetSlots.begin();
    // Negative values are codes, not amounts, and must not enter the sum. A first amount replaces
    // `kNothing`, later ones add up: 30 and then 12 leave 42.
    if (record._value >= 0) {
        int& value = _targetValues.at(k);
        value = value == value_codes::kNothing ? record._value : value + record._value;
    }
    if (shielded && std::ranges::count(_flaggedTargetsD, record._eventSlotD) == 0) {
        _flaggedTargetsD.push_back(record._eventSlotD);
    }
    // One hit is enough to count as hit, while the three marks below survive only if every record
    // for this unit carries them. The Health band is simply that of the latest record.
    _targetHit.at(k) = _targetHit.at(k) || record._hit;
    _targetMarkB.at(k) = _targetMarkB.at(k) && record._markB;
    _targetMarkA.at(k) = _targetMarkA.at(k) && record._markA;
    _targetNoEffect.at(k) = _targetNoEffect.at(k) && record._noEffect;
    _targetHpBands.at(k) = record._hpBand;
}

// `other` must list the same targets in the same order, because entries are matched by index
// alone; a shorter list there makes `at` throw.
void SceneRequest::MergeFrom(const SceneRequest& other) {
    _targetValues = other._targetValues;
    for (std::size_t i = 0; i < _targetLifeLost.size(); ++i) {
        // Tested before the flags are combined below, so it means a life lost in the first half.
        // Such a target shows `kDefeated` in place of the second half's value, whereas one that
        // falls only in the second half keeps its value.
        if (_targetLifeLost[i]) {
            _targetValues.at(i) = value_codes::kDefeated;
        }
        _targetLifeLost[i] = other._targetLifeLost.at(i) || _targetLifeLost[i];
        _targetHit.at(i) = other._targetHit.at(i) || _targetHit.at(i);
        _targetMarkB.at(i) = other._targetMarkB.at(i) && _targetMarkB.at(i);
        _targetMarkA.at(i) = other._targetMarkA.at(i) && _targetMarkA.at(i);
        _targetNoEffect.at(i) = other._targetNoEffect.at(i) && _targetNoEffect.at(i);
        _targetHpBands.at(i) = std::max(_targetHpBands.at(i), other._targetHpBands.at(i));
    }
}

void SceneRequest::SwapTargets(int i, int j) {
    if (i == j) {
        return;
    }
    // The lists are grouped by element type because a braced list of pointers needs a single type.
    // Each list must reach both indices, so a request filled by a setup method, with most lists
    // empty, would throw here.
    for (auto* list : {&_targetSlots, &_targetValues, &_targetHpBands}) {
        SwapEntries(*list, i, j);
    }
    for (auto* list : {&_targetHit, &_targetMarkB, &_targetLifeLost, &_targetStatusA, &_targetNoEffect, &_targetFlagC,
                       &_targetFlagD, &_targetMarkA, &_targetStatusB}) {
        SwapEntries(*list, i, j);
    }
    SwapEntries(_targetReactions, i, j);
    SwapEntries(_targetStatusCodes, i, j);
    SwapEntries(_targetConditionLevels, i, j);
}

// Appends to the lists without clearing them, so it expects a fresh request.
void SceneRequest::SetupKind5(int actor, int target, int value) {
    _actorSlots.push_back(actor);
    _targetSlots.push_back(target);
    _targetValues.push_back(value);
    _kind = SceneKind::Kind5;
}

void SceneRequest::SetupKind6(std::vector<int> slotIds) {
    _actorSlots = std::move(slotIds);
    _kind = SceneKind::Kind6;
}

void SceneRequest::SetupKind7(int position) {
    // Looked up before anything is changed. Position 2, for example, gives formation 24.
    const int formation = At(kFormationByLastPosition, position);
    _actorSlots.push_back(position);
    _targetValues.push_back(formation);
    // The party's stored formation changes at once, when the request is built and not when the
    // scene is played.
    GameMain::Progress()._formation = formation;
    _kind = SceneKind::MemberJoins;
}

void SceneRequest::SetupKind11(std::vector<int> slotIds) {
    _actorSlots = std::move(slotIds);
    _kind = SceneKind::Kind11;
}

// Actor and target are the same slot, and both texts are fetched now, in the language set at this
// moment.
void SceneRequest::SetupEnemySkillScene(int scriptNumber) {
    _actorSlots.push_back(slots::kFirstEnemy);
    _targetSlots.push_back(slots::kFirstEnemy);
    _targetHpBands.push_back(hp_bands::kNormal);
    _kind = SceneKind::EnemySkill;
    _scriptNumber = scriptNumber;
    _actorName = MessageTable::GetTextInCurrentLanguage(MessageCategory::Enemy, kChallengerNameId);
    // The skill texts are numbered one above the scripts: script 214 takes text 215.
    _skillName = MessageTable::GetTextInCurrentLanguage(MessageCategory::EnemySkill, scriptNumber + 1);
}

}  // namespace ember
