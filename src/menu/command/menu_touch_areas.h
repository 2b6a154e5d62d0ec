#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ember {

/// The touch buttons that the battle's command pages lay over their list rows, registered and removed by name. Each
/// is temporary, enabled and of group 0, so that clearing the flagged buttons takes it too.
class MenuTouchAreas {
public:
    static constexpr int kRowX = 200;
    static constexpr int kFirstRowY = 125;
    static constexpr int kRowPitch = 40;
    static constexpr int kRowWidth = 200;
    static constexpr int kRowHeight = 30;

    static bool IsButtonName(std::string_view name, std::span<const std::string> names);
    /// Rows 0 to `count` - 1 under the names of the same index; a name that is registered keeps its button.
    void AddListRows(std::span<const std::string> names, int count) const;
    void RemoveAreas(std::span<const std::string> names) const;
    void RemoveAreasB(std::span<const std::string> names) const { RemoveAreas(names); }
};

}  // namespace ember
