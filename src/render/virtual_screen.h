#pragma once

#include "engine/math/vector.h"

namespace ember {

/// The game draws on a screen of this size, whatever the window's. Screen points run from its top-left corner with y
/// down; world points from its centre with y up.
inline constexpr int kScreenWidth = 960;
inline constexpr int kScreenHeight = 540;
inline constexpr int kScreenCentreX = kScreenWidth / 2;
inline constexpr int kScreenCentreY = kScreenHeight / 2;

inline engine::Vec3 ScreenToWorld(float x, float y, float z = 0) {
    return {x - kScreenCentreX, kScreenCentreY - y, z};
}

inline engine::Vec2 WorldToScreen(engine::Vec3 point) {
    return {point.x + kScreenCentreX, kScreenCentreY - point.y};
}

/// Bits for the draws of a texture.
struct DrawFlags {
    static constexpr int kNone = 0;
    static constexpr int kFlipY = 1;  ///< Needed to show a decoded PNG or JPEG upright.
    static constexpr int kFlipX = 2;
    static constexpr int kOpaque = 8;  ///< Replaces what lies below instead of blending.
};

/// The render queues that the drawing layer fixes. Higher queues lie in front, whatever the order of the calls.
struct RenderQueue {
    static constexpr int kBackgroundLayer = 2600;
    static constexpr int kFlash = 2649;
    static constexpr int kCharacter = 2650;
    static constexpr int kWindowFill = 4000;
    static constexpr int kDisplayModel = 5000;
    static constexpr int kWave = 5000;
    static constexpr int kTextShadow = 6000;
    static constexpr int kText = 6001;
    static constexpr int kScreenEffect = 7997;
    static constexpr int kWipe = 7998;
    static constexpr int kFade = 8000;
    static constexpr int kTransition = 8000;
    static constexpr int kSideBars = 8100;
    static constexpr int kBorderArt = 8110;
    static constexpr int kWideFade = 8200;
    static constexpr int kOverlayTextShadow = 8500;
    static constexpr int kOverlayText = 8501;
};

}  // namespace ember
