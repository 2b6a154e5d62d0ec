/*
 * Keeps a scene object's transform, a rectangle in world coordinates and a touch button in screen
 * pixels in step. Changes made through SetLocalPosition and SetLocalScale go to the object first
 * and then to OnLayoutChanged, where a rectangle widget works out its rectangle again. SetEdges
 * goes the other way, from a wanted rectangle to base size, position and mesh. Touch buttons are
 * registered, moved and removed under the object's name, so a rename in between loses track of
 * them.
 */
#include "text/widgets/ui_widget.h"

#include "engine/graphics/mesh.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "input/input_manager.h"
#include "text/windows/window_layout.h"

namespace ember {
namespace {

/// A world rectangle in whole screen pixels, by its top-left corner.
WindowRect ToScreen(const engine::Rect& rect, const TouchMargins& margins) {
    // World y runs up and screen y runs down, so the rectangle's top edge, MaxY, gives the screen
    // y. A rectangle {-50, -20, 100, 40} without margins starts 50 left of and 20 above the screen
    // centre; a left margin of 10 and a right one of 5 move x to 60 left and widen it to 115. The
    // casts cut fractions off towards zero.
    return {static_cast<int>(rect.x - margins.left + kScreenCentreX),
            static_cast<int>(kScreenCentreY - rect.MaxY() - margins.top),
            static_cast<int>(rect.width + margins.left + margins.right),
            static_cast<int>(rect.height + margins.top + margins.bottom)};
}

}  // namespace

std::string UiWidget::GetName() const {
    // The check covers a widget that owned its object and has been released, since Release clears
    // the handle.
    return _object ? _object->GetName() : std::string();
}

void UiWidget::SetObjectName(std::string name) {
    _object->SetName(std::move(name));
}

engine::Vec3 UiWidget::GetPosition() const {
    return _object->GetPosition();
}

engine::Vec3 UiWidget::GetLocalPosition() const {
    return _object->GetLocalPosition();
}

engine::Vec3 UiWidget::GetLocalScale() const {
    return _object->GetLocalScale();
}

void UiWidget::SetLocalPosition(float x, float y, float z) {
    // The object must have its new position before the hook runs, because UpdateRect reads it back
    // from there.
    _object->SetLocalPosition({x, y, z});
    OnLayoutChanged();
}

void UiWidget::SetLocalScale(float x, float y, float z) {
    _object->SetLocalScale({x, y, z});
    OnLayoutChanged();
}

UiRectWidget::UiRectWidget(const engine::SceneObjectHandle& object, UiWidgetKind kind)
    : UiWidget(kind, object), _renderer(object->GetComponent<engine::MeshRenderer>()), _ownsObject(false) {
    // Without a mesh the base size stays zero, and so do width and height at any scale.
    if (_renderer && _renderer->mesh) {
        ReadBaseSizeFromMesh();
        UpdateRect();
    }
}

UiRectWidget::UiRectWidget(UiWidgetKind kind, std::string name, engine::Vec2 baseSize)
    : UiWidget(kind, engine::SceneObject::Create(std::move(name))), _baseSize(baseSize), _ownsObject(true) {
    UpdateRect();
}

UiRectWidget::~UiRectWidget() {
    // Names this class's version outright: a derived class's part is already gone here, so its
    // override could not run.
    UiRectWidget::Release();
}

void UiRectWidget::Release() {
    // A wrapped object belongs to its prefab, so it is neither destroyed nor let go of.
    if (!_ownsObject) {
        return;
    }
    engine::Destroy(_object);
    _object = nullptr;
    _renderer = nullptr;
}

void UiRectWidget::OnLayoutChanged() {
    UpdateRect();
}

void UiRectWidget::SetPosition(float x, float y) {
    SetLocalPosition(x, y, GetLocalPosition().z);
}

void UiRectWidget::SetScale(float x, float y) {
    SetLocalScale(x, y, GetLocalScale().z);
}

void UiRectWidget::SetDepth(float z) {
    const engine::Vec3 position = GetLocalPosition();
    SetLocalPosition(position.x, position.y, z);
}

float UiRectWidget::GetWidth() const {
    return _baseSize.x * GetLocalScale().x;
}

float UiRectWidget::GetHeight() const {
    return _baseSize.y * GetLocalScale().y;
}

void UiRectWidget::UpdateRect() {
    // The position is the rectangle's middle: a widget of 100 by 40 at (10, 0) gets the rectangle
    // {-40, -20, 100, 40}.
    const engine::Vec3 centre = GetPosition();
    const float width = GetWidth();
    const float height = GetHeight();
    _rect = {centre.x - width / 2.0f, centre.y - height / 2.0f, width, height};
}

void UiRectWidget::SetEdges(float left, float top, float right, float bottom) {
    if (!_renderer) {
        return;
    }
    _baseSize = {right - left, top - bottom};
    // A size of zero passes. For a negative one the position, rectangle and mesh stay as they
    // were, and only the base size just overwritten is restored.
    if (_baseSize.x < 0.0f || _baseSize.y < 0.0f) {
        ReadBaseSizeFromMesh();
        return;
    }
    // Sets the world position directly, so OnLayoutChanged does not run and the rectangle is
    // filled in by hand below. World z becomes 0, so a depth set earlier has to be set again.
    _object->SetPosition({left + _baseSize.x / 2.0f, top - _baseSize.y / 2.0f, 0.0f});
    _object->SetRotation(engine::kNoRotation);
    _rect = {left, bottom, _baseSize.x, _baseSize.y};
    _renderer->mesh = BuildQuadMesh(_baseSize.x, _baseSize.y);
}

void UiRectWidget::SetRect(float x, float y, float width, float height) {
    SetEdges(x, y + height, x + width, y);
}

void UiRectWidget::SetRectCentred(float centreX, float centreY, float width, float height) {
    SetEdges(centreX - width / 2.0f, centreY + height / 2.0f, centreX + width / 2.0f, centreY - height / 2.0f);
}

engine::MeshHandle UiRectWidget::BuildQuadMesh(float width, float height) {
    // Corners run from top left clockwise, and the two triangles share the diagonal from corner 0
    // to corner 2. The quad is centred on its origin, which is what lets UpdateRect treat the
    // position as the middle.
    static constexpr std::array kTriangles{0, 1, 2, 0, 2, 3};
    const float right = width / 2.0f;
    const float top = height / 2.0f;
    engine::MeshHandle mesh = engine::Mesh::Create();
    mesh->vertices = {{-right, top, 0.0f}, {right, top, 0.0f}, {right, -top, 0.0f}, {-right, -top, 0.0f}};
    mesh->uv = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    mesh->SetIndices(kTriangles, engine::Topology::Triangles);
    return mesh;
}

void UiRectWidget::RegisterTouchArea(bool temporary, int group, const TouchMargins& margins) {
    // Uses the rectangle as last computed. If only a parent has moved, UpdateRect has to run
    // first.
    const WindowRect area = ToScreen(_rect, margins);
    InputManager::AddButton(area.x, area.y, area.width, area.height, GetName(), temporary, true, group);
}

void UiRectWidget::RemoveTouchArea() {
    InputManager::RemoveButton(GetName());
}

void UiRectWidget::SetTouchAreaEnabled(bool enabled) {
    InputManager::SetButtonEnabled(GetName(), enabled);
}

void UiRectWidget::AddRenderer(const engine::MeshHandle& mesh) {
    _renderer = _object->AddComponent<engine::MeshRenderer>();
    // A mesh passed in does not change the base size, which stays as the constructor got it.
    _renderer->mesh = mesh ? mesh : BuildQuadMesh(_baseSize.x, _baseSize.y);
}

void UiRectWidget::UpdateTouchArea() {
    const WindowRect area = ToScreen(_rect, {});
    InputManager::MoveButton(area.x, area.y, area.width, area.height, GetName());
}

void UiRectWidget::ReadBaseSizeFromMesh() {
    // The renderer must exist, which both callers check; only its mesh may be missing.
    _baseSize = _renderer->mesh ? engine::Vec2(_renderer->mesh->GetBounds().size) : engine::Vec2{};
}

}  // namespace ember
