#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace engine {

/// The base of everything that the engine hands out by Handle. Main thread only.
///
/// An object ends when it is destroyed, whoever still holds it. Meshes, materials, textures and fonts also end
/// with their last handle; scene objects and components belong to the scene until they are destroyed.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool IsDestroyed() const { return _life == Life::Destroyed; }

    /// Destroys the object at once. A second call does nothing.
    void DestroyNow();

    /// Destroys the object after this frame's updates, before the frame is drawn.
    void Destroy();

protected:
    Object() = default;

    /// Lets go of what the object holds. Handles to it still test true meanwhile.
    virtual void Dispose() {}

private:
    enum class Life : unsigned char { Alive, Disposing, Destroyed };

    std::string _name;
    Life _life = Life::Alive;
};

/// Throws the std::logic_error that using an empty or destroyed handle gives.
[[noreturn]] void ThrowDeadHandle();

/// A shared reference that tests false, and equals nullptr, once its object is destroyed.
/// `->` throws on such a handle. T may be incomplete wherever the handle is only stored, copied or tested.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    template <typename U>
    requires std::derived_from<U, T>
    explicit Handle(std::shared_ptr<U> object) : _object(std::move(object)) {}

    template <typename U>
    requires(!std::same_as<U, T> && std::derived_from<U, T>) Handle(const Handle<U>& derived)
        : _object(derived._object) {}

    /// A further handle to an object that is already held by one.
    static Handle Of(T& object) {
        Handle handle;
        handle._object = object.shared_from_this();
        return handle;
    }

    explicit operator bool() const { return _object && !_object->IsDestroyed(); }

    /// True for a handle whose object is gone, false for one that never had any.
    bool IsDangling() const { return _object && _object->IsDestroyed(); }

    /// Null when the handle tests false.
    T* Get() const { return static_cast<T*>(GetObject()); }
    Object* GetObject() const { return *this ? _object.get() : nullptr; }

    T& operator*() const {
        if (!*this) {
            ThrowDeadHandle();
        }
        return static_cast<T&>(*_object);
    }

    T* operator->() const { return &**this; }

    /// The same object as a U; empty when it is none.
    template <typename U>
    Handle<U> As() const {
        U* object = dynamic_cast<U*>(GetObject());
        return object != nullptr ? Handle<U>::Of(*object) : Handle<U>();
    }

    bool operator==(const Handle& other) const { return GetObject() == other.GetObject(); }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    template <typename U>
    friend class Handle;

    std::shared_ptr<Object> _object;
};

/// Object::Destroy, doing nothing for a handle that tests false.
template <typename T>
void Destroy(const Handle<T>& handle) {
    if (Object* object = handle.GetObject()) {
        object->Destroy();
    }
}

/// Object::DestroyNow, doing nothing for a handle that tests false.
template <typename T>
void DestroyNow(const Handle<T>& handle) {
    if (Object* object = handle.GetObject()) {
        object->DestroyNow();
    }
}

/// Carries out every pending Destroy. The frame loop calls it.
void FlushDestroyedObjects();

class Behaviour;
class Camera;
class Font;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderTexture;
class SceneObject;
class Texture;

using ObjectHandle = Handle<Object>;
using CameraHandle = Handle<Camera>;
using FontHandle = Handle<Font>;
using MaterialHandle = Handle<Material>;
using MeshHandle = Handle<Mesh>;
using MeshRendererHandle = Handle<MeshRenderer>;
using ParticleSystemHandle = Handle<ParticleSystem>;
using RenderTextureHandle = Handle<RenderTexture>;
using SceneObjectHandle = Handle<SceneObject>;
using TextureHandle = Handle<Texture>;

}  // namespace engine
