#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "render/components/resource_sprite.h"

namespace ember {

/// How a pop-up is coloured.
enum class PopupColor { White = 0, Green = 1, Red = 2 };

/// One pop-up: its pictures fly out from the anchor one after another with a small hop.
struct PopupItem {
    float _frame = 0;
    std::vector<std::unique_ptr<ResourceSprite>> _sprites;
    /// Where each picture is drawn; they trail `_frame` by one update.
    std::vector<glm::ivec2> _points;
    bool _rightward = false;
    engine::Vec2 _position{1000, 1000};
    int _pitch = 16;

    void SetPosition(float x, float y) { _position = {x, y}; }
    engine::Vec2 GetSpritePosition(int index) const;
    void UpdatePositions();
};

/// Short-lived numbers over the stage, one picture a digit. Each lives 24 frames.
class NumberPopup {
public:
    static constexpr float kLifetime = 24.0F;
    static constexpr int kPitch = 16;
    /// The digit pictures are "<prefix><infix><digit>" in the pack.
    static constexpr const char* kDigitImagePrefix = "battle/popup";
    static constexpr const char* kDigitImageInfix = "/digit";

    static void Spawn(float x, float y, int number, bool rightward, PopupColor color);
    static void Create(int x, int y, int number, bool rightward, PopupColor color);
    static void Update();
    static void Draw();
    static bool IsEmpty() { return _items.empty(); }
    static void SetScale(float scale) { _scale = scale; }
    static void Clear();

    static int DigitCount(int number);
    static int Digit(int number, int place);
    static float Parabola(float t) { return 4 * t * (1 - t); }

    static const std::vector<PopupItem>& Items() { return _items; }

private:
    static inline std::vector<PopupItem> _items;
    static inline float _scale = 0.125F;
};

/// Short-lived words over the stage, made of two or three pictures.
class WordPopup {
public:
    static constexpr int kPitch = 20;

    static void Spawn(float x, float y, int wordType, bool rightward, PopupColor color);
    static void Create(int x, int y, int wordType, bool rightward, PopupColor color);
    static void Update();
    static void Draw();
    static bool IsEmpty() { return _items.empty(); }
    static void SetScale(float scale) { _scale = scale; }
    static void Clear();

private:
    static inline std::vector<PopupItem> _items;
    static inline float _scale = 0.125F;
};

}  // namespace ember
