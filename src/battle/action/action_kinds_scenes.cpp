#include <algorithm>

#include "battle/action/action_resolver.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "battle/units/reaction_state.h"
#include "data/battle/scene_request.h"

// Which scene of its entry an action plays: most actions have one, some a second or a row of them that the actor's
// level, the outcome or the target selects.

namespace ember {
namespace {

constexpr int kStrikeKind = 0;
constexpr int kStrikeKindC = 2;
constexpr int kStrikeKindE = 6;
constexpr int kStrikeKindI = 12;
constexpr int kMultiStrikeKind = 13;
constexpr int kAfflictionKind = 14;
constexpr int kStatChangeKind = 15;
constexpr int kStatusKind = 18;

/// Actions whose miss is shown by the plain miss of the seventh attack.
bool IsShownMissAction(int actionId) {
    constexpr int kFirst = 130;
    constexpr int kMask = 0x103C5;
    const int bit = actionId - kFirst;
    return bit >= 0 && bit <= 16 && ((kMask >> bit) & 1) != 0;
}
constexpr int kMissScene = 7;

/// A strike that shows a miss by another attack's scene, and the strike that leaves its actor hidden.
constexpr int kMissedByFirstStrike = 50;
constexpr int kFirstStrikeScene = 2;
constexpr int kVanishingStrike = 86;
/// The guard stance of the shimmering air: an ally who stands in it with its first reaction armed is marked.
constexpr int kStanceKind = 21;
constexpr int kHeatHaze = 180;
constexpr int kMissedStatChange = 32;
constexpr int kStatChangeMissScene = 1;
/// Actions with a second scene for a practised actor.
constexpr int kSweepingBlade = 82;
constexpr int kFlameLance = 177;
constexpr int kFlameLanceLevel = 20;
constexpr int kMasterSpellA = 198;
constexpr int kMasterSpellB = 205;
constexpr int kMasterLevel = 50;
constexpr int kFlurry = 170;
constexpr int kMostFlurryScene = 9;
/// The restoring remedies that also cure, the more the more practised their actor is.
constexpr int kRestoreKind = 10;
constexpr int kPoultice = 188;
constexpr int kSpringWater = 192;
constexpr int kMoonDew = 208;
constexpr int kCuresThirdLevel = 15;
constexpr int kSecondSceneLevel = 20;
constexpr int kCuresSecondLevel = 30;
constexpr int kMoonDewLevel = 20;
constexpr int kSpringWaterSecondScene = 10;

}  // namespace

void ActionResolver::ShowSceneBeforeTargets(int kind) {
    const int level = Actor->GetSkillLevel(Skill->_category);
    if (kind == kStrikeKindE && ActionId == kSweepingBlade) {
        ShowAnimationVariant(true, ActionId, 1);
    } else if (kind == kStrikeKindI && ActionId == kFlameLance && level >= kFlameLanceLevel) {
        ShowAnimationVariant(ActorIsAlly, ActionId, 1);
    } else if (kind == kStrikeKindI && level == kMasterLevel &&
               (ActionId == kMasterSpellA || ActionId == kMasterSpellB)) {
        ShowAnimationVariant(true, ActionId, 1);
    } else if (kind == kMultiStrikeKind && ActionId == kFlurry) {
        ShowAnimationVariant(ActorIsAlly, ActionId, std::min(level / 5, kMostFlurryScene));
    }
}

void ActionResolver::PrepareTarget(int kind, BattleUnit& target) {
    if (kind != kRestoreKind) {
        return;
    }
    const int level = Actor->GetSkillLevel(Skill->_category);
    if (ActionId == kMoonDew && level >= kMoonDewLevel) {
        target._extraStatus = false;
    }
    if ((ActionId != kPoultice && ActionId != kSpringWater) || level < kCuresThirdLevel) {
        return;
    }
    target._status3 = false;
    if (level >= kSecondSceneLevel) {
        ShowAnimationVariant(ActorIsAlly, ActionId, 1);
    }
    if (level >= kCuresSecondLevel) {
        target._status2 = false;
        ShowAnimationVariant(ActorIsAlly, ActionId, ActionId == kSpringWater ? 2 : 1);
    }
}

void ActionResolver::ShowSceneOfTarget(int kind) {
    const bool missShown = kind == kStrikeKindC || kind == kAfflictionKind || kind == kStatusKind;
    if (missShown && Popup->_markA && ActorIsAlly && IsShownMissAction(ActionId)) {
        ShowAnimationVariant(true, kMissScene, 0);
    }
}

void ActionResolver::ShowSceneAfterTargets(int kind) {
    if (kind == kStrikeKind && ActorIsAlly) {
        if (ActionId == kMissedByFirstStrike && Popup->_markA) {
            ShowAnimationVariant(true, kFirstStrikeScene, 0);
        } else if (ActionId == kVanishingStrike) {
            Actor->_isUntargetable = true;
            Result->_actorMark = false;
        }
    }
    if (kind == kStanceKind && ActionId == kHeatHaze && ActorIsAlly && Actor->_reaction != nullptr &&
        Actor->_reaction->GetState219() && !Actor->_isUntargetable) {
        Result->_actorMark = true;
    }
    if (kind == kStatChangeKind && ActionId == kMissedStatChange && Popup->_markA) {
        ShowAnimationVariant(true, kStatChangeMissScene, 0);
    }
    if (kind == kRestoreKind && ActionId == kSpringWater) {
        const int level = Actor->GetSkillLevel(Skill->_category);
        const int variant = level < kSpringWaterSecondScene ? 0 : (level < kSecondSceneLevel ? 1 : 2);
        ShowAnimationVariant(ActorIsAlly, ActionId, variant);
    }
}

}  // namespace ember
