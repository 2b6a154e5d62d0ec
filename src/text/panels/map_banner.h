#pragma once

#include <string>

namespace ember {

/// The timing of the ribbon that names a place as the party enters it: half a second in, and gone after 3.5.
class MapBanner {
public:
    /// Once a frame. A new map starts the banner, unless it has the same name as the one before.
    void Update(int mapId, int nameId);
    void Hide() { _active = false; }
    /// Lets the next map show its name even if that is the same.
    void Reset() { _nameId = kNone; }

    bool IsActive() const { return _active; }
    float GetAlpha() const { return _alpha; }
    const std::string& GetText() const { return _text; }

private:
    static constexpr int kNone = -1;

    void Fade();

    std::string _text;
    float _seconds = 0.0f;
    float _alpha = 1.0f;
    int _mapId = kNone;
    int _nameId = kNone;
    bool _active = false;
};

}  // namespace ember
