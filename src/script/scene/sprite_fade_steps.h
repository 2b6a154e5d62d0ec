#pragma once

#include <memory>

#include "render/images/palette.h"

namespace ember {

class SceneScriptPlayer;
class TweenStep;

/// The palettes between which a copy of a figure rises out of its shadow or sinks back: the shadow is a translucent
/// outline, the silhouette a black figure whose second colour stays a dark grey.
namespace fade_palettes {
Palette Shadow();
Palette Silhouette();
}  // namespace fade_palettes

/// A copy of a figure rises out of its shadow: shadow to silhouette on frames 1 to 16 of the hold, silhouette to its
/// own colours on frames 21 to 36, and the end on frame 37. Its frame events keep it alive.
class SpriteFadeInSteps {
public:
    static constexpr float kStep = 0.0625F;
    static constexpr int kFinishFrame = 37;

    explicit SpriteFadeInSteps(SceneScriptPlayer& player) : _player(player) {}

    /// Puts every member on its frame of the hold.
    static void Attach(const std::shared_ptr<SpriteFadeInSteps>& steps, TweenStep& hold);

    void FadeShadowToSilhouette(int k);
    void FadeSilhouetteToOwn(int k);
    void Finish();

private:
    float _step = kStep;
    SceneScriptPlayer& _player;
};

/// The copy sinks back: its own colours to the silhouette on frames 1 to 16 of the hold, the silhouette to the
/// shadow on frames 1 to 6 of the move down, and the end on frame 29 of the move.
class SpriteFadeOutSteps {
public:
    static constexpr float kStep = 0.0625F;
    static constexpr float kLastStep = 0.16666667F;
    static constexpr int kFinishFrame = 29;

    explicit SpriteFadeOutSteps(SceneScriptPlayer& player) : _player(player) {}

    static void Attach(const std::shared_ptr<SpriteFadeOutSteps>& steps, TweenStep& hold, TweenStep& sink);

    void FadeOwnToSilhouette(int k);
    void FadeSilhouetteToShadow(int k);
    void Finish();

private:
    float _step = kStep;
    SceneScriptPlayer& _player;
};

}  // namespace ember
