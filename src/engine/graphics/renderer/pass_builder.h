#pragma once

#include "engine/graphics/renderer/render_pass.h"
#include "engine/math/matrix.h"

namespace engine {

/// Turns draws into a pass's vertices, merging neighbours that share their state.
class PassBuilder {
public:
    PassBuilder(RenderPass& pass, const Mat4& viewProjection) : _pass(pass), _viewProjection(viewProjection) {}

    /// Reports and leaves out a mesh whose indices or arrays do not fit its vertices.
    void Add(const Mesh& mesh, int subMesh, const Mat4& matrix, const Material& material);

    /// Once every draw is in: a batch joins the last earlier one of its state when none of the batches between them
    /// can touch its pixels, as draws that share no pixel give the same picture in either order. A software driver
    /// keeps a copy of all of its state for every batch of a frame until the frame is long drawn, so a crowd of
    /// figures that takes turns between a few pictures costs it a copy per figure. Batches that show a render
    /// texture stay as they are: the device measures where such a quad can reach on its own.
    void GatherBatches();

private:
    RenderPass& _pass;
    Mat4 _viewProjection;
};

}  // namespace engine
