#pragma once

namespace engine {

/// The kind of system that the game runs on. The values are fixed: a remote service's client tells them apart by
/// number.
enum class SystemKind { Desktop = 0, Android = 11 };

namespace detail {
inline SystemKind currentSystemKind = SystemKind::Desktop;
}

/// Desktop wherever this engine runs; a test may pretend otherwise.
inline SystemKind GetSystemKind() {
    return detail::currentSystemKind;
}
inline void SetSystemKind(SystemKind kind) {
    detail::currentSystemKind = kind;
}

}  // namespace engine
