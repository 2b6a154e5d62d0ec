#pragma once

#include <memory>
#include <vector>

#include "engine/object/handle.h"
#include "render/display/display_model_data.h"

namespace ember {

/// One animation of one model: where it stands, and the meshes that its frames are drawn through.
class DisplayModelAnimation {
public:
    /// Rewinding and looping go back to this frame.
    static constexpr int kStartFrame = 0;

    DisplayModelAnimation(std::shared_ptr<const DisplayModelData> data, int index);

    const std::string& GetName() const { return Source().name; }
    const std::vector<DisplayModelTrack>& GetTracks() const { return Source().tracks; }
    int GetFrameCount() const { return static_cast<int>(Source().frames.size()); }

    /// Moves on by one frame. At the end it wraps around or stays, and returns true.
    bool Advance(bool loop);

    /// The sub-meshes of the current frame, or of the nearest one that exists.
    const DisplayModelFrame& GetSubMeshes() const;
    /// The mesh for the sub-mesh at that place in a frame.
    const engine::MeshHandle& GetMesh(std::size_t slot);
    void FillMesh(engine::Mesh& mesh, const DisplayModelSubMesh& subMesh) const;
    /// Leaves the meshes to the screen manager, since this frame may still draw them.
    void ReleaseMeshes();

    int currentFrame = kStartFrame;

private:
    const DisplayModelData::Animation& Source() const { return _data->animations[_index]; }

    std::shared_ptr<const DisplayModelData> _data;
    std::size_t _index;
    std::vector<engine::MeshHandle> _meshes;
};

}  // namespace ember
