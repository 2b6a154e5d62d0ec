#pragma once

#include <array>

#include "engine/math/color.h"
#include "field/gimmicks/field_gimmick.h"

namespace ember {

/// A beam of light takes the greyed leader up off the map; after the arrival the colours come back.
class LeaderBeamGimmick : public FieldGimmick {
public:
    /// What `mode` holds.
    struct Mode {
        static constexpr int kGreying = 0;
        static constexpr int kBeaming = 1;
        static constexpr int kRising = 2;
        static constexpr int kColouring = 3;  ///< Back from grey after an arrival, with no beam.
    };

    static void Start(int mode);
    void Update() override;
    int GetMode() const { return _mode; }

private:
    void ApplyPalette(const std::array<engine::Color32, 16>& from, const std::array<engine::Color32, 16>& to);
    void StepBeam();

    std::array<engine::Color32, 16> _initialPalette{};
    std::array<engine::Color32, 16> _greyPalette{};
    bool _hasPalette = false;
    int _mode = 0;
    float _beamStrength = 0;
    float _fadeValue = 0;
    float _footLine = 0;
    float _beamOffset = 0;
    float _beamSpeed = 0;
    float _t = 0;
};

/// The lamps of one kind of figure brighten or dim over 30 frames.
class PaletteGlowGimmick : public FieldGimmick {
public:
    static constexpr int kGlowingGraphic = 68;
    static constexpr int kGlowPalette = 45;

    /// Non-zero dims, 0 brightens.
    static void Start(int flag);
    void Update() override;

private:
    int _counter = 0;
    float _brightness = 0;
    float _step = 0;
};

/// The map melts into vertical streaks from a row that moves down or up the screen, and with flag 0 fades to black.
class ColumnWipeGimmick : public FieldGimmick {
public:
    static constexpr int kFrames = 30;

    static void Start(int flag);
    void Update() override;
    float GetRow() const { return _row; }

private:
    float _startRow = 0;
    float _endRow = 0;
    float _row = 0;
    int _counter = 0;
    int _noFade = 0;
};

}  // namespace ember
