#include "playtest/slow_frame_log.h"

#include <algorithm>

namespace playtest {

void SlowFrameLog::Add(std::size_t frameIndex, std::string_view scene, const engine::FrameWork& work) {
    // A play meets a few dozen scenes at most, so a search through them costs less than the frame that was slow.
    auto known = std::ranges::find(_scenes, scene);
    if (known == _scenes.end()) {
        _scenes.emplace_back(scene);
        known = _scenes.end() - 1;
    }
    _records.push_back({frameIndex, static_cast<std::uint32_t>(known - _scenes.begin()), work});
}

SlowFrameLog::Entry SlowFrameLog::Find(std::size_t frameIndex) const {
    const auto found = std::ranges::lower_bound(_records, frameIndex, {}, &Record::frameIndex);
    if (found == _records.end() || found->frameIndex != frameIndex) {
        return {};
    }
    return {_scenes[found->scene], found->work};
}

std::size_t SlowFrameLog::HeapBytes() const {
    std::size_t bytes = _records.capacity() * sizeof(Record) + _scenes.capacity() * sizeof(std::string);
    for (const std::string& scene : _scenes) {
        // A short text lies within the string itself.
        bytes += scene.capacity() > std::string().capacity() ? scene.capacity() + 1 : 0;
    }
    return bytes;
}

}  // namespace playtest
