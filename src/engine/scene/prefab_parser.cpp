/*
 * Reads the text form of a prefab, one object per line, into a tree of nodes. Parse cuts the text
 * into lines, ParseNode reads a name and its settings, and TreeBuilder places the node by its
 * indentation. The helpers eat their way through string views, each taking a piece off the front.
 * They report faults as LineError without knowing the line, and Parse turns these into a
 * PrefabError with the source and line number.
 */
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/scene/prefab.h"

namespace engine {
namespace {

constexpr int kMostMaterials = 16;
constexpr std::size_t kDeepestNesting = 64;
constexpr std::string_view kBlanks = " \t\r";

/// A fault in one line; the parser adds the place.
using LineError = std::invalid_argument;

/// Removes and returns the text up to the first of some characters, which is dropped.
std::string_view TakeUntil(std::string_view& text, std::string_view separators) {
    const std::size_t end = std::min(text.find_first_of(separators), text.size());
    const std::string_view taken = text.substr(0, end);
    // The separator goes too, unless the text ended first; the clamp keeps remove_prefix within
    // the text. "a=" and "a" therefore both give "a" and leave nothing.
    text.remove_prefix(std::min(end + 1, text.size()));
    return taken;
}

void SkipBlanks(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
}

// Extra arguments go on to from_chars, such as the base 16 for colours.
template <typename T, typename... Format>
T ToNumber(std::string_view text, Format... format) {
    T number{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number, format...);
    // Parsing stops at the first character that does not fit, so "12px" is caught by the end
    // pointer. "inf" and "nan" do parse as floats, and the last test turns them away.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(number)) {
        throw LineError(fmt::format("\"{}\" is not a number", text));
    }
    return number;
}

/// Reads `least` to `most` numbers over the defaults.
Vec3 ToNumbers(std::string_view text, int least, int most, Vec3 values = {}) {
    // Counted up front so that a trailing comma is noticed: "3,4," counts as three, and its empty
    // third part fails as a number. With "3,4" the third value keeps its default, 0 for a position
    // and 1 for a scale.
    const auto count = std::ranges::count(text, ',') + 1;
    if (count < least || count > most) {
        throw LineError(fmt::format("\"{}\" has the wrong count of numbers", text));
    }
    for (int index = 0; index < count; ++index) {
        values[index] = ToNumber<float>(TakeUntil(text, ","));
    }
    return values;
}

Vec2 ToPair(std::string_view text) {
    return ToNumbers(text, 2, 2);
}

Color ToHexColor(std::string_view text) {
    constexpr int kHex = 16;
    const std::size_t channels = text.size() / 2;
    // The length has to be odd, for the hash and two digits per channel: 7 characters give three
    // channels and 9 give four.
    if (!text.starts_with('#') || text.size() % 2 == 0 || (channels != 3 && channels != 4)) {
        throw LineError(fmt::format("\"{}\" is not a colour such as #ffb040", text));
    }
    const auto channel = [&](std::size_t index) {
        // A missing alpha is opaque, so "#ffb040" reads as 255, 176, 64, 255.
        return index < channels ? ToNumber<std::uint8_t>(text.substr(1 + index * 2, 2), kHex) : UINT8_MAX;
    };
    return ToColor({channel(0), channel(1), channel(2), channel(3)});
}

PrefabNode& WithMaterial(PrefabNode& node) {
    // A setting that describes a material implies one, while a higher count set earlier on the
    // line stays.
    node.materialCount = std::max(node.materialCount, 1);
    return node;
}

// The first particle setting creates the block with its defaults, so these settings can come in
// any order and without the word "particles".
ParticleSettings& ParticlesOf(PrefabNode& node) {
    if (!node.particles) {
        node.particles = ParticleSettings();
    }
    return *node.particles;
}

void SetMaterialCount(PrefabNode& node, std::string_view value) {
    // A bare "renderer" means one material.
    node.materialCount = value.empty() ? 1 : ToNumber<int>(value);
    if (node.materialCount < 1 || node.materialCount > kMostMaterials) {
        throw LineError(fmt::format("a renderer has 1 to {} materials", kMostMaterials));
    }
}

void ApplySetting(PrefabNode& node, std::string_view key, std::string_view value) {
    using Node = PrefabNode&;
    using Text = std::string_view;
    // Settings apply from left to right, and a repeated one overwrites the earlier value. Those
    // that take no value ignore it, so "inactive=0" still makes the object inactive. "max" and
    // "order" alone add no component.
    static const std::map<std::string_view, void (*)(Node, Text)> kSettings = {
        {"at", [](Node n, Text v) { n.position = ToNumbers(v, 2, 3); }},
        {"rotate", [](Node n, Text v) { n.rotation = ToNumbers(v, 3, 3); }},
        {"scale", [](Node n, Text v) { n.scale = ToNumbers(v, 2, 3, Vec3(1.0f)); }},
        {"inactive", [](Node n, Text) { n.active = false; }},
        {"layer", [](Node n, Text v) { n.layer = ToNumber<int>(v); }},
        {"size", [](Node n, Text v) { n.size = ToPair(v); }},
        {"renderer", SetMaterialCount},
        {"texture", [](Node n, Text v) { WithMaterial(n).texture = v; }},
        {"color", [](Node n, Text v) { WithMaterial(n).color = ToHexColor(v); }},
        {"queue", [](Node n, Text v) { WithMaterial(n).renderQueue = ToNumber<int>(v); }},
        {"additive", [](Node n, Text) { WithMaterial(n).additive = true; }},
        {"order", [](Node n, Text v) { n.sortingOrder = ToNumber<int>(v); }},
        {"particles", [](Node n, Text) { ParticlesOf(n); }},
        {"rate", [](Node n, Text v) { ParticlesOf(n).rate = ToNumber<float>(v); }},
        {"max", [](Node n, Text v) { n.maxParticles = ToNumber<int>(v); }},
        {"area", [](Node n, Text v) { ParticlesOf(n).area = ToPair(v); }},
        {"accel", [](Node n, Text v) { ParticlesOf(n).acceleration = ToPair(v); }},
        {"life", [](Node n, Text v) { ParticlesOf(n).lifetime = ToPair(v); }},
        {"dot", [](Node n, Text v) { ParticlesOf(n).size = ToPair(v); }},
        {"vx", [](Node n, Text v) { ParticlesOf(n).velocityX = ToPair(v); }},
        {"vy", [](Node n, Text v) { ParticlesOf(n).velocityY = ToPair(v); }},
        {"from", [](Node n, Text v) { ParticlesOf(n).startColor = ToHexColor(v); }},
        {"to", [](Node n, Text v) { ParticlesOf(n).endColor = ToHexColor(v); }},
    };
    const auto setting = kSettings.find(key);
    if (setting == kSettings.end()) {
        throw LineError(fmt::format("there is no setting \"{}\"", key));
    }
    setting->second(node, value);
}

std::string_view TakeName(std::string_view& line) {
    if (!line.starts_with('"')) {
        return TakeUntil(line, kBlanks);
    }
    line.remove_prefix(1);
    // Checked first, because TakeUntil would otherwise accept the whole rest of the line as the
    // name.
    if (line.find('"') == std::string_view::npos) {
        throw LineError("the name's quote is never closed");
    }
    return TakeUntil(line, "\"");
}

PrefabNode ParseNode(std::string_view line, int number) {
    PrefabNode node;
    node.line = number;
    node.name = TakeName(line);
    // Blanks are skipped before each test for the end, so trailing ones, including the carriage
    // return of a Windows line, do not make an empty setting.
    for (SkipBlanks(line); !line.empty(); SkipBlanks(line)) {
        std::string_view value = TakeUntil(line, kBlanks);
        // Cuts at the first equals sign and leaves the rest in value: "size=4,8" gives "size" and
        // "4,8". Further equals signs belong to the value.
        const std::string_view key = TakeUntil(value, "=");
        ApplySetting(node, key, value);
    }
    return node;
}

/// Hangs each node under the nearest one above it that is indented less.
class TreeBuilder {
public:
    explicit TreeBuilder(PrefabNode& root) : _root(root) {}

    bool IsEmpty() const { return _path.empty(); }

    void Add(PrefabNode node, std::size_t indent) {
        if (_path.empty()) {
            _root = std::move(node);
            _path.push_back({&_root, indent});
            return;
        }
        // The path runs from the root to the last node added, with growing indents. Dropping
        // levels at the same or a deeper indent leaves the parent last: after indents 0, 2, 4,
        // another 2 leaves only the 0.
        std::erase_if(_path, [indent](const Level& level) { return level.indent >= indent; });
        if (_path.empty()) {
            throw LineError("a prefab has a single root; indent this object");
        }
        // The root counts as a level, so a tree has at most 64. This also bounds the recursion
        // that builds the objects.
        if (_path.size() >= kDeepestNesting) {
            throw LineError("the objects are nested too deeply");
        }
        // Growing this list can move the siblings in memory, but none of them is on the path any
        // more, so the stored pointers stay valid.
        _path.push_back({&_path.back().node->children.emplace_back(std::move(node)), indent});
    }

private:
    struct Level {
        PrefabNode* node;
        std::size_t indent;
    };

    // The path points into this node, so it must stay where it is while nodes are being added.
    PrefabNode& _root;
    std::vector<Level> _path;
};

}  // namespace

PrefabError::PrefabError(std::string_view sourceName, int faultyLine, std::string_view what)
    : std::runtime_error(fmt::format("{}:{}: {}", sourceName, faultyLine, what)), line(faultyLine), fault(what) {}

Prefab Prefab::Parse(std::string_view text, std::string_view sourceName) {
    Prefab prefab;
    TreeBuilder tree(prefab._root);
    // Skipped lines count as well, so the number matches the place in the text.
    for (int number = 1; !text.empty(); ++number) {
        const std::string_view line = TakeUntil(text, "\n");
        // Counts characters, so a tab is worth as much as one space.
        const std::size_t indent = line.find_first_not_of(kBlanks);
        if (indent == std::string_view::npos || line[indent] == '#') {
            continue;
        }
        try {
            tree.Add(ParseNode(line.substr(indent), number), indent);
        } catch (const LineError& error) {
            throw PrefabError(sourceName, number, error.what());
        }
    }
    if (tree.IsEmpty()) {
        // Reached when the text is empty or has only blank lines and comments.
        throw PrefabError(sourceName, 1, "the prefab has no object");
    }
    return prefab;
}

}  // namespace engine
