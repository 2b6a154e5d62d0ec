// The battle script's interpreter: the run loop, its two contexts, the group test and the side values.

#include <fmt/format.h>

#include <algorithm>

#include "battle/rules/battle_state.h"
#include "battle/rules/script_opcodes.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/data_error.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

namespace Code = BattleScriptCode;

/// No battle script runs this many instructions without a yield: a jump loop that never yields would hold the frame.
constexpr int kInstructionsPerRun = 4096;
constexpr int kLastGroupMark = 128;            ///< A first group of 128 or more stands for the side's last group.
constexpr int kFixedDescriptorSelector = 255;  ///< Side B, its group 1, counted.
constexpr SideValueDescriptor kFixedDescriptor{1, 1, 0, 1};
constexpr int kStanceHoldsGround = 0x01;
constexpr int kSideWithoutLeaderBit = 0x02;
constexpr int kSideBGroupSelector = 16;  ///< Group selectors from here on name side B's groups.

/// Visits the members of a group that are still in the battle, entry by entry, until `visit` returns false. The
/// walk never leaves the member list, whatever an entry's count says.
template <typename Visit>
bool ForEachGroupMember(const BattleSide& side, int group, Visit visit) {
    const CombatantGroup& members = At(side.groups, group);
    // slotCount comes from the group and may exceed the array, so it is capped here.
    for (int g = 0; g < std::min(members.slotCount, kGroupSlotCapacity); ++g) {
        const FormationEntry& entry = At(side.slots, members.slotIndices[static_cast<std::size_t>(g)]);
        // liveCount counts only members still in the battle, so removed ones are passed over
        // without using it up. With first 4, liveCount 2 and the member at place 5 removed, places
        // 4 and 6 are visited.
        int left = entry.liveCount;
        for (int place = std::max(entry.first, 0); left > 0 && place < kMemberIndexCapacity; ++place) {
            const int index = side.memberIndex[static_cast<std::size_t>(place)];
            const CombatantRecord& combatant = At(side.combatants, index);
            if (combatant.IsRemoved()) {
                continue;
            }
            --left;
            if (!visit(combatant, index)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void BattleState::BuildOpcodeTable() {
    // RunScript uses the opcode as the index, so the order must stay strictly numeric; one entry
    // out of place would shift all the opcodes behind it.
    opcodeHandlers = {
        &BattleState::Op00, &BattleState::Op01, &BattleState::Op02, &BattleState::Op03, &BattleState::Op04,
        &BattleState::Op05, &BattleState::Op06, &BattleState::Op07, &BattleState::Op08, &BattleState::Op09,
        &BattleState::Op10, &BattleState::Op11, &BattleState::Op12, &BattleState::Op13, &BattleState::Op14,
        &BattleState::Op15, &BattleState::Op16, &BattleState::Op17, &BattleState::Op18, &BattleState::Op19,
        &BattleState::Op20, &BattleState::Op21, &BattleState::Op22, &BattleState::Op23, &BattleState::Op24,
        &BattleState::Op25, &BattleState::Op26, &BattleState::Op27, &BattleState::Op28, &BattleState::Op29,
        &BattleState::Op30, &BattleState::Op31, &BattleState::Op32, &BattleState::Op33, &BattleState::Op34,
        &BattleState::Op35, &BattleState::Op36, &BattleState::Op37, &BattleState::Op38, &BattleState::Op39,
        &BattleState::Op40, &BattleState::Op41, &BattleState::Op42, &BattleState::Op43, &BattleState::Op44,
        &BattleState::Op45, &BattleState::Op46, &BattleState::Op47, &BattleState::Op48, &BattleState::Op49,
        &BattleState::Op50, &BattleState::Op51, &BattleState::Op52, &BattleState::Op53, &BattleState::Op54,
        &BattleState::Op55, &BattleState::Op56, &BattleState::Op57, &BattleState::Op58, &BattleState::Op59,
        &BattleState::Op60, &BattleState::Op61, &BattleState::Op62, &BattleState::Op63, &BattleState::Op64,
        &BattleState::Op65, &BattleState::Op66, &BattleState::Op67, &BattleState::Op68, &BattleState::Op69,
        &BattleState::Op70, &BattleState::Op71, &BattleState::Op72, &BattleState::Op73, &BattleState::Op74,
        &BattleState::Op75, &BattleState::Op76, &BattleState::Op77, &BattleState::Op78, &BattleState::Op79,
        &BattleState::Op80, &BattleState::Op81, &BattleState::Op82, &BattleState::Op83, &BattleState::Op84,
        &BattleState::Op85, &BattleState::Op86, &BattleState::Op87, &BattleState::Op88, &BattleState::Op89,
        &BattleState::Op90, &BattleState::Op91, &BattleState::Op92, &BattleState::Op93, &BattleState::Op94,
        &BattleState::Op95,
    };
}

int BattleState::RunScript() {
    // The reference for the end of the run: any handler that leaves callDepth different from this
    // value, as YieldScript does, stops the loop.
    callDepthAtEntry = callDepth;
    while (true) {
        const int byte = ScriptByteAt(pc);
        // Tested before the effect wait, so a script at its end saves no position to come back to.
        if (byte == Code::kEnd) {
            break;
        }
        if (IsWaitingForEffect()) {
            // The instruction at pc has not run yet, so the next run resumes with exactly this
            // one. Returning here also skips the message test below.
            PushScriptPosition(pc);
            return 0;
        }
        // RunScriptContext sets the counter to 0 for each run and catches the error thrown here.
        if (++scriptInstructions > kInstructionsPerRun) {
            throw DataError(fmt::format("runs {} instructions without a yield", kInstructionsPerRun));
        }
        opcode = byte;
        // The last byte of the script has no operand behind it; 0 stands in, so the read stays
        // inside the script.
        operand = pc + 1 < kBattleScriptLength ? ScriptByteAt(pc + 1) : 0;
        if (opcode < kOpcodeCount) {
            (this->*opcodeHandlers[static_cast<std::size_t>(opcode)])();
        } else {
            // An opcode without a handler is passed over as a single byte.
            ++pc;
        }
        if (callDepth != callDepthAtEntry) {
            break;
        }
    }
    // The result is 1 only if the run left a message that is not yet shown, and its sequence is
    // then started.
    if (messageId == shownMessageId) {
        return 0;
    }
    StartMessageSequence(BattleTables::Data().defaultSequence);
    return 1;
}

int BattleState::RunTroopScript() {
    // With no groups on one side the script is not run, and its saved position stays as it was.
    if (SideOf(RuleSide::A).groupCount == 0 || SideOf(RuleSide::B).groupCount == 0) {
        return 0;
    }
    return RunScriptContext(ScriptContext::Troop);
}

int BattleState::RunBattleScript() {
    interfaceFlags |= kBattleScriptRunning;
    const int result = RunScriptContext(ScriptContext::Battle);
    // Reached after a script error too, since RunScriptContext catches it and returns normally.
    interfaceFlags &= ~kBattleScriptRunning;
    return result;
}

int BattleState::RunScriptContext(ScriptContext context) {
    const bool troop = context == ScriptContext::Troop;
    std::array<int, kStackDepth>& savedStack = troop ? troopScriptStack : battleScriptStack;
    int& savedDepth = troop ? troopScriptDepth : battleScriptDepth;
    // Both contexts work on the same callStack, callDepth and pc. Each one's stack is copied in
    // before the run and back out after it, which is how a troop script and a battle script can
    // both be paused.
    callStack = savedStack;
    callDepth = savedDepth;
    scriptInstructions = 0;
    int result = 0;
    try {
        if (callDepth <= 0) {
            callDepth = 0;
            StartScriptAfresh(context);
        } else {
            callDepth = std::min(callDepth, kStackDepth);
            // The top entry is where the script paused. A yield at position 120 from depth 0
            // stores 120 and makes the depth 1; here pc becomes 120 and the depth returns to 0
            // before RunScript notes it.
            pc = callStack[static_cast<std::size_t>(callDepth - 1)];
            callStack[static_cast<std::size_t>(callDepth - 1)] = 0;
            --callDepth;
        }
        result = RunScript();
    } catch (const std::exception& error) {
        // The run ends here; the battle goes on, and the context starts afresh at its next run.
        engine::ReportError(fmt::format("the {} script of army battle {} stops at position {}: {}",
                                        troop ? "troop" : "battle", battleNumber, pc, error.what()));
        callStack.fill(0);
        callDepth = 0;
    }
    // Copied back after an error as well, or the context would resume at its old position instead
    // of starting afresh.
    savedStack = callStack;
    savedDepth = callDepth;
    return result;
}

void BattleState::StartScriptAfresh(ScriptContext context) {
    if (context == ScriptContext::Troop) {
        // Marks the current message as already shown, so only a message set by this run starts a
        // sequence.
        shownMessageId = messageId;
        // Addresses in the data count from kScriptOrigin, while pc counts from the first byte of
        // the script.
        pc = SideOf(RuleSide::B).record.scriptAddress - kScriptOrigin;
        return;
    }
    // The outcome, the result and the queued messages are cleared only on a fresh start; a resumed
    // script keeps what it has set.
    GameMain::Progress()._progressValues[kOutcomeValue] = 0;
    battleScriptResult = 0;
    queuedMessage1 = kNoMessage;
    queuedMessage2 = kNoMessage;
    queuedMessage3 = kNoMessage;
    shownMessageId = messageId;
    const auto records = std::span<const std::uint8_t>(BattleTables::Data().battleRecords);
    pc = ReadRecordWord(records, battleRecordOffset + kRecordScriptAddress) - kScriptOrigin;
}

int BattleState::ReadRecordWord(std::span<const std::uint8_t> bytes, int position) {
    // Low byte first: bytes 52 and 18 give 52 + 256 * 18 = 4660.
    return At(bytes, position) + 256 * At(bytes, position + 1);
}

bool BattleState::IsWaitingForEffect() const {
    // An effect with effectNoWait set runs on without holding up the script, the steps or the
    // clock.
    return currentEffect != nullptr && !effectNoWait;
}

int BattleState::ScriptByteAt(int position) const {
    return At(BattleTables::Data().battleScript, position);
}

int BattleState::ScriptByte(int offset) const {
    return ScriptByteAt(pc + offset);
}

int BattleState::ScriptWord(int offset) const {
    return ScriptByte(offset) + 256 * ScriptByte(offset + 1);
}

void BattleState::JumpTo(int address) {
    const int position = address - kScriptOrigin;
    // Checked before pc is changed, so a bad address never becomes the position. The error ends
    // the run in RunScriptContext.
    if (position < 0 || position >= kBattleScriptLength) {
        throw DataError(fmt::format("jumps to address {}, outside the script", address));
    }
    pc = position;
}

void BattleState::BranchIf(bool condition, int address) {
    // A false condition leaves pc alone, so a handler must move it past its own instruction before
    // calling this.
    if (condition) {
        JumpTo(address);
    }
}

void BattleState::PushScriptPosition(int position) {
    // A full stack throws before anything is written, which keeps callDepth between 0 and
    // kStackDepth.
    if (callDepth < 0 || callDepth >= kStackDepth) {
        throw DataError(fmt::format("nests deeper than {} calls", kStackDepth));
    }
    callStack[static_cast<std::size_t>(callDepth)] = position;
    ++callDepth;
}

void BattleState::YieldScript() {
    // The script resumes at pc as it stands now, so a handler that yields before moving pc gets
    // its instruction run again.
    PushScriptPosition(pc);
}

BattleSide& BattleState::ScriptSide(int side) {
    return SideOf(side == 0 ? RuleSide::A : RuleSide::B);
}

// Returns 0 if the group exists and 255 if not; the actual findings are bits in walkCount.
// Selectors below 16 name side A's groups and the rest side B's, so 18 is side B's group 2.
int BattleState::TestGroup(int selector) {
    stanceValue = selector;
    walkCount = 0;
    // Looks at side A's leader whichever side the selector names, and sets the bit even when the
    // group turns out not to exist.
    if (SideOf(RuleSide::A).record.leaderId > 254) {
        walkCount |= kSideWithoutLeaderBit;
    }
    const bool sideB = selector >= kSideBGroupSelector;
    const BattleSide& side = SideOf(sideB ? RuleSide::B : RuleSide::A);
    const int group = sideB ? selector - kSideBGroupSelector : selector;
    if (group >= side.groupCount) {
        return 255;
    }
    ForEachGroupMember(side, group, [&](const CombatantRecord& combatant, int) {
        if ((combatant.state & combatant_state::kDisabled) == 0 && (combatant.stance & kStanceHoldsGround) != 0) {
            walkCount |= 1;
            // One such member settles the bit, so the walk stops here.
            return false;
        }
        return true;
    });
    return 0;
}

int BattleState::ComputeSideValue(int selector) {
    const SideValueDescriptor descriptor = selector == kFixedDescriptorSelector
                                               ? kFixedDescriptor
                                               : At(BattleTables::Data().sideValueDescriptors, selector);
    workMagnitude = 0;
    const BattleSide& side = ScriptSide(descriptor.side);
    int first = descriptor.firstGroup;
    if (first >= kLastGroupMark) {
        first = side.groupCount - 1;
        // The last group counts only when the side has at least two; with a single group the value
        // is 0.
        if (first < 1) {
            return 0;
        }
    }
    tally = descriptor.kind;
    subTally = 0;
    walkCount = descriptor.groupCount;
    if (side.groupCount <= 0) {
        return 0;
    }
    // A group count of 0 stands for every group from the first one on; SumSideValues cuts off what
    // lies past the last group.
    const int count = descriptor.groupCount == 0 ? side.groupCount : descriptor.groupCount;
    workMagnitude = SumSideValues(side, first, count, descriptor.kind);
    return workMagnitude;
}

int BattleState::SumSideValues(const BattleSide& side, int firstGroup, int groupCount, int kind) {
    // Sums start from nothing on every walk, and the walk ends at the side's last group.
    int count = 0;
    int sum = 0;
    const int end = std::min(firstGroup + groupCount, side.groupCount);
    for (int group = std::max(firstGroup, 0); group < end; ++group) {
        ForEachGroupMember(side, group, [&](const CombatantRecord& combatant, int index) {
            if ((combatant.state & combatant_state::kDisabled) == 0) {
                ++count;
                // After the walk this holds the index of the last member counted.
                workIndex = index;
                sum += kind >= 1 && kind <= 5 ? KindValue(side, combatant, kind) : 0;
            }
            return true;
        });
    }
    // Kind 0 gives the number of members, the others a mean rounded down for positive sums: 40, 41
    // and 45 give 126 / 3 = 42. With nobody counted the divisor is 1 and the result 0.
    return kind == 0 ? count : sum / std::max(count, 1);
}

int BattleState::KindValue(const BattleSide& side, const CombatantRecord& combatant, int kind) {
    // The same sum as in Level, but not yet held to a byte, so that a negative level can be told
    // apart below.
    const int level = ApplyModifier(side, 4, combatant.gaugeE) + side.levelBias - side.levelBase;
    // Each band spans 32 levels: level 100 gives band 3, 255 or more gives 7, and a negative level
    // gives 0.
    const int band = level >= 0 ? (std::min(level, 255) >> 5) & 7 : 0;
    switch (kind) {
        case 1:
            // The band bonus is added after ApplyModifier's clamp, so this kind and the next can
            // exceed 255.
            return ApplyModifier(side, 1, combatant.gaugeB) + side.record.attackRollLimit * band;
        case 2:
            return ApplyModifier(side, 2, combatant.gaugeC) +
                   ((combatant.stance & kStanceHoldsGround) != 0 ? side.record.holdBonus * band : 0);
        case 3:
            return ApplyModifier(side, 3, combatant.gaugeD);
        case 4:
            return std::clamp(level, 0, 255);
        case 5:
            return std::max(combatant.x, 0);
        default:
            return 0;
    }
}

void BattleState::GroupAverageX(int group) {
    walkCount = 1;
    tally = 5;
    subTally = 0;
    constexpr int kXPosition = 5;
    // The side comes from stanceValue, so it must be set before the call: 0 picks side A, anything
    // else side B.
    workMagnitude = stanceValue == 0 ? SumSideValuesA(group, 1, kXPosition) : SumSideValuesB(group, 1, kXPosition);
}

void BattleState::FindActionSlot(int sideFlag, int actionId) {
    const SideRecord& record = ScriptSide(sideFlag == 0 ? 0 : 1).record;
    const auto found = std::ranges::find(record.actionList, actionId);
    // 255 means the action is not in the list; otherwise this is the first place where it stands.
    workValue = found == record.actionList.end() ? 255 : static_cast<int>(found - record.actionList.begin());
}

// ---- Opcodes 0 to 3.

void BattleState::Op00() {
    if ((battleFlags & kSideBOrdersBlocked) == 0) {
        requestedActionIndex = operand;
        // The operand is a place in side B's action list, not the action itself.
        requestedAction = At(SideOf(RuleSide::B).record.actionList, operand);
        PrepareAction(requestedAction, 1);
    }
    // The instruction is passed even when orders are blocked, so the script does not hang on it.
    pc += 2;
}

void BattleState::Op01() {
    scriptArg0 = ScriptByte(2);
    scriptArg1 = ScriptWord(3);
    const int result = TestGroup(operand);
    // The arguments are read relative to pc, so pc moves only after them. The instruction has five
    // bytes: opcode, group, expected bits and a two-byte address.
    pc += 5;
    BranchIf(result == 0 && walkCount == scriptArg0, scriptArg1);
}

void BattleState::Op02() {
    scriptArg0 = ScriptByte(2);
    scriptArg1 = ScriptWord(3);
    const int result = TestGroup(operand);
    pc += 5;
    // One shared bit is enough here, while Op01 needs an exact match. With walkCount 3 and
    // argument 1, this one jumps and Op01 does not.
    BranchIf(result == 0 && (walkCount & scriptArg0) != 0, scriptArg1);
}

void BattleState::Op03() {
    CompareWeightedSides(false);
}

void BattleState::CompareWeightedSides(bool equal) {
    scriptArg0 = ScriptByte(2);
    scriptArg1 = ScriptByte(3);
    scriptArg2 = ScriptByte(4);
    scriptArg3 = ScriptWord(5);
    // Each side value gets its own weight, which compares a ratio without dividing: 40 * 3 against
    // 50 * 2 is 120 against 100, so the less-than form does not jump.
    workProduct = ComputeSideValue(operand) * scriptArg0;
    // This second call overwrites workMagnitude, so the first product must already be stored.
    const int other = ComputeSideValue(scriptArg1) * scriptArg2;
    pc += 7;
    BranchIf(equal ? workProduct == other : workProduct < other, scriptArg3);
}

}  // namespace ember
