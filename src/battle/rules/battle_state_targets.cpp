/*
 * Turns an effect kind into two lists by combining a few small pickers over the acting combatants
 * of either side. Picking is not free of side effects: random picks consume rolls and can set
 * effectMarks, which other kinds read back through the marked picker. Kind 12 thus has to run
 * before kind 13, and kinds 2 or 21 before 40 and 46, for those to find fresh marks. Mark 4 also
 * selects the strikers in StrikerStrikes, and mark 8 those CapStrength retires.
 */
#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// Which combatants an effect concerns: for every effect kind, a primary and a secondary list of indices (or plain
// sequence numbers where an effect only needs a count). Some picks are random and leave marks for later kinds.

namespace ember {

namespace {

constexpr int kLeader = 0;
constexpr int kAttributeSelected = 0x20;

/// A range of groups of one side: all, the first only, or the last only.
enum class Groups { All, First, Last };

}  // namespace

void BattleState::CollectEffectTargets(unsigned kind, int sideFlag, EffectTargetList& primary,
                                       EffectTargetList& secondary) {
    // Cleared before the kind is looked at, so a kind that fills one list or none leaves no old
    // entries behind.
    primary.Clear();
    secondary.Clear();
    const RuleSide own = sideFlag != 0 ? RuleSide::A : RuleSide::B;
    const RuleSide other = OtherSide(own);
    const auto range = [&](RuleSide side, Groups groups) {
        const int count = SideOf(side).groupCount;
        switch (groups) {
            case Groups::First:
                return std::pair{0, 1};
            case Groups::Last:
                // With 0 or 1 groups this is group 0, the same range as First.
                return std::pair{std::max(count - 1, 0), 1};
            case Groups::All:
                break;
        }
        return std::pair{0, count};
    };
    const auto all = [&](EffectTargetList& list, RuleSide side, Groups groups) {
        const auto [first, count] = range(side, groups);
        RuleWalks::ForEachActing(SideOf(side), first, count, [&](int index) { list.PushBack(index); });
    };
    const auto random = [&](EffectTargetList& list, RuleSide side, int mark) {
        BattleSide& s = SideOf(side);
        RuleWalks::ForEachActing(s, 0, s.groupCount, [&](int index) {
            // The leader is skipped before the roll, so it uses up no random draw.
            if (index == kLeader) {
                return;
            }
            RollScaled(109);
            // A roll of 71 picks the combatant, 70 does not. The mark is added to those already
            // present, and a mark of 0 leaves them unchanged.
            if (rollResult > 70) {
                list.PushBack(index);
                s.combatants[static_cast<std::size_t>(index)].effectMarks |= mark;
            }
        });
    };
    const auto marked = [&](EffectTargetList& list, RuleSide side, int mark) {
        BattleSide& s = SideOf(side);
        RuleWalks::ForEachActing(s, 0, s.groupCount, [&](int index) {
            if ((s.combatants[static_cast<std::size_t>(index)].effectMarks & mark) != 0) {
                list.PushBack(index);
            }
        });
    };
    // Both take the first eligible one even for a count of 0.
    const auto firstN = [&](EffectTargetList& list, RuleSide side, int count, bool attributeOnly) {
        BattleSide& s = SideOf(side);
        RuleWalks::WalkFormation(s, 0, s.groupCount, [&](int, int index) {
            const CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
            // The leader is ruled out only when picking without the attribute; with attributeOnly
            // it qualifies like anyone else who has the bit.
            const bool eligible = attributeOnly ? (c.attributes & kAttributeSelected) != 0 : index != kLeader;
            if (!c.IsActing() || !eligible) {
                return RuleWalks::Visit::Next;
            }
            list.PushBack(index);
            return list.Size() >= count ? RuleWalks::Visit::Stop : RuleWalks::Visit::Next;
        });
    };
    const auto numbers = [](EffectTargetList& list, int count) {
        for (int n = 0; n < count; ++n) {
            // These entries run from 0 to count - 1 and say nothing about which combatants exist
            // or act, so they must not be used as combatant indices.
            list.PushBack(n);
        }
    };
    switch (kind) {
        case 1:
            all(primary, own, Groups::All);
            random(secondary, other, 0);
            return;
        case 2:
            numbers(primary, 12);
            // The lists differ in kind here: the primary holds sequence numbers, the secondary
            // combatant indices that are also marked with 8.
            random(secondary, other, 8);
            return;
        case 6:
            random(primary, own, 0);
            return;
        case 9:
            numbers(primary, 1);
            numbers(secondary, 1);
            return;
        case 10:
        case 16:
        case 17:
            numbers(primary, 8);
            return;
        case 11:
            numbers(primary, 15);
            return;
        case 12:
            // Leaves mark 4 on the picked combatants, which is what kind 13 collects and
            // StrikerStrikes acts on.
            random(primary, own, 4);
            return;
        case 13:
            marked(primary, own, 4);
            return;
        case 14:
        case 48:
        case 53:
            all(primary, own, Groups::All);
            all(secondary, other, Groups::All);
            return;
        case 18: {
            const auto& rows = BattleTables::Data().presentationRows;
            // An actionRow outside the table falls back to its first or last row; that row's first
            // start parameter is the number to pick.
            const int row = std::clamp(actionRow, 0, static_cast<int>(rows.size()) - 1);
            firstN(primary, own, rows[static_cast<std::size_t>(row)].startParams[0], false);
            return;
        }
        case 19:
        case 20:
        case 34:
        case 37:
            all(primary, own, Groups::All);
            return;
        case 21:
            random(primary, own, 8);
            random(secondary, other, 8);
            return;
        case 22:
            numbers(primary, 1);
            random(secondary, other, 0);
            return;
        case 23:
            numbers(primary, 1);
            return;
        case 24:
            all(primary, own, Groups::First);
            all(secondary, other, Groups::All);
            return;
        case 26:
            numbers(primary, 20);
            random(secondary, other, 0);
            return;
        case 28:
            firstN(primary, own, 20, true);
            return;
        case 29:
            // Register 21 is the count left by CountGateAssault. A count of 35 is cut to 20
            // entries, and side B, an empty register 20 or a count below 1 gives an empty list.
            if (own == RuleSide::A && battleRegisters[20] != 0 && battleRegisters[21] >= 1) {
                numbers(primary, std::min(battleRegisters[21], 20));
            }
            return;
        case 30:
            all(primary, own, Groups::First);
            random(secondary, other, 0);
            return;
        case 31:
            all(primary, own, Groups::Last);
            random(secondary, other, 0);
            return;
        case 40:
            // Collects marks on both sides, whichever earlier kind or hit set them, including
            // those from BoxHit and FrontLineHit.
            marked(primary, own, 8);
            marked(secondary, other, 8);
            return;
        case 43:
            if (own == RuleSide::A) {
                BattleSide& a = SideOf(RuleSide::A);
                RuleWalks::ForEachActing(a, 0, a.groupCount, [&](int index) {
                    if ((a.combatants[static_cast<std::size_t>(index)].attributes & kAttributeSelected) == 0) {
                        return;
                    }
                    RollScaled(109);
                    // Stricter than the random picker's 70, and it sets no mark. Only combatants
                    // with the attribute use up a roll.
                    if (rollResult > 90) {
                        primary.PushBack(index);
                    }
                });
            }
            return;
        case 45:
        case 55:
            all(primary, own, Groups::First);
            return;
        case 46:
            // The primary list stays empty for this kind.
            marked(secondary, other, 8);
            return;
        case 54:
            numbers(primary, 8);
            all(secondary, other, Groups::All);
            return;
        default:
            return;
    }
}

}  // namespace ember
