#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/platform/bytes.h"

namespace content {

/// Everything in a motion file, as an author thinks of it: tracks by the names of the nodes and materials that they
/// move, with keys in frames.
struct ModelMotionFile {
    template <typename Value>
    struct Key {
        Value value{};
        float time = 0;
    };

    struct NodeTrack {
        std::string name;
        int valueA = 0;
        int valueB = 0;
        std::vector<Key<glm::vec3>> positions;
        std::vector<Key<glm::quat>> rotations;
        std::vector<Key<glm::vec3>> scales;
    };

    struct MaterialTrack {
        std::string name;
        int valueA = 0;
        int valueB = 0;
        std::vector<Key<float>> alphas;
        std::vector<Key<glm::vec2>> offsets;  ///< Of the texture coordinates.
    };

    float start = 0;
    float end = 0;
    int clipCount = 0;  ///< The file holds only the number; the clips themselves are set by the game.
    std::vector<NodeTrack> nodeTracks;
    std::vector<MaterialTrack> materialTracks;
};

engine::Bytes WriteModelMotion(const ModelMotionFile& motion);

}  // namespace content
