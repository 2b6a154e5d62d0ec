#pragma once

#include <string_view>

#include "engine/graphics/texture.h"
#include "storage/file_util.h"
#include "text/widgets/ui_quad.h"
#include "text/windows/window_layout.h"

namespace ember {

/// A picture that event scripts place anywhere over the screen: by default the arrow that points things out.
class PictureQuad {
public:
    static constexpr std::string_view kPictureName = "event/pointer.png";

    PictureQuad() = default;
    PictureQuad(const PictureQuad&) = delete;
    PictureQuad& operator=(const PictureQuad&) = delete;
    ~PictureQuad() { Destroy(); }

    void Create(std::string_view picture = kPictureName) {
        Destroy();
        _texture = FileUtil::LoadTexture(picture);
        _texture->wrapMode = engine::WrapMode::Clamp;
        _quad.Init(_texture);
        _quad.SetVisible(true);
    }

    /// Places the picture's top-left corner.
    void SetPosition(float x, float y) { _quad.SetPosition(x, y); }

    /// The drawn size; 0 before Create.
    float GetWidth() const { return _texture ? static_cast<float>(_texture->GetWidth()) * kHalfSize : 0.0f; }
    float GetHeight() const { return _texture ? static_cast<float>(_texture->GetHeight()) * kHalfSize : 0.0f; }
    float GetLeft() const { return _quad.GetX(); }
    float GetTop() const { return _quad.GetY(); }

    /// Nothing before Create and after Destroy.
    void Draw() {
        if (_texture) {
            _quad.Draw();
        }
    }

    void Destroy() {
        if (_texture) {
            _quad.Destroy();
            FileUtil::ReleaseTexture(_texture);
            _texture = nullptr;
        }
    }

private:
    UiQuad _quad;
    engine::TextureHandle _texture;
};

}  // namespace ember
