#pragma once

namespace engine {

/// Draws what Gui was given in this frame. A frame without Gui calls costs nothing.
void FinishGuiFrame();

void ShutDownGui();

}  // namespace engine
