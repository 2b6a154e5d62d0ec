#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/platform/bytes.h"

namespace content {

/// What a 3D model's scene file holds, as an author thinks of it. Positions are stored with y mirrored, as the
/// game reads them.
struct ModelSceneFile {
    struct Node {
        int part = 0;  ///< An index into `parts`.
        glm::vec3 position{};
        glm::vec3 rotation{};  ///< Euler degrees.
        glm::vec3 scale{1, 1, 1};
        int group = 0;
        int flags = 0;
        int partAnimation = -1;  ///< An index into `partAnimations`.
        int nodeMotion = -1;     ///< An index into `nodeMotions`.
        int tagA = 0;
        int tagB = 0;
    };

    struct Part {
        std::string name;
        int source = 0;  ///< -1 for a further model of that name.
    };

    struct Key {
        int frame = 0;
        glm::vec3 a{}, b{}, c{};  ///< Camera: eye, look-at, up. Node: translation, rotation, scale factor.
        int meshFrame = 0;
    };

    struct Motion {
        int flags = 0;
        int playsLeft = 0;
        int endFrame = 0;
        int playCount = 1;
        std::vector<Key> keys;
    };

    struct PartAnimation {
        int motionSet = -1;
        int motion = 0;
        int playCount = 1;
    };

    struct Variant {
        int first = 0;
        int end = 0;
    };

    std::vector<Node> nodes;
    int baseCount = -1;           ///< -1: every node.
    std::vector<int> displayMap;  ///< Empty: each slot shows its own node.
    std::vector<Part> parts;
    std::vector<Motion> nodeMotions;
    std::vector<Motion> cameraMotions;
    std::vector<std::vector<Motion>> morphSets;
    std::vector<PartAnimation> partAnimations;
    std::vector<Variant> variants;
    float fieldOfView = 0;  ///< 0 leaves the settings out.
};

engine::Bytes WriteModelScene(const ModelSceneFile& scene);

}  // namespace content
