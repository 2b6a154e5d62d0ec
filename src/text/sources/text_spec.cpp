/*
 * Takes a widget name apart at its underscores and fills a TextSpec, without touching the running
 * game. The first token picks the kind, the kind decides which arguments are read next, and what
 * is left over is read as options. The readers share one position in the token list and leave a
 * token they can't use for the next step. Problems never stop the parse; the first one is kept in
 * the spec. Words become enum values by their position in the tables below.
 */
#include "text/sources/text_spec.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/util/parse.h"

namespace ember {
namespace {

constexpr char kSeparator = '_';
constexpr std::string_view kNoneWord = "none";
constexpr std::string_view kFlagWord = "flag";

/// A longer number in a picture's name is part of that name.
constexpr std::size_t kLongestPictureNumber = 3;

struct KindKeyword {
    std::string_view word;
    TextSourceKind kind;
};

constexpr std::array<KindKeyword, 8> kKindKeywords{{
    {"msg", TextSourceKind::Message},
    {"val", TextSourceKind::Value},
    {"icon", TextSourceKind::PartyIcon},
    {"pic", TextSourceKind::Sprite},
    {"btn", TextSourceKind::Button},
    {"count", TextSourceKind::Counter},
    {"bar", TextSourceKind::ScrollSprite},
    {"stage", TextSourceKind::ScrollSprite},
}};

constexpr std::array<std::string_view, 3> kAlignmentWords{"left", "right", "center"};

// clang-format off
constexpr std::array<std::string_view, 34> kCategoryWords{
    "character", "enemy", "place", "item", "itemInfo", "formation", "formationInfo", "characterInfo",
    "skill", "enemySkill", "skillInfo", "partyAction", "formationEffect", "system", "entrant", "tradeStatus",
    "tradeEntry", "tradeGroup", "tradeGroupInfo", "tradeMove", "tradeMoveInfo", "spareA", "tradeKind", "spareB",
    "spareC", "armyFormation", "armyFormationInfo", "armyOrder", "armyOrderInfo", "armyTitle", "helpTitle", "helpGroup",
    "battleLine", kNoneWord};

// Each word's position is its ValueKind, so "bagCount" must stay at 24. The words without an
// enumerator hold their places and still parse as valid; the size, 48, equals Unknown. A new word
// in the middle would shift all that follow.
constexpr std::array<std::string_view, 48> kValueWords{
    "hp", "life", "points", "type", "pointsB", "pointsA", "stat1", "stat2",
    "stat5", "stat3", "stat4", "slash", "dash", "defence", "dashB", "magicDefence",
    "stat6", "stat7", "blank", "blankB", "blankC", "blankD", "blankE", "blankF",
    "bagCount", "blankG", "blankH", "blankI", "maxHp", "maxLife", "maxPointsB", "maxPointsA",
    "zero", "zeroB", "zeroC", "zeroD", "zeroE", "zeroF", "zeroG", "blankJ",
    "blankK", "blankL", "blankM", "blankN", "blankO", "blankP", "number", "count"};

// Positions are CounterKind values here too: "funds" is 6, and the 25 words end just before
// Unknown.
constexpr std::array<std::string_view, 25> kCounterWords{
    "turn", "assets", "income", "expense", "profit", "price", "funds", "bid",
    "rivalBid", "rank", "rivalRank", "holdings", "rivalHoldings", "groups", "members", "groupIncome",
    "loyalty", "risk", "stake", "bonus", "penalty", "target", "remaining", "total",
    "record"};
// clang-format on

/// The word's position, or `absent`.
int IndexOf(std::span<const std::string_view> words, std::string_view word, int absent) {
    const auto found = std::ranges::find(words, word);
    return found == words.end() ? absent : static_cast<int>(found - words.begin());
}

/// Reads the tokens of one name from left to right.
class SpecParser {
public:
    explicit SpecParser(std::string_view name) : _tokens(Split(name, kSeparator)) {}

    // "msg_item_12_2_right" gives category 3, index 12, number 2 and alignment 1.
    TextSpec Parse() {
        const auto* keyword = std::ranges::find(kKindKeywords, _tokens.front(), &KindKeyword::word);
        if (keyword != kKindKeywords.end()) {
            _spec.kind = keyword->kind;
            ++_next;
            ReadArguments();
        }
        // Without a kind keyword the first token has not been used up, so it is read as an option
        // as well.
        while (!AtEnd()) {
            ReadOption(Take());
        }
        return _spec;
    }

private:
    bool AtEnd() const { return _next >= _tokens.size(); }
    std::string_view Peek() const { return AtEnd() ? std::string_view() : std::string_view(_tokens[_next]); }

    // Moves on even at the end, where it gives an empty word. The position can thus pass the token
    // count, which is why AtEnd compares with >=.
    std::string_view Take() {
        const std::string_view token = Peek();
        ++_next;
        return token;
    }

    bool TakeNone() {
        const bool isNone = Peek() == kNoneWord;
        _next += isNone ? 1 : 0;
        return isNone;
    }

    // Moves on only when the token is a number, so that a word such as "right" is still there for
    // ReadOption.
    std::optional<int> TakeNumber() {
        const std::optional<int> number = TryParseDecimal(Peek());
        _next += number ? 1 : 0;
        return number;
    }

    void Complain(std::string_view what, std::string_view token) {
        // Later complaints are often a result of the first, so they don't replace it.
        if (_spec.mistake.empty()) {
            _spec.mistake = fmt::format("'{}' is not {}", token, what);
        }
    }

    template <typename Kind>
    void TakeKey(Kind (*lookUp)(std::string_view), std::string_view what) {
        const std::string_view word = Take();
        const Kind key = lookUp(word);
        if (key == Kind::Unknown) {
            Complain(what, word);
        }
        // Stored even when it is Unknown, so whoever uses the key has to expect that value.
        _spec.key = static_cast<int>(key);
    }

    void ReadArguments() {
        switch (_spec.kind) {
            case TextSourceKind::Message:
                TakeKey(ParseCategoryName, "a message category");
                ReadMessageId();
                break;
            case TextSourceKind::Value:
                TakeKey(ParseValueName, "a value word");
                ReadValueArgument();
                break;
            case TextSourceKind::Counter:
                TakeKey(ParseCounterName, "a counter word");
                ReadValueArgument();
                break;
            case TextSourceKind::PartyIcon:
                ReadPartyPosition();
                break;
            case TextSourceKind::Sprite:
            case TextSourceKind::Button:
                ReadPictureName();
                break;
            case TextSourceKind::ScrollSprite:
                TakeNumber();  // It only makes the name unique.
                break;
            case TextSourceKind::Literal:
                break;
        }
    }

    void ReadMessageId() {
        if (AtEnd() || TakeNone()) {
            // 10000 lies just above the highest message id, so it can't be mistaken for a message.
            _spec.index = kNoValue;
        } else if (const std::optional<int> id = TakeNumber()) {
            _spec.index = *id;
        } else {
            // The token is left for the options and the index stays 0: "msg_system_right" has
            // index 0, while "msg_system" has kNoValue.
            return;
        }
        _spec.number = TakeNumber().value_or(_spec.number);
    }

    void ReadValueArgument() {
        if (const std::optional<int> argument = TakeNumber()) {
            // One number serves as argument and as distinguishing number: "val_hp_3" sets both to
            // 3. A second number would be read as an option and reported.
            _spec.index = *argument;
            _spec.number = *argument;
        }
    }

    void ReadPartyPosition() {
        if (AtEnd()) {
            // Only a bare "icon" gets kNoValue. "icon_none" leaves the key at 0 and the position
            // unset, and "icon_2_3" is position 2, number 3.
            _spec.key = kNoValue;
            return;
        }
        if (!TakeNone()) {
            _spec.partyPosition = TakeNumber();
            if (!_spec.partyPosition) {
                return;
            }
        }
        _spec.number = TakeNumber().value_or(_spec.number);
    }

    /// Uses up every token: pictures have no options.
    void ReadPictureName() {
        // "none" counts only as the first word; further on it is part of the picture's name.
        if (TakeNone()) {
            _spec.key = kNoValue;
            _next = _tokens.size();
            return;
        }
        while (!AtEnd()) {
            const std::string_view token = Take();
            const std::optional<int> number = TryParseDecimal(token);
            // The length is that of the token, leading zeros included. Short numbers are taken out
            // wherever they stand and the last one wins: "pic_page_2_back" is picture "page_back",
            // number 2, while "pic_item_1234" keeps the name "item_1234".
            if (number && token.size() <= kLongestPictureNumber) {
                _spec.number = *number;
                continue;
            }
            if (!_spec.text.empty()) {
                _spec.text += kSeparator;
            }
            _spec.text += token;
        }
        // Reached by "pic" alone and by "pic_12", whose only token went into the number.
        if (_spec.text.empty()) {
            Complain("followed by a picture's name", _tokens.front());
        }
    }

    /// A token that begins with a capital is the author's own remark, as in "val_number_Page".
    void ReadOption(std::string_view token) {
        if (token == kFlagWord) {
            _spec.flag = true;
        } else if (const int alignment = IndexOf(kAlignmentWords, token, -1); alignment >= 0) {
            // A later alignment word replaces an earlier one.
            _spec.alignment = alignment;
        } else if (token.empty() || token[0] < 'A' || token[0] > 'Z') {
            Complain("a keyword, an option or a capitalised remark", token);
        }
    }

    // Owns the characters that Peek and Take hand out views of, so it must not change during the
    // parse.
    std::vector<std::string> _tokens;
    std::size_t _next = 0;
    TextSpec _spec;
};

}  // namespace

TextSpec ParseTextSpec(std::string_view name) {
    return SpecParser(name).Parse();
}

MessageCategory ParseCategoryName(std::string_view word) {
    // The cast holds only while the table keeps the order of the enum; the two parsers below rest
    // on the same rule.
    return static_cast<MessageCategory>(IndexOf(kCategoryWords, word, static_cast<int>(MessageCategory::Unknown)));
}

ValueKind ParseValueName(std::string_view word) {
    return static_cast<ValueKind>(IndexOf(kValueWords, word, static_cast<int>(ValueKind::Unknown)));
}

CounterKind ParseCounterName(std::string_view word) {
    return static_cast<CounterKind>(IndexOf(kCounterWords, word, static_cast<int>(CounterKind::Unknown)));
}

std::string_view CategoryName(MessageCategory category) {
    // The reverse of ParseCategoryName. Unknown is 35 and the table has 34 words, so at() throws
    // for it.
    return kCategoryWords.at(static_cast<std::size_t>(category));
}

}  // namespace ember
