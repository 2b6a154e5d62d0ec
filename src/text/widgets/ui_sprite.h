#pragma once

#include <string>
#include <string_view>

#include "text/widgets/ui_widget.h"

namespace ember {

class TextPlaceholderExpander;

/// A picture on a quad. The engine draws it, so it shows without `Draw` being called.
class UiSprite : public UiRectWidget {
public:
    /// A sprite of the texture's size. Without an object name it takes the texture's; without a mesh, a plain quad.
    /// Throws `DataError` for a texture that does not exist.
    explicit UiSprite(const engine::TextureHandle& texture, std::string objectName = {},
                      const engine::MeshHandle& mesh = {});
    /// The same for a path that `MenuResourceCache::Load` takes.
    explicit UiSprite(std::string_view texturePath, std::string objectName = {}, const engine::MeshHandle& mesh = {});
    UiSprite(const TextPlaceholderExpander& source, const engine::SceneObjectHandle& object);
    ~UiSprite() override;

    void Release() override;
    void SetVisible(bool visible) override;

    /// With `resize` the sprite takes the texture's size.
    void ApplyTexture(const engine::TextureHandle& texture, bool resize);
    /// Does nothing when there is no such picture.
    void SetTextureFromCache(std::string_view path, bool resize);
    const engine::TextureHandle& GetTexture() const { return _texture; }

    void SetColorRgb(float red, float green, float blue);
    void SetAlpha(float alpha);
    void SetTextureOffset(float x, float y);
    engine::Vec2 GetTextureOffset() const;

    int GetSortingOrder() const;
    void SetSortingOrder(int order);

protected:
    UiSprite(UiWidgetKind kind, const engine::TextureHandle& texture, std::string objectName,
             const engine::MeshHandle& mesh);
    /// Around an object of a prefab, still without a texture.
    UiSprite(UiWidgetKind kind, const engine::SceneObjectHandle& object);

    /// Draws another texture for a while, without making it the sprite's own.
    void Show(const engine::TextureHandle& texture);

private:
    void CreateMaterial();

    engine::MaterialHandle _material;
    engine::TextureHandle _texture;
};

/// A sprite with a touch area, which shows its pressed twin while the first finger holds it.
/// The touch area is temporary, and outlives the button unless it is removed.
class UiButtonSprite final : public UiSprite {
public:
    /// These two are named after the picture and register their touch area.
    explicit UiButtonSprite(const engine::TextureHandle& texture);
    explicit UiButtonSprite(std::string_view pictureName);
    /// These two leave the touch area to the caller.
    UiButtonSprite(const engine::TextureHandle& texture, std::string objectName);
    UiButtonSprite(std::string_view pictureName, std::string objectName);
    UiButtonSprite(const TextPlaceholderExpander& source, const engine::SceneObjectHandle& object);

    void Update() override;
    /// The touch area follows each of these.
    void SetVisible(bool visible) override;
    void SetPosition(float x, float y) override;
    void SetScale(float x, float y) override;

    void SetTexture(const engine::TextureHandle& texture, bool resize);
    /// Does nothing when the current language has no such picture.
    void SetTextureByName(std::string_view pictureName, bool resize);
    /// Starts decoding the pictures that `SetTextureByName` takes: the language's own and its pressed twin.
    static void DecodeSoon(std::string_view pictureName);

    bool IsPressed() const { return _pressed; }

private:
    void LoadPressedTexture();

    engine::TextureHandle _pressedTexture;
    bool _pressed = false;
};

/// A sprite whose picture scrolls through five stops, to show how far something has come.
class UiScrollSprite final : public UiSprite {
public:
    explicit UiScrollSprite(const engine::SceneObjectHandle& object);
    /// Starts decoding the picture that every such sprite shows.
    static void DecodeSoon();

    void Update() override;

    /// Jumps to stop 0 to 4.
    void SetStop(int stop);
    /// Travels to a later stop, at 90 frames a stop.
    void ScrollTo(int stop);
    bool IsScrolling() const { return _scrolling; }

private:
    int _targetStop = 0;
    int _currentStop = 0;
    bool _scrolling = false;
};

}  // namespace ember
