#include "battle/rules/battle_screen_motion.h"

#include <algorithm>

#include "battle/rules/battle_records.h"

// Where a combatant of the battle field stands on the 960 by 540 screen, and the arc in which effects carry sprites.

namespace ember {

float CombatantRecord::ScreenX() const {
    return BattleScreenMotion::ScreenXOf(static_cast<float>(x));
}

float CombatantRecord::ScreenY() const {
    return BattleScreenMotion::ScreenYOf(static_cast<float>(y));
}

bool BattleScreenMotion::StepLinearMotion(int frames, int arcHeight, int& counter, float& x, float& y, float& drawX,
                                          float& drawY, float startX, float startY, float endX, float endY) {
    const auto span = static_cast<float>(frames);
    counter += 1;
    x += (endX - startX) / span;
    y += (endY - startY) / span;
    drawX = x;
    const float fraction = std::clamp(static_cast<float>(counter) / span, 0.0f, 1.0f);
    const float t = -1.0f + 2.0f * fraction;
    drawY = y - (1.0f - t * t) * static_cast<float>(arcHeight);
    if (counter == frames) {
        counter = 0;
        x = endX;
        y = endY;
        drawX = endX;
        drawY = endY;
        return true;
    }
    return false;
}

}  // namespace ember
