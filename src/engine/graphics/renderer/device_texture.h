#pragma once

#include <algorithm>
#include <vector>

namespace engine {

/// A texture's objects on the graphics device. They are made when it is first drawn, and again for a new device.
///
/// A picture that keeps changing after it is drawn, such as the glyphs of typed text, takes turns between a few copies
/// on the device, so that the copy that the next frame writes into is one that no earlier frame still reads.
struct DeviceTexture {
    /// A copy that is not the one drawn now, with the rows that it has missed since it was.
    struct Copy {
        unsigned texture = 0;
        int firstStaleRow = 0;
        int endStaleRow = 0;
        int lastDrawnFrame = 0;
    };

    DeviceTexture() = default;
    DeviceTexture(const DeviceTexture&) = delete;
    DeviceTexture& operator=(const DeviceTexture&) = delete;
    ~DeviceTexture();

    /// Every copy misses the rows that changed.
    void MarkRowsStale(int first, int end) {
        Widen(first, end, firstStaleRow, endStaleRow);
        for (Copy& copy : copies) {
            Widen(first, end, copy.firstStaleRow, copy.endStaleRow);
        }
    }

    int deviceSerial = 0;  ///< Of the device that the names below belong to; 0 for none.
    unsigned texture = 0;
    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
    bool wantsDepth = false;
    int firstStaleRow = 0;
    int endStaleRow = 0;
    int lastDrawnFrame = 0;
    std::vector<Copy> copies;

private:
    static void Widen(int first, int end, int& firstStale, int& endStale) {
        if (first < end) {
            firstStale = firstStale == endStale ? first : std::min(firstStale, first);
            endStale = std::max(endStale, end);
        }
    }
};

}  // namespace engine
