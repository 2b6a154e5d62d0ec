#pragma once

#include <array>
#include <memory>

#include "engine/object/handle.h"
#include "menu/menu_screen.h"

namespace ember {

class UiSprite;

/// Four pictures in one column that up and down scroll through, faster the longer the key is held. The screen has no
/// prefab: it hangs the pictures from its own page.
class PictureScrollScreen final : public MenuScreen {
public:
    static constexpr int kPictureCount = 4;
    /// The top edge of the first picture, at its highest; the last one's bottom edge stops as far below the middle.
    static constexpr float kTopLimit = 162.0f;
    static constexpr int kMaxHoldMilliseconds = 1000;
    /// The pictures show only inside the parchment: below the line of its top border and above the Back button.
    static constexpr float kWindowTop = 230.0f;
    static constexpr float kWindowBottom = -212.0f;

    explicit PictureScrollScreen(ScreenId id);

    /// Where the first picture's top edge lies.
    float GetPosition() const { return _position; }
    float GetBottomLimit() const { return _bottomLimit; }
    /// The pixels that one frame moves after the key has been held that long.
    static float StepAfter(int heldMilliseconds);
    /// Gives a picture centred at that height only the part of it that lies inside the window; nothing when none does.
    static void CutToWindow(engine::Mesh& mesh, float width, float height, float centreY);

private:
    void OnOpen() override;
    void OnUpdate() override;

    void Layout();
    void Leave();

    std::array<std::shared_ptr<UiSprite>, kPictureCount> _pictures;
    /// Each picture's own quad, cut to the window as it scrolls.
    std::array<engine::MeshHandle, kPictureCount> _meshes;
    float _bottomLimit = kTopLimit;
    float _position = kTopLimit;
    int _lastHeldCode = 0;
    int _holdMilliseconds = 0;
};

}  // namespace ember
