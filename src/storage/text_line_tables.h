#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ember {

/// Where a line table lies among the built-in resources and how it is laid out. Each begins with two header lines.
struct LineTableLayout {
    static constexpr int kHeaderLines = 2;

    std::string_view resource;
    char separator;
    int rows;  ///< The most rows that are read.
};

/// The names by which event scripts address variables, characters, maps and constants, and the scripts' work values.
/// Lookups are exact, and give the first match or -1.
class TextLineTables {
public:
    static constexpr int kVariableCount = 512;
    static constexpr int kPairCount = 256;
    static constexpr int kCodeCount = 64;
    static constexpr int kLocalValueCount = 256;

    static constexpr LineTableLayout kVariableLayout{"names/variables", ',', kVariableCount};
    static constexpr LineTableLayout kCharacterLayout{"names/characters", '|', kPairCount};
    static constexpr LineTableLayout kMapLayout{"names/maps", '|', kPairCount};
    static constexpr LineTableLayout kItemLayout{"names/items", '|', kPairCount};
    static constexpr LineTableLayout kCodeLayout{"names/constants", ',', kCodeCount};

    /// Followed by its number, this names an event value that has no name of its own.
    static constexpr std::string_view kUnnamedPrefix = "unnamed_";

    /// Names for the values 0 to 9 of a work value.
    static constexpr std::array<std::string_view, 10> FixedNames{"zero", "one", "two",   "three", "four",
                                                                 "five", "six", "seven", "eight", "nine"};

    /// A name in each language.
    using NamePair = std::array<std::string, 2>;
    using PairTable = std::array<NamePair, kPairCount>;

    /// The texts of the five tables.
    struct Sources {
        std::string variables;
        std::string characters;
        std::string maps;
        std::string items;
        std::string codes;
    };

    /// Loads the tables from the built-in resources, then runs Reset. A missing or short table is a DataError, as is
    /// a variable or constant name that two rows give, and a constant whose key is not a marker and four hexadecimal
    /// digits.
    TextLineTables();
    /// Parses the given texts, and leaves the progress record alone.
    explicit TextLineTables(const Sources& sources);

    /// The event value of that name.
    int IndexOf(std::string_view name) const;
    static int IndexOfFixedName(std::string_view name);
    /// The map of that name in the current language.
    int IndexOfLabel(std::string_view name) const;
    int IndexOfCodeName(std::string_view name) const;
    /// The 16-bit value of a named constant; -1 when there is none.
    int CodeOf(std::string_view name) const;

    /// Collects the event values whose names begin so, and returns their number. See Match and MatchIndex.
    int CollectByPrefix(std::string_view prefix);
    const std::string& Match(int position) const;
    int MatchIndex(int position) const;

    /// Zeroes the event values and the work values, and empties the party.
    void Reset();

    const std::array<std::string, kVariableCount>& VariableNames() const { return _names; }
    const PairTable& CharacterNames() const { return _characterNames; }
    const PairTable& MapNames() const { return _mapNames; }
    const PairTable& ItemNames() const { return _itemNames; }
    /// The scripts' registers.
    std::array<int, kLocalValueCount>& WorkValues() { return _localValues; }
    const std::array<int, kLocalValueCount>& WorkValues() const { return _localValues; }

private:
    void ParseNames(std::string_view text);
    void ParseCodes(std::string_view text);

    std::array<std::string, kVariableCount> _names;
    std::array<int, kLocalValueCount> _localValues{};
    PairTable _characterNames;
    PairTable _mapNames;
    PairTable _itemNames;
    std::array<std::string, kCodeCount> _codeValues;  ///< The constants' names.
    std::array<std::string, kCodeCount> _codeKeys;    ///< A marker, then the low and the high byte in hexadecimal.
    int _codeCount = 0;
    std::array<int, kVariableCount> _matchIndices{};
};

}  // namespace ember
