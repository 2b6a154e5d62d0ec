/*
 * Turns five built-in texts into tables of names and looks names up in them by a linear search
 * that gives a row number or -1. Each text loses its header lines and is split into rows, and a
 * row's position is the index that the lookups return. The name pairs need all their rows, while
 * variables and constants may have fewer. CollectByPrefix leaves its hits in a member that Match
 * and MatchIndex read, so those two speak of the latest collection.
 */
#include "storage/text_line_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <unordered_map>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/parse.h"
#include "data/progress/progress_record.h"
#include "storage/text_resource.h"

namespace ember {
namespace {

/// A marker and four hexadecimal digits.
constexpr std::size_t kCodeKeyLength = 5;

/// The lines after the header. Only a line feed ends a line, so a carriage return stays part of its last field.
std::vector<std::string> DataLines(std::string_view text) {
    std::vector<std::string> lines = Split(text, '\n');
    // The smaller of the two counts keeps the erase within bounds when the text has fewer lines
    // than the header.
    lines.erase(lines.begin(),
                lines.begin() + std::min<std::ptrdiff_t>(LineTableLayout::kHeaderLines, std::ssize(lines)));
    return lines;
}

TextLineTables::NamePair ReadPair(const std::vector<std::string>& lines, std::size_t row,
                                  const LineTableLayout& layout) {
    // A row beyond the end is read as an empty line, so a short table fails the field check below
    // just as a malformed row does. Fields after the second are ignored.
    const std::vector<std::string> fields = Split(row < lines.size() ? lines[row] : "", layout.separator);
    if (fields.size() < 2) {
        throw DataError(fmt::format("row {} of {} needs two fields", row, layout.resource));
    }
    return {fields[0], fields[1]};
}

void ParsePairs(std::string_view text, const LineTableLayout& layout, TextLineTables::PairTable& table) {
    const std::vector<std::string> lines = DataLines(text);
    for (std::size_t row = 0; row < table.size(); ++row) {
        table[row] = ReadPair(lines, row, layout);
    }
}

/// A script that names a value reaches only the first row of that name, so a name that two rows give is an error.
void RequireNamesOnce(std::span<const std::string> names, const LineTableLayout& layout) {
    // The keys are views into names, which outlives the map.
    std::unordered_map<std::string_view, std::size_t> rows;
    for (std::size_t row = 0; row < names.size(); ++row) {
        if (names[row].empty()) {
            continue;
        }
        if (const auto [first, added] = rows.try_emplace(names[row], row); !added) {
            throw DataError(
                fmt::format("rows {} and {} of {} both name {}", first->second, row, layout.resource, names[row]));
        }
    }
}

template <typename Range, typename Projection = std::identity>
int IndexIn(const Range& range, std::string_view name, Projection projection = {}) {
    const auto found = std::ranges::find(range, name, projection);
    return found == range.end() ? -1 : static_cast<int>(found - range.begin());
}

}  // namespace

TextLineTables::TextLineTables()
    : TextLineTables(Sources{ReadTextResource(kVariableLayout.resource), ReadTextResource(kCharacterLayout.resource),
                             ReadTextResource(kMapLayout.resource), ReadTextResource(kItemLayout.resource),
                             ReadTextResource(kCodeLayout.resource)}) {
    // Runs after all the parsing, so a DataError from a table leaves the progress record
    // untouched.
    Reset();
}

TextLineTables::TextLineTables(const Sources& sources) {
    ParseNames(sources.variables);
    ParsePairs(sources.characters, kCharacterLayout, _characterNames);
    ParsePairs(sources.maps, kMapLayout, _mapNames);
    ParsePairs(sources.items, kItemLayout, _itemNames);
    ParseCodes(sources.codes);
}

void TextLineTables::ParseNames(std::string_view text) {
    const std::vector<std::string> lines = DataLines(text);
    for (std::size_t row = 0; row < _names.size(); ++row) {
        // Only the first field counts. A row past the end gets a made-up name, as unnamed_007 for
        // row 7, and the check below also catches a given name that equals a made-up one.
        _names[row] = row < lines.size() ? Split(lines[row], kVariableLayout.separator).front()
                                         : fmt::format("{}{:03}", kUnnamedPrefix, row);
    }
    RequireNamesOnce(_names, kVariableLayout);
}

void TextLineTables::ParseCodes(std::string_view text) {
    // What follows the last line feed is never a row.
    const std::vector<std::string> lines = DataLines(text);
    // Four pieces after the header give three rows. Without any piece the -1 is raised to 0, and
    // rows beyond kCodeCount are ignored.
    _codeCount = std::clamp(static_cast<int>(lines.size()) - 1, 0, kCodeCount);
    for (std::size_t row = 0; row < static_cast<std::size_t>(_codeCount); ++row) {
        const NamePair fields = ReadPair(lines, row, kCodeLayout);
        // The length is tested first, so that the four characters after the marker are there to be
        // parsed.
        if (fields[0].size() < kCodeKeyLength || !TryParseHex(std::string_view(fields[0]).substr(1, 4))) {
            throw DataError(
                fmt::format("row {} of {} gives the constant {} no value", row, kCodeLayout.resource, fields[1]));
        }
        _codeKeys[row] = fields[0];
        _codeValues[row] = fields[1];
    }
    RequireNamesOnce(std::span(_codeValues).first(static_cast<std::size_t>(_codeCount)), kCodeLayout);
}

int TextLineTables::IndexOf(std::string_view name) const {
    return IndexIn(_names, name);
}

int TextLineTables::IndexOfFixedName(std::string_view name) {
    // The position is also the value: "three" gives 3.
    return IndexIn(FixedNames, name);
}

int TextLineTables::IndexOfLabel(std::string_view name) const {
    const std::size_t column = GameMain::Language() == LanguageSetting::kEnglish ? 1 : 0;
    return IndexIn(_mapNames, name, [column](const NamePair& pair) -> std::string_view { return pair[column]; });
}

int TextLineTables::IndexOfCodeName(std::string_view name) const {
    // Only the filled rows are searched; the unused ones hold empty names, which an empty name
    // would otherwise match.
    return IndexIn(std::span(_codeValues).first(static_cast<std::size_t>(_codeCount)), name);
}

int TextLineTables::CodeOf(std::string_view name) const {
    const int row = IndexOfCodeName(name);
    if (row < 0) {
        return -1;
    }
    // Each key was found well formed when the table was read.
    const std::string& key = At(_codeKeys, row);
    // The key holds the low byte first, so the two halves are swapped before parsing: a marker
    // followed by 3412 becomes 1234 in hexadecimal, which is 4660.
    return ParseHex(key.substr(3, 2) + key.substr(1, 2));
}

// Overwrites the matches from the start, in rising order of index. Entries at or past the returned
// count are left from earlier calls, so positions must stay below it. An empty prefix matches all
// the variables, which just fill the array.
int TextLineTables::CollectByPrefix(std::string_view prefix) {
    int count = 0;
    for (int index = 0; index < kVariableCount; ++index) {
        if (At(_names, index).starts_with(prefix)) {
            At(_matchIndices, count++) = index;
        }
    }
    return count;
}

const std::string& TextLineTables::Match(int position) const {
    return At(_names, MatchIndex(position));
}

int TextLineTables::MatchIndex(int position) const {
    return At(_matchIndices, position);
}

void TextLineTables::Reset() {
    // The event values and the party live in the game's progress record, not in this object, so a
    // reset reaches beyond the tables. The names and the collected matches stay.
    ProgressRecord& progress = GameMain::Progress();
    progress._progressValues.fill(0);
    progress._members.fill(kNoCharacter);
    progress._formationSlots.fill(kNoCharacter);
    _localValues.fill(0);
}

}  // namespace ember
