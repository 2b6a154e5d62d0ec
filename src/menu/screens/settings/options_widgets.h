#pragma once

#include <array>
#include <string_view>

namespace ember {

/// The options screen's prefab, and the widgets of its entries in the order of its cursor: the screen finds them by
/// these names, and the content builder refuses a prefab that lacks one.
inline constexpr std::string_view kOptionsPrefab = "options";
inline constexpr std::array<std::string_view, 10> kOptionsEntryNames{
    "msg_system_70_Entry", "msg_system_none_Gap1", "msg_system_71_Entry", "msg_system_none_Gap2",
    "msg_system_72_Entry", "msg_system_none_Gap3", "msg_system_73_Entry", "msg_system_74_Entry",
    "msg_system_75_Entry", "msg_system_76_Entry"};

}  // namespace ember
