#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/renderer/frame_work.h"

namespace playtest {

/// The frames over the budget, each with what the game showed and where its time went. A long play shows the same
/// few scenes again and again, so each description is kept once and the frames refer to it: what the log holds grows
/// by one small record a slow frame, all of it in room that `HeapBytes` counts, so that the heap's trend can leave
/// the tool's own records out.
class SlowFrameLog {
public:
    struct Entry {
        std::string_view scene;  ///< Empty for a frame that was not added.
        engine::FrameWork work;
    };

    /// Frames are added in the order in which they were played.
    void Add(std::size_t frameIndex, std::string_view scene, const engine::FrameWork& work);
    Entry Find(std::size_t frameIndex) const;
    std::size_t Size() const { return _records.size(); }
    /// What the log takes in the heap, the room reserved for later records included.
    std::size_t HeapBytes() const;

private:
    struct Record {
        std::size_t frameIndex;
        std::uint32_t scene;  ///< Its place in `_scenes`.
        engine::FrameWork work;
    };

    std::vector<Record> _records;
    std::vector<std::string> _scenes;
};

}  // namespace playtest
