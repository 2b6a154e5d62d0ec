#pragma once

namespace ember {

/// Where a position of the army battle's field stands on the 960 by 540 screen, and the arc in which effects carry
/// sprites from one point to another. Nothing here reads or writes a battle.
struct BattleScreenMotion {
    static float ScreenXOf(float x) { return x * 2.2f + 214.0f; }
    static float ScreenYOf(float y) { return y * 2.2f + 44.0f; }
    /// One frame of a straight motion with a parabolic lift of `arcHeight` at its middle; true in its last frame.
    static bool StepLinearMotion(int frames, int arcHeight, int& counter, float& x, float& y, float& drawX,
                                 float& drawY, float startX, float startY, float endX, float endY);
};

}  // namespace ember
