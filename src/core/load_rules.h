#pragma once

// The helpers of the checks that a loaded game passes before it replaces the running one (game_main_load_checks*.cpp).

#include <cstdint>
#include <string>
#include <string_view>

namespace ember {

class CharacterArray;

namespace load_rules {

/// Throws `DataError` that names the rule.
[[noreturn]] void Refuse(const std::string& rule);
void RequireBetween(std::string_view field, std::int64_t value, std::int64_t low, std::int64_t high);
/// Refuses with the fault that a rule of play reports, unless it reports none.
void RequireNoFault(std::string_view field, const std::string& fault);
/// A text that the game shows: at most so many characters, none of them a control character.
void RequireShownText(std::string_view field, std::string_view text, int maxCharacters);

/// Every character record: its identity, its ranges, and the values that only the set-up gives.
void CheckCharacters(const CharacterArray& characters);

}  // namespace load_rules
}  // namespace ember
