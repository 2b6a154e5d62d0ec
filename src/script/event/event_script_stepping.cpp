// EventScriptEngine: stepping through lines and dispatching their keywords.

#include <cstdio>

#include "core/game_main.h"
#include "core/option_data.h"
#include "core/util/data_error.h"
#include "core/util/debug_overlay.h"
#include "script/event/command_families.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

using EventSyntax::CommandFamily;

// These two keywords are named here because ExecuteLine treats _afterMessage differently for them.
constexpr std::string_view kEndKeyword = "end";
constexpr std::string_view kShowKeyword = "show";

bool StartsWith(const std::string& text, char marker) {
    return !text.empty() && text.front() == marker;
}

}  // namespace

// Runs line after line until something makes it stop. It returns true after a link has moved the
// position to another section, and false when a line has to wait, a breakpoint is hit or the
// position is outside the table.
bool EventScriptEngine::Step() {
    while (true) {
        if (CheckBreakpoint()) {
            return false;
        }
        const int row = CurrentRow();
        if (row < 0 || row >= _scriptRowCount) {
            // A script that runs off the table: the event ends rather than running whatever lies beyond.
            if (_eventRunning != 0 && _endCountdown <= 0) {
                ReportMalformedLine("the script runs past the end of the table");
                // While the countdown is above zero the test above fails, so the same overrun is
                // not reported on each step.
                _endCountdown = kEndFrames;
            }
            return false;
        }
        const auto& cells = _scriptTable[static_cast<std::size_t>(row)];
        _commandCell = cells[1];
        // Cell 2 holds the Japanese text and cell 3 the English one; language 1 selects the
        // English.
        _textCell = cells[GameMain::Language() == 1 ? 3 : 2];

        // A commented text skips the line only if there is no command; beside a command it does
        // not stop the command from running.
        if (_commandCell.empty() && (_textCell.empty() || StartsWith(_textCell, EventSyntax::kComment))) {
            AdvanceLine();
            continue;
        }
        if (StartsWith(_commandCell, EventSyntax::kComment)) {
            AdvanceLine();
            continue;
        }
        if (StartsWith(_commandCell, EventSyntax::kLinkOpen)) {
            // A nonzero _linkJumps turns the next link from a call into a jump. A link that is
            // followed uses it up, and so does one that leads nowhere.
            if (_linkJumps != 0) {
                if (JumpToLinkedSection()) {
                    _linkJumps = 0;
                    return true;
                }
            } else if (EnterLinkedSection()) {
                return true;
            }
            // The link operation has moved past a link that leads nowhere; the next line runs as usual.
            _linkJumps = 0;
            continue;
        }

        // An ordinary line cancels the pending jump, while blank and comment lines before it do
        // not, as they continue the loop earlier.
        _linkJumps = 0;
        // A line counts as finished unless running it sets this to 0. In that case Step returns
        // without advancing, so the next call comes back to the same line.
        _lineDone = 1;
        try {
            ExecuteLine(_commandCell, _textCell);
        } catch (const DataError& error) {
            ReportMalformedLine(error.what());
            // A command that threw may have left its state half way, so the state is reset before
            // the next line. With _lineDone set, the loop then advances past the bad line.
            _commandState = -1;
            _lineDone = 1;
        }
        if (_lineDone == 0) {
            return false;
        }
        AdvanceLine();
    }
}

// A command cell takes precedence, and its line's text is not shown from here. Without a command,
// the text is either a command behind its marker or a message.
void EventScriptEngine::ExecuteLine(const std::string& commandCell, const std::string& textCell) {
    if (!commandCell.empty()) {
        // Everything from the first semicolon on is a remark; without one, find gives npos and the
        // whole cell is kept.
        const std::string_view line = std::string_view(commandCell).substr(0, commandCell.find(';'));
        std::string_view keyword;
        int count = 0;
        // Arguments left from the previous command are cleared, so one that is not given reads as
        // empty.
        _arguments.fill({});
        std::size_t start = 0;
        bool first = true;
        // The cell is cut at spaces and empty pieces are dropped: "walk 3  5; slowly" gives the
        // keyword walk and the arguments 3 and 5.
        while (start <= line.size()) {
            const std::size_t space = line.find(' ', start);
            const std::string_view piece =
                line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
            if (first) {
                keyword = piece;
                first = false;
            } else if (!piece.empty()) {
                // A seventh argument throws before the command runs, and Step then skips the whole
                // line.
                if (count == kArgumentCount) {
                    throw DataError("a command takes at most six arguments");
                }
                _arguments[static_cast<std::size_t>(count++)] = std::string(piece);
            }
            if (space == std::string_view::npos) {
                break;
            }
            start = space + 1;
        }
        // The keyword is a view into the command cell, so it is compared before the command has a
        // chance to change that cell.
        const bool isEnd = keyword == kEndKeyword;
        ExecuteCommand(keyword);
        // An end leaves _afterMessage as the line before it set it; other commands clear it.
        if (!isEnd) {
            _afterMessage = 0;
        }
        return;
    }
    if (textCell.empty()) {
        return;
    }
    if (StartsWith(textCell, EventSyntax::kTextCommand)) {
        const std::string_view line = std::string_view(textCell).substr(0, textCell.find(';'));
        const std::size_t space = line.find(' ');
        // The marker is left out: in "*show 1" the space is at 5, so four characters from position
        // 1 give show.
        const std::string_view keyword = line.substr(1, space == std::string_view::npos ? line.npos : space - 1);
        _arguments.fill({});
        std::size_t count = 0;
        std::size_t start = space;
        // Unlike in the command cell, an empty piece counts here: two spaces in a row produce an
        // empty argument and shift the later ones.
        while (start != std::string_view::npos) {
            const std::size_t next = line.find(' ', start + 1);
            if (count == _arguments.size()) {
                throw DataError("a command takes at most six arguments");
            }
            _arguments[count++] =
                std::string(line.substr(start + 1, next == std::string_view::npos ? line.npos : next - start - 1));
            start = next;
        }
        ExecuteCommand(keyword);
        // A text command other than show counts as a message for the line that follows.
        _afterMessage = keyword == kShowKeyword ? 0 : 1;
        return;
    }
    _lineDone = ShowMessage(textCell) ? 1 : 0;
    // With instant text on, the message is revealed and shown again until it reports that it is
    // finished, so the line does not wait for a later step.
    while (_lineDone == 0 && _textTables->WorkValues()[kInstantTextRegister] != 0) {
        RevealAllWindowText();
        _lineDone = ShowMessage(textCell) ? 1 : 0;
    }
    _afterMessage = 1;
}

// The keyword table gives the family and the command number, and the family's function gets the
// engine itself. The arguments must therefore be in _arguments before this call.
void EventScriptEngine::ExecuteCommand(std::string_view keyword) {
    const EventSyntax::KeywordRow* row = EventSyntax::FindKeyword(keyword);
    if (row == nullptr) {
        // The content build refuses unknown keywords; one that slips through does nothing.
        return;
    }
    switch (row->family) {
        case CommandFamily::Main:
            RunMainCommand(*this, row->command);
            break;
        case CommandFamily::Flow:
            RunFlowCommand(*this, row->command);
            break;
        case CommandFamily::Actor:
            RunActorCommand(*this, row->command);
            break;
        case CommandFamily::Sound:
            RunSoundCommand(*this, row->command);
            break;
        case CommandFamily::Field:
            RunFieldCommand(*this, row->command);
            break;
        case CommandFamily::Item:
            RunItemCommand(*this, row->command);
            break;
        case CommandFamily::BattleSetup:
            RunBattleSetupCommand(*this, row->command);
            break;
        case CommandFamily::Menu:
            RunMenuCommand(*this, row->command);
            break;
    }
}

bool EventScriptEngine::CheckBreakpoint() {
    const int row = CurrentRow();
    // Step asks before it has checked the row itself, so a position outside the table must be
    // handled here too.
    if (row < 0 || row >= static_cast<int>(_breakpoints.size())) {
        return false;
    }
    if (_breakpoints[static_cast<std::size_t>(row)] != 0 && _stepEnabled != 0) {
        // Stopping also disarms the check, so the same row does not stop the script again when it
        // goes on. StartEvent arms it once more.
        _stepEnabled = 0;
        DebugOverlay::PanelRequested = true;
        OptionData::ModeValue = OptionData::kStoppedAtBreak;
        return true;
    }
    return false;
}

void EventScriptEngine::ReportMalformedLine(std::string_view why) {
    // Rows are printed counting from 1, so index 41 appears as 42. The reason is a view that need
    // not end in a null character, hence the explicit length.
    std::fprintf(stderr, "event script %s, row %d: %.*s; the line is skipped\n", _currentScript.c_str(),
                 CurrentRow() + 1, static_cast<int>(why.size()), why.data());
}

}  // namespace ember
