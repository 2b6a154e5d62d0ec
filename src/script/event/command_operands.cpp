/*
 * Turns the text arguments of script commands into numbers, names and object indexes, and gives
 * commands access to the values that they share. Text is cut up first, by Pieces at '$' or by
 * SplitParts at ',', and the parts then go through the number parsers. Work values belong to the
 * engine's tables, while variables belong to the progress record. Malformed operands mostly end in
 * a DataError, with LenientDecimal as the tolerant exception. Tests finish in Branch, which steers
 * the script by moving its line offset.
 */
#include "script/event/command_operands.h"

#include <cctype>
#include <charconv>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "data/characters/character_ids.h"
#include "data/progress/progress_record.h"
#include "script/event/event_keywords.h"
#include "storage/text_line_tables.h"

namespace ember::EventOperands {
namespace {

constexpr int kWorkCount = TextLineTables::kLocalValueCount;
// Each byte variable takes two neighbouring variables, so these cover variables 0 to 511.
constexpr int kByteVariableCount = 256;

}  // namespace

// Drops everything from the first ';' and cuts the rest at each '$'. Piece 0 is the text before
// the first marker, so "$1F$[wren];x" gives an empty piece 0, then "1F" and "[wren]". There is at
// least one piece, even for empty text.
Pieces::Pieces(std::string_view argument) {
    const std::string_view text = argument.substr(0, argument.find(';'));
    std::size_t start = 0;
    while (true) {
        const std::size_t marker = text.find('$', start);
        _pieces.push_back(text.substr(start, marker == std::string_view::npos ? text.npos : marker - start));
        if (marker == std::string_view::npos) {
            break;
        }
        start = marker + 1;
    }
}

std::string_view Pieces::Whole(int index) const {
    if (index < 0 || index >= Count()) {
        throw DataError(fmt::format("operand {} is missing", index));
    }
    return _pieces[static_cast<std::size_t>(index)];
}

// Reads only the first count digits and ignores the rest of the piece: "1F03" with a count of 2
// gives 31. WholeHex reads the complete piece.
int Pieces::Hex(int index, int count) const {
    const std::string_view piece = Whole(index);
    if (static_cast<int>(piece.size()) < count) {
        throw DataError(fmt::format("operand {} needs {} digits", index, count));
    }
    return EventScriptEngine::ParseHexArgument(piece.substr(0, static_cast<std::size_t>(count)));
}

int Pieces::WholeHex(int index) const {
    return EventScriptEngine::ParseHexArgument(Whole(index));
}

// Removes the first and last character without looking at what they are; "[wren]" gives "wren" and
// "[]" an empty name.
std::string_view Pieces::Name(int index) const {
    const std::string_view piece = Whole(index);
    if (piece.size() < 2) {
        throw DataError(fmt::format("operand {} is not a name in brackets", index));
    }
    return piece.substr(1, piece.size() - 2);
}

// A wide access also uses the following work value, so its last permitted index is one lower.
int WorkIndex(int value, bool wide) {
    if (value < 0 || value >= (wide ? kWorkCount - 1 : kWorkCount)) {
        throw DataError(fmt::format("work value {} does not exist", value));
    }
    return value;
}

int& Work(EventScriptEngine& engine, int index) {
    return engine.Tables().WorkValues()[static_cast<std::size_t>(WorkIndex(index))];
}

// The low byte comes first: 44 followed by 1 reads as 44 + 1 * 256 = 300.
int WorkWord(EventScriptEngine& engine, int index) {
    WorkIndex(index, true);
    return Work(engine, index) + Work(engine, index + 1) * 256;
}

// The reverse of WorkWord: 300 is stored as 44 and 1. Only the low part is masked, so what exceeds
// 16 bits stays in the second work value.
void SetWorkWord(EventScriptEngine& engine, int index, int value) {
    WorkIndex(index, true);
    Work(engine, index) = value & 0xFF;
    Work(engine, index + 1) = value >> 8;
}

int VariableIndex(EventScriptEngine& engine, std::string_view name) {
    return engine.Tables().IndexOf(name);
}

// Returns a reference, so callers can assign through it. The index is used as given; callers that
// look it up by name must rule out a negative result first.
int& Variable(int index) {
    return GameMain::Progress()._progressValues[index];
}

// The even variable holds the high four bits and the odd one the low four. Byte variable 5 uses
// variables 10 and 11; if they hold 3 and 10, the result is 3 * 16 + 10 = 58.
int ByteVariable(int number) {
    if (number < 0 || number >= kByteVariableCount) {
        throw DataError(fmt::format("byte variable {} does not exist", number));
    }
    return Variable(2 * number) * 16 + Variable(2 * number + 1);
}

void SetByteVariable(int number, int value) {
    // Called only for its range check, which must come before the two writes; the result is
    // dropped.
    ByteVariable(number);
    Variable(2 * number) = value >> 4;
    Variable(2 * number + 1) = value & 0xF;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold, hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// The whole text must be one number that fits an int. A minus sign is accepted, but "", "+5", "
// 5", "12a" and an overflowing number throw.
int Decimal(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        throw DataError(fmt::format("'{}' is not a number", text));
    }
    return value;
}

// Accepts the same texts as Decimal, but returns the fallback where that one throws.
int LenientDecimal(std::string_view text, int fallback) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return text.empty() || error != std::errc{} || end != text.data() + text.size() ? fallback : value;
}

float DecimalFraction(std::string_view text) {
    float value = 0.0F;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        throw DataError(fmt::format("'{}' is not a number", text));
    }
    return value;
}

// A failed test skips one script line, so the line after a test is the one that depends on it.
// _linkJumps is set for either outcome.
void Branch(EventScriptEngine& engine, bool test) {
    if (!test) {
        ++engine._lineOffset;
    }
    engine._linkJumps = 1;
}

// Empty parts are kept, so positions stay fixed: "a,,b" gives three parts, "a," gives two, and
// empty text gives one empty part.
std::vector<std::string> SplitParts(std::string_view text) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

// Finds an object in three ways: by number after the object keyword, by party slot after the party
// keyword, or by graphic name. The keywords match in any case because of Lower, while the name is
// passed on as written. Parts after the first are left for the caller.
ObjectWords NamedObject(EventScriptEngine& engine) {
    ObjectWords words;
    const std::string first = Lower(engine._arguments[0]);
    if (first == EventSyntax::kObjectKeyword) {
        words.parts = SplitParts(engine._arguments[1]);
        words.index = Decimal(words.parts[0]);
    } else if (first == EventSyntax::kPartyKeyword) {
        words.parts = SplitParts(engine._arguments[1]);
        const int slot = Decimal(words.parts[0]);
        if (slot < 0 || slot >= ProgressRecord::kPartySize) {
            throw DataError("a party slot is from 0 to 5");
        }
        const int member = GameMain::Progress()._members[slot];
        // An empty party slot gives index -1 and no search, so callers must expect an index
        // without an object.
        words.index = member == kNoCharacter ? -1 : engine.FindObjectShowingCharacter(member, true);
    } else {
        words.parts = SplitParts(engine._arguments[0]);
        words.index = engine.FindObjectByGraphicName(words.parts[0]);
    }
    return words;
}

}  // namespace ember::EventOperands
