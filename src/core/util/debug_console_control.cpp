/*
 * Start resets the switches and the count, Log only raises the count, and CheckClick ignores the
 * mouse until that count is above zero.
 */
#include "core/util/debug_console_control.h"

#include "engine/input/input.h"

namespace ember {

void DebugConsoleControl::Start() {
    Enabled = true;
    LineCount = 0;
    Visible = true;
}

void DebugConsoleControl::CheckClick() {
    if (Enabled && LineCount > 0 && engine::Input::IsMousePressed(engine::MouseButton::Left)) {
        Visible = !Visible;
    }
}

void DebugConsoleControl::Log(int /*value*/, std::string_view /*text*/) {
    ++LineCount;
}

}  // namespace ember
