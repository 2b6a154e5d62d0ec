/*
 * Lets an ally's strike be followed by a second one from its other held slot, with the damage of
 * both landing as one sum. CheckFollowUp picks the second slot, PrepareFollowUp publishes the
 * first blow and turns the resolver's action, skill and result over to the second, and
 * CombineFollowUp adds the two amounts and hits the target. They must run in that order, because
 * FollowUpSlotIndex, CarriedAmount and DoubleFollowUp carry the state from one step to the next.
 */
#include <algorithm>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/units/battle_formulas.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "battle/units/reaction_state.h"
#include "battle/units/unit_slot_table.h"
#include "battle/units/unit_sub_state.h"
#include "core/game_main.h"
#include "data/battle/action_ids.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/battle_static_tables.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// Two characters who never strike a second time.
constexpr int kSingleStrikerA = 16;
constexpr int kSingleStrikerB = 41;
constexpr int kFixedHitKind = 5;
/// Spells and what lies beyond them are never followed up.
constexpr int kLastFollowedAction = 170;
constexpr float kBoost = 1.25F;
constexpr float kMostMultiplier = 24.0F;

}  // namespace

// FollowUpSlotIndex is written before the last tests, so it means something only when this returns
// true.
bool ActionResolver::CheckFollowUp() {
    if (!ActorIsAlly || IsNested) {
        return false;
    }
    if (Actor->_characterId == kSingleStrikerA || Actor->_characterId == kSingleStrikerB || !Actor->_equipmentFlag191) {
        return false;
    }
    // A committed actor strikes once, unless its shield stance stands.
    if (!Actor->_reaction->GetState219() && Actor->_subState->_actedMark) {
        return false;
    }
    const UnitSlotTable& hands = *Actor->_slotTable;
    // A SlotIndex outside the table skips this test but still goes on to the search for another
    // entry.
    if (SlotIndex >= 0 && SlotIndex < UnitSlotTable::kSlotCount && hands.IsEntryDisabled(SlotIndex)) {
        return false;
    }
    FollowUpSlotIndex = hands.FindOtherUsableEntry(SlotIndex);
    if (FollowUpSlotIndex == -1) {
        return false;
    }
    const int kind = Skill->_linkIndexA;
    const auto& kinds = BattleStaticTables::_specialSkills;
    if (std::ranges::find(kinds, kind) == kinds.end() || kind == kFixedHitKind || ActionId > kLastFollowedAction) {
        return false;
    }
    // Only a skill with the default area and neither switch passes, so the sum has a single target
    // to land on.
    return Skill->_paramF == ActionArea{} && !Skill->_switches[BattleSkill::kCommitsActor] &&
           !Skill->_switches[BattleSkill::kHitsAll];
}

void ActionResolver::PrepareFollowUp() {
    int carried = Popup->_value;
    if (Sequence.Multiplier != 1.0F) {
        // The first blow's multiplier is applied here, since the sequence is prepared anew for the
        // second.
        carried = std::max(BattleFormulas::Truncate(Sequence.Multiplier * static_cast<float>(carried)), 0);
    }
    CarriedAmount = std::clamp(carried, 0, BattleFormulas::kMostDamage);

    // The first blow is shown without its number; the second shows both.
    Actor->_result = Popup;
    Actor->PostResult();
    Result->AddActor(*Popup);
    Popup->_value = value_codes::kNothing;
    Popup->_hit = false;
    Result->_targetValues.insert(Result->_targetValues.begin(), value_codes::kNothing);
    Publish();

    // Read while ActionId still names the first blow; it is overwritten below.
    DoubleFollowUp = Actor->_specialItem249 && ActionId == action_ids::kBareHands;
    Popup->Reset();
    Result = std::make_shared<SceneRequest>();
    CurrentTarget = &UnitAt(TargetSlot);
    CurrentTarget->_result = Popup;
    // Each step feeds the next: the slot gives the action, the action the skill, and the scene is
    // filled from all three. StandardPreSteps is bypassed, so ApplyCosts and LearnFromTarget do
    // not run again.
    SlotIndex = FollowUpSlotIndex;
    ActionId = Actor->_slotTable->GetEntryKindGroup(SlotIndex);
    ReloadSkill(ActionId);
    FillStandardResult();
    PrepareSequence();
}

float ActionResolver::GetFollowUpMultiplier(const BattleUnit& target) const {
    float multiplier = Sequence.Multiplier;
    if (Skill->MatchesTargetFlag(*Actor)) {
        multiplier *= kBoost;
    }
    const bool spell = ActionId >= action_ids::kFirstSpell && ActionId <= action_ids::kLastSpell;
    // A match with either stage value gives one boost, not two: with RoundStage at 4, category 9
    // qualifies.
    if (spell &&
        (Skill->_category == GameState::RoundStage + 5 || Skill->_category == GameState::RoundStageValue + 5)) {
        multiplier *= kBoost;
    }
    if (Party::FirstMembersCanAct() && Actor->_resistance.IsWeakTo(Skill->_category)) {
        multiplier *= kBoost;
    }
    if (Actor->GetRateMultiplier() != 1.0F) {
        multiplier *= Actor->GetRateMultiplier();
    }
    if (Actor->_excludedMark) {
        multiplier *= 2.0F;
    }
    // The scale is a percentage taken off: 30 leaves 0.7 of the multiplier. Above 100 the product
    // turns negative, and the final clamp makes it 0.
    if (target._isAlly && GameState::ActionAttributesA.Intersects(Skill->_attributes)) {
        multiplier *= 1.0F - GameState::ActionScaleA / 100.0F;
    } else if (!target._isAlly && GameState::ActionAttributesB.Intersects(Skill->_attributes)) {
        multiplier *= 1.0F - GameState::ActionScaleB / 100.0F;
    }
    if (target._alertBlocked || target._resistanceMark) {
        multiplier *= 0.5F;
    }
    if (DoubleFollowUp) {
        multiplier *= 2.0F;
    }
    return std::clamp(multiplier, 0.0F, kMostMultiplier);
}

void ActionResolver::CombineFollowUp() {
    // Taken before Result is replaced; a second blow without values adds 0.
    const int second = Result->_targetValues.empty() ? 0 : Result->_targetValues.front();
    const std::shared_ptr<SceneRequest> shown = Result;
    Popup->Reset();
    Result = std::make_shared<SceneRequest>();

    BattleUnit& target = *CurrentTarget;
    const float multiplier = GetFollowUpMultiplier(target);
    // With 120 carried, a second value of 80 and a multiplier of 1.25, 100 is added and the target
    // takes 220.
    const int added = std::max(BattleFormulas::Truncate(multiplier * static_cast<float>(second)), 0);
    const int total = std::clamp(CarriedAmount + added, 0, BattleFormulas::kMostDamage);
    target._result = Popup;
    target.TakeHpDamage(total);
    target.PostResult();
    Result->AddTarget(*Popup);

    Result->_actorSlots = shown->_actorSlots;
    Result->_actorFlag = shown->_actorFlag;
    Result->_kind = shown->_kind;
    Result->_scriptNumber = shown->_scriptNumber;
    Result->_skillName = shown->_skillName;
    Result->_targetSubStateBits = shown->_targetSubStateBits;

    // The first blow's scene plays the second's script and the combined scene the first's.
    SceneRequest& first = *GameState::SceneParticipants.back();
    // Relies on the first blow's scene still being the last in SceneParticipants, so nothing may
    // be appended between its publishing and this swap.
    std::swap(first._kind, Result->_kind);
    std::swap(first._scriptNumber, Result->_scriptNumber);
    first._targetSubStateBits = 0;
    first._actorFlag = 0;
    // The code was left out of the swap, so it still holds the first blow's action, and later
    // steps see that action and its skill again.
    ActionId = first._code;
    ReloadSkill(ActionId);
}

}  // namespace ember
