#pragma once

#include <vector>

#include "engine/graphics/graphics.h"
#include "engine/math/matrix.h"
#include "engine/object/handle.h"

namespace engine {

struct QueuedDraw {
    MeshHandle mesh;
    MaterialHandle material;
    Mat4 matrix;
    CameraHandle camera;  ///< None is every camera.
    int layer = 0;
    int subMesh = 0;
    int sortingOrder = 0;  ///< See MeshRenderer.
    PicturePart picture;
};

/// What Graphics has been given in this frame.
struct DrawQueue {
    static DrawQueue& Get();

    std::vector<QueuedDraw> draws;
    bool invertCulling = false;
};

}  // namespace engine
