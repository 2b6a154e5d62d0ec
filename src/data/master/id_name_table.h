#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "core/util/checked_array.h"

namespace ember {

/// What a battle shows of a skill. It points into constant data, so it may be kept.
struct BattleSkillData {
    std::string_view _name;        ///< In Japanese. Either name may be empty.
    std::string_view _secondName;  ///< In English.
    /// The scene animations, by stage or variant: at least one, and -1 where nothing plays.
    std::span<const int> _animationNum;

    std::string_view NameIn(int language) const { return language == 0 ? _name : _secondName; }
};

/// A skill as the content gives it. The names come from the messages.
struct SkillAnimationRow {
    static constexpr int kMaxAnimations = 10;
    /// Fills the places after the last animation.
    static constexpr int kEnd = -2;

    int namedLanguages = 0;  ///< Battles show the name in so many of the languages, and nothing in the others.
    std::array<int, kMaxAnimations> animations{};
};

/// The names and animations of the party's skills.
class IdNameTable {
public:
    static constexpr int kCount = 250;

    /// A number that is no skill's throws.
    static BattleSkillData Entry(int skill);

    /// The names of the first skill that plays an animation.
    static std::optional<std::string_view> GetFirstName(int animation);
    static std::optional<std::string_view> GetSecondName(int animation);

    // The built tables behind `Entry`.
    static const CheckedArray<SkillAnimationRow, kCount> Rows;
    static const CheckedArray<std::string_view, kCount> JapaneseNames;
    static const CheckedArray<std::string_view, kCount> EnglishNames;
};

/// The same for the enemies' skills.
class IdNameTable2 {
public:
    static constexpr int kCount = 256;

    static BattleSkillData Entry(int skill);
    static std::optional<std::string_view> GetFirstName(int animation);

    // The built tables behind `Entry`.
    static const CheckedArray<SkillAnimationRow, kCount> Rows;
    static const CheckedArray<std::string_view, kCount> JapaneseNames;
    static const CheckedArray<std::string_view, kCount> EnglishNames;
};

}  // namespace ember
