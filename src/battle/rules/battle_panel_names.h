#pragma once

#include <array>
#include <string_view>

/// The names by which the army battle tells its touch buttons apart: the three items of the button bar, the cancel
/// button and one button for each line of the order window.
namespace ember::battle_panel {

inline constexpr int kInformationItem = 0;
inline constexpr int kPauseItem = 1;  ///< It alone stays while the battle is paused.
inline constexpr int kOrdersItem = 2;

inline constexpr std::string_view kInformationButton = "CloseMenuButton";
inline constexpr std::string_view kPauseButton = "ConfirmButton";
inline constexpr std::string_view kOrdersButton = "BackButton";
inline constexpr std::string_view kCancelButton = "page_back";

inline constexpr std::array<std::string_view, 8> kLineButtons{"army_line_0", "army_line_1", "army_line_2",
                                                              "army_line_3", "army_line_4", "army_line_5",
                                                              "army_line_6", "army_line_7"};

}  // namespace ember::battle_panel
