#pragma once

#include "script/scene/scene_command.h"

namespace ember {

/// Whether the game has a handler for the command. The content builder refuses a script that names any other, and a
/// test holds this list to the handlers that the player registers.
bool IsSceneCommandBuilt(SceneCommand command);

}  // namespace ember
