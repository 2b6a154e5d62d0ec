#pragma once

#include <cstdint>

namespace ember {

/// The game's one random sequence, its timer step and its layout grid. Main thread only.
struct GameUtil {
    /// What a millisecond timer loses with each step, whatever the real frame time.
    static constexpr int FrameMilliseconds = 33;

    /// A uniform integer from the lower bound up to, but not including, the upper. The bounds may come in either
    /// order; equal bounds give that bound. Every call is one step of the sequence.
    static int RandomRange(int a, int b);

    /// Restarts the sequence, which otherwise starts from the clock.
    static void Seed(std::uint32_t seed);

    /// From the 16-unit layout grid to the virtual screen.
    static constexpr int ToScreenX(int x) { return ToScreenY(x) + kGridLeft; }
    static constexpr int ToScreenY(int y) { return y * kGridCellPixels / kGridCellUnits; }

    /// Covers the virtual screen with one colour (0 to 255 a channel) for this frame. Alpha 0 draws nothing.
    static void FillScreen(int red, int green, int blue, int alpha);

private:
    static constexpr int kGridCellUnits = 16;
    static constexpr int kGridCellPixels = 36;
    static constexpr int kGridLeft = 210;
};

}  // namespace ember
