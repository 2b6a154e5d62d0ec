#pragma once

#include <vector>

#include "engine/object/handle.h"

namespace ember {

/// The meshes and materials of the drawing layer's immediate draws, which last for one frame.
///
/// A frame's objects stay untouched until the frame after it has been drawn, since a camera reads them only when it
/// renders. Then as many of them as the frame after took are kept as spares, emptied, for the frame after that, so
/// that a frame which draws what the one before drew makes no new objects and no new arrays. The rest, and spares
/// that a whole frame leaves unused, are destroyed, so the objects alive follow what the frames draw. Main thread
/// only.
class FrameObjects {
public:
    FrameObjects() = default;
    FrameObjects(const FrameObjects&) = delete;
    FrameObjects& operator=(const FrameObjects&) = delete;
    FrameObjects(FrameObjects&&) = default;
    FrameObjects& operator=(FrameObjects&&) = default;
    ~FrameObjects();

    /// An empty mesh for this frame.
    engine::MeshHandle TakeMesh();
    /// A material for this frame with the name, shader and properties of `source`.
    engine::MaterialHandle TakeCopy(const engine::Material& source);
    /// Ends the object with the frame after this one. It is never reused.
    void Track(const engine::ObjectHandle& object);

    /// Ends the frame: the objects of the frame before become spares.
    void EndFrame();
    /// Destroys every object, spare or in use.
    void Release();

private:
    /// What one frame took.
    struct Generation {
        std::vector<engine::MeshHandle> meshes;
        std::vector<engine::MaterialHandle> materials;
        std::vector<engine::ObjectHandle> others;
    };

    /// Keeps at most `most` of a frame's objects that are still alive as the spares, emptied, and destroys the rest.
    template <typename T, typename Empty>
    static void KeepAsSpares(std::vector<engine::Handle<T>>& done, std::size_t most,
                             std::vector<engine::Handle<T>>& spares, Empty empty);

    Generation _current;
    Generation _previous;
    std::vector<engine::MeshHandle> _spareMeshes;
    std::vector<engine::MaterialHandle> _spareMaterials;
};

}  // namespace ember
