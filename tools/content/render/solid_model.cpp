// Builds the meshes, nodes and motions of a model written as shapes.

#include "content/render/solid_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/render/word_reader.h"

namespace content {
namespace {

// The check in ReadPart lets the index run from 0 to 98.
constexpr int kMaxParts = 99;  ///< Part names carry their index in two digits.
constexpr int kMaxSides = 64;
constexpr int kMaxFrames = 32000;
constexpr float kFullTurn = 360;
constexpr float kMaxSize = 1000;
/// Faces are lit from the upper left, in front; the far side keeps this much of its colour.
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.45F, 0.55F, 0.8F));
constexpr float kShade = 0.5F;

// Takes x, y and z in that order; a line with fewer numbers fails inside Number.
glm::vec3 ReadVector(WordReader& words) {
    const float x = words.Number();
    const float y = words.Number();
    return {x, y, words.Number()};
}

// Each of the three extents is checked by itself, and exactly 1000 still passes. An extent of 0
// must not get through: it would give faces whose cross product is zero, and Shaded could not
// normalise that.
glm::vec3 ReadSize(WordReader& words) {
    const glm::vec3 size = ReadVector(words);
    if (glm::any(glm::lessThanEqual(size, glm::vec3(0))) || glm::any(glm::greaterThan(size, glm::vec3(kMaxSize)))) {
        words.Fail("a size is above 0 and at most 1000");
    }
    return size;
}

// The result has length 1, so multiplying it by an angle in degrees gives a turn about that one
// axis. Fail never returns, so the last line is reached only for "z".
glm::vec3 ReadAxis(WordReader& words) {
    const std::string axis = words.Word();
    if (axis == "x") {
        return {1, 0, 0};
    }
    if (axis == "y") {
        return {0, 1, 0};
    }
    if (axis != "z") {
        words.Fail(fmt::format("'{}' is no axis: x, y or z", axis));
    }
    return {0, 0, 1};
}

// The normal may have any length but zero. A face square to the light keeps its colour, and one
// turned 90 degrees or more from it keeps half. For the top of a box, normal (0, 0, 1), the dot
// product is about 0.748 and the light about 0.874, so a channel of 200 becomes 175. Alpha is left
// alone.
Pixel Shaded(Pixel color, glm::vec3 normal) {
    const float light = kShade + (1 - kShade) * std::max(0.0F, glm::dot(glm::normalize(normal), kLight));
    const auto scaled = [light](std::uint8_t value) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(value) * light));
    };
    return {scaled(color.r), scaled(color.g), scaled(color.b), color.a};
}

// Turns one line at a time into the two halves of a SolidModel. Lines depend on earlier ones: a
// shape joins the part named last, and materials and parts must be declared before they are used.
// Call Finish once, after the last line, because it moves the model out.
class SolidModelParser {
public:
    explicit SolidModelParser(const std::string& name) { _model.data.name = name; }

    // Each branch takes its keyword and then its operands from left to right. The operands are
    // read into locals first because the order in which C++ evaluates function arguments is not
    // fixed.
    void ReadLine(WordReader words) {
        if (words.Accept("material")) {
            ReadMaterial(words);
        } else if (words.Accept("part")) {
            ReadPart(words);
        } else if (words.Accept("box")) {
            const int material = ReadMaterialName(words);
            const glm::vec3 centre = ReadAt(words);
            Expect(words, "size");
            AddBox(material, centre, ReadSize(words));
        } else if (words.Accept("roof")) {
            const int material = ReadMaterialName(words);
            const glm::vec3 centre = ReadAt(words);
            Expect(words, "size");
            AddRoof(material, centre, ReadSize(words));
        } else if (words.Accept("prism")) {
            ReadPrism(words, false);
        } else if (words.Accept("cone")) {
            ReadPrism(words, true);
        } else if (words.Accept("spin")) {
            const int part = ReadPartName(words);
            const glm::vec3 axis = ReadAxis(words);
            // "spin P z 60" gives a turn of (0, 0, 0) at frame 0 and (0, 0, 360) at frame 60. Both
            // are the same pose, so the loop closes without a jump.
            AddMotion(words, part, {{0, {}}, {1, axis * kFullTurn}}, false);
        } else if (words.Accept("swing")) {
            const int part = ReadPartName(words);
            const glm::vec3 axis = ReadAxis(words);
            const float degrees = words.Number();
            // Starts at one extreme, reaches the other halfway and comes back. "swing P x 30 40"
            // gives -30 degrees at frame 0, 30 at frame 20 and -30 at frame 40.
            AddMotion(words, part, {{0, -axis * degrees}, {0.5F, axis * degrees}, {1, -axis * degrees}}, false);
        } else if (words.Accept("bob")) {
            const int part = ReadPartName(words);
            const float height = words.Number();
            AddMotion(words, part, {{0, {}}, {0.5F, {0, 0, height}}, {1, {}}}, true);
        } else if (words.Accept("tilt")) {
            // Tilt and place are only stored here and take effect in Finish, so they may stand
            // anywhere in the source, even before the first part. If one is repeated, the last
            // line wins.
            _tilt = words.Number();
        } else if (words.Accept("place")) {
            _place = ReadVector(words);
        } else {
            words.Fail(fmt::format("'{}' is no line of a model", words.Word()));
        }
        // Checked once for all kinds of line, so a new branch must take all of its operands or its
        // lines are refused here.
        words.ExpectEnd();
    }

    // Does the checks that need the whole source, then sets up the root node. The root exists only
    // once a part has been read, so the test for no parts must come before nodes.front().
    SolidModel Finish(const Location& file) {
        if (_model.scene.parts.empty()) {
            throw ContentError(file, "a model has at least one part");
        }
        // Meshes and scene parts grow together in ReadPart, so one index serves both.
        for (std::size_t part = 0; part < _model.data.meshes.size(); ++part) {
            if (_model.data.meshes[part].vertices.empty()) {
                throw ContentError(file, fmt::format("part '{}' has no shapes", _model.scene.parts[part].name));
            }
        }
        // The angle is negative so that the top leans towards positive y, the viewer's side. With
        // a tilt of 30, a point at (0, 0, 10) goes to about (0, 5, 8.7). Part nodes are children
        // of the root, so they all lean together, while the shades already stored in the vertices
        // stay as they are.
        _model.data.nodes.front().rotation = glm::angleAxis(glm::radians(-_tilt), glm::vec3(1, 0, 0));
        _model.data.nodes.front().position = _place;
        return std::move(_model);
    }

private:
    // One key of a motion, in a form that does not depend on its length; AddMotion turns it into a
    // frame.
    struct Key {
        // From 0, the start, to 1, the end.
        float at;  ///< Of the motion's length.
        // An offset in model units or a turn in degrees about each axis, depending on the `moves`
        // argument of AddMotion.
        glm::vec3 value;
    };

    static void Expect(WordReader& words, std::string_view word) {
        if (!words.Accept(word)) {
            words.Fail(fmt::format("'{}' is missing", word));
        }
    }

    static glm::vec3 ReadAt(WordReader& words) {
        Expect(words, "at");
        return ReadVector(words);
    }

    // Two frames are the least that keep the keys at 0, 0.5 and 1 apart: they land on frames 0, 1
    // and 2. With one frame, the middle key would round onto the last.
    static int ReadFrames(WordReader& words) { return words.Int(2, kMaxFrames); }

    void ReadMaterial(WordReader& words) {
        const std::string name = words.Word();
        if (_materials.contains(name)) {
            words.Fail(fmt::format("there is a material called '{}' already", name));
        }
        // Taken before the map grows, so it equals the position at which the name is appended to
        // the model's materials below.
        const int index = static_cast<int>(_materials.size());
        _materials[name] = {index, words.Color()};
        // Only the name is stored here. The colour stays in the parser and reaches the model
        // through the vertices that AddFace writes.
        _model.data.materials.push_back({.name = name});
    }

    // Besides returning the index, this sets _color, which AddFace reads, so each shape must call
    // it before adding faces. It also refuses a shape before the first part, when AddFace would
    // have no mesh to add to.
    int ReadMaterialName(WordReader& words) {
        if (_model.data.meshes.empty()) {
            words.Fail("a shape belongs to a part: name one first");
        }
        const std::string name = words.Word();
        const auto found = _materials.find(name);
        if (found == _materials.end()) {
            words.Fail(fmt::format("there is no material called '{}'", name));
        }
        _color = found->second.color;
        return found->second.index;
    }

    // The index fits the scene's parts and nodes as well as the meshes. Data nodes are one further
    // on, because the root comes first there.
    int ReadPartName(WordReader& words) {
        const std::string name = words.Word();
        const auto found = std::ranges::find(_model.scene.parts, name, &ModelSceneFile::Part::name);
        if (found == _model.scene.parts.end()) {
            words.Fail(fmt::format("there is no part called '{}'", name));
        }
        return static_cast<int>(found - _model.scene.parts.begin());
    }

    // Opens a new part, which takes the shapes that follow until the next part line. Meshes, scene
    // parts and scene nodes must each gain exactly one entry here, or the shared index no longer
    // matches.
    void ReadPart(WordReader& words) {
        const std::string name = words.Word();
        if (std::ranges::find(_model.scene.parts, name, &ModelSceneFile::Part::name) != _model.scene.parts.end()) {
            words.Fail(fmt::format("there is a part called '{}' already", name));
        }
        const int index = static_cast<int>(_model.scene.parts.size());
        if (index >= kMaxParts) {
            words.Fail("a model has at most 99 parts");
        }
        const glm::vec3 position = words.Accept("at") ? ReadVector(words) : glm::vec3();
        // The root goes in once, ahead of the first part, so that it is node 0, the parent given
        // to each part below.
        if (_model.data.nodes.empty()) {
            _model.data.nodes.push_back({.name = _model.data.name});
        }
        // The third part, called "arm", has index 2, the node name "02_arm" and place 3 among the
        // data nodes.
        _model.data.nodes.push_back(
            {.name = fmt::format("{:02}_{}", index, name), .parent = 0, .position = position, .mesh = index});
        _model.data.meshes.emplace_back();
        _model.scene.parts.push_back({.name = name});
        _model.scene.nodes.push_back({.part = index, .position = position});
    }

    /// A cone is a prism whose top has shrunk to a point.
    void ReadPrism(WordReader& words, bool pointed) {
        const int material = ReadMaterialName(words);
        const glm::vec3 centre = ReadAt(words);
        Expect(words, "radius");
        const float radius = words.Number();
        Expect(words, "height");
        const float height = words.Number();
        Expect(words, "sides");
        const int sides = words.Int(3, kMaxSides);
        // A radius or height of 0 would collapse faces and leave them without a normal.
        if (radius <= 0 || height <= 0 || radius > kMaxSize || height > kMaxSize) {
            words.Fail("a radius and a height are above 0 and at most 1000");
        }
        std::vector<glm::vec3> bottom;
        std::vector<glm::vec3> top;
        for (int side = 0; side < sides; ++side) {
            // The half step turns flat sides, not corners, towards the axes when there are four.
            // With 4 sides the corners lie at 45, 135, 225 and 315 degrees, and a radius of 10
            // gives a square about 14.1 wide. The radius reaches to the corners, not to the middle
            // of a side.
            const float angle = glm::radians(kFullTurn * (static_cast<float>(side) + 0.5F) / static_cast<float>(sides));
            const glm::vec3 rim = centre + glm::vec3(radius * std::cos(angle), radius * std::sin(angle), 0);
            bottom.push_back(rim - glm::vec3(0, 0, height / 2));
            top.push_back(rim + glm::vec3(0, 0, height / 2));
        }
        // The given centre lies halfway up, for a cone too, which keeps it inside the shape as
        // AddFace needs.
        const glm::vec3 apex = centre + glm::vec3(0, 0, height / 2);
        for (int side = 0; side < sides; ++side) {
            // Wraps round so that the last side joins up with the first corner.
            const auto next = static_cast<std::size_t>((side + 1) % sides);
            const auto here = static_cast<std::size_t>(side);
            if (pointed) {
                AddFace(material, {bottom[here], bottom[next], apex}, centre);
            } else {
                AddFace(material, {bottom[here], bottom[next], top[next], top[here]}, centre);
            }
        }
        if (!pointed) {
            AddFace(material, top, centre);
        }
        // This ring runs anticlockwise as seen from above, which is the wrong way for a face that
        // looks down, so AddFace reverses it.
        AddFace(material, bottom, centre);
    }

    // Corners are written as -1 or 1 along each axis and scaled by half the size: for size 4 2 6
    // around the origin, corner(1, -1, 1) is (2, -1, 3). The six faces share no vertices, because
    // each vertex carries the shade of its own face.
    void AddBox(int material, glm::vec3 centre, glm::vec3 size) {
        const glm::vec3 h = size / 2.0F;
        const auto corner = [&](float x, float y, float z) { return centre + glm::vec3(x * h.x, y * h.y, z * h.z); };
        AddFace(material, {corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1)}, centre);
        AddFace(material, {corner(1, -1, -1), corner(-1, -1, -1), corner(-1, -1, 1), corner(1, -1, 1)}, centre);
        AddFace(material, {corner(1, 1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(1, 1, 1)}, centre);
        AddFace(material, {corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(-1, -1, 1)}, centre);
        AddFace(material, {corner(-1, 1, 1), corner(1, 1, 1), corner(1, -1, 1), corner(-1, -1, 1)}, centre);
        AddFace(material, {corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1)}, centre);
    }

    // Works like AddBox, but the upper corners have y = 0, so the two long sides lean in and meet
    // in a ridge at full height. That leaves two slopes, two triangular ends and the base.
    void AddRoof(int material, glm::vec3 centre, glm::vec3 size) {
        const glm::vec3 h = size / 2.0F;
        const auto corner = [&](float x, float y, float z) { return centre + glm::vec3(x * h.x, y * h.y, z * h.z); };
        AddFace(material, {corner(-1, 1, -1), corner(1, 1, -1), corner(1, 0, 1), corner(-1, 0, 1)}, centre);
        AddFace(material, {corner(1, -1, -1), corner(-1, -1, -1), corner(-1, 0, 1), corner(1, 0, 1)}, centre);
        AddFace(material, {corner(1, 1, -1), corner(1, -1, -1), corner(1, 0, 1)}, centre);
        AddFace(material, {corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 0, 1)}, centre);
        AddFace(material, {corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1)}, centre);
    }

    /// A flat face of a shape around `inside`, wound anticlockwise as seen from outside.
    void AddFace(int material, std::vector<glm::vec3> corners, glm::vec3 inside) {
        ModelDataFile::Mesh& mesh = _model.data.meshes.back();
        // Taken from the first three corners, so these must not lie on one line, and the rest must
        // lie in the same plane.
        glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        // A negative product means that the normal points towards `inside`, so both the winding
        // and the normal are flipped. Callers may therefore list corners in either direction, as
        // long as they go round the edge.
        if (glm::dot(normal, corners[0] - inside) < 0) {
            std::ranges::reverse(corners);
            normal = -normal;
        }
        const Pixel color = Shaded(_color, normal);
        // Taken before the vertices are added, since the triangles below count from it.
        const int first = static_cast<int>(mesh.vertices.size());
        for (const glm::vec3& corner : corners) {
            mesh.vertices.push_back({.position = corner, .color = color});
        }
        // Faces of one material within a part share a submesh, even when they come from different
        // shapes.
        auto submesh = std::ranges::find(mesh.submeshes, material, &ModelDataFile::Submesh::material);
        if (submesh == mesh.submeshes.end()) {
            submesh = mesh.submeshes.insert(mesh.submeshes.end(), {.material = material});
        }
        // Splits the face into a fan from its first corner, which is right only for convex faces.
        // Four corners with `first` at 8 give the triangles 8 9 10 and 8 10 11.
        for (int corner = 1; corner + 1 < std::ssize(corners); ++corner) {
            submesh->triangles.insert(submesh->triangles.end(), {first, first + corner, first + corner + 1});
        }
    }

    /// A motion that loops for ever over its keys; `moves` says whether they move the part or turn it.
    void AddMotion(WordReader& words, int part, std::initializer_list<Key> keys, bool moves) {
        // The frame count is the last operand of each motion line, so it is read here, after the
        // caller has taken the others.
        const int frames = ReadFrames(words);
        ModelSceneFile::Node& node = _model.scene.nodes[static_cast<std::size_t>(part)];
        // -1 marks a part without a motion; any other value is an index into nodeMotions.
        if (node.nodeMotion != -1) {
            words.Fail("a part has one motion");
        }
        ModelSceneFile::Motion motion{.playsLeft = -1, .endFrame = frames, .playCount = -1};
        for (const Key& key : keys) {
            ModelSceneFile::Key& added = motion.keys.emplace_back();
            // Halves round up: a bob of 25 frames has its keys at frames 0, 13 and 25.
            added.frame = static_cast<int>(std::lround(key.at * static_cast<float>(frames)));
            (moves ? added.a : added.b) = key.value;
            added.c = {1, 1, 1};
        }
        // The index that the motion gets in the push below, so this line must stay ahead of it.
        node.nodeMotion = static_cast<int>(_model.scene.nodeMotions.size());
        _model.scene.nodeMotions.push_back(std::move(motion));
    }

    struct NamedMaterial {
        int index = 0;
        Pixel color;
    };

    SolidModel _model;
    std::map<std::string, NamedMaterial> _materials;
    // Colour of the material named last, before shading; AddFace gives it to each vertex.
    Pixel _color{};
    float _tilt = 0;
    glm::vec3 _place{};
};

}  // namespace

// Lines are read in source order, since names must be known before use. The first error throws, so
// no partial model is returned.
SolidModel ParseSolidModel(const std::vector<SourceLine>& lines, const Location& file, const std::string& name) {
    SolidModelParser parser(name);
    for (const SourceLine& line : lines) {
        parser.ReadLine(WordReader(line));
    }
    return parser.Finish(file);
}

}  // namespace content
