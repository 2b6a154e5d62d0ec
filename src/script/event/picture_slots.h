#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/math/color.h"

namespace ember {

class DisplayModel;

/// What scripts lay over the field: eight numbered pictures, each an animated display model that stays fixed to the
/// map, and one full-screen colour that fades in or out. Main thread only.
class PictureSlots {
public:
    static constexpr int kSlotCount = 8;
    static constexpr int kDefaultFadeQueue = 8000;
    static constexpr int kFirstPictureQueue = 3990;

    /// How the fade is drawn.
    enum class FadeMode { None = 0, Hold = 1, ThenClear = 2 };

    /// The colours are packed r, g, b and alpha from the low byte up.
    static void FadeOutToColorAt(std::uint32_t color, int duration, int queue);
    static void FadeInFromColorAt(std::uint32_t color, int duration, int queue);
    /// The same in the queue that the fade has now.
    static void FadeOutToColor(std::uint32_t color, int duration);
    static void FadeInFromColor(std::uint32_t color, int duration);
    static void FadeOutToBlack(int duration);
    static void FadeInFromBlack(int duration);
    static void FadeOutToWhite(int duration);
    static void FadeInFromWhite(int duration);
    static void ResetFade();
    static bool IsFadeDone();
    /// Once a frame from the event scripts: advances the fade by two and draws it.
    static void UpdateFade();

    static void Initialize();
    /// Loads `models/pictures/<name>.mdl` into a slot, letting go of what was there.
    static void Load(int slot, std::string_view name, int animation, int dx, int dy, float alpha);
    /// Reads and decodes a picture on a pool thread for its next `Load`, unless that has begun already.
    static void Preload(std::string_view name);
    /// An empty slot, or one outside 0-7, is left alone.
    static void Clear(int slot);
    static void ClearAll();
    /// Direction 1 fades out, any other in.
    static void StartAlphaFade(int slot, int direction, int length);
    static void StartZoom(int slot, int target);
    static void SetZoomSteps(int slot, int steps);
    static void SetFrame(int slot, int frame);
    static int GetFrame(int slot);
    static int GetEndFrame(int slot);
    static bool IsAnimationDone(int slot);
    static void SetRenderQueue(int slot, int queue);
    static void SetLoop(int slot, bool loop);
    static void SetAlpha(int slot, float alpha);
    /// The strength that the picture is drawn at, 0 to 1; 0 for an empty slot.
    static float GetAlpha(int slot);
    static void SetVisible(int slot, bool visible);
    /// A paused picture keeps its frame.
    static void SetPaused(int slot, bool paused);
    /// Puts the picture at a point of its model's own space, until the next update places it by the map again.
    static void SetPosition(int slot, int x, int y);
    /// Whether the slot holds a picture.
    static bool IsLoaded(int slot);
    /// Once a frame in field mode, after the field: places, fades, zooms, animates and draws the pictures.
    static void Update();

    struct Fade {
        engine::Color32 from{};
        engine::Color32 to{};
        int counter = 0;
        int duration = 0;
        FadeMode mode = FadeMode::None;
        int queue = kDefaultFadeQueue;
    };
    static const Fade& CurrentFade() { return _fade; }

private:
    struct Picture;
    /// Null for an empty slot or one outside 0-7.
    static Picture* At(int slot);

    static Fade _fade;
    static std::array<std::unique_ptr<Picture>, kSlotCount> _slots;
};

}  // namespace ember
