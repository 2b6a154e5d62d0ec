#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/render/display_model_writer.h"
#include "content/source_text.h"

namespace content {

/// A ".model" text as it was written: sprites that glide between keys. Positions have y down.
struct ModelSource {
    struct Part {
        DisplayModelFile::Part record;
        glm::ivec2 pictureSize{};
        glm::ivec2 cellSize{};
        glm::vec2 origin{};
        bool smooth = false;

        int Columns() const { return pictureSize.x / cellSize.x; }
        int CellCount() const { return Columns() * (pictureSize.y / cellSize.y); }
    };

    enum class Ease { Linear, In, Out, Both };

    struct Key {
        int time = 0;
        int cell = 0;
        glm::vec2 position{};
        glm::vec2 scale{1, 1};
        float turn = 0;
        glm::vec4 color{1, 1, 1, 1};
        Ease ease = Ease::Linear;
    };

    struct Sprite {
        int part = 0;
        int copies = 1;  ///< Spread evenly around the origin.
        int cycleHold = 1;
        std::vector<int> cycle;
        std::vector<Key> keys;
    };

    struct Animation {
        std::string name;
        int length = 0;
        std::vector<Sprite> sprites;
        std::vector<DisplayModelFile::Track> tracks;
    };

    std::vector<std::string> pictures;
    std::vector<Part> parts;
    std::vector<Animation> animations;
};

/// Gives the size of a picture that a model names, or throws.
using PictureSizes = std::function<glm::ivec2(const std::string& picture, const Location& where)>;

ModelSource ParseModelSource(const std::vector<SourceLine>& lines, const Location& file, const PictureSizes& sizeOf);

/// Works out the quads of every frame.
DisplayModelFile CompileModel(const ModelSource& source);

}  // namespace content
