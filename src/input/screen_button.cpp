/*
 * Creates on-screen buttons as components of scene objects and registers a touch area for each
 * under the object's name. That name is the link for press tests, enabling and removal. A picture
 * button takes the size of its area from the normal picture. Update then sets the pressed state,
 * clears it once finger 0 is on no button, and draws the picture that fits.
 */
#include "input/screen_button.h"

#include "core/game_main.h"
#include "core/util/checked.h"
#include "engine/scene/scene_object.h"
#include "input/input_manager.h"
#include "text/sources/picture_paths.h"

namespace ember {
namespace {

constexpr char kAnyLanguageMark = '$';
// Used for the drawing and for the touch area, which therefore cover the same pixels.
constexpr float kPictureScale = 0.5f;
/// Just under the text.
constexpr int kButtonQueue = 5998;

ScreenButtonHandle Create(std::string_view name, bool tapEnabled) {
    ScreenButtonHandle button = engine::SceneObject::Create(std::string(name))->AddComponent<ScreenButton>();
    button->tapEnabled = tapEnabled;
    return button;
}

}  // namespace

ScreenButtonHandle ScreenButton::CreateArea(std::string_view name, int x, int y, int width, int height,
                                            bool tapEnabled) {
    ScreenButtonHandle button = Create(name, tapEnabled);
    button->InitArea(x, y, width, height);
    return button;
}

ScreenButtonHandle ScreenButton::CreateImage(std::string_view name, std::string_view image, int x, int y, int flipFlags,
                                             bool tapEnabled) {
    int language = GameMain::Language();
    if (image.starts_with(kAnyLanguageMark)) {
        // Taken off before the pressed picture's name is built, so that neither path contains the
        // mark.
        image.remove_prefix(1);
        language = LanguageSetting::kJapanese;
    }
    ScreenButtonHandle button = Create(name, tapEnabled);
    button->InitImage(LocalizedPicturePath(image, language), LocalizedPicturePath(PressedPictureName(image), language),
                      x, y, flipFlags);
    return button;
}

void ScreenButton::InitImage(std::string_view normal, std::string_view pressedPicture, int newX, int newY,
                             int flipFlags) {
    // Releases earlier pictures, so a second call replaces them. Update expects the normal picture
    // in front and the pressed one at the back.
    OnDestroy();
    AddSprite(normal);
    AddSprite(pressedPicture);
    SetFlipFlags(flipFlags);
    SetPosition(newX, newY);
}

void ScreenButton::Remove(const ScreenButtonHandle& button) {
    if (button) {
        // The area is found by the object's name, so it goes while the object is still there to
        // give it. An empty handle is ignored.
        InputManager::RemoveButton(button->GetSceneObject()->GetName());
        button->GetSceneObject()->Destroy();
    }
}

void ScreenButton::AddSprite(std::string_view picture) {
    Sprite2D& sprite = _sprites.emplace_back();
    sprite.LoadImage(picture);
    sprite.SetScale(kPictureScale);
    sprite.SetRenderQueue(kButtonQueue);
    sprite.SetZTest(engine::DepthTest::Always);
}

void ScreenButton::InitArea(int newX, int newY, int newWidth, int newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    InputManager::AddButton(x, y, width, height, GetSceneObject()->GetName(), true, true, 0);
}

void ScreenButton::SetPosition(int newX, int newY) {
    // Needs a loaded picture. One of 300 by 100 gives an area of 150 by 50, and an x of -10 leaves
    // 10 pixels between its right edge and the screen's.
    const engine::Vec2 size = At(_sprites, 0).GetSize() * kPictureScale;
    const int drawnWidth = static_cast<int>(size.x);
    InitArea(newX < 0 ? newX + kScreenWidth - drawnWidth : newX, newY, drawnWidth, static_cast<int>(size.y));
}

void ScreenButton::SetEnabled(bool enabled) {
    Behaviour::SetEnabled(enabled);
    // The touch area lives in InputManager, apart from the component, and has to be switched along
    // with it.
    InputManager::SetButtonEnabled(GetSceneObject()->GetName(), enabled);
}

void ScreenButton::SetFlipFlags(int flags) {
    for (Sprite2D& sprite : _sprites) {
        sprite.SetFlipFlags(flags);
    }
}

void ScreenButton::Update() {
    if (tapEnabled && InputManager::IsJustPressedButton(GetSceneObject()->GetName())) {
        Press();
    }
    // This also ends a press made by Press while finger 0 is on no button, so readers must look at
    // pressed before the next Update.
    if (InputManager::GetButtonNameByFinger(0).empty()) {
        pressed = false;
    }
    if (!_sprites.empty()) {
        (pressed ? _sprites.back() : _sprites.front()).Draw(static_cast<float>(x), static_cast<float>(y));
    }
}

void ScreenButton::OnDestroy() {
    for (Sprite2D& sprite : _sprites) {
        sprite.Release();
    }
    _sprites.clear();
}

}  // namespace ember
