// The battle set-up table: the battles that a script starts, and what it waits for.

#include <array>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "data/battle/game_state.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"

namespace ember {
namespace {

using namespace EventOperands;

enum BattleSetupCommand {
    kStartBattle = 0,
    kFirstFixedBattle = 11,
    kLastFixedBattle = 91,
    kStartBattleNoWait = 92,
};

/// The battles of `Battle44` and its neighbours, in the order of their cases.
constexpr std::array<int, kLastFixedBattle - kFirstFixedBattle + 1> kFixedBattles{
    44,  43,  42, 72, 95, 24, 22,  23, 116, 19,  137, 15,  45,  20, 88, 53, 18, 241, 242, 243, 244,
    82,  29,  34, 35, 36, 38, 39,  40, 65,  54,  117, 6,   96,  25, 30, 6,  55, 8,   33,  126, 118,
    47,  27,  6,  4,  17, 6,  255, 48, 142, 120, 9,   10,  121, 11, 12, 13, 14, 119, 141, 136, 113,
    114, 115, 79, 46, 31, 28, 41,  16, 37,  21,  49,  135, 83,  57, 81, 90, 91, 92};

/// Battles that do not wait are numbered after the others.
constexpr int kNoWaitBattleOffset = 225;

int BattleNumber(const EventScriptEngine& engine) {
    const std::string& operand = engine._arguments[0];
    if (!operand.empty() && operand.front() == EventSyntax::kHex) {
        if (operand.size() < 3) {
            throw DataError("a battle number after $ has two digits");
        }
        return EventScriptEngine::ParseHexArgument(std::string_view(operand).substr(1, 2));
    }
    return Decimal(operand);
}

}  // namespace

void StartBattleAndWait(EventScriptEngine& engine, int number) {
    if (engine._commandState == -1) {
        GameMain::StartEventBattle(number);
        engine._commandState = 1;
        engine._lineDone = 0;
        GameState::EventBattleFlag = true;
        return;
    }
    GameState::EventBattleFlag = false;
    engine._commandState = -1;
}

void RunBattleSetupCommand(EventScriptEngine& engine, int command) {
    if (command == kStartBattle) {
        if (engine._commandState == -1) {
            StartBattleAndWait(engine, BattleNumber(engine));
        } else {
            StartBattleAndWait(engine, 0);
        }
    } else if (command >= kFirstFixedBattle && command <= kLastFixedBattle) {
        StartBattleAndWait(engine, kFixedBattles[static_cast<std::size_t>(command - kFirstFixedBattle)]);
    } else if (command == kStartBattleNoWait) {
        const std::string& text = engine._arguments[0];
        GameState::EventBattleFlag = true;
        GameMain::StartEventBattle(Decimal(text.substr(0, text.find(';'))) + kNoWaitBattleOffset);
    }
}

}  // namespace ember
