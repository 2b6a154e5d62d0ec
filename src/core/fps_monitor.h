#pragma once

#include <string>

namespace ember {

/// Counts the frames of each second.
class FpsMonitor {
public:
    void Update(float seconds) {
        ++_frames;
        _elapsed += seconds;
        if (_elapsed >= 1.0f) {
            _text = std::to_string(_frames) + " fps";
            _elapsed = 0.0f;
            _frames = 0;
        }
    }

    /// Empty until a second has passed.
    const std::string& GetText() const { return _text; }

private:
    float _elapsed = 0.0f;
    int _frames = 0;
    std::string _text;
};

}  // namespace ember
