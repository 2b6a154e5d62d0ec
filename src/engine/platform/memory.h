#pragma once

namespace engine {

/// Hands back to the system the pages that freed memory leaves in the middle of the C library's heaps. A scene that
/// has been left frees much of its memory between blocks that stay, where those pages would go on counting as the
/// game's own until a later scene happens to reuse them. It takes a few milliseconds, which a load or a fade hides.
void ReturnFreeMemory();

}  // namespace engine
