#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace ember {

class CharacterSprite;
class DisplayObject;

/// A picture of the effect camera laid over the stage through a wave with two parameter vectors; a vector whose first
/// value is 0 is left out.
struct CaptureWave {
    bool on = false;
    engine::Vec4 vector1{};
    engine::Vec4 vector2{};
};

/// The layers through which the stage shows the enemies that an action strikes. Commands put the struck models into
/// `darkenedModels` and switch a layer on; while a layer is on and the list holds a model, that model is drawn into
/// the effect camera instead of onto the stage, and each layer that is on lays the camera's picture over the stage in
/// its own way. The stage's drawing pass only reads these.
struct StageCaptures {
    /// With this keyword layer F splits the struck foe at its unit's column and moves the right half by its level (up
    /// while the level is below 0); else it moves the foe, from its model's top down, sideways by the level.
    static constexpr std::string_view kSplitKeyword = "split";

    /// Enemy slots less 10. Emptied by whichever layer ends first.
    std::vector<int> darkenedModels;
    /// The struck enemies in one colour, just under the party's figures.
    bool darkenOn = false;
    engine::Color darkenColor{1, 1, 1, 1};

    /// Waves that swell and settle over a struck enemy, drawn in this order over everything on the stage.
    CaptureWave a;
    CaptureWave b;
    CaptureWave c;
    CaptureWave d;
    CaptureWave g;
    /// Layer E: the picture in blocks, 256 the finest.
    bool eOn = false;
    float eLevel = 256;
    /// Layer F: the picture split or pushed aside at one unit's place by `fLevel` pixels, just over the stage's
    /// figures.
    bool fOn = false;
    int fUnit = -1;
    float fLevel = 0;
    std::string fKeyword;
    /// Layer H: the picture streaked away from a point at the struck unit's height, under the fades.
    bool hOn = false;
    float hY = 0;
    float hHalfHeight = 0;
    float hStrength = 0;
    /// The ripple of the screen capture commands, 0 to 150.
    bool rippleOn = false;
    float rippleWave = 0;
};

/// Shadows that an action detaches from its actor: one shadow with an optional box under it, six afterimages, and six
/// dark copies of the actor's figure. Commands set them; the stage draws them behind everything else it shows.
struct StageSilhouettes {
    static constexpr int kCount = 6;

    /// The shadow, none when there is no shadow; the slot whose figure it belongs to stays in front of it.
    engine::TextureHandle shadowTexture;
    engine::Vec2 shadowPosition{};
    int shadowUnit = -1;
    /// The shadow's height as a share of its picture's.
    float shadowScaleY = 1;
    /// Drawn just under the models' queue.
    int shadowQueue = 2652;
    /// A dark box under the shadow, and under each afterimage.
    bool imageBackdrop = false;
    bool slotImageBackdrops = false;
    /// The afterimages, each drawn where it stands while its picture is set, with its own height.
    std::array<engine::TextureHandle, kCount> afterimageTextures;
    std::array<engine::Vec2, kCount> afterimagePositions{};
    std::array<float, kCount> afterimageScalesY{};
    /// The dark copies of the actor's figure.
    std::array<std::unique_ptr<CharacterSprite>, kCount> darkCopies;
    std::array<engine::Vec2, kCount> darkCopyPositions{};
};

}  // namespace ember
