/*
 * Builds the name shown for a unit from a base name and an optional suffix for its form.
 * GetDisplayName composes the Japanese name and hands over to GetDisplayNameSecondLanguage when
 * the game runs in English. Both lean on BaseName and SuffixOf, so a new form needs just a row in
 * kSuffixes.
 */
#include <algorithm>
#include <string_view>

#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

struct FixedText {
    std::string_view japanese;
    std::string_view english;

    std::string_view In(bool inEnglish) const { return inEnglish ? english : japanese; }
};

/// What tells apart the forms of a great enemy, which share one name.
struct Suffix {
    int id;
    FixedText text;
};

constexpr int kEchoId = 258;
constexpr FixedText kEchoName = {"こだま", "Echo"};
constexpr FixedText kVacantName = {"（なし）", "(Nobody)"};
/// Japanese only: English names a decoy like the real thing.
constexpr std::string_view kDecoySuffix = "の影";
/// The one suffix that English leaves out.
constexpr int kJapaneseOnlySuffix = 62;

constexpr Suffix kSuffixes[] = {
    {kJapaneseOnlySuffix, {"・頭", ""}}, {kEchoId, {"・写し身", " Double"}}, {265, {"・一の相", " I"}},
    {266, {"・二の相", " II"}},          {267, {"・三の相", " III"}},        {268, {"・四の相", " IV"}},
    {270, {"・一の相", " I"}},           {271, {"・二の相", " II"}},         {272, {"・三の相", " III"}},
    {273, {"・四の相", " IV"}},          {310, {"・眠り", ", Asleep"}},      {311, {"・目覚め", ", Waking"}},
    {312, {"・薄明", ", Dim"}},          {313, {"・深更", ", Deep"}},        {314, {"・激昂", ", Raging"}},
    {315, {"・霜", ", Frost"}},          {316, {"・嵐", ", Gale"}},          {317, {"・灰", ", Ash"}},
    {318, {"・岩", ", Stone"}},          {319, {"・果て", ", Last"}},
};

// Looks the id up by linear search; an id without a row gives an empty view, so callers can append
// the result unconditionally. For 266 it returns "・二の相" or " II".
std::string_view SuffixOf(int characterId, bool inEnglish) {
    const auto suffix = std::ranges::find(kSuffixes, characterId, &Suffix::id);
    if (suffix == std::end(kSuffixes) || (inEnglish && characterId == kJapaneseOnlySuffix)) {
        return {};
    }
    return suffix->text.In(inEnglish);
}

// The language flag picks between texts for the echo alone. Other names come from the record or
// from the message table, which follows the current language by itself.
std::string BaseName(const BattleUnit& unit, bool inEnglish) {
    if (unit._characterId == kEchoId) {
        return std::string(kEchoName.In(inEnglish));
    }
    if (unit._isAlly && GameState::IsFirstPartySlot(unit._characterId)) {
        return GameState::GetRecordName();
    }
    const MessageCategory category = unit._isAlly ? MessageCategory::Character : MessageCategory::Enemy;
    // The table's entries are shifted by one against the ids: character 0 reads entry 1.
    return MessageTable::GetTextInCurrentLanguage(category, unit._characterId + 1);
}

}  // namespace

std::string BattleUnit::GetDisplayName() const {
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        return GetDisplayNameSecondLanguage();
    }
    // The member in reserve counts as vacant, but still has a name.
    if (GameState::ProgressMismatch && _slotId == slots::kReserve && _isAlly) {
        // Has to come before the vacancy test, which would answer with the placeholder name. No
        // suffix is added on this path.
        return BaseName(*this, false);
    }
    if (_isVacant) {
        return std::string(kVacantName.japanese);
    }
    std::string name = BaseName(*this, false);
    // The decoy mark goes before the form: a decoy of enemy 265 reads as base name, "の影", "・一の相".
    if (!_isAlly && _isDecoy) {
        name += kDecoySuffix;
    }
    name += SuffixOf(_characterId, false);
    return name;
}

std::string BattleUnit::GetDisplayNameSecondLanguage() const {
    if (_isVacant) {
        return std::string(kVacantName.english);
    }
    std::string name = BaseName(*this, true);
    name += SuffixOf(_characterId, true);
    return name;
}

}  // namespace ember
