#pragma once

#include <optional>
#include <string_view>

#include "render/display/display_model.h"

namespace ember {

/// A display model chosen by number, as the battle stage shows its enemies: drawn at the figures' scale, with named
/// points on it where effects and moves aim.
class MapModel : public DisplayModel {
public:
    static constexpr float kScaleX = 2.25F;
    static constexpr float kScaleY = 1.95F;
    /// Points 1 to 5 are the anchors of kinds 0 to 4; point 0 is where the shadow lies.
    static constexpr int kPointCount = 6;
    static constexpr int kNoLoad = -1;

    /// The numbering of model files: some numbers share the file of another.
    static int RemapNumber(int number);

    /// False when the file cannot be loaded; the model then draws nothing.
    bool Load(int number);
    /// Loads that model once the current animation has ended.
    void RequestLoad(int number, int motion);

    void SetPositionOffset(int x, int y);
    void SetOffset(int x, int y) { _offset = {x, y}; }

    /// The anchor of a kind (0 to 4) in picture pixels, with y upwards; a missing point falls back to the centre.
    std::optional<engine::Vec2> GetAnchor(int kind) const;

    int GetModelNumber() const { return _modelNumber; }

    /// Motions 8 and 10 fade the model away; the others loop until stopped.
    void PlayMotion(int motion);
    void StopMotion();
    bool IsMotionIdle() const { return _motionCounter == 0; }

    void Update();

private:
    int _modelNumber = kNoLoad;
    int _pendingNumber = kNoLoad;
    int _pendingMotion = kNoLoad;
    bool _pendingDone = false;
    glm::ivec2 _offset{};
    int _motion = 0;
    int _motionLength = 0;
    int _motionCounter = 0;
};

}  // namespace ember
