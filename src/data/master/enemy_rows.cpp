/*
 * Makes an enemy's choices in battle: which action list it follows, which skill it takes from a
 * list's eight slots, and which drop it leaves. `PickActionListByRule` answers with a list id or
 * with a code of zero or below. The skill picks weigh the slots by level and cost, reading costs
 * from the master tables.
 */
#include "data/master/enemy_rows.h"

#include <vector>

#include "core/util/game_util.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

// These numbers are matched against the rule stored with the enemy, so they must keep their
// values.
enum class ListRule {
    NearlyAlwaysA = 0,
    MostlyA = 1,
    Even = 2,
    MostlyB = 3,
    AlwaysA = 4,
    AlwaysB = 5,
    Alternating = 6,
    SignatureFirst = 7,
    OpeningFirst = 8,
    ByState = 9,
    Idle = 31,
};

constexpr int kListDrawSides = 8;
constexpr int kFirstPhase = 1;

// A position past the eighth slot gives slot 0 again: at level 9, slot 0 fills three of the ten
// candidates.
int SlotAt(const ValueRow& set, int position) {
    return set._slots[HasIndex(set._slots, position) ? position : 0];
}

int PickOneOf(const std::vector<int>& candidates, int whenEmpty) {
    if (candidates.empty()) {
        return whenEmpty;
    }
    return At(candidates, GameUtil::RandomRange(0, static_cast<int>(candidates.size())));
}

bool NeedsNoOpponent(const EnemySkillRow& skill) {
    return skill._autoTarget || skill._targetScope == TargetScope::OwnSide || skill._targetScope == TargetScope::Self;
}

}  // namespace

int EnemyData::PickActionListByRule(int phase, int rule) const {
    // Drawn even by the rules that ignore it, so that the random sequence does not depend on the rule.
    const int draw = GameUtil::RandomRange(0, kListDrawSides);
    // This call makes a draw of its own, and that second draw decides the list.
    const auto mostlyA = [&] { return PickActionListByRule(phase, static_cast<int>(ListRule::MostlyA)); };
    switch (static_cast<ListRule>(rule)) {
        case ListRule::NearlyAlwaysA:
            return GetActionList(draw == 0);
        case ListRule::MostlyA:
            // Draws run from 0 to 7, so 6 and 7 choose list B: 2 chances in 8.
            return GetActionList(draw >= kListDrawSides * 3 / 4);
        case ListRule::Even:
            return GetActionList(draw >= kListDrawSides / 2);
        case ListRule::MostlyB:
            return GetActionList(draw >= kListDrawSides / 4);
        case ListRule::AlwaysA:
            return _actionListA;
        case ListRule::AlwaysB:
            return _actionListB;
        case ListRule::Alternating:
            return GetActionList(phase % 2 == 0);
        case ListRule::SignatureFirst:
            return phase == kFirstPhase ? kSignatureAction : mostlyA();
        case ListRule::OpeningFirst:
            return phase == kFirstPhase ? kOpeningAction : mostlyA();
        case ListRule::ByState:
            return kListByState;
        case ListRule::Idle:
            return kIdle;
    }
    return kNoList;
}

int ValueRow::Pick(int level, int pointsA, int pointsB, int fallback) const {
    std::vector<int> candidates;
    for (int position = 0; position <= level; ++position) {
        const int skill = SlotAt(*this, position);
        // The fallback takes the place of a skill that costs too much, so the other slots keep
        // their odds; its own cost is not checked here.
        candidates.push_back(MasterData::CanAffordEnemySkill(skill, pointsA, pointsB) ? skill : fallback);
    }
    return PickOneOf(candidates, 0);
}

int ValueRow::PickRestricted(int level, int pointsA, int pointsB) const {
    std::vector<int> candidates;
    for (int position = 0; position <= level; ++position) {
        const int skill = SlotAt(*this, position);
        // Rejected slots drop out entirely, which raises the odds of the rest.
        if (MasterData::CanAffordEnemySkill(skill, pointsA, pointsB) &&
            NeedsNoOpponent(MasterData::EnemySkills[skill])) {
            candidates.push_back(skill);
        }
    }
    return PickOneOf(candidates, -1);
}

int SpoilsRow::Get(int index) const {
    const std::array drops = {Drop0, Drop1, Drop2, Drop3};
    return HasIndex(drops, index) ? At(drops, index) : Drop0;
}

}  // namespace ember
