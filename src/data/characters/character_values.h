#pragma once

#include <optional>
#include <string_view>

namespace ember {

/// A number of a character record that event scripts can name.
struct CharacterValue {
    enum class Group { GaugeCurrent, GaugeMax, Stat, LevelA, LevelB, BestLevelA, BestLevelB, Figure };

    Group group = Group::GaugeCurrent;
    int position = 0;  ///< Within the group, from 0.

    /// The value that a name, in any case, stands for.
    static std::optional<CharacterValue> Find(std::string_view name);
};

}  // namespace ember
