#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/object/live_count.h"
#include "engine/scene/component.h"

namespace engine {

/// A named node of the scene, with a transform, children and components. Destroying it destroys those too.
class SceneObject final : public Object {
public:
    /// A new active object at the top of the scene.
    static SceneObjectHandle Create(std::string name = {});

    /// The first active object of that name, in hierarchy order.
    static SceneObjectHandle Find(std::string_view name);

    /// The objects without a parent, oldest first.
    static const std::vector<SceneObjectHandle>& GetRoots();

    bool IsActive() const { return _active; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);

    /// Which cameras show the object's renderer: see Camera::cullingMask.
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    /// Makes this the parent's last child, or a root for none. Throws if it would become its own ancestor.
    void SetParent(const SceneObjectHandle& parent, bool keepWorldTransform = true);

    const std::vector<SceneObjectHandle>& GetChildren() const { return _children; }

    /// The first direct child of that name, active or not.
    SceneObjectHandle FindChild(std::string_view name) const;

    Vec3 GetLocalPosition() const { return _localPosition; }
    Vec3 GetLocalScale() const { return _localScale; }
    void SetLocalPosition(Vec3 position) { _localPosition = position; }
    void SetLocalRotation(Quat rotation) { _localRotation = rotation; }
    void SetLocalScale(Vec3 scale) { _localScale = scale; }

    // In the world.
    Vec3 GetPosition() const;
    Quat GetRotation() const;
    Vec3 GetScale() const;
    Mat4 GetWorldMatrix() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);

    /// Turns the object's +z towards a point of the world.
    void LookAt(Vec3 target, Vec3 up = {0.0f, 1.0f, 0.0f});

    /// Constructs a T from the arguments. A behaviour on an active object wakes before this returns.
    template <typename T, typename... Args>
    Handle<T> AddComponent(Args&&... args) {
        Handle<T> component(std::make_shared<T>(std::forward<Args>(args)...));
        Attach(component);
        return component;
    }

    /// The first component that is a T; empty when there is none.
    template <typename T>
    Handle<T> GetComponent() const {
        for (const Handle<Component>& component : _components) {
            if (Handle<T> found = component.As<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    /// Every T on the objects that GetHierarchy lists.
    template <typename T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<Handle<T>> all;
        for (const SceneObjectHandle& object : GetHierarchy(includeInactive)) {
            for (const Handle<Component>& component : object->_components) {
                if (Handle<T> found = component.As<T>()) {
                    all.push_back(std::move(found));
                }
            }
        }
        return all;
    }

    const std::vector<Handle<Component>>& GetComponents() const { return _components; }

    /// This object and everything under it, each parent before its children.
    std::vector<SceneObjectHandle> GetHierarchy(bool includeInactive = false);

private:
    friend class Component;

    void Dispose() override;
    void Attach(const Handle<Component>& component);
    void NotifyActivated();
    void CollectHierarchy(bool includeInactive, std::vector<SceneObjectHandle>& objects);
    std::vector<SceneObjectHandle>& Siblings();

    SceneObject* _parent = nullptr;
    std::vector<SceneObjectHandle> _children;
    std::vector<Handle<Component>> _components;
    Vec3 _localPosition{};
    Quat _localRotation = kNoRotation;
    Vec3 _localScale{1.0f};
    int _layer = 0;
    bool _active = true;
    LiveCountEntry _live{&LiveCounts::sceneObjects};
};

/// The one scene that all objects live in.
class Scene {
public:
    static constexpr std::string_view kName = "Main";

    /// Destroys every object, the newest first.
    static void Clear();
};

}  // namespace engine
