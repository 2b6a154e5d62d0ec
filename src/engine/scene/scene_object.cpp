/*
 * Keeps the tree of scene objects and the link between objects and components. An object is listed
 * either among its parent's children or among the roots, and Siblings picks that list from the
 * parent pointer, so list and pointer must change together. Only local transforms are stored;
 * world values are worked out by walking up the parents on each call. Destruction runs down the
 * tree, and every component and child takes itself off its owner's list.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <glm/ext/quaternion_common.hpp>
#include <stdexcept>

namespace engine {
namespace {

std::vector<SceneObjectHandle>& Roots() {
    static std::vector<SceneObjectHandle> roots;
    return roots;
}

/// Divides where it can; an axis that is scaled to nothing keeps its value.
Vec3 Unscale(Vec3 value, Vec3 scale) {
    for (int axis = 0; axis < Vec3::length(); ++axis) {
        if (scale[axis] != 0.0f) {
            value[axis] /= scale[axis];
        }
    }
    return value;
}

template <typename T>
void Remove(std::vector<Handle<T>>& handles, const Object* object) {
    std::erase_if(handles, [object](const Handle<T>& handle) { return handle.GetObject() == object; });
}

}  // namespace

SceneObjectHandle Component::GetSceneObject() const {
    return _owner != nullptr ? SceneObjectHandle::Of(*_owner) : nullptr;
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _owner != nullptr && _owner->IsActiveInHierarchy();
}

void Component::Dispose() {
    if (_owner != nullptr) {
        // The owner is cleared as it is read, so a second call does nothing.
        Remove(std::exchange(_owner, nullptr)->_components, this);
    }
}

SceneObjectHandle SceneObject::Create(std::string name) {
    const SceneObjectHandle object(std::make_shared<SceneObject>());
    object->SetName(std::move(name));
    // Every object starts as a root, and SetParent moves it from there.
    Roots().push_back(object);
    return object;
}

SceneObjectHandle SceneObject::Find(std::string_view name) {
    for (const SceneObjectHandle& root : Roots()) {
        for (const SceneObjectHandle& object : root->GetHierarchy()) {
            if (object->GetName() == name) {
                return object;
            }
        }
    }
    return nullptr;
}

const std::vector<SceneObjectHandle>& SceneObject::GetRoots() {
    return Roots();
}

bool SceneObject::IsActiveInHierarchy() const {
    return _active && (_parent == nullptr || _parent->IsActiveInHierarchy());
}

void SceneObject::SetActive(bool active) {
    // Setting the same value again notifies nobody.
    if (std::exchange(_active, active) != active) {
        NotifyActivated();
    }
}

void SceneObject::SetParent(const SceneObjectHandle& parent, bool keepWorldTransform) {
    // Starts at the new parent itself and climbs. A loop in the tree would make every walk up the
    // parents endless.
    for (const SceneObject* ancestor = parent.Get(); ancestor != nullptr; ancestor = ancestor->_parent) {
        if (ancestor == this) {
            throw std::logic_error("the scene object \"" + GetName() + "\" cannot be put under itself");
        }
    }
    // World values depend on the parent, so they are read before it changes.
    const Vec3 position = GetPosition();
    const Quat rotation = GetRotation();
    const Vec3 scale = GetScale();

    const SceneObjectHandle self = SceneObjectHandle::Of(*this);
    // Siblings follows the parent pointer: here it is still the old list, and after the assignment
    // it is the new one.
    Remove(Siblings(), this);
    _parent = parent.Get();
    Siblings().push_back(self);

    if (keepWorldTransform) {
        SetPosition(position);
        SetRotation(rotation);
        // Under a parent of scale 2, a world scale of 3 becomes a local 1.5.
        _localScale = parent ? Unscale(scale, parent->GetScale()) : scale;
    }
    NotifyActivated();
}

SceneObjectHandle SceneObject::FindChild(std::string_view name) const {
    // Looks at direct children only, inactive ones included.
    const auto found = std::ranges::find_if(_children, [name](const auto& child) { return child->GetName() == name; });
    return found != _children.end() ? *found : nullptr;
}

Vec3 SceneObject::GetPosition() const {
    return _parent != nullptr ? TransformPoint(_parent->GetWorldMatrix(), _localPosition) : _localPosition;
}

Quat SceneObject::GetRotation() const {
    return _parent != nullptr ? _parent->GetRotation() * _localRotation : _localRotation;
}

Vec3 SceneObject::GetScale() const {
    // Multiplies axis by axis and takes no account of rotation.
    return _parent != nullptr ? _parent->GetScale() * _localScale : _localScale;
}

Mat4 SceneObject::GetWorldMatrix() const {
    const Mat4 local = TrsMatrix(_localPosition, _localRotation, _localScale);
    return _parent != nullptr ? _parent->GetWorldMatrix() * local : local;
}

void SceneObject::SetPosition(Vec3 position) {
    if (_parent == nullptr) {
        _localPosition = position;
        return;
    }
    // Undoes the parent's transform in reverse: move, then rotation, then scale. With an unrotated
    // parent at x = 10 and scale 2, a world x of 14 gives an offset of 4 and a local 2. The
    // conjugate is the inverse only for a unit quaternion.
    const Vec3 offset = glm::conjugate(_parent->GetRotation()) * (position - _parent->GetPosition());
    _localPosition = Unscale(offset, _parent->GetScale());
}

void SceneObject::SetRotation(Quat rotation) {
    _localRotation = _parent != nullptr ? glm::conjugate(_parent->GetRotation()) * rotation : rotation;
}

void SceneObject::LookAt(Vec3 target, Vec3 up) {
    SetRotation(LookRotation(target - GetPosition(), up));
}

std::vector<SceneObjectHandle> SceneObject::GetHierarchy(bool includeInactive) {
    std::vector<SceneObjectHandle> objects;
    // Checks the parents above once; below this object, CollectHierarchy then needs only each
    // child's own flag.
    if (includeInactive || IsActiveInHierarchy()) {
        CollectHierarchy(includeInactive, objects);
    }
    return objects;
}

void SceneObject::Dispose() {
    // What is being destroyed may destroy or add further things, so each list is taken apart from its front.
    while (!_components.empty() || !_children.empty()) {
        if (!_components.empty()) {
            // A copy, because the list entry disappears during the destruction.
            const Handle<Component> component = _components.front();
            component->DestroyNow();
            // One that was already on its way out has not let go yet.
            if (component) {
                // The qualified call skips the derived class's Dispose and only unlinks the
                // component, so the loop moves on.
                component->Component::Dispose();
            }
        } else {
            const SceneObjectHandle child = _children.front();
            child->DestroyNow();
            if (child) {
                // Becoming a root takes the child off this list and drops its pointer to this
                // object.
                child->SetParent(nullptr, false);
            }
        }
    }
    // Has to come before the parent is cleared, or the search would go through the roots instead.
    Remove(Siblings(), this);
    _parent = nullptr;
    _live.Leave();
}

void SceneObject::Attach(const Handle<Component>& component) {
    // Set before OnAttached, so that GetSceneObject already works there.
    component->_owner = this;
    _components.push_back(component);
    component->OnAttached();
}

void SceneObject::NotifyActivated() {
    for (const Handle<Component>& component : GetComponentsInChildren<Component>()) {
        // An earlier component's callback may have destroyed this one.
        if (component) {
            component->OnObjectActivated();
        }
    }
}

void SceneObject::CollectHierarchy(bool includeInactive, std::vector<SceneObjectHandle>& objects) {
    // A parent comes before its children, so Find returns the first match in depth-first order.
    objects.push_back(SceneObjectHandle::Of(*this));
    for (const SceneObjectHandle& child : _children) {
        if (includeInactive || child->_active) {
            child->CollectHierarchy(includeInactive, objects);
        }
    }
}

std::vector<SceneObjectHandle>& SceneObject::Siblings() {
    return _parent != nullptr ? _parent->_children : Roots();
}

void Scene::Clear() {
    FlushDestroyedObjects();
    while (!Roots().empty()) {
        const SceneObjectHandle newest = Roots().back();
        // Taken off first, so every pass shortens the list whatever the destruction does. Roots
        // created meanwhile are picked up by the loop, which ends only when none are left.
        Roots().pop_back();
        DestroyNow(newest);
        FlushDestroyedObjects();
    }
}

}  // namespace engine
