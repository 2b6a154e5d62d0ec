#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/platform/bytes.h"
#include "render/display/display_model_file.h"

namespace ember {

/// One material of a model.
struct DisplayModelPart {
    bool IsHidden() const { return (flags & model_file::kPartHidden) != 0; }

    int flags = 0;
    int textureIndex = 0;
    model_file::BlendKind blendKind = model_file::BlendKind::Normal;
    int templateGroup = 0;
    int groupId = 0;                  ///< Parts of one group are coloured and hidden together.
    std::optional<std::string> name;  ///< None in a model without strings.
    float value = 0;
    engine::Color color;  ///< Counts only in a model without vertex colours.
};

/// The quads that one part draws in one frame.
struct DisplayModelSubMesh {
    int partIndex = 0;
    std::vector<int> vertexIndices;  ///< Four for each quad.
};

using DisplayModelFrame = std::vector<DisplayModelSubMesh>;

/// A point of a model, in its own units with y up.
struct DisplayModelKey {
    engine::Vec3 position{};
    engine::Vec3 rotation{};
    engine::Vec3 scale{1, 1, 1};
};

struct DisplayModelTrack {
    std::string name;
    std::vector<DisplayModelKey> keys;
};

/// What a display model file holds, with every index checked.
struct DisplayModelData {
    static constexpr int kAllAnimations = -1;

    struct Animation {
        std::string name;
        std::vector<DisplayModelTrack> tracks;
        std::vector<DisplayModelFrame> frames;
    };

    /// A malformed file is a DataError. With an animation's number, the others get only their names. Any thread.
    static DisplayModelData Read(engine::ByteView file, int onlyAnimation = kAllAnimations);

    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec2> uvs;
    std::vector<engine::Color32> colors;  ///< None, or one for each vertex.
    std::vector<std::string> textureNames;
    std::vector<DisplayModelPart> parts;
    std::vector<Animation> animations;
};

}  // namespace ember
