#pragma once

#include <array>

namespace ember {

class BattleState;

/// The battle script's machine: where it reads, its two saved contexts (the enemy troop's script and the battle's
/// own), the call stack, the registers with their timers, and the handler of every opcode.
struct BattleScriptState {
    using OpcodeHandler = void (BattleState::*)();

    static constexpr int kRegisterCount = 29;
    static constexpr int kStackDepth = 16;
    static constexpr int kOpcodeCount = 96;
    static constexpr int kBattleScriptRunning = 0x02;  ///< `interfaceFlags` while the battle's own script runs.

    /// The two script contexts: the enemy troop's script and the battle's own.
    enum class ScriptContext { Troop, Battle };

    int pc = 0;  ///< Position of the next instruction.
    int opcode = 0;
    int operand = 0;
    int scriptArg0 = 0;
    int scriptArg1 = 0;
    int scriptArg2 = 0;
    int scriptArg3 = 0;
    int callDepth = 0;
    int callDepthAtEntry = 0;
    std::array<int, kStackDepth> callStack{};
    int troopScriptDepth = 0;  ///< Saved depth of the troop script's context.
    std::array<int, kStackDepth> troopScriptStack{};
    int battleScriptDepth = 0;  ///< Saved depth of the battle's own script's context.
    std::array<int, kStackDepth> battleScriptStack{};
    std::array<int, kRegisterCount> registerTimers{};  ///< Lowered by 2 each round, floor 0.
    std::array<int, kRegisterCount> battleRegisters{};
    int battleScriptResult = 0;  ///< Outcome test bits of the last tests.
    int interfaceFlags = 0;      ///< Bit 1 while the battle's own script runs.
    std::array<OpcodeHandler, kOpcodeCount> opcodeHandlers{};
    int scriptInstructions = 0;  ///< Instructions of the script run so far; bounded for each run.
    bool effectNoWait = false;   ///< The script does not wait for the current effect.
};

}  // namespace ember
