#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/event/event_script_engine.h"

namespace ember::EventOperands {

/// Argument 0 up to its first ';', cut at every '$'. Piece 0 comes before the first marker and is normally empty.
class Pieces {
public:
    explicit Pieces(std::string_view argument);

    /// The whole piece; a missing one is a DataError.
    std::string_view Whole(int index) const;
    /// The first `count` characters of the piece, as hexadecimal.
    int Hex(int index, int count = 2) const;
    int WholeHex(int index) const;
    /// The piece without its first and last character: `<name>` gives `name`.
    std::string_view Name(int index) const;
    int Count() const { return static_cast<int>(_pieces.size()); }

private:
    std::vector<std::string_view> _pieces;
};

/// A work value's index, 0-255; `wide` leaves room for the byte above.
int WorkIndex(int value, bool wide = false);
int& Work(EventScriptEngine& engine, int index);
/// Two work values, the low byte first.
int WorkWord(EventScriptEngine& engine, int index);
void SetWorkWord(EventScriptEngine& engine, int index, int value);

/// A progress variable by name; -1 when the name is unknown.
int VariableIndex(EventScriptEngine& engine, std::string_view name);
int& Variable(int index);
/// Variables 2k and 2k+1 as the high and low four bits of one value.
int ByteVariable(int number);
void SetByteVariable(int number, int value);

/// Command words are compared in lower case: the letters A to Z become a to z.
std::string Lower(std::string_view text);

/// The text cut at every ','; an empty text is one empty part.
std::vector<std::string> SplitParts(std::string_view text);

/// A decimal number; anything else is a DataError.
int Decimal(std::string_view text);

/// A decimal number, or the fallback where the text is not one.
int LenientDecimal(std::string_view text, int fallback = 0);

/// A decimal number that may have a fraction, such as 0.5; anything else is a DataError.
float DecimalFraction(std::string_view text);

/// A figure named in the first words: after `obj` by its place in the list, after `party` by the figure that shows
/// the member of a slot, or by the name of its graphic. `parts` are the rest of the word that named it; the index is
/// -1 for an empty slot.
struct ObjectWords {
    int index = 0;
    std::vector<std::string> parts;
};
ObjectWords NamedObject(EventScriptEngine& engine);

/// The conditional protocol: a false test passes over the next line, and either way a link after it jumps.
void Branch(EventScriptEngine& engine, bool test);

}  // namespace ember::EventOperands
