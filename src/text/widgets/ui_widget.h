#pragma once

#include <string>

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/object/handle.h"

namespace ember {

enum class UiWidgetKind { Label = 0, Icon = 1, Sprite = 2, ButtonSprite = 3, ScrollSprite = 4, Group = 5, Plain = 6 };

/// A piece of a menu, wrapped around one scene object. Its owner updates and draws it every frame.
///
/// Widgets stand in world coordinates: the origin is the middle of the screen and y runs up.
/// A widget releases itself when it is destroyed; after `Release` its transform must not be used.
class UiWidget {
public:
    UiWidget(const UiWidget&) = delete;
    UiWidget& operator=(const UiWidget&) = delete;
    virtual ~UiWidget() = default;

    virtual void Release() {}
    virtual void Update() {}
    virtual void Draw() {}
    /// Follows every change of position or scale.
    virtual void OnLayoutChanged() {}
    virtual void SetVisible(bool visible) { _visible = visible; }

    /// The object's name, which is also the name of the widget's touch area. Empty once the object is gone.
    std::string GetName() const;
    void SetObjectName(std::string name);

    UiWidgetKind GetKind() const { return _kind; }
    const engine::SceneObjectHandle& GetGameObject() const { return _object; }
    bool IsVisible() const { return _visible; }

    engine::Vec3 GetPosition() const;
    engine::Vec3 GetLocalPosition() const;
    engine::Vec3 GetLocalScale() const;
    void SetLocalPosition(float x, float y, float z);
    void SetLocalScale(float x, float y, float z);

protected:
    UiWidget(UiWidgetKind kind, engine::SceneObjectHandle object) : _object(std::move(object)), _kind(kind) {}

    engine::SceneObjectHandle _object;

private:
    UiWidgetKind _kind;
    bool _visible = true;
};

/// How far a touch area reaches beyond its widget.
struct TouchMargins {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

/// A widget that covers a rectangle around its position, and may have a touch area there.
class UiRectWidget : public UiWidget {
public:
    /// Wraps an object of a prefab, which stays the prefab's. The base size is that of the object's mesh.
    explicit UiRectWidget(const engine::SceneObjectHandle& object, UiWidgetKind kind = UiWidgetKind::Plain);
    ~UiRectWidget() override;

    void Release() override;
    void OnLayoutChanged() override;

    /// Both are local, and keep z.
    virtual void SetPosition(float x, float y);
    virtual void SetScale(float x, float y);
    void SetUniformScale(float scale) { SetScale(scale, scale); }
    void SetDepth(float z);

    /// The size at scale 1.
    float GetBaseWidth() const { return _baseSize.x; }
    float GetBaseHeight() const { return _baseSize.y; }
    float GetWidth() const;
    float GetHeight() const;

    /// By its bottom-left corner, as of the latest layout change. The parent's scale is not in it.
    const engine::Rect& GetRect() const { return _rect; }
    void UpdateRect();

    /// Each moves the widget and gives it a new quad. A negative size only reads the base size back from the mesh.
    void SetEdges(float left, float top, float right, float bottom);
    void SetRect(float x, float y, float width, float height);
    void SetRectCentred(float centreX, float centreY, float width, float height);

    static engine::MeshHandle BuildQuadMesh(float width, float height);

    /// The area stays where the widget is now; only a button sprite takes it along when it moves.
    void RegisterTouchArea(bool temporary, int group, const TouchMargins& margins = {});
    void RemoveTouchArea();
    void SetTouchAreaEnabled(bool enabled);

protected:
    /// Makes an object of its own, which goes with the widget.
    UiRectWidget(UiWidgetKind kind, std::string name, engine::Vec2 baseSize);

    /// Gives the object a renderer with this mesh, or with a quad of the base size for none.
    void AddRenderer(const engine::MeshHandle& mesh);

    /// Moves the touch area to where the widget is now.
    void UpdateTouchArea();

    engine::Rect _rect;
    engine::Vec2 _baseSize{};
    engine::MeshRendererHandle _renderer;

private:
    void ReadBaseSizeFromMesh();

    bool _ownsObject;
};

}  // namespace ember
