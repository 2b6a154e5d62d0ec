/*
 * Feeds short script texts to the battle script assembler and its flow check, and compares bytes,
 * label positions and error messages with exact expectations. Assemble() turns a text into bytes;
 * ErrorOf() also follows the paths from the given entry positions and hands back the message of a
 * ContentError as a string, empty when nothing is refused. Positions count bytes from the script's
 * start, while the addresses inside jumps have ember::kScriptOrigin added.
 */
#include "content/battle_script.h"

#include <gtest/gtest.h>

#include <array>

#include "battle/rules/script_opcodes.h"

namespace content {
namespace {

namespace Code = ember::BattleScriptCode;

AssembledBattleScript Assemble(std::string_view text) {
    return AssembleBattleScript(SplitLines(text, "army/test.script"));
}

std::string ErrorOf(std::string_view text, std::span<const int> entries = {}) {
    try {
        const AssembledBattleScript script = Assemble(text);
        // A text that the assembler refuses throws above and never gets this far.
        CheckBattleScriptFlow(script, entries, {"army/test.script"});
    } catch (const ContentError& error) {
        return error.what();
    }
    return {};
}

TEST(BattleScriptAssembler, WritesInstructionsAtTheirOriginsAndFillsTheRestWithEnds) {
    const AssembledBattleScript script = Assemble(R"(
org 10
start:  register_set 3 0x81     # a comment
        if_register_is 3 129 done
        jump start
org 846
        jump later
later:
done:   end
)");
    ASSERT_EQ(script.bytes.size(), static_cast<std::size_t>(ember::kBattleScriptLength));
    EXPECT_EQ(script.bytes[9], Code::kEnd);
    // 849 is 846 plus the 3 bytes of the jump there; 'later' and 'done' mark the same byte.
    const int doneAddress = 849 + ember::kScriptOrigin;
    const int startAddress = 10 + ember::kScriptOrigin;
    // From byte 10, register_set takes 3 bytes, if_register_is 5 and jump 3, so the code ends
    // before byte 21 and the last two numbers are fill. Addresses stand low byte first.
    const std::array<int, 13> expected{
        27,  3,  0x81, 18, 3, 129, doneAddress & 255, doneAddress >> 8, 4, startAddress & 255, startAddress >> 8,
        255, 255};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script.bytes[10 + i], expected[i]) << "byte " << 10 + i;
    }
    EXPECT_EQ(script.bytes[846], Code::kJumpOpcode);
    EXPECT_EQ(script.labels.at("later"), 849);
    EXPECT_EQ(script.labels.at("done"), 849);
    EXPECT_EQ(script.origins[10].line, 3);
    EXPECT_EQ(ErrorOf("org 10\nstart: jump start\n", std::array{10}), "");
}

TEST(BattleScriptAssembler, EveryShapeHasTheLengthThatTheInterpreterSteps) {
    // Lengths by opcode, as the interpreter moves past each instruction.
    const std::array<int, Code::kOpcodeCount> lengths{
        2, 5, 5, 7, 3, 7, 4, 4, 5, 5, 5, 5, 4, 4, 5, 5, 3, 3, 5, 5, 5, 4, 4, 3, 3, 4, 4, 3, 4, 4, 5, 5,
        5, 3, 3, 3, 3, 1, 4, 4, 4, 3, 3, 1, 1, 1, 1, 1, 1, 1, 3, 2, 2, 5, 5, 5, 2, 3, 2, 4, 4, 2, 2, 2,
        1, 2, 3, 3, 2, 2, 4, 2, 3, 3, 2, 3, 3, 5, 5, 2, 2, 2, 1, 2, 4, 5, 3, 3, 2, 2, 2, 1, 1, 4, 1, 1};
    // The array ends in zeros if kOpcodeCount outgrows the numbers written, so a new opcode needs
    // its length added in opcode order.
    for (int opcode = 0; opcode < Code::kOpcodeCount; ++opcode) {
        EXPECT_EQ(Code::InstructionLength(opcode), lengths[static_cast<std::size_t>(opcode)]) << "opcode " << opcode;
    }
    EXPECT_EQ(Code::InstructionLength(200), 1);
}

TEST(BattleScriptAssembler, RefusesWhatWouldNotRun) {
    struct Case {
        const char* source;
        std::vector<int> entries;
        const char* error;
    };
    // The last case shows the origin at work: opcode 4 is a jump, and its address 0 less 38290
    // gives the position in the message. In the case before it, entry 1 is an operand of the
    // register_set that fills bytes 0 to 2.
    const std::vector<Case> cases{
        {"march 1\n", {}, "content/army/test.script:1: 'march' is no instruction"},
        {"register_set 3\n", {}, "content/army/test.script:1: 'register_set' takes 2 argument(s)"},
        {"register_set 3 256\n", {}, "content/army/test.script:1: 256 is outside 0 to 255"},
        {"jump nowhere\n", {}, "content/army/test.script:1: no label 'nowhere'"},
        {"a: end\na: end\n", {}, "content/army/test.script:2: label 'a' is named twice"},
        {"org 20\nend\norg 10\n",
         {},
         "content/army/test.script:3: position 10 lies behind the code before it, which "
         "reaches 21"},
        {"org 10948\n", {}, "content/army/test.script:1: 10948 is outside 0 to 10947"},
        // A path that falls off the code into bytes that are no instruction.
        {"bytes 120\n", {0}, "content/army/test.script:1: a path reaches byte 120 at 0, which is no instruction"},
        // A jump into the operand of another instruction.
        {"register_set 1 2\ninto: end\n",
         {0, 1},
         "content/army/test.script: a path goes into the middle of an "
         "instruction at 1"},
        // Raw bytes that hold an address before the script's start.
        {"bytes 4 0 0\n", {0}, "content/army/test.script:1: a path leaves the script at position -38290"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ErrorOf(test.source, test.entries), test.error) << test.source;
    }
}

}  // namespace
}  // namespace content
