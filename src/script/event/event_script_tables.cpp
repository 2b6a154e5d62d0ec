// EventScriptEngine: reading its three tables, the label lookup, and the reloads that tools may offer.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "core/util/data_error.h"
#include "engine/platform/files.h"
#include "render/sprites/palette_table.h"
#include "render/sprites/sprite_files.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "text/sources/help_text_table.h"

namespace ember {
namespace {

/// The rows before a table's first script: they are comments for whoever edits the table.
constexpr std::size_t kHeaderRows = 2;

// The cast to unsigned char is needed because tolower is undefined for negative values, which the
// bytes of Japanese text can be where char is signed.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

/// The pieces of a text between line feeds, the empty one after a final line feed included.
std::vector<std::string_view> SplitRows(std::string_view text) {
    // The pieces are views, so the text must outlive them. "a\nb\n" gives a, b and an empty piece,
    // and an empty text gives one empty piece.
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            rows.push_back(text.substr(start));
            return rows;
        }
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

/// Cuts at the first three separators; the last cell present takes the rest of the row.
std::array<std::string, 4> SplitScriptRow(std::string_view row) {
    std::array<std::string, 4> cells;
    std::string_view rest = row;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        // The last cell does not look for a separator, so an English text may contain that
        // character. Cells that a short row lacks stay empty.
        const std::size_t bar = cell + 1 < cells.size() ? rest.find(EventSyntax::kCellSeparator) : std::string::npos;
        if (bar == std::string_view::npos) {
            cells[cell] = std::string(rest);
            break;
        }
        cells[cell] = std::string(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
    }
    // Labels are stored in lower case because FindScript lower-cases the name it is asked for.
    cells[0] = LowerCase(cells[0]);
    return cells;
}

std::array<std::string, 6> SplitObjectRow(std::string_view row) {
    // Here a row is cut at each comma, and whatever follows a sixth one is dropped, where a script
    // row would keep the rest in its last cell.
    std::array<std::string, 6> cells;
    std::size_t start = 0;
    for (std::string& cell : cells) {
        const std::size_t comma = row.find(',', start);
        cell = std::string(row.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return cells;
}

/// The first row of each label wins.
template <std::size_t N>
void IndexLabels(const std::vector<std::array<std::string, N>>& table, std::unordered_map<std::string, int>& index) {
    // The index holds row numbers, so it must be built again whenever its table changes.
    index.clear();
    for (std::size_t row = 0; row < table.size(); ++row) {
        const std::string& label = table[row][0];
        // Rows without a label continue the script above them and cannot be looked up.
        if (!label.empty()) {
            // try_emplace leaves an existing entry alone, which is what makes the first row win.
            index.try_emplace(label, static_cast<int>(row));
        }
    }
}

/// The label that a `goto` row names, as the engine reads it: `goto <name>`, `goto @_` and six letters, or
/// `goto name`; empty when it names none.
std::string GotoTarget(std::string_view command) {
    // Five is the length of "goto " with its space.
    constexpr std::size_t kLabelStart = 5;
    constexpr std::size_t kShortLabelLength = 6;
    const std::size_t open = command.find(EventSyntax::kLinkOpen);
    // An open marker counts only behind the four letters of the keyword. In "goto <Door>" it is at
    // 5 and the close marker at 10, so four characters from 6 give door.
    if (open != std::string_view::npos && open > 3) {
        const std::size_t close = command.find(EventSyntax::kLinkClose, open);
        return close == std::string_view::npos ? std::string() : LowerCase(command.substr(open + 1, close - open - 1));
    }
    if (command.size() <= kLabelStart) {
        return {};
    }
    // With the short prefix, six characters are taken, counted from the prefix itself; otherwise
    // the label runs to the end of the command.
    const bool isShort = command.substr(kLabelStart).starts_with(EventSyntax::kShortLabelPrefix);
    return LowerCase(command.substr(kLabelStart, isShort ? kShortLabelLength : std::string_view::npos));
}

/// The script that a command names for the engine to go to, or nullopt when the command names none.
std::optional<std::string> NamedScript(std::string_view command) {
    const std::string_view keyword = command.substr(0, command.find_first_of(" ;"));
    if (keyword == "goto") {
        // A goto without a usable label returns an empty string, not nullopt, so CheckRelations
        // refuses it instead of passing over it.
        return GotoTarget(command);
    }
    if (keyword == "CallIfScript" || keyword == "JumpIfScript") {
        // For a bare keyword, one past its length would lie beyond the end and substr would throw;
        // the minimum gives an empty name instead.
        const std::string_view rest = command.substr(std::min(command.size(), keyword.size() + 1));
        // The name ends at the first comma, space or semicolon, so "CallIfScript Door,3" names
        // door.
        return LowerCase(rest.substr(0, rest.find_first_of(", ;")));
    }
    return std::nullopt;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    const std::optional<engine::Bytes> bytes = engine::ReadFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(engine::AsText(*bytes));
}

}  // namespace

// The script table comes before the breakpoints, which are sized by its row count. The Check
// methods look names up in these tables and so belong after this call.
void EventScriptEngine::LoadTables(const Sources& sources) {
    ParseScriptTable(SplitRows(sources.scripts));
    ResetBreakpoints();
    ParseObjectScriptTable(SplitRows(sources.objectScripts));
    LoadGraphicNames(sources.graphicNames);
}

// The cells are copied out of the rows, so the source text is no longer needed afterwards.
void EventScriptEngine::ParseScriptTable(const std::vector<std::string_view>& rows) {
    _scriptTable.clear();
    _scriptTable.reserve(rows.size());
    for (std::string_view row : rows) {
        _scriptTable.push_back(SplitScriptRow(row));
    }
    // Step uses this count as its bound, so it has to change together with the table.
    _scriptRowCount = static_cast<int>(_scriptTable.size());
    IndexLabels(_scriptTable, _labelIndex);
}

void EventScriptEngine::ResetBreakpoints() {
    // One entry per script row, all cleared; breakpoints set earlier are lost, as their rows may
    // have moved.
    _breakpoints.assign(static_cast<std::size_t>(_scriptRowCount), 0);
}

// Labels of this table keep their case, so a lookup here must match exactly.
void EventScriptEngine::ParseObjectScriptTable(const std::vector<std::string_view>& rows) {
    _objectScriptTable.clear();
    _objectScriptTable.reserve(rows.size());
    for (std::string_view row : rows) {
        _objectScriptTable.push_back(SplitObjectRow(row));
    }
    _objectScriptRowCount = static_cast<int>(_objectScriptTable.size());
    IndexLabels(_objectScriptTable, _objectScriptIndex);
}

void EventScriptEngine::LoadGraphicNames(std::string_view text) {
    // The header is skipped, and so is the piece after the last line feed.
    const std::vector<std::string_view> rows = SplitRows(text);
    _graphicNames.clear();
    // A header, three names and the empty last piece make five rows, of which 1 to 3 are read. The
    // text must therefore end with a line feed, or its last name is taken for that empty piece.
    for (std::size_t row = 1; row + 1 < rows.size(); ++row) {
        const std::size_t comma = rows[row].find(',');
        if (comma == std::string_view::npos) {
            throw DataError(fmt::format("row {} of the graphic names has no second cell", row));
        }
        // The second cell is the name, so "7,hero,x" adds hero. The first data row becomes entry
        // 0, whatever its first cell says.
        const std::string_view rest = rows[row].substr(comma + 1);
        _graphicNames.emplace_back(rest.substr(0, rest.find(',')));
    }
    _graphicNameCount = static_cast<int>(_graphicNames.size());
}

// Checks that each script or row named by the tables exists, so that a broken reference shows up
// here and not in the middle of an event. It throws at the first problem and changes nothing.
void EventScriptEngine::CheckRelations(std::span<const std::string_view> required) const {
    const auto refuse = [](std::string_view table, std::size_t row, std::string_view problem) {
        // Messages count lines from 1, as a text editor does.
        throw DataError(fmt::format("{}: line {} {}", table, row + 1, problem));
    };
    const auto requireScript = [&](std::size_t row, const std::string& name, std::string_view how) {
        // An empty name stands for a goto without a label or a link without its close marker, and
        // is refused like an unknown one.
        if (name.empty() || !_labelIndex.contains(name)) {
            refuse(EventSyntax::kScriptResource, row, fmt::format("{} '{}', which no script defines", how, name));
        }
    };
    for (std::size_t row = kHeaderRows; row < _scriptTable.size(); ++row) {
        const auto& [label, command, japanese, english] = _scriptTable[row];
        // The binding has to name all four cells; the cast keeps the unused label from causing a
        // warning.
        static_cast<void>(label);
        if (command.starts_with(EventSyntax::kLinkOpen)) {
            const std::size_t close = command.find(EventSyntax::kLinkClose);
            requireScript(row, close == std::string::npos ? std::string() : LowerCase(command.substr(1, close - 1)),
                          "links to");
            // The texts of a link row are not checked, because Step handles the link before it
            // would run them.
            continue;
        }
        if (const std::optional<std::string> name = NamedScript(command)) {
            requireScript(row, *name, "goes to");
        }
        // A text that begins with '*' is a command too.
        for (const std::string* text : {&japanese, &english}) {
            // Both languages are checked, since Step reads only the one in use and a bad target in
            // the other would not show up in play.
            if (text->starts_with(EventSyntax::kTextCommand)) {
                if (const std::optional<std::string> name = NamedScript(std::string_view(*text).substr(1))) {
                    requireScript(row, *name, "goes to");
                }
            }
        }
    }
    for (std::size_t row = kHeaderRows; row < _objectScriptTable.size(); ++row) {
        const auto& cells = _objectScriptTable[row];
        const std::string& command = cells[1];
        const std::string& target = cells[2];
        // Neither side is lower-cased here, so the target must be spelled exactly like the label.
        if ((command == "goto" || command == "mark") && !_objectScriptIndex.contains(target)) {
            refuse(EventSyntax::kObjectScriptResource, row,
                   fmt::format("goes to '{}', which no row of the table names", target));
        }
        if (command == "event" && target.starts_with(EventSyntax::kLinkOpen)) {
            // The event is looked up among the script labels, which are in lower case, so its name
            // is lowered even though the rest of this table keeps its case.
            const std::string name = LowerCase(target.substr(1, target.find(EventSyntax::kLinkClose) - 1));
            if (!_labelIndex.contains(name)) {
                refuse(EventSyntax::kObjectScriptResource, row,
                       fmt::format("starts the event '{}', which no script of {} defines", name,
                                   EventSyntax::kScriptResource));
            }
        }
    }
    // These scripts are started by code, so the rows checked above need not mention them.
    for (const std::string_view name : required) {
        if (!_labelIndex.contains(LowerCase(name))) {
            throw DataError(fmt::format("{}: the script '{}', which the game starts by itself, is missing",
                                        EventSyntax::kScriptResource, name));
        }
    }
}

// Covers the events that are started by number. PaletteTable must be filled beforehand, because
// with no names there is nothing to check.
void EventScriptEngine::CheckEventNames() const {
    for (int number = 0; number < PaletteTable::GetEventNameCount(); ++number) {
        const std::string& name = PaletteTable::GetEventName(number);
        // An empty name marks a number without a script and is allowed.
        if (!name.empty() && FindScript(name) < 0) {
            throw DataError(fmt::format("{}: event {} starts the script '{}', which no script of {} defines",
                                        sprite_files::kEventNames, number, name, EventSyntax::kScriptResource));
        }
    }
}

void EventScriptEngine::CheckHelpTopics() const {
    // The space at the end keeps longer keywords with the same beginning from matching, and lets
    // the operand start right behind it.
    constexpr std::string_view kUnlockVerb = "SetEntryFlag ";
    for (std::size_t row = kHeaderRows; row < _scriptTable.size(); ++row) {
        const std::string_view command = _scriptTable[row][1];
        if (!command.starts_with(kUnlockVerb)) {
            continue;
        }
        const std::string_view operand = command.substr(kUnlockVerb.size());
        int topic = -1;
        // Reading stops at the first character that is not a digit, so "12;note" gives 12. If no
        // number can be read, the topic stays -1.
        std::from_chars(operand.data(), operand.data() + operand.size(), topic);
        const std::optional<HelpEntry> entry = HelpTextTable::FindEntry(topic);
        // An entry whose first key is below 1 is treated like a missing topic.
        if (!entry || entry->firstKey < 1) {
            throw DataError(fmt::format("{}: line {} unlocks help topic {}, which the library lacks",
                                        EventSyntax::kScriptResource, row + 1, operand));
        }
    }
}

// Returns the row in the script table, header rows counted, or -1 for an unknown name. Callers
// test for a negative row before they jump.
int EventScriptEngine::FindScript(std::string_view name) const {
    const auto found = _labelIndex.find(LowerCase(name));
    return found != _labelIndex.end() ? found->second : -1;
}

bool EventScriptEngine::ReloadScriptTable(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadTextFile(path);
    // The file is read before anything is replaced, so a failed read leaves the old table and its
    // breakpoints in use.
    if (!text) {
        return false;
    }
    ParseScriptTable(SplitRows(*text));
    ResetBreakpoints();
    return true;
}

// Works like ReloadScriptTable, but breakpoints belong to script rows and are kept.
bool EventScriptEngine::ReloadObjectScriptTable(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        return false;
    }
    ParseObjectScriptTable(SplitRows(*text));
    return true;
}

// Adds the file's rows behind the existing table, lets its labels replace earlier ones and starts
// its first script. Existing rows keep their numbers, so positions already saved in the return
// stacks still point to the same rows.
bool EventScriptEngine::AppendScriptFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        return false;
    }
    // This row divides old definitions from new ones in the steps below.
    const std::size_t firstAppended = _scriptTable.size();
    for (std::string_view row : SplitRows(*text)) {
        _scriptTable.push_back(SplitScriptRow(row));
    }
    // An earlier definition of a label that the file defines again becomes a comment, so that the new one is found.
    const auto isName = [](const std::string& label) { return !label.empty() && label[0] != EventSyntax::kComment; };
    for (std::size_t row = firstAppended; row < _scriptTable.size(); ++row) {
        const std::string& label = _scriptTable[row][0];
        if (!isName(label)) {
            continue;
        }
        // Only rows from before the file are searched. If the file defines a label twice, its
        // first definition wins, as IndexLabels decides.
        for (std::size_t earlier = 0; earlier < firstAppended; ++earlier) {
            std::string& old = _scriptTable[earlier][0];
            if (old == label) {
                // An old door label gets the comment marker in front and is indexed under that
                // changed name. Without this, the older row would win, because the index keeps the
                // first one.
                old.insert(old.begin(), EventSyntax::kComment);
            }
        }
    }
    _scriptRowCount = static_cast<int>(_scriptTable.size());
    // The row count and the index must be up to date before StartEventByName looks up the new
    // script.
    IndexLabels(_scriptTable, _labelIndex);
    ResetBreakpoints();
    // The file brings its own two header rows: appended to a table of 500 rows, its first script
    // is expected at row 502.
    const std::size_t startRow = firstAppended + kHeaderRows;
    // If the file is too short for that row, the name is empty and no script is found for it.
    const std::string start = startRow < _scriptTable.size() ? _scriptTable[startRow][0] : std::string();
    StartEventByName(start, kNoObject);
    ScriptMode = Mode::Active;
    return true;
}

// Fills _foundLabels with the matches in table order, up to its limit. The return value counts all
// matches, so it can be larger than the list; an empty prefix matches each label.
int EventScriptEngine::FindLabelsByPrefix(std::string_view prefix) {
    const std::string lower = LowerCase(prefix);
    std::vector<std::pair<int, const std::string*>> matches;
    for (const auto& [label, row] : _labelIndex) {
        if (label.starts_with(lower)) {
            // The pointers refer to keys inside the index, which is not changed while they are in
            // use.
            matches.emplace_back(row, &label);
        }
    }
    // The index has no order of its own, so the matches are sorted by row. Each label has a
    // different row, so the pointers do not affect the order.
    std::ranges::sort(matches);
    _foundLabels.clear();
    for (const auto& [row, label] : matches) {
        if (_foundLabels.size() == kFoundLabelCount) {
            break;
        }
        _foundLabels.emplace_back(*label, row);
    }
    return static_cast<int>(matches.size());
}

}  // namespace ember
