#include <algorithm>

#include "battle/action/action_resolver.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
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
constexpr int kGradedKind = 40;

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

void ActionResolver::ShowSceneOfTarget(int kind, int grade) {
    const bool missShown = kind == kStrikeKindC || kind == kAfflictionKind || kind == kStatusKind;
    if (missShown && Popup->_markA && ActorIsAlly && IsShownMissAction(ActionId)) {
        ShowAnimationVariant(true, kMissScene, 0);
    }
    if (kind == kGradedKind && ActorIsAlly) {
        ShowAnimationVariant(true, ActionId, grade);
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
    if (kind == kStatChangeKind && ActionId == kMissedStatChange && Popup->_markA) {
        ShowAnimationVariant(true, kStatChangeMissScene, 0);
    }
}

}  // namespace ember
