#pragma once

namespace engine {

/// How many objects exist that have not been destroyed. A figure that keeps growing is a leak.
struct LiveCounts {
    int meshes = 0;
    int materials = 0;
    int textures = 0;
    int sceneObjects = 0;

    bool operator==(const LiveCounts&) const = default;
};

LiveCounts GetLiveCounts();

/// A member that keeps its owner in one of the counts.
class LiveCountEntry {
public:
    explicit LiveCountEntry(int LiveCounts::*count);
    LiveCountEntry(const LiveCountEntry&) = delete;
    LiveCountEntry& operator=(const LiveCountEntry&) = delete;
    ~LiveCountEntry();

    /// Leaves the count early, when the owner is destroyed while handles to it remain.
    void Leave();

private:
    int LiveCounts::*_count;
};

}  // namespace engine
