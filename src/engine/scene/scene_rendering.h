#pragma once

#include "engine/object/handle.h"

namespace engine {

/// Makes the main and backdrop cameras, if they are not there.
void CreateStandardCameras();

/// Draws the frame: every active and enabled camera, by depth.
void RenderScene();

}  // namespace engine
