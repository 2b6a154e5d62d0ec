#pragma once

#include "engine/scene/behaviour.h"

namespace ember {

/// The leader falls onto the map from above the screen, lands in a crouch and stands up. It lives on the map's effect
/// object, so the next map change ends it, and it ends itself after 25 frames.
class LeaderDropGimmick : public engine::Behaviour {
public:
    /// The scene object that the field's moving effects hang on; a map change destroys it.
    static constexpr const char* kMapEffectObject = "FieldMapEffect";
    static constexpr int kStartHeight = 256;
    static constexpr int kLandingPose = 26;

    static void Begin();

    void Update() override;
    /// However the drop ends, at its last frame or with the map, the player gets control back.
    void OnDestroy() override;

private:
    int _counter = 0;
};

}  // namespace ember
