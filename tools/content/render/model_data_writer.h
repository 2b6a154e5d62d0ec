#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/image.h"
#include "engine/platform/bytes.h"

namespace content {

/// Everything in a 3D model's data file, as an author thinks of it: each node names its parent, and the writer
/// links the tree. Positions are stored mirrored in x, as the game reads them.
struct ModelDataFile {
    struct Node {
        std::string name;
        int parent = -1;  ///< An index into `nodes`; -1 hangs the node under the model's root.
        glm::vec3 position{};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1, 1, 1};
        int mesh = 0;
    };

    struct Material {
        std::string name;
        glm::vec4 color{1, 1, 1, 1};
        int texture = -1;  ///< An index into `textures`, or none.
    };

    struct Vertex {
        glm::vec3 position{};
        glm::vec2 uv{};
        Pixel color{255, 255, 255, 255};
    };

    struct Submesh {
        int material = 0;
        std::vector<int> triangles;  ///< Three corners each, in the engine's winding.
    };

    struct Mesh {
        std::vector<Vertex> vertices;
        std::vector<Submesh> submeshes;
    };

    std::string name;
    std::vector<Node> nodes;
    std::vector<Material> materials;
    std::vector<Mesh> meshes;
    std::vector<std::string> textures;
};

engine::Bytes WriteModelData(const ModelDataFile& model);

}  // namespace content
