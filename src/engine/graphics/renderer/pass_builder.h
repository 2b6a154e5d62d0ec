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

private:
    RenderPass& _pass;
    Mat4 _viewProjection;
};

}  // namespace engine
