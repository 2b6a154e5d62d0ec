#pragma once

#include "engine/object/handle.h"

namespace engine {

/// A part of a scene object, made by SceneObject::AddComponent and destroyed with it.
class Component : public Object {
public:
    /// Not yet available in the constructor.
    SceneObjectHandle GetSceneObject() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    /// Enabled, and on an object that is active along with all its parents.
    bool IsActiveAndEnabled() const;

protected:
    /// The component has been put on its object.
    virtual void OnAttached() {}

    /// The object has become active in the hierarchy.
    virtual void OnObjectActivated() {}

    void Dispose() override;

private:
    friend class SceneObject;

    SceneObject* _owner = nullptr;
    bool _enabled = true;
};

}  // namespace engine
