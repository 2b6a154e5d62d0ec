// The developer pages of the event variables, the progress counters, the purse, the tuning values and the figures'
// drawing.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

#include "core/debug/debug_page_frame.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

using debug_pages::StepButton;

constexpr int kVariableLines = TextLineTables::kVariableCount;
constexpr int kCounterLines = 256;
constexpr int kMost = std::numeric_limits<int>::max();
/// The purse's "minimum" is one above the lowest int, so that it can be negated.
constexpr int kLeast = -kMost;
// Upper end of the range that the tuning page allows a battle adjustment.
constexpr int kByteMost = 255;

// The tuning page's bytes, each two neighbouring event variables.
constexpr std::array kTuningBytes{248, 250, 240};
constexpr int kAdjustmentLines = 3;

// Used by the figures page, where a step means a whole unit of offset but a hundredth of scale.
constexpr std::array kValueSteps{StepButton{200, 0, -1}, StepButton{260, 0, 1}, StepButton{200, 50, -10},
                                 StepButton{260, 50, 10}};
constexpr std::array kTuningSteps{StepButton{200, 0, -1},  StepButton{260, 0, 1},     StepButton{200, 50, -10},
                                  StepButton{260, 50, 10}, StepButton{200, 92, -100}, StepButton{260, 92, 100}};
// The rows end at 134; the money page sets its Min and Max buttons in the next row, at 176.
constexpr std::array kMoneySteps{StepButton{200, 0, -1},      StepButton{260, 0, 1},     StepButton{200, 50, -10},
                                 StepButton{260, 50, 10},     StepButton{200, 92, -100}, StepButton{260, 92, 100},
                                 StepButton{200, 134, -1000}, StepButton{260, 134, 1000}};

}  // namespace

// Lists each event variable with its name, its decimal number and its value in hexadecimal, so a
// value of 12 reads as c. The lines are built before the buttons are handled, so an edit shows in
// the next pass.
bool DebugOverlay::VariablesPage() {
    DebugLineList& list = debug_pages::BeginPage();
    const auto& names = GameMain::Events().Tables().VariableNames();
    for (int i = 0; i < kVariableLines; ++i) {
        list.AddLine(
            fmt::format("{}: {:03} = {:x}", names[static_cast<std::size_t>(i)], i, GameMain::GetProgressValue(i)));
    }
    if (debug_pages::DrawListAndClose(list)) {
        return true;
    }
    // Each applies at once; the variable wraps within 0..15, so 255 and 246 step back.
    constexpr std::array kSteps{std::pair{StepButton{200, 0, -1}, 255}, std::pair{StepButton{260, 0, 1}, 1},
                                std::pair{StepButton{200, 40, -10}, 246}, std::pair{StepButton{260, 40, 10}, 10}};
    // The label shows the signed step while the amount is what gets added. Modulo 16 they agree: 3
    // + 255 = 258 leaves 2, and 3 + 246 = 249 leaves 9, the same as 3 - 10 wrapped.
    for (const auto& [button, amount] : kSteps) {
        if (debug_pages::EditButton(list, button.dx, button.dy, debug_pages::StepLabel(button.step))) {
            StepVariable(list.selectedIndex, amount);
        }
    }
    return false;
}

// Shows the counters in hexadecimal. The two buttons set the selected counter to 0 or 1 outright;
// they do not step it.
bool DebugOverlay::CountersPage() {
    DebugLineList& list = debug_pages::BeginPage();
    for (int i = 0; i < kCounterLines; ++i) {
        list.AddLine(fmt::format("{:03} = {:x}", i, GameMain::GetProgressCounter(i)));
    }
    if (debug_pages::DrawListAndClose(list)) {
        return true;
    }
    if (debug_pages::EditButton(list, 200, 0, "0")) {
        GameMain::SetProgressCounter(list.selectedIndex, 0);
    }
    if (debug_pages::EditButton(list, 260, 0, "1")) {
        GameMain::SetProgressCounter(list.selectedIndex, 1);
    }
    return false;
}

bool DebugOverlay::MoneyPage() {
    DebugLineList& list = debug_pages::BeginPage();
    list.AddLine(fmt::format("Purse {}", GameMain::GetScore()));
    list.AddLine(fmt::format("Money {}", GameMain::GetMoney()));
    if (debug_pages::DrawListAndClose(list)) {
        return true;
    }
    // Stays 0 when nothing is pressed, and the add call for the selected line is still made with
    // it.
    int amount = debug_pages::StepButtons(list, kMoneySteps);
    // Min and Max are amounts to add, like the steps, and not values to set. They come after the
    // steps and so replace a step from the same pass.
    if (debug_pages::EditButton(list, 200, 176, "Min")) {
        amount = kLeast;
    }
    if (debug_pages::EditButton(list, 260, 176, "Max")) {
        amount = kMost;
    }
    if (list.selectedIndex == 1) {
        GameMain::AddMoney(amount);
    } else if (list.selectedIndex == 0) {
        // The purse keeps its limit here as everywhere: what it cannot hold goes to the money.
        GameMain::AddScore(amount);
    }
    return false;
}

// Six lines: 0 to 2 are the variable bytes 248, 250 and 240 in the table's order, and 3 to 5 are
// the battle adjustments from the last to the first.
bool DebugOverlay::TuningPage() {
    DebugLineList& list = debug_pages::BeginPage();
    for (const int index : kTuningBytes) {
        list.AddLine(fmt::format("Byte {} = {}", index, GetVariableByte(index)));
    }
    for (int line = 0; line < kAdjustmentLines; ++line) {
        // Counts backwards: the first of these lines shows adjustment 2 as "Battle 3", the last
        // shows adjustment 0 as "Battle 1".
        const int adjustment = kAdjustmentLines - 1 - line;
        list.AddLine(
            fmt::format("Battle {} = {}", adjustment + 1, BattleAdjustments[static_cast<std::size_t>(adjustment)]));
    }
    if (debug_pages::DrawListAndClose(list)) {
        return true;
    }
    const int step = debug_pages::StepButtons(list, kTuningSteps);
    const int line = list.selectedIndex;
    // The selected line indexes the byte table directly, so the bytes must stay the first lines of
    // the list.
    if (line >= 0 && line < std::ssize(kTuningBytes)) {
        AddVariableByte(kTuningBytes[static_cast<std::size_t>(line)], step);
    } else if (line >= std::ssize(kTuningBytes) && line < std::ssize(kTuningBytes) + kAdjustmentLines) {
        int& adjustment =
            BattleAdjustments[static_cast<std::size_t>(kAdjustmentLines - 1 - (line - std::ssize(kTuningBytes)))];
        // Held within 0..255, so 200 + 100 gives 255 and 40 - 100 gives 0.
        adjustment = std::clamp(adjustment + step, 0, kByteMost);
    }
    return false;
}

bool DebugOverlay::SpriteTuningPage() {
    DebugLineList& list = debug_pages::BeginPage();
    list.AddLine(fmt::format("Scale {:.2f}", CharacterSprite::_baseScale.y));
    list.AddLine(fmt::format("Offset {:.1f}", CharacterSprite::_standingOffsetY));
    if (debug_pages::DrawListAndClose(list)) {
        return true;
    }
    const int step = debug_pages::StepButtons(list, kValueSteps);
    if (list.selectedIndex == 1) {
        CharacterSprite::_standingOffsetY += static_cast<float>(step);
    } else if (list.selectedIndex == 0) {
        // The integer step is taken as hundredths, to suit the two decimals shown: the +10 button
        // turns 1.00 into 1.10.
        CharacterSprite::_baseScale.y += static_cast<float>(step) / 100.0f;
    }
    return false;
}

}  // namespace ember
