#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/image.h"
#include "engine/platform/bytes.h"
#include "render/display/display_model_file.h"

namespace content {

/// Everything in a display model file. Positions have y up; texture coordinates run from 0 to 1, with v up.
struct DisplayModelFile {
    struct Vertex {
        glm::vec2 position{};
        glm::vec2 uv{};
    };

    struct Part {
        std::string name;
        int flags = 0;
        int texture = 0;  ///< An index into `textures`.
        ember::model_file::BlendKind blend = ember::model_file::BlendKind::Normal;
        int templateGroup = 0;
        int group = 0;
        float value = 0;
        Pixel color{255, 255, 255, 255};
    };

    struct SubMesh {
        int part = 0;
        std::vector<int> vertices;  ///< Four for each quad.
    };

    struct Track {
        std::string name;
        glm::vec2 position{};
        glm::vec2 scale{1, 1};
    };

    using Frame = std::vector<SubMesh>;

    struct Animation {
        std::string name;
        std::vector<Track> tracks;
        std::vector<Frame> frames;
    };

    std::vector<Vertex> vertices;
    std::vector<Pixel> colors;          ///< None, or one for each vertex.
    std::vector<std::string> textures;  ///< Pictures beside the model, without their suffix.
    std::vector<Part> parts;
    std::vector<Animation> animations;
};

/// Writes the model as it is, without checking its indices.
engine::Bytes WriteDisplayModel(const DisplayModelFile& model);

}  // namespace content
