/*
 * Drives a list of child widgets as one widget and owns the scene object that they hang under.
 * Calls such as Update and Draw are passed to the children in list order, with empty entries
 * skipped. Releasing the group releases the children first and then destroys the object.
 */
#include "text/widgets/ui_group.h"

#include <fmt/format.h>

#include "engine/platform/errors.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "menu/menu_manager.h"

namespace ember {

UiGroup::UiGroup(std::string objectName)
    : UiWidget(UiWidgetKind::Group, engine::SceneObject::Create(std::move(objectName))) {}

UiGroup::UiGroup(const engine::SceneObjectHandle& object, Children children)
    : UiWidget(UiWidgetKind::Group, object), _children(std::move(children)) {}

UiGroup::~UiGroup() {
    // Virtual dispatch in a destructor goes no further down than this class, and the qualified
    // name makes that plain.
    UiGroup::Release();
}

std::shared_ptr<UiGroup> UiGroup::FromGameObject(const engine::SceneObjectHandle& object) {
    auto group = std::make_shared<UiGroup>(object, Children());
    for (const engine::MeshRendererHandle& renderer : object->GetComponentsInChildren<engine::MeshRenderer>()) {
        // An empty result is stored too, so the entries match the renderers one to one and in the
        // same order.
        group->_children.push_back(MenuManager::CreateWidgetForObject(renderer->GetSceneObject()));
    }
    return group;
}

template <typename Action>
void UiGroup::ForEachChild(Action action) {
    // The action must not add or remove children of this group, since that would invalidate the
    // loop over the vector.
    for (const std::shared_ptr<UiWidget>& child : _children) {
        if (child) {
            action(*child);
        }
    }
}

void UiGroup::Release() {
    ForEachChild([](UiWidget& child) { child.Release(); });
    _children.clear();
    // The materials of the prefab's other renderers go with their objects.
    engine::Destroy(_object);
    _object = nullptr;
}

void UiGroup::Update() {
    ForEachChild([](UiWidget& child) { child.Update(); });
}

void UiGroup::Draw() {
    ForEachChild([](UiWidget& child) { child.Draw(); });
}

void UiGroup::OnLayoutChanged() {
    ForEachChild([](UiWidget& child) { child.OnLayoutChanged(); });
}

void UiGroup::SetVisible(bool visible) {
    ForEachChild([visible](UiWidget& child) { child.SetVisible(visible); });
}

void UiGroup::AddChild(std::shared_ptr<UiWidget> child) {
    // A missing child, or one without a scene object, is ignored without an error.
    if (child && child->GetGameObject()) {
        child->GetGameObject()->SetParent(_object);
        _children.push_back(std::move(child));
    }
}

// The pointer is taken by value, so the widget stays alive through its release even when the list
// held the last other reference to it.
void UiGroup::RemoveChild(std::shared_ptr<UiWidget> child) {
    if (!child) {
        return;
    }
    // The object is read before the release, because the widget may let go of it there and the
    // check below still needs it.
    const engine::SceneObjectHandle object = child->GetGameObject();
    std::erase(_children, child);
    child->Release();
    // An object of the prefab outlives its widget, and must stay in the instance to be destroyed with it.
    if (object && !child->GetGameObject()) {
        object->SetParent(nullptr);
    }
}

void UiGroup::RemoveChildByName(std::string_view name) {
    // An unknown name gives an empty pointer, which RemoveChild ignores. If several children share
    // the name, only the first is removed.
    RemoveChild(FindChildByName(name));
}

std::shared_ptr<UiWidget> UiGroup::FindChildByName(std::string_view name) const {
    for (const std::shared_ptr<UiWidget>& child : _children) {
        if (child && child->GetName() == name) {
            return child;
        }
    }
    return nullptr;
}

// FindChild is a template in the header; throwing from here spares the header the formatting and
// error includes.
void UiGroup::ThrowWrongClass(std::string_view name) {
    throw engine::DataError(fmt::format("the widget '{}' is not of the kind that its screen needs", name));
}

}  // namespace ember
