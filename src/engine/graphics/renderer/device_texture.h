#pragma once

#include <algorithm>

#include "engine/graphics/renderer/render_pass.h"

namespace engine {

/// A texture's objects on the graphics device. They are made when it is first drawn, and again for a new device.
struct DeviceTexture {
    DeviceTexture() = default;
    DeviceTexture(const DeviceTexture&) = delete;
    DeviceTexture& operator=(const DeviceTexture&) = delete;
    ~DeviceTexture();

    /// Gives the device back the names below and forgets all that was known of them, as a texture that no device has
    /// seen yet: the next draw or read makes them again, a render texture's cleared.
    void Release();

    void MarkRowsStale(int first, int end) {
        if (first < end) {
            firstStaleRow = firstStaleRow == endStaleRow ? first : std::min(firstStaleRow, first);
            endStaleRow = std::max(endStaleRow, end);
        }
    }

    int deviceSerial = 0;  ///< Of the device that the names below belong to; 0 for none.
    unsigned texture = 0;
    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
    bool wantsDepth = false;
    /// Where draws may have written depth since the depth buffer was last cleared there; empty where every pixel still
    /// holds the clear's value, which clearing again would not change.
    PixelRect depthWritten;
    int firstStaleRow = 0;
    int endStaleRow = 0;
    /// Of a render texture: where it holds anything but transparent pixels.
    PixelRect drawnArea;
    /// Whether every pixel that the device was given is opaque; of a render texture that draws read, whether its
    /// passes left every pixel opaque. False when not known.
    bool opaque = false;

    /// Of a render texture that draws read: a plain texture that its picture is copied into once a pass has drawn
    /// it, and that those draws read instead. A driver may count a texture that has been drawn into as still being
    /// written long after, and then make every draw that reads it wait for all that was handed over before; a
    /// texture that is never drawn into is only read. 0 for none.
    unsigned copy = 0;
    bool copyIsCurrent = false;  ///< Whether the copy holds what the render texture holds now.
    int lastReadInFrame = 0;     ///< The device's count of frames when a draw last read the texture; 0 for never.
    int lastDrawnInFrame = 0;    ///< Of a render texture: the device's count of frames when a pass last drew it.
};

}  // namespace engine
