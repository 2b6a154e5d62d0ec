// The staff roll: credit lines that scroll up the screen, title cards that zoom in, and the wait for both to go.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "script/event/command_families.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/delimited_text_table.h"
#include "storage/file_util.h"
#include "storage/text_resource.h"
#include "text/windows/captions.h"

namespace ember {
namespace {

// The words after `BuildList`.
constexpr std::string_view kSizesWord = "sizes";    ///< heading size, body size
constexpr std::string_view kTimingWord = "timing";  ///< start scale, zoom, hold and fade frames of a title card
constexpr std::string_view kScrollWord = "scroll";  ///< pixels a frame, spacing between lines
constexpr std::string_view kCardWord = "card";      ///< x, y, line number of one title card line
constexpr std::string_view kLinesWord = "lines";    ///< x, first and last line number
constexpr std::string_view kWaitWord = "wait";      ///< shows the title cards, then waits until every caption is gone

constexpr int kRollStartY = 540;
/// Sizes are given for the first language; the second one's font is drawn smaller.
constexpr float kSecondLanguageScale = 24.0f / 30.0f;
// Marks a heading when it is the first character of a credit text; it is taken off before the text
// is shown.
constexpr char kHeadingMarker = '$';

/// The credit line number of a row, or none for a row without one, which carries no line.
std::optional<int> RowNumber(const DelimitedTextTable::Row& row) {
    // A first cell that is not a number and a row without cells end up the same: no number. Such
    // rows can therefore stand in the table without being an error.
    try {
        return FileUtil::ParseInt(row.at(0));
    } catch (const DataError&) {
        return std::nullopt;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

/// The credit lines that a `BuildList` command shows: one for a card, a range for lines, none for the rest.
std::vector<int> ShownLines(std::string_view command) {
    // Splits at spaces and skips empty pieces, so several spaces in a row count as one. At the
    // last word find gives npos, which is cut to the size, and the next start lies past the end.
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= command.size();) {
        const std::size_t space = std::min(command.find(' ', start), command.size());
        if (space > start) {
            words.push_back(command.substr(start, space - start));
        }
        start = space + 1;
    }
    if (words.size() < 2 || words[0] != "BuildList") {
        return {};
    }
    if (words[1] == kCardWord && words.size() > 4) {
        return {FileUtil::ParseInt(words[4])};
    }
    std::vector<int> lines;
    if (words[1] == kLinesWord && words.size() > 4) {
        for (int line = FileUtil::ParseInt(words[3]); line <= FileUtil::ParseInt(words[4]); ++line) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Word 0 is the one right after `BuildList`, so the values start at 1.
int Number(const EventScriptEngine& engine, int word) {
    return FileUtil::ParseInt(engine._arguments[static_cast<std::size_t>(word)]);
}

// Hands all the collected lines over in one call, so that they form one title card, and empties
// the list so that the next wait does not show them again.
void CreateTitleCards(EventScriptEngine& engine) {
    if (engine._staffRollEntries.empty()) {
        return;
    }
    std::vector<TitleCardLine> lines;
    lines.reserve(engine._staffRollEntries.size());
    for (const auto& [x, y, line] : engine._staffRollEntries) {
        lines.push_back({x, y, line});
    }
    engine._staffRollEntries.clear();
    TitleCard::Create(std::move(lines));
}

}  // namespace

std::unique_ptr<DelimitedTextTable> EventScriptEngine::_staffRollTable;

// Loads the table on first use and returns the first row with number n, or none. The size comes
// from the last `sizes` command, which must therefore run before the line is asked for.
std::optional<EventScriptEngine::StaffRollCaption> EventScriptEngine::GetStaffRollLine(int n) {
    if (!_staffRollTable) {
        _staffRollTable = std::make_unique<DelimitedTextTable>();
        // If the resource cannot be read, the empty table stays in place: each lookup then finds
        // nothing and the read is not tried again.
        if (const auto bytes = engine::ReadResource(
                engine::ResourceKind::Text, EventSyntax::kStaffRollResources[GameMain::Language() == 0 ? 0 : 1])) {
            _staffRollTable->Parse(engine::AsText(*bytes), '\t');
        }
    }
    for (const DelimitedTextTable::Row& row : _staffRollTable->rows) {
        // A row without a number gives an empty optional, which equals no n, so it is skipped too.
        if (RowNumber(row) != n) {
            continue;
        }
        // A numbered row without a second cell is a blank line, not a missing one.
        const std::string text = row.size() > 1 ? row[1] : std::string();
        // `$Cast` becomes `Cast` in the heading size.
        if (!text.empty() && text.front() == kHeadingMarker) {
            return StaffRollCaption{text.substr(1), _staffRollHeadingSize};
        }
        return StaffRollCaption{text, _staffRollBodySize};
    }
    return std::nullopt;
}

std::array<std::optional<std::string>, 2> EventScriptEngine::ReadStaffRolls() {
    std::array<std::optional<std::string>, 2> rolls;
    for (std::size_t language = 0; language < rolls.size(); ++language) {
        if (const auto bytes =
                engine::ReadResource(engine::ResourceKind::Text, EventSyntax::kStaffRollResources[language])) {
            rolls[language] = std::string(engine::AsText(*bytes));
        }
    }
    return rolls;
}

// Collects the line numbers of both languages, then walks the script and throws DataError at the
// first shown line that either lacks. A roll that could not be read has an empty set, so any shown
// line fails for it.
void EventScriptEngine::CheckStaffRolls(const std::array<std::optional<std::string>, 2>& rolls) const {
    std::array<std::set<int>, 2> numbers;
    for (std::size_t language = 0; language < rolls.size(); ++language) {
        if (rolls[language]) {
            DelimitedTextTable table;
            table.Parse(*rolls[language], '\t');
            for (const DelimitedTextTable::Row& row : table.rows) {
                if (const std::optional<int> number = RowNumber(row)) {
                    numbers[language].insert(*number);
                }
            }
        }
    }
    for (int row = 0; row < RowCount(); ++row) {
        // The command is taken from column 1, or, if that is empty, from the first of columns 2
        // and 3 that begins with the command mark, without its first character.
        std::string_view command = Cell(row, 1);
        for (const std::string_view text : {Cell(row, 2), Cell(row, 3)}) {
            if (command.empty() && text.starts_with(EventSyntax::kTextCommand)) {
                command = text.substr(1);
            }
        }
        // Whatever follows a semicolon is left out; without one, find gives npos and the whole
        // command is kept.
        for (const int line : ShownLines(command.substr(0, command.find(';')))) {
            for (std::size_t language = 0; language < rolls.size(); ++language) {
                if (!numbers[language].contains(line)) {
                    throw DataError(fmt::format("{}: credit line {}, which line {} of {} shows, is missing",
                                                EventSyntax::kStaffRollResources[language], line, row + 1,
                                                EventSyntax::kScriptResource));
                }
            }
        }
    }
}

// `sizes`, `timing` and `scroll` change shared settings, `card` collects, `lines` creates
// captions. Only `wait` holds the script on its line.
void RunStaffRoll(EventScriptEngine& engine) {
    const std::string_view word = engine._arguments[0];
    CaptionSettings& settings = CaptionSettings::Get();
    if (word == kSizesWord) {
        EventScriptEngine::_staffRollHeadingSize = static_cast<float>(Number(engine, 1));
        EventScriptEngine::_staffRollBodySize = static_cast<float>(Number(engine, 2));
        // A size of 40 becomes 32 in the second language.
        if (GameMain::Language() != 0) {
            EventScriptEngine::_staffRollHeadingSize *= kSecondLanguageScale;
            EventScriptEngine::_staffRollBodySize *= kSecondLanguageScale;
        }
    } else if (word == kTimingWord) {
        settings.startScale = Number(engine, 1);
        settings.zoomFrames = Number(engine, 2);
        settings.holdFrames = Number(engine, 3);
        settings.fadeFrames = Number(engine, 4);
    } else if (word == kScrollWord) {
        settings.scrollSpeed = Number(engine, 1);
        settings.lineSpacing = Number(engine, 2);
    } else if (word == kCardWord) {
        // Nothing appears yet; the card is created by the next `wait`.
        engine._staffRollEntries.push_back({Number(engine, 1), Number(engine, 2), Number(engine, 3)});
    } else if (word == kLinesWord) {
        const int x = Number(engine, 1);
        const int first = Number(engine, 2);
        // A last number below the first still shows the first line.
        const int last = std::max(first, Number(engine, 3));
        for (int line = first; line <= last; ++line) {
            CreditLine::Create(x, kRollStartY, line);
        }
    } else if (word == kWaitWord) {
        // The first pass creates the cards and holds the line without looking at the caption
        // count. Later passes hold it until no caption is running, then put the state back to -1,
        // so that the next command starts fresh.
        if (engine._commandState < 0) {
            CreateTitleCards(engine);
            engine._commandState = 0;
            engine._lineDone = 0;
        } else if (settings.runningCaptions <= 0) {
            engine._commandState = -1;
        } else {
            engine._lineDone = 0;
        }
    }
}

}  // namespace ember
