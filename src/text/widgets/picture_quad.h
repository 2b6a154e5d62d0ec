#pragma once

#include <string_view>

#include "engine/graphics/texture.h"
#include "storage/file_util.h"
#include "text/widgets/ui_quad.h"
#include "text/windows/window_layout.h"

namespace ember {

/// The one picture that event scripts can place anywhere over the screen: an arrow that points things out.
class PictureQuad {
public:
    static constexpr std::string_view kPictureName = "event/pointer.png";

    void Create() {
        Destroy();
        _texture = FileUtil::LoadTexture(kPictureName);
        _texture->wrapMode = engine::WrapMode::Clamp;
        _quad.Init(_texture);
        _quad.SetVisible(true);
    }

    /// Places the picture's top-left corner.
    void SetPosition(float x, float y) { _quad.SetPosition(x, y); }

    /// The drawn height; 0 before Create.
    float GetHeight() const { return _texture ? static_cast<float>(_texture->GetHeight()) * kHalfSize : 0.0f; }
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
