#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "script/scene/scene_command.h"

namespace ember {

/// One name of a command. Most commands have one; a few have a synonym, and each conditional command has one name
/// for every command that it may queue.
struct SceneCommandName {
    std::string_view text;
    SceneCommand command;
};

inline constexpr int kSceneCommandNameCount = 857;

/// Separates two versions of a name or an argument: the first is used when the first target is an enemy, the second
/// when it is a member of the party.
inline constexpr std::string_view kAlternativeMarker = "|";
/// The argument of a command written without one.
inline constexpr std::string_view kDefaultArgument = "";
/// Separates the fields of an argument, and the parts of a conditional command's name.
inline constexpr char kFieldSeparator = '_';

/// All names, in ascending command order.
std::span<const SceneCommandName> SceneCommandNames();

/// The command of a name; none for a name that no command has. Built once, on first use.
std::optional<SceneCommand> FindSceneCommand(std::string_view name);

/// The first name of a command, which is the one that scripts and handlers write.
std::string_view SceneCommandText(SceneCommand command);

/// Whether the command is one of those that queue the command carried in their own name when a test on the action
/// holds.
bool IsConditionalCommand(SceneCommand command);

/// The name of the command that a conditional command's name carries: the text between its first and second field
/// separator (for `IfTargetUntagged`, between its second and third). Empty when the name has too few parts.
std::string_view InnerCommandName(SceneCommand command, std::string_view name);

}  // namespace ember
