#pragma once

#include <string>
#include <string_view>

#include "script/scene/scene_command.h"

namespace ember {

/// Whether the game has a handler for the command. The content builder refuses a script that names any other, and a
/// test holds this list to the handlers that the player registers.
bool IsSceneCommandBuilt(SceneCommand command);

/// Why a script may not name the command `name` (or the command that a conditional one carries): a name that no
/// command has, or one that the game cannot run. Empty for a command that the game runs.
std::string SceneCommandProblem(std::string_view name);

}  // namespace ember
