/*
 * Shows a column of pictures that scrolls under a fixed window. OnOpen builds one sprite and one
 * mesh for each picture and works out how far the column may travel. From then on a single number,
 * the height of the column's top edge, drives everything: OnUpdate changes it from the held key,
 * and Layout places the sprites from it and cuts their meshes to the window.
 */
#include "menu/screens/title/picture_scroll_screen.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/util/game_util.h"
#include "engine/graphics/mesh.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kRootName = "PictureScroll";
constexpr int kBackPicture = 3;
/// With the backdrop, beneath the buttons that the pictures pass under.
constexpr int kPictureOrder = -1;

// The speed grows with the time that the key has been held.
constexpr int kSlowUntil = 121;
constexpr int kMediumUntil = 600;
constexpr float kSlowStep = 5.0f;
constexpr float kMediumStep = 10.0f;
constexpr float kFastStep = 20.0f;

}  // namespace

PictureScrollScreen::PictureScrollScreen(ScreenId id) : MenuScreen(id) {}

// A hold of 0 to 120 ms moves 5 pixels, 121 to 600 ms moves 10, and anything longer moves 20.
float PictureScrollScreen::StepAfter(int heldMilliseconds) {
    if (heldMilliseconds < kSlowUntil) {
        return kSlowStep;
    }
    return heldMilliseconds <= kMediumUntil ? kMediumStep : kFastStep;
}

void PictureScrollScreen::OnOpen() {
    auto root = std::make_shared<UiGroup>(std::string(kRootName));
    Manager().AddSharedObject(root);
    SetRoot(root);
    Manager().OpenByNumber(1);
    float top = _position;
    for (int picture = 0; picture < kPictureCount; ++picture) {
        // The sprite and this array share one mesh, which lets Layout recut the picture later
        // without touching the sprite's texture.
        engine::MeshHandle& mesh = _meshes.at(static_cast<std::size_t>(picture));
        mesh = engine::Mesh::Create();
        auto sprite = std::make_shared<UiSprite>(MenuPicturePath(fmt::format("gallery_{}", picture + 1)),
                                                 fmt::format("pic_gallery_{}", picture + 1), mesh);
        sprite->SetPosition(0, top - sprite->GetHeight() / 2);
        sprite->SetSortingOrder(kPictureOrder);
        top -= sprite->GetHeight();
        root->AddChild(sprite);
        _pictures.at(static_cast<std::size_t>(picture)) = std::move(sprite);
    }
    // This relies on _position still being kTopLimit. With four pictures 300 high, top runs from
    // 162 to -1038 and the limit becomes 1038; scrolled that far, the last bottom edge lies at
    // 1038 - 1200 = -162.
    _bottomLimit = -top;
    Layout();
    SetCommandButtons(0, 0, kBackPicture, true);
}

void PictureScrollScreen::OnUpdate() {
    if (const std::string_view touched = InputManager::GetTouchedButtonName(0); !touched.empty()) {
        if (touched == MenuCommandPanel::kBackButton) {
            Leave();
        }
        // A touch skips the scrolling and leaves the hold time and the last code as they were.
        return;
    }
    if (InputManager::GetInputCode() == CommandCode::kCancel) {
        Leave();
    }
    const int held = InputManager::GetRawInputCode();
    if (held == CommandCode::kUp || held == CommandCode::kDown) {
        // A new key or a change of direction starts again from 0, and so at the slowest step.
        _holdMilliseconds =
            held == _lastHeldCode ? std::min(_holdMilliseconds + GameUtil::FrameMilliseconds, kMaxHoldMilliseconds) : 0;
        const float step = StepAfter(_holdMilliseconds);
        // Heights grow upwards, so Up lowers the column towards its first picture. The inner max
        // keeps the clamp's bounds in order when the pictures are short: a total height of 200
        // gives a limit of 38, and the column then stays at 162.
        _position = std::clamp(_position + (held == CommandCode::kUp ? -step : step), kTopLimit,
                               std::max(kTopLimit, _bottomLimit));
        Layout();
    }
    _lastHeldCode = held;
}

void PictureScrollScreen::Layout() {
    float top = _position;
    for (int picture = 0; picture < kPictureCount; ++picture) {
        const std::shared_ptr<UiSprite>& sprite = _pictures.at(static_cast<std::size_t>(picture));
        if (sprite) {
            const float centre = top - sprite->GetHeight() / 2;
            sprite->SetPosition(0, centre);
            CutToWindow(*_meshes.at(static_cast<std::size_t>(picture)), sprite->GetWidth(), sprite->GetHeight(),
                        centre);
            top -= sprite->GetHeight();
        }
    }
}

// Works in the picture's own coordinates, with 0 at its centre. A picture 300 high centred at 150
// meets the window's top at 230 - 150 = 80, so it keeps -150 to 80 and texture rows 0 to 230 /
// 300, about 0.77.
void PictureScrollScreen::CutToWindow(engine::Mesh& mesh, float width, float height, float centreY) {
    static constexpr std::array kTriangles{0, 1, 2, 0, 2, 3};
    const float halfHeight = height / 2;
    const float top = std::min(halfHeight, kWindowTop - centreY);
    const float bottom = std::max(-halfHeight, kWindowBottom - centreY);
    // Clearing comes before the early return, so a picture that has left the window keeps no old
    // quad. The height test also guards the divisions below.
    mesh.Clear();
    if (top <= bottom || height <= 0) {
        return;
    }
    const float right = width / 2;
    const float topV = (top + halfHeight) / height;
    const float bottomV = (bottom + halfHeight) / height;
    mesh.vertices = {{-right, top, 0.0f}, {right, top, 0.0f}, {right, bottom, 0.0f}, {-right, bottom, 0.0f}};
    mesh.uv = {{0.0f, topV}, {1.0f, topV}, {1.0f, bottomV}, {0.0f, bottomV}};
    mesh.SetIndices(kTriangles, engine::Topology::Triangles);
}

void PictureScrollScreen::Leave() {
    PlaySe6();
    RequestScreenObject(ScreenId::None);
    Manager().SetFlags(true, false);
}

}  // namespace ember
