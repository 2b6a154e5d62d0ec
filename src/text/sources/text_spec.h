#pragma once

// The grammar of widget names, which the game and the content builder share. docs/content.md lists the words.

#include <optional>
#include <string>
#include <string_view>

#include "text/sources/message_category.h"

namespace ember {

/// Stands for "no graphic", "no texture" or "no message" in the arguments of widgets and menus.
inline constexpr int kNoValue = 10000;

/// What a widget shows, which also decides its class.
enum class TextSourceKind {
    Message = 0,
    Value = 1,
    PartyIcon = 2,
    Sprite = 3,
    Button = 4,
    Counter = 5,
    ScrollSprite = 6,
    Literal = 7,
};

/// What a value label shows. Its index picks the character, unless a line here says otherwise.
enum class ValueKind {
    Hp = 0,
    Life = 1,
    Points = 2,  ///< The party's purse.
    Type = 3,
    PointsB = 4,
    PointsA = 5,
    Stat1 = 6,
    Stat2 = 7,
    Stat5 = 8,
    Stat3 = 9,
    Stat4 = 10,
    Slash = 11,
    Dash = 12,
    Defence = 13,
    SecondDash = 14,
    MagicDefence = 15,
    Stat6 = 16,
    Stat7 = 17,
    BagCount = 24,  ///< The index is a bag slot.
    MaxHp = 28,
    MaxLife = 29,
    MaxPointsB = 30,
    MaxPointsA = 31,
    FirstZero = 32,  ///< Up to `LastZero`: a zero, until the screen sets the text.
    LastZero = 38,
    Number = 46,  ///< The index itself.
    Count = 47,   ///< Likewise.
    Unknown = 48,
};

/// What a counter label shows. The kinds between these show a zero until the screen sets the text.
enum class CounterKind { Turn = 0, Assets = 1, Funds = 6, Unknown = 25 };

/// A widget name taken apart, before anything is looked up in the running game.
struct TextSpec {
    TextSourceKind kind = TextSourceKind::Literal;
    int key = 0;       ///< The message category, value kind, counter kind or graphic; `kNoValue` for none.
    int index = 0;     ///< The message id, or the argument of a value or counter.
    int number = 1;    ///< Tells apart widgets that show the same thing.
    std::string text;  ///< For sprites and buttons the picture's name.
    bool flag = false;
    int alignment = 0;                 ///< 0 left, 1 right, 2 centre.
    std::optional<int> partyPosition;  ///< Of a party icon, counted from 1.
    std::string mistake;               ///< What is wrong with the name. The game ignores it; the builder does not.
};

/// Never fails: a name without a kind keyword is a literal text.
TextSpec ParseTextSpec(std::string_view name);

/// Each gives its type's `Unknown` for a word outside the table.
MessageCategory ParseCategoryName(std::string_view word);
ValueKind ParseValueName(std::string_view word);
CounterKind ParseCounterName(std::string_view word);

/// The word of a category from `Character` to `None`.
std::string_view CategoryName(MessageCategory category);

}  // namespace ember
