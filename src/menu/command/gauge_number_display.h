#pragma once

#include <array>
#include <vector>

#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace ember {

class SceneScriptPlayer;

/// The Health and Life of every member on the battle screen, beside its figure: current value, a slash and the
/// maximum, drawn one picture a digit. A value runs orange below half its maximum and red at nothing.
class GaugeNumberDisplay {
public:
    struct Numbers {
        int hp = 0;
        int maxHp = 0;
        int life = 0;
        int maxLife = 0;
    };

    static bool IsVisible() { return _visible; }
    static void SetVisible(bool visible) { _visible = visible; }

    void LoadResources();
    void ReleaseAll();
    /// Takes the numbers of the members whose figures the stage shows.
    void RefreshAll(const SceneScriptPlayer& stage);
    void Draw(const SceneScriptPlayer& stage) const;
    const std::vector<Numbers>& GetNumbers() const { return _numbers; }

    /// What each of the six places adds to where its numbers stand, by the party's formation.
    static std::array<engine::Vec2, 6> GetSlotOffsets(int formation);
    static engine::Color GetValueColor(int value, int maximum);
    /// Least significant first.
    static std::vector<int> ToDigits(int value);
    static int CountDigits(int value);

private:
    /// Returns the x after the number.
    int DrawNumber(int value, int x, int y, engine::Color color) const;

    static inline bool _visible = false;
    std::array<engine::TextureHandle, 10> _digitTextures;
    engine::TextureHandle _separatorTexture;
    std::vector<Numbers> _numbers;
};

}  // namespace ember
