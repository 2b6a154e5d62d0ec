#pragma once

#include "engine/math/color.h"

namespace ember {

/// Ways to show the frame that camera 1 captured.
class CaptureEffect {
public:
    static constexpr int kCamera = 1;

    /// From 0 to 1.
    void SetProgress(float progress) { _progress = progress; }
    void SetBrightness(float brightness) { _color = {brightness, brightness, brightness, _color.a}; }

    /// In two halves, which progress slides off the screen. Only this one heeds the brightness.
    void DrawSplit() const;
    /// As a mosaic, or waved both ways, stronger with progress.
    void DrawWidened() const;
    void DrawDualEffect() const;

private:
    float Strength() const;

    float _progress = 0;
    engine::Color _color = engine::kWhite;
};

}  // namespace ember
