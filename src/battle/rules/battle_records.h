#pragma once

#include <array>
#include <string>

#include "battle/rules/rule_side.h"

namespace ember {

// The value records that an army battle is made of. Sizes are fixed so that a battle, once begun, allocates nothing.

inline constexpr int kCombatantCapacity = 40;  ///< Record 0 is the side's leader.
inline constexpr int kGroupCapacity = 17;
inline constexpr int kSlotCapacity = 16;
inline constexpr int kMemberIndexCapacity = 56;
inline constexpr int kGroupSlotCapacity = 16;
inline constexpr int kActionPlaces = 8;
inline constexpr int kNoLeader = 255;        ///< A side without a leader of its own, or a record that is not a leader.
inline constexpr int kUnassignedSlot = 255;  ///< A record that no formation entry has taken yet.
inline constexpr int kEmptyAction = 255;     ///< An empty place of an action list.
inline constexpr int kUnlimitedUses = 255;

/// Bits of `CombatantRecord::state`.
namespace combatant_state {
inline constexpr int kAttacked = 0x01;  ///< Made a contact attack in this step.
inline constexpr int kTerrainMarked = 0x10;
inline constexpr int kPassedFront = 0x20;
inline constexpr int kExiting = 0x40;
inline constexpr int kDisabled = 0x60;  ///< Present, but neither acts nor is acted on.
inline constexpr int kRemoved = 0x80;
}  // namespace combatant_state

/// A signed value kept as a direction and a size: +distance for direction 0, -distance for direction 1. On the x axis
/// direction 0 points toward increasing x.
struct SignedDistance {
    int direction = 0;
    int distance = 0;

    constexpr int Value() const { return direction == 0 ? distance : -distance; }
    /// Direction 1 for a negative value, 0 otherwise.
    static constexpr SignedDistance Of(int value) {
        return value < 0 ? SignedDistance{1, -value} : SignedDistance{0, value};
    }
    bool operator==(const SignedDistance&) const = default;
};

/// One combatant. Positions are battle-field pixels.
struct CombatantRecord {
    int state = 0;        ///< See `combatant_state`.
    int stance = 0;       ///< Bit 0 holds ground, bit 1 stands aside.
    int effectMarks = 0;  ///< 4 marks a striker, 8 a target of an effect.
    int leaderId = kNoLeader;
    int attributes = 0;   ///< 0x20 selects the record for two effect kinds.
    int entryNumber = 0;  ///< The battle-record entry that created it; survivors are counted by it.
    int kind = 0;         ///< Unit type.
    int slot = kUnassignedSlot;
    int graphic = 0;
    int size = 0;  ///< 2 is the wide class.
    int x = 0;
    int y = 0;
    int anchorX = 0;  ///< The place it walks to.
    int anchorY = 0;
    SignedDistance formationOffset;  ///< From its group's centre.
    int homeY = 0;                   ///< Also the key of the draw order.
    int hp = 0;
    int hpMax = 0;
    int gaugeB = 0;
    int gaugeBMax = 0;
    int gaugeC = 0;
    int gaugeCMax = 0;
    int gaugeD = 0;
    int gaugeDMax = 0;
    int gaugeE = 0;  ///< Also its level.
    int gaugeEMax = 0;
    int pushTaken = 0;
    int damageTaken = 0;
    SignedDistance moveX;
    SignedDistance moveY;
    int damageDealt = 0;
    int animCounter = 0;
    int animPeriod = 0;
    int frame = 0;
    int frameCount = 0;  ///< 0 does not wrap; -1 stays at frame 0.
    int facing = 0;      ///< 1 faces decreasing x (side A); non-zero is drawn mirrored.
    int motionStep = 0;
    int motionState = 0;  ///< 2 running, -1 finished.
    int motionWait = 0;
    int motionDx = 0;
    int motionDy = 0;
    int motionFlags = 0;  ///< Bit 14 mirrors the exit motion's picture.
    int motionAltSprite = 0;
    int drawRank = 0;  ///< 1-based place in the draw order.

    float ScreenX() const;
    float ScreenY() const;

    bool IsRemoved() const { return (state & combatant_state::kRemoved) != 0; }
    /// Present and free of disabling conditions.
    bool IsActing() const { return (state & (combatant_state::kRemoved | combatant_state::kDisabled)) == 0; }

    bool operator==(const CombatantRecord&) const = default;
};

/// A run of members in a side's member index list, standing on one line of the formation.
struct FormationEntry {
    int first = 0;      ///< Index of its first place in the side's member list.
    int liveCount = 0;  ///< Members still in the battle.
    int lineX0 = 0;
    int lineY0 = 0;
    int lineX1 = 0;
    int lineY1 = 0;
    std::array<int, 4> kindCounts{};  ///< Per fill kind; cleared by side A's layout, read by no rule.

    bool operator==(const FormationEntry&) const = default;
};

/// Formation entries that move and fight together.
struct CombatantGroup {
    int slotCount = 0;    ///< Valid entries of `slotIndices`.
    int exitedCount = 0;  ///< Members that crossed the side's exit line.
    int passedCount = 0;  ///< Members that passed the side's front limit.
    std::array<int, kGroupSlotCapacity> slotIndices{};
    int centerX = 0;         ///< Recorded at set-up by side B only.
    int membersAtStart = 0;  ///< Its members at set-up: its weight in its side's bar.

    bool operator==(const CombatantGroup&) const = default;
};

/// A side's leader values, troop and orders. The leader record's fields 1 to 9 become fields 5 to 13.
struct SideRecord {
    int leaderId = kNoLeader;
    int kind = kNoLeader;     ///< The side's leader id again: 4 and 5 are the player's own army.
    int leaderPlacement = 0;  ///< Bits 0-3 the leader's formation entry, bits 4-7 how it stands in the run.
    int leaderMember = 0;     ///< The combatant index that the layout inserts for the leader.
    int leaderIndex = 0;      ///< The leader's combatant record.
    int attackRollLimit = 0;
    int holdBonus = 0;
    int moveRollLimit = 0;
    int levelWeight = 0;
    int leaderGraphic = 0;
    int patternNumber0 = 0;  ///< Troop pattern of formation 0.
    int patternNumber1 = 0;  ///< Of formation 1; 255 none.
    int messageNumber = 0;
    int fallMessage = 0;  ///< Shown when the leader falls.
    int layoutId = 0;
    int scriptAddress = 0;  ///< Of the troop script, as stored (based at the script's origin).
    std::array<int, kActionPlaces> actionList{};
    std::array<int, kActionPlaces> actionUses{};  ///< Uses left; 255 unlimited.
    int attackFactorLimit = 0;
    int attackFactorBase = 0;
    int defenseFactorLimit = 0;
    int defenseFactorBase = 0;
    int moveFactorLimit = 0;
    int moveFactorBase = 0;
    int modifierB = 0;  ///< The four signed modifiers, sign-magnitude bytes.
    int modifierC = 0;
    int modifierD = 0;
    int modifierE = 0;

    bool operator==(const SideRecord&) const = default;
};

/// What happened to a side's combatants in the battle so far.
struct SideTally {
    int removed = 0;
    int exited = 0;       ///< Left through the exit line (took `state` bit 6).
    int passedFront = 0;  ///< Passed the front limit by their own move (took bit 5).

    bool operator==(const SideTally&) const = default;
};

/// The tables of side A that a formation decides. The live side holds them; each formation keeps a copy made at
/// set-up, which a formation switch restores whole, gauges included.
struct FormationSnapshot {
    int groupCount = 0;
    std::array<CombatantGroup, kGroupCapacity> groups{};
    int slotCount = 0;
    std::array<FormationEntry, kSlotCapacity> slots{};
    std::array<int, kMemberIndexCapacity> memberIndex{};
    std::array<SignedDistance, kSlotCapacity> formation{};  ///< Offset of group g from group 0's centre.
    /// The sum of the groups' `membersAtStart`, kept with them so that a switch of formation brings the bar's weights
    /// along; 0 rates the first group alone.
    int barWeight = 0;
    SideRecord record;
    std::array<CombatantRecord, kCombatantCapacity> combatants{};

    bool operator==(const FormationSnapshot&) const = default;
};

/// One army in the battle: its tables, counters, limits and the state of its order. The rules are written once over a
/// side; `sign` is the direction in which it advances.
struct BattleSide : FormationSnapshot {
    RuleSide id = RuleSide::A;
    int sign = -1;  ///< Side A advances toward decreasing x (-1), side B toward increasing x (+1).

    int liveCount = 0;    ///< Combatants still in the battle.
    int recordCount = 0;  ///< Records in use; the bound of record scans, never lowered.
    SideTally tally;

    int action = 0;         ///< The current order's id; selects the action tables' rows.
    int actionFlags = 0;    ///< Bit 0 finished, bit 7 leader held out of the begin step.
    int actionStage = 0;    ///< 0 while the first stage of a multi-stage order runs, 1 after it.
    int sideTurnState = 0;  ///< Where the side's turn stands.

    int pushedCount = 0;  ///< Combatants pushed back by the settlement.
    int pushTotal = 0;    ///< Their total push distance.
    int shiftDelta = 0;   ///< Shift of the groups behind group 0.

    int frontLimit = 0;  ///< The farthest x that the side reaches by its own moves.
    int frontReset = 0;  ///< Where a group shift puts a combatant pushed beyond the front limit.
    int exitLine = 0;    ///< At or beyond it a combatant leaves the field.

    int barValue = 0;  ///< 0-255, from the levels of the side's groups.
    int barStart = 0;  ///< `barValue` at set-up.
    int levelBase = 0;
    int levelBias = 0;

    int delayedRow = 0;       ///< Presentation row whose delayed part waits.
    int nextStepRow = 0;      ///< Row whose end part waits for the next battle step.
    int delayedDeadline = 0;  ///< Tick at which the delayed row fires; 0 none.
    int nextStepPending = 0;
    int announceDeadline = 0;  ///< Tick of the pending chain announcement; 0 none.
    int delayedCountdown = 0;  ///< Seconds shown for the delayed row.
    int announceSequence = 0;  ///< 0xFFFF none.
    int actionResult = 0;      ///< Non-zero while the side's action sequence of the round runs.
    bool mirror = false;       ///< Read by the battle graphics; set and cleared by some actions.

    FormationSnapshot& Tables() { return *this; }
    const FormationSnapshot& Tables() const { return *this; }
};

/// A text saved while a nested one is typed.
struct TextFrame {
    std::string text;
    int position = 0;
    int length = 0;
    int attributes = 0;
};

}  // namespace ember
