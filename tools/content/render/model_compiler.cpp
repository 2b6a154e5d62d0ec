// Turns the keyed sprites of a model's source into the quads of each frame.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include <glm/glm.hpp>

#include "content/render/model_source.h"

namespace content {
namespace {

using ember::model_file::kQuadCorners;
using Key = ModelSource::Key;

constexpr float kFullTurn = 360;
constexpr glm::vec4 kWhite{1, 1, 1, 1};

/// How far, in texels, a cell's edges are pulled in so that its neighbours never show.
constexpr float kSharpInset = 0.02F;
// Half a texel puts a cell's edge coordinates on the centres of its outermost texels, so that
// blending between texels never reaches into the next cell.
constexpr float kSmoothInset = 0.5F;

// Left to right, then top to bottom in the picture. AddQuad appends its four vertex numbers in
// this order, so changing it changes the layout of every quad.
constexpr std::array<glm::vec2, kQuadCorners> kCorners{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};

float ApplyEase(ModelSource::Ease ease, float t) {
    switch (ease) {
        case ModelSource::Ease::In:
            return t * t;
        case ModelSource::Ease::Out:
            return t * (2 - t);
        case ModelSource::Ease::Both:
            return t * t * (3 - 2 * t);
        default:
            return t;
    }
}

// The easing belongs to the key that a stretch ends at, not the one it leaves. With keys at 10 and
// 20 and Ease::In on the second, time 15 gives 0.5, eased to 0.25. The two times must differ, or
// the division is by zero; the parser only accepts rising times.
Key Glide(const Key& from, const Key& to, int time) {
    const float t = ApplyEase(to.ease, static_cast<float>(time - from.time) / static_cast<float>(to.time - from.time));
    // Starting from a copy keeps the cell of the earlier key, which is not blended but changes at
    // once when the next key is reached.
    Key key = from;
    key.position = glm::mix(from.position, to.position, t);
    key.scale = glm::mix(from.scale, to.scale, t);
    key.turn = glm::mix(from.turn, to.turn, t);
    key.color = from.color + (to.color - from.color) * t;
    return key;
}

/// The sprite at that time, or nothing outside its life.
std::optional<Key> Sample(const ModelSource::Sprite& sprite, int time) {
    const std::vector<Key>& keys = sprite.keys;
    const int birth = keys.empty() ? 0 : keys.front().time;
    // A sprite with one key stays from that key on, while one with several ends after its last
    // key, whose own time still shows. Without keys it lives from 0 with the default values.
    if (time < birth || (keys.size() > 1 && time > keys.back().time)) {
        return std::nullopt;
    }
    Key key;
    if (!keys.empty()) {
        // Finds the first key strictly later than the time. As the time is not before the first
        // key, there is always a key before `next`; at the end of the list the last key holds
        // unchanged.
        const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
        key = next == keys.end() ? keys.back() : Glide(*(next - 1), *next, time);
    }
    if (!sprite.cycle.empty()) {
        // A cycle overrides the cell of the keys and counts from the sprite's birth. With birth
        // 10, a hold of 3 and two cells, time 17 gives 7 / 3 = 2, which wraps to the first cell.
        key.cell = sprite.cycle[(time - birth) / sprite.cycleHold % sprite.cycle.size()];
    }
    return key;
}

/// Clockwise on the screen, where y runs down.
glm::vec2 Turn(glm::vec2 point, float degrees) {
    const float sine = std::sin(glm::radians(degrees));
    const float cosine = std::cos(glm::radians(degrees));
    return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

Pixel Multiply(Pixel pixel, glm::vec4 color) {
    const auto scaled = [](std::uint8_t value, float factor) {
        // Rounds to the nearest step, so 255 at half strength becomes 128. Factors have to stay
        // within 0 to 1 for the result to fit a byte.
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(value) * factor));
    };
    return {scaled(pixel.r, color.r), scaled(pixel.g, color.g), scaled(pixel.b, color.b), scaled(pixel.a, color.a)};
}

bool UsesKeyColors(const ModelSource& source) {
    for (const ModelSource::Animation& animation : source.animations) {
        for (const ModelSource::Sprite& sprite : animation.sprites) {
            if (std::ranges::any_of(sprite.keys, [](const Key& key) { return key.color != kWhite; })) {
                return true;
            }
        }
    }
    return false;
}

// Good for one Compile only, since that moves the finished model out. It refers to the source,
// which must outlive it.
class ModelCompiler {
public:
    explicit ModelCompiler(const ModelSource& source) : _source(source) {}

    DisplayModelFile Compile() {
        _model.textures = _source.pictures;
        for (const ModelSource::Part& part : _source.parts) {
            _model.parts.push_back(part.record);
        }
        for (const ModelSource::Animation& animation : _source.animations) {
            _model.animations.push_back({animation.name, animation.tracks, {}});
            // Frames run from 0 to length - 1. A key placed at the length itself gets no frame,
            // yet the frames before it still glide towards it.
            for (int time = 0; time < animation.length; ++time) {
                _model.animations.back().frames.push_back(CompileFrame(animation, time));
            }
        }
        // AddVertex has stored a colour for each vertex by now. When no key tints anything, those
        // colours only repeat the parts' own, so the list is dropped whole; one tinted key
        // anywhere keeps it for the entire model.
        if (!UsesKeyColors(_source)) {
            _model.colors.clear();
        }
        return std::move(_model);
    }

private:
    DisplayModelFile::Frame CompileFrame(const ModelSource::Animation& animation, int time) {
        DisplayModelFile::Frame frame;
        for (const ModelSource::Sprite& sprite : animation.sprites) {
            const std::optional<Key> key = Sample(sprite, time);
            if (!key) {
                continue;
            }
            // Only neighbouring sprites of one part share a submesh, which keeps the order of the
            // source: parts A, A, B, A give three submeshes.
            if (frame.empty() || frame.back().part != sprite.part) {
                frame.push_back({sprite.part, {}});
            }
            for (int copy = 0; copy < sprite.copies; ++copy) {
                // Spreads the copies evenly over a full turn: four stand at 0, 90, 180 and 270
                // degrees, and a single one at 0.
                const float ringTurn = kFullTurn * static_cast<float>(copy) / static_cast<float>(sprite.copies);
                AddQuad(frame.back(), *key, ringTurn);
            }
        }
        return frame;
    }

    void AddQuad(DisplayModelFile::SubMesh& subMesh, const Key& key, float ringTurn) {
        const ModelSource::Part& part = _source.parts[subMesh.part];
        const glm::vec2 size = part.cellSize;
        // Whole-number arithmetic has to come before the conversion: with 4 columns, cell 6 is
        // column 2 of row 1, and 32-texel cells then start at (64, 32).
        const glm::vec2 cellStart = glm::vec2(key.cell % part.Columns(), key.cell / part.Columns()) * size;
        const float inset = part.smooth ? kSmoothInset : kSharpInset;
        for (const glm::vec2 corner : kCorners) {
            // Subtracting the origin first makes it the pivot for both scale and turn. The ring
            // turn comes last and swings the placed quad about the model's own zero point.
            const glm::vec2 placed = key.position + Turn((corner * size - part.origin) * key.scale, key.turn);
            const glm::vec2 point = Turn(placed, ringTurn);
            // The inset applies to both edges, so a smooth cell 16 texels wide is read from 0.5 to
            // 15.5.
            const glm::vec2 uv = (cellStart + inset + corner * (size - 2 * inset)) / glm::vec2(part.pictureSize);
            // A part's own colour counts only in a model without vertex colours, so they carry it too.
            const Pixel color = Multiply(part.record.color, key.color);
            // The source counts y downwards; both the position and the texture coordinate are
            // flipped here to count upwards.
            subMesh.vertices.push_back(AddVertex({{point.x, -point.y}, {uv.x, 1 - uv.y}}, color));
        }
    }

    // Gives equal vertices one number across all frames and animations. The colour is part of the
    // key because `colors` runs parallel to `vertices`, so one position in two colours needs two
    // entries.
    int AddVertex(const DisplayModelFile::Vertex& vertex, Pixel color) {
        const VertexKey key{{vertex.position.x, vertex.position.y, vertex.uv.x, vertex.uv.y},
                            {color.r, color.g, color.b, color.a}};
        // The current size is the index that a new vertex is about to get; for a known vertex it
        // is ignored and the stored number returned.
        const auto [entry, added] = _vertexNumbers.try_emplace(key, static_cast<int>(_model.vertices.size()));
        if (added) {
            _model.vertices.push_back(vertex);
            _model.colors.push_back(color);
        }
        return entry->second;
    }

    using VertexKey = std::pair<std::array<float, 4>, std::array<std::uint8_t, 4>>;

    const ModelSource& _source;
    DisplayModelFile _model;
    std::map<VertexKey, int> _vertexNumbers;
};

}  // namespace

DisplayModelFile CompileModel(const ModelSource& source) {
    return ModelCompiler(source).Compile();
}

}  // namespace content
