/*
 * Turns a scene file and its model data into nodes that callers can move, hide, tint and draw.
 * Load reads and checks the tables, then Build gives a node its own clone of the model data or a
 * child object loaded the same way, so models can nest. The node setters store a value with a
 * dirty bit, and DrawNodes carries it over to the clone before drawing. Callers address nodes by
 * slot, which a display map turns into a node. Unload gives back what was loaded and also runs at
 * the start of Load and on destruction.
 */
#include "field/models/model_object.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/errors.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"
#include "field/models/model_data_file.h"
#include "field/models/model_scene_file.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"
#include "storage/chunk_reader.h"
#include "storage/file_util.h"

namespace ember {

using engine::DataError;
namespace scene = model_scene_file;

namespace {

/// The names of the models being loaded, outermost first, so that a model that contains itself is caught.
std::vector<std::string>& LoadingNames() {
    // One list serves all objects, because a child is loaded by its own ModelObject, which does
    // not know its parent.
    static std::vector<std::string> names;
    return names;
}

int KindOfTag(std::uint32_t tag) {
    for (int kind = 0; kind < scene::kKindCount; ++kind) {
        if (scene::kTags[static_cast<std::size_t>(kind)] == tag) {
            return kind;
        }
    }
    return -1;
}

// Offsets count from the start of the file. One equal to the length is refused too, as nothing
// could be read there: in a file of 100 bytes, 99 passes and 100 does not.
void SeekToOffset(ChunkReader& reader, std::int64_t offset) {
    if (offset < 0 || offset >= reader.GetLength()) {
        throw DataError("an offset of " + std::to_string(offset) + " lies outside the file");
    }
    reader.SeekTo(offset);
}

void CheckIndex(int index, std::size_t size, const char* what, bool noneAllowed) {
    if (noneAllowed && index == -1) {
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        throw DataError(std::string("a ") + what + " index of " + std::to_string(index) + " lies outside the " +
                        std::to_string(size) + " of the model");
    }
}

enum class MotionType { Camera, Node, Morph, Color };

// The list is a count, that many offsets and, at each offset, one motion. All offsets are read
// before the first is followed, since seeking moves the reader away from them.
std::vector<SceneMotion> ReadMotionList(ChunkReader& reader, MotionType type) {
    const int count = reader.ReadCount(4);
    std::vector<std::int64_t> offsets;
    for (int i = 0; i < count; ++i) {
        offsets.push_back(reader.ReadInt());
    }
    std::vector<SceneMotion> motions;
    for (const std::int64_t offset : offsets) {
        SeekToOffset(reader, offset);
        SceneMotion& motion = motions.emplace_back();
        if (type == MotionType::Color) {
            motion.name = reader.ReadCString();
            reader.SkipBytes(32);
        }
        motion.flags = reader.ReadInt16();
        motion.keyCount = reader.ReadInt16();
        motion.playsLeft = reader.ReadInt16();
        motion.delayCounter = reader.ReadInt16();
        motion.delayReload = reader.ReadInt16();
        motion.spare = reader.ReadInt16();
        motion.currentFrame = reader.ReadInt();
        motion.endFrame = reader.ReadInt();
        motion.variant = reader.ReadInt();
        motion.initialDelay = reader.ReadInt();
        motion.playCount = reader.ReadInt();
        const bool transform = (motion.flags & scene::kMotionMorphTransform) != 0;
        // Bytes of one key in the file: a 4-byte frame with 36 bytes of vectors (40) or 64 bytes
        // of colours (68), or for a morph a 4-byte mesh frame (8) that a transform may follow
        // (44). The count is checked against this before the keys are allocated, so the sizes must
        // change together with the reads below.
        const int keySize = type == MotionType::Color ? 68 : type == MotionType::Morph ? (transform ? 44 : 8) : 40;
        const int keyCount = reader.CheckCount(motion.keyCount, keySize);
        auto keys = std::make_shared<std::vector<SceneMotionKey>>(static_cast<std::size_t>(keyCount));
        for (SceneMotionKey& key : *keys) {
            key.frame = reader.ReadInt();
            switch (type) {
                case MotionType::Camera:
                    for (engine::Vec3& vector : key.vectors) {
                        vector = reader.ReadVector3FlipY();
                    }
                    break;
                case MotionType::Morph:
                    key.meshFrame = reader.ReadInt();
                    // This leaves the switch, so a morph key without a transform keeps its default
                    // vectors. With one, it goes on to read three vectors just as a node key does.
                    if (!transform) {
                        break;
                    }
                    [[fallthrough]];
                case MotionType::Node:
                    key.vectors[0] = reader.ReadVector3FlipY();
                    key.vectors[1] = reader.ReadVector3();
                    key.vectors[2] = reader.ReadVector3();
                    break;
                case MotionType::Color:
                    for (engine::Vec4& color : key.colors) {
                        color = reader.ReadVector4();
                    }
                    break;
            }
        }
        motion.keys = std::move(keys);
    }
    return motions;
}

}  // namespace

ModelObject::ModelObject() = default;

ModelObject::~ModelObject() {
    Unload();
}

// A missing scene file gives false after the model data has been created, and leaves the object
// without nodes. A malformed one throws instead.
bool ModelObject::Load(std::string_view baseName, bool loadFlag) {
    Unload();
    _name = baseName;
    _loadFlag = loadFlag;
    std::vector<std::string>& loading = LoadingNames();
    // Only a name that is still being loaded further out is refused. The same model may appear
    // twice side by side, since the first has left the list by the time the second is loaded.
    if (std::ranges::find(loading, _name) != loading.end()) {
        throw DataError(_name + scene::kSceneFileSuffix + ": the model contains itself");
    }
    loading.push_back(_name);
    // Takes the name off the list on return and on an exception alike. It lasts until the end of
    // Load because Build loads the children, which must still find this name.
    struct Pop {
        ~Pop() { LoadingNames().pop_back(); }
    } pop;

    _modelData = ModelData::Create(_name + model_data_file::kModelDataSuffix);
    _tintLocked = _name.find(scene::kTintLockMarker) != std::string::npos;
    const std::string sceneName = _name + scene::kSceneFileSuffix;
    const std::optional<engine::Bytes> bytes = FileUtil::ReadBytes(sceneName);
    if (!bytes) {
        return false;
    }
    try {
        ReadScene(*bytes);
    } catch (const DataError& error) {
        const std::string_view what = error.what();
        // A child's own error already names its file.
        if (what.find(scene::kSceneFileSuffix) != std::string_view::npos) {
            throw;
        }
        throw DataError(sceneName + ": " + error.what());
    }
    Build();
    return true;
}

// No chunk depends on another while the loop runs, so they may come in any order; the
// cross-references are checked afterwards. A repeated table replaces the earlier one, except that
// morph motion sets add up.
void ModelObject::ReadScene(engine::ByteView file) {
    ChunkReader reader(file);
    while (reader.NextChunk()) {
        switch (KindOfTag(reader.GetTagCode())) {
            case scene::kNodeTable: {
                _nodeTable.baseCount = reader.ReadInt();
                const int count = reader.ReadInt();
                reader.ReadInt();
                reader.SkipBytes(8);
                _nodeTable.swapLast = reader.ReadInt() != 0;
                // The 6 extra bytes for each node are the 4 skipped ones and the 2 of the display
                // map that follow the records, so one check covers all three blocks: 10 nodes need
                // 60 bytes beyond their records.
                _nodeTable.count = reader.CheckCount(count, scene::kNodeRecordSize + 6);
                if (_nodeTable.baseCount < 0 || _nodeTable.baseCount > count) {
                    throw DataError("the base node count lies outside the nodes");
                }
                _nodes = std::vector<ModelObjectNode>(static_cast<std::size_t>(count));
                for (ModelObjectNode& node : _nodes) {
                    node.position = reader.ReadVector3FlipY();
                    reader.ReadInt();
                    node.rotation = reader.ReadVector3();
                    node.partIndex = reader.ReadInt16();
                    node.tagA = reader.ReadInt16();
                    node.scale = reader.ReadVector3();
                    node.groupId = reader.ReadInt();
                    // These two bits belong to the running object, where SetNodeDrawn and Build
                    // set them, so whatever the file holds there is dropped.
                    node.flags = reader.ReadInt() & ~(scene::kNodeNotDrawn | scene::kNodeMorphed);
                    reader.ReadInt();
                    reader.SkipBytes(8);
                    node.partAnimationIndex = reader.ReadInt16();
                    node.nodeMotionIndex = reader.ReadInt16();
                    reader.SkipBytes(6);
                    node.motionEndMarker = reader.ReadInt16();
                    node.tagB = reader.ReadInt16();
                    reader.SkipBytes(2);
                }
                reader.SkipBytes(4LL * count);
                _displayMap.assign(static_cast<std::size_t>(count), -1);
                for (int& shown : _displayMap) {
                    shown = reader.ReadInt16();
                }
                break;
            }
            case scene::kPartTable: {
                const int count = reader.ReadCount(scene::kPartRecordSize);
                reader.SkipBytes(4);
                _parts.assign(static_cast<std::size_t>(count), {});
                for (ModelPartRow& part : _parts) {
                    reader.SkipBytes(24);
                    const std::int64_t nameAt = reader.ReadInt();
                    SeekToOffset(reader, reader.GetPosition());  // keeps the read within the file
                    if (nameAt < 0 || nameAt >= reader.GetLength()) {
                        throw DataError("a part's name lies outside the file");
                    }
                    part.name = reader.ReadStringAt(nameAt);
                    reader.SkipBytes(4);
                    // A source of -1 makes Build load the part as a child model of this name
                    // instead of taking it from the model data.
                    part.source = reader.ReadInt();
                    reader.SkipBytes(12);
                }
                break;
            }
            case scene::kSceneSettings: {
                _sceneSettings.color = engine::ToColor(engine::Color32::FromPacked(reader.ReadUInt()));
                _sceneSettings.fieldOfView = reader.ReadFixed();
                for (float& value : _sceneSettings.values) {
                    value = reader.ReadFixed();
                }
                break;
            }
            case scene::kPartAnimationTable: {
                const int count = reader.ReadCount(scene::kPartAnimationRowSize);
                _partAnimationRows.assign(static_cast<std::size_t>(count), {});
                for (ModelPartAnimationRow& row : _partAnimationRows) {
                    reader.ReadInt16();
                    row.motionSet = reader.ReadInt16();
                    row.motion = reader.ReadInt16();
                    row.delayCounter = reader.ReadInt16();
                    row.delayReload = reader.ReadInt16();
                    row.playsLeft = reader.ReadInt16();
                    row.initialDelay = reader.ReadInt16();
                    row.playCount = reader.ReadInt16();
                    row.currentFrame = reader.ReadInt16();
                    reader.SkipBytes(2);
                }
                break;
            }
            case scene::kMorphMotionSet:
                // Each chunk adds one set, so the order of these chunks gives the numbers that
                // motionSet in the part animation rows refers to.
                _motionSets.push_back({ReadMotionList(reader, MotionType::Morph)});
                break;
            case scene::kNodeMotionList:
                _nodeMotions = ReadMotionList(reader, MotionType::Node);
                break;
            case scene::kCameraMotionList:
                _cameraMotions = ReadMotionList(reader, MotionType::Camera);
                break;
            case scene::kColorMotionList:
                _colorMotions = ReadMotionList(reader, MotionType::Color);
                break;
            case scene::kPaletteGroupTable: {
                const int count = reader.ReadCount(4);
                std::vector<std::int64_t> offsets;
                for (int i = 0; i < count; ++i) {
                    offsets.push_back(reader.ReadInt());
                }
                _paletteGroups.assign(static_cast<std::size_t>(count), {});
                for (std::size_t g = 0; g < offsets.size(); ++g) {
                    SeekToOffset(reader, offsets[g]);
                    ModelPaletteGroup& group = _paletteGroups[g];
                    group.tickCounter = reader.ReadInt16();
                    group.currentFrame = reader.ReadInt16();
                    const int frames = reader.ReadInt16();
                    group.flags = reader.ReadInt16();
                    // Bit 0 of the flags picks the palette size, so a frame takes 2 + 512 or 2 +
                    // 32 bytes; four small frames need 136. The palettes themselves are passed
                    // over, as Build loads a texture for each frame.
                    const int paletteSize = (group.flags & 1) != 0 ? 512 : 32;
                    group.frames.resize(static_cast<std::size_t>(reader.CheckCount(frames, 2 + paletteSize)));
                    for (ModelPaletteGroup::Frame& frame : group.frames) {
                        frame.duration = reader.ReadInt16();
                        reader.SkipBytes(paletteSize);
                    }
                }
                break;
            }
            case scene::kPaletteUserTable: {
                // 25 bytes is the least a row can take: 1 for the end of an empty name, 16
                // skipped, 1 each for group and variant, and 2 + 4 more that are not kept.
                const int count = reader.ReadCount(25);
                _paletteUsers.assign(static_cast<std::size_t>(count), {});
                for (ModelPaletteUser& user : _paletteUsers) {
                    user.name = reader.ReadCString();
                    reader.SkipBytes(16);
                    user.group = reader.ReadByte();
                    user.variant = reader.ReadByte();
                    reader.ReadInt16();
                    reader.SkipBytes(4);
                }
                break;
            }
            case scene::kVariantTable: {
                const int count = reader.ReadCount(4);
                reader.SkipBytes(4);
                _variants.assign(static_cast<std::size_t>(count), {});
                for (ModelVariant& variant : _variants) {
                    variant.first = reader.ReadInt16();
                    variant.end = reader.ReadInt16();
                }
                break;
            }
            case scene::kRecordGroupTable: {
                const int count = reader.ReadCount(8);
                // The sizes of all groups come before the first record, so they are kept here
                // until the records behind them are read. A record is four 16-bit values, hence
                // the 8 bytes in the check.
                std::vector<int> sizes;
                for (int i = 0; i < count; ++i) {
                    sizes.push_back(reader.ReadInt());
                    reader.SkipBytes(4);
                }
                _recordGroups.assign(static_cast<std::size_t>(count), {});
                for (std::size_t g = 0; g < sizes.size(); ++g) {
                    _recordGroups[g].resize(static_cast<std::size_t>(reader.CheckCount(sizes[g], 8)));
                    for (std::array<int, 4>& record : _recordGroups[g]) {
                        for (int& value : record) {
                            value = reader.ReadInt16();
                        }
                    }
                }
                break;
            }
            default:
                // Reserved and unknown kinds are skipped.
                break;
        }
    }

    // Everything that points into another table is checked once all the tables are read.
    for (const ModelObjectNode& node : _nodes) {
        // Build indexes _parts with this number without a test of its own, so -1 is refused here,
        // while a node may well do without an animation or a motion.
        CheckIndex(node.partIndex, _parts.size(), "part", false);
        CheckIndex(node.partAnimationIndex, _partAnimationRows.size(), "part animation", true);
        CheckIndex(node.nodeMotionIndex, _nodeMotions.size(), "node motion", true);
    }
    for (const int shown : _displayMap) {
        CheckIndex(shown, _nodes.size(), "node", true);
    }
    for (const ModelPartAnimationRow& row : _partAnimationRows) {
        CheckIndex(row.motionSet, _motionSets.size(), "motion set", true);
        if (row.motionSet != -1) {
            CheckIndex(row.motion, _motionSets[static_cast<std::size_t>(row.motionSet)].motions.size(), "motion",
                       false);
        }
    }
    for (const ModelPaletteUser& user : _paletteUsers) {
        CheckIndex(user.group, _paletteGroups.size(), "palette group", false);
    }
    for (const ModelVariant& variant : _variants) {
        // The end is one past the last node, so it may equal the node count, and an empty variant
        // has first equal to end. With 5 nodes, 2 to 5 covers nodes 2, 3 and 4.
        if (variant.first < 0 || variant.end < variant.first || variant.end > std::ssize(_nodes)) {
            throw DataError("a variant lies outside the nodes");
        }
    }
}

// Positions are read with y turned over, which reverses turns about x and z but not about y, hence
// the two minus signs: (30, 0, 0) becomes -30 degrees about x. The product applies roll first,
// then pitch, then yaw, and another order would give other poses once two angles are set.
engine::Quat ModelObject::RotationFromEuler(engine::Vec3 degrees) {
    const engine::Quat yaw = glm::angleAxis(glm::radians(degrees.y), engine::Vec3{0, 1, 0});
    const engine::Quat pitch = glm::angleAxis(glm::radians(-degrees.x), engine::Vec3{1, 0, 0});
    const engine::Quat roll = glm::angleAxis(glm::radians(-degrees.z), engine::Vec3{0, 0, 1});
    return yaw * pitch * roll;
}

// Writes just the parts of the transform that are marked. A node without a model node returns
// early and keeps its bits, so DrawNodes calls this again on the next draw.
void ModelObject::ApplyNodeTransform(ModelObjectNode& node) const {
    if (node.partNode == nullptr) {
        return;
    }
    if ((node.dirtyBits & kDirtyPosition) != 0) {
        node.partNode->position = node.position;
    }
    if ((node.dirtyBits & kDirtyScale) != 0) {
        node.partNode->scale = node.scale;
    }
    if ((node.dirtyBits & kDirtyRotation) != 0) {
        node.partNode->rotation = RotationFromEuler(node.rotation);
    }
    node.partNode->flags |= model_data_file::kNodeStale;
    node.dirtyBits &= ~(kDirtyPosition | kDirtyScale | kDirtyRotation);
}

void ModelObject::Build() {
    _scale = {1, 1, 1};
    _tint = engine::kWhite;
    if (!_modelData) {
        return;
    }
    for (ModelObjectNode& node : _nodes) {
        node.partNodeIndex = node.partIndex;
        const ModelPartRow& row = _parts[static_cast<std::size_t>(node.partIndex)];
        if (row.source != -1) {
            // Top children are looked up by formatted part index, separator and name, so parts
            // that share a name stay distinct. An object with a single node skips the search and
            // keeps the part's own index.
            const std::string searchName = fmt::format(fmt::runtime(scene::kPartIndexFormat), node.partIndex) +
                                           scene::kPartNameSeparator + row.name;
            ModelNode* candidate = _modelData->GetNode(0);
            if (_modelData->CountTopChildren() >= 1) {
                if (_nodes.size() >= 2) {
                    candidate = _modelData->FindTopChild(searchName);
                    if (candidate != nullptr) {
                        node.partNodeIndex = _modelData->IndexOfTopChild(searchName);
                    } else {
                        // The part keeps its own index for the fallback node.
                        candidate = _modelData->GetTopChild(node.partIndex);
                    }
                }
                if (candidate != nullptr && node.partAnimationIndex != -1 &&
                    _modelData->CountChildren(candidate) == 0) {
                    candidate = _modelData->GetNode(0);
                }
            }
            // From here on the candidate only tells whether there is something to show; the model
            // node itself is chosen by partNodeIndex.
            if (candidate != nullptr) {
                // Each node gets a clone in which one top child is made visible again, so two
                // nodes with the same part can stand in different places. partNode points into
                // that clone and must not be used after it is released.
                node.part = _modelData->Clone();
                node.part->SetAllVisible(false);
                node.partNode = node.part->GetTopChild(node.partNodeIndex);
                if (node.partNode != nullptr) {
                    node.partNode->SetVisible(true);
                }
                node.dirtyBits = kDirtyPosition | kDirtyScale | kDirtyRotation;
                ApplyNodeTransform(node);
                SetUpMaterials(*node.part, false);
            }
        } else {
            auto child = std::make_unique<ModelObject>();
            child->Load(std::string(scene::kModelFolderPrefix) + row.name, true);
            // A plain pointer for quick access; _children owns the object. Because that list holds
            // unique pointers, the child's address stays the same when the list grows.
            node.child = child.get();
            _children.push_back(std::move(child));
            node.dirtyBits = kDirtyPosition | kDirtyScale | kDirtyRotation;
        }
    }
    if (!_paletteUsers.empty() && !_paletteGroups.empty()) {
        for (const ModelPaletteUser& user : _paletteUsers) {
            ModelPaletteGroup& group = _paletteGroups[static_cast<std::size_t>(user.group)];
            for (std::size_t f = 0; f < group.frames.size(); ++f) {
                // Several users can share a group. The first one whose texture loads fills the
                // frame, and a frame still empty is tried again under the next user's name.
                if (group.frames[f].texture) {
                    continue;
                }
                const std::string name = scene::kPaletteTexturePrefix + user.name + scene::kPaletteFrameSeparator +
                                         fmt::format(fmt::runtime(scene::kPartIndexFormat), f);
                engine::TextureHandle texture = FileUtil::LoadTexture(name);
                if (texture) {
                    texture->filterMode = engine::FilterMode::Point;
                    texture->wrapMode = engine::WrapMode::Clamp;
                }
                group.frames[f].texture = texture;
            }
        }
    }
    for (SceneMotion& motion : _colorMotions) {
        motion.materials.clear();
        for (int m = 0; m < _modelData->GetMaterialCount(); ++m) {
            const ModelMaterial& material = _modelData->GetMaterial(m);
            // A material matches when its name contains the motion's name anywhere, so one motion
            // can collect several. They come from _modelData, not from the nodes' clones.
            if (material.name.find(motion.name) != std::string::npos) {
                motion.materials.push_back(material.material);
            }
        }
    }
    // Sets up the materials of animated parts a second time, now with the shaders for morphed
    // parts, so it must follow the first pass above. The slot indexes both lists, since ReadScene
    // gives them the same length.
    for (std::size_t slot = 0; slot < _nodes.size(); ++slot) {
        ModelObjectNode& node = _nodes[slot];
        if (node.partAnimationIndex != -1 && _displayMap[slot] != -1 &&
            _partAnimationRows[static_cast<std::size_t>(node.partAnimationIndex)].motionSet != -1) {
            node.flags |= scene::kNodeMorphed;
            if (node.part) {
                SetUpMaterials(*node.part, true);
            }
        }
    }
}

// Takes a material's settings from markers in its name, several of which may be present. With the
// alt marker the shader is 24, or 25 when morphed; without it 22, or 23 when morphed.
void ModelObject::SetUpMaterials(const ModelData& part, bool morphed) const {
    for (int m = 0; m < part.GetMaterialCount(); ++m) {
        const engine::MaterialHandle& material = part.GetMaterial(m).material;
        if (!material) {
            continue;
        }
        const std::string& name = material->GetName();
        const auto has = [&](const char* marker) { return name.find(marker) != std::string::npos; };
        const bool alt = has(scene::kMaterialMarkerAlt);
        material->SetShader(MaterialLibrary::GetShader(alt ? (morphed ? 25 : 24) : (morphed ? 23 : 22)));
        // The defaults go on before the markers are looked at, so that the markers have the last
        // word.
        MaterialLibrary::ApplyDefaults(material);
        bool depthWrite = DefaultDepthWrite;
        if (has(scene::kMaterialMarkerAdd)) {
            MaterialLibrary::SetBlendMode(material, BlendMode::Additive);
            depthWrite = false;
        }
        if (has(scene::kMaterialMarkerSub)) {
            MaterialLibrary::SetBlendMode(material, BlendMode::Subtractive);
            depthWrite = false;
        }
        if (has(scene::kMaterialMarkerTop)) {
            MaterialLibrary::SetZTest(material, engine::DepthTest::Always);
            depthWrite = false;
        } else if (alt) {
            depthWrite = false;
        }
        // Markers can only switch depth writing off from its default, so the result is gathered
        // first and written once, whichever of them are present.
        MaterialLibrary::SetZWrite(material, depthWrite);
        if (!morphed && material->mainTexture) {
            material->mainTexture->filterMode = engine::FilterMode::Point;
            material->mainTexture->wrapMode = engine::WrapMode::Repeat;
        }
    }
}

void ModelObject::Draw() {
    if (_active && !_camera) {
        DrawNodes();
    }
}

void ModelObject::DrawNodes() {
    for (ModelObjectNode& node : _nodes) {
        if (node.dirtyBits != 0) {
            ApplyNodeTransform(node);
        }
        if (node.child != nullptr) {
            // The child draws beneath a helper node that carries this object's position, rotation
            // and scale. DrawParent is a static member shared by all model data, so it is cleared
            // right after; otherwise later draws would still find this parent set.
            _drawParent->position = _position;
            _drawParent->rotation = RotationFromEuler(_rotation);
            _drawParent->scale = _scale;
            _drawParent->flags |= model_data_file::kNodeStale;
            ModelData::DrawParent = _drawParent.get();
            node.child->Draw();
            ModelData::DrawParent = nullptr;
        } else if (node.part && _gridPositions.empty()) {
            node.part->Draw();
        } else if (node.part) {
            // With a grid, the same part is drawn once for each square. Its position is
            // overwritten every time and stays at the last square afterwards.
            for (const engine::Vec3& square : _gridPositions) {
                const engine::Vec3 at = square + _position;
                node.part->SetPosition(at.x, at.y, at.z);
                node.part->Draw();
            }
        }
    }
}

// Lays squares of 576 over the map, with one row and two columns more than the rounded quotient.
// For a map of 1152 by 1152 that is 2 + 1 rows and 2 + 2 columns: x takes -864, -288, 288 and 864,
// and y takes -288, 288 and 864.
void ModelObject::BuildGrid(int mapWidth, int mapHeight) {
    constexpr int kSquare = 576;
    constexpr float kRounding = 0.5F;
    const int rows = static_cast<int>(static_cast<float>(mapHeight) / kSquare + kRounding) + 1;
    const int columns = static_cast<int>(static_cast<float>(mapWidth) / kSquare + kRounding) + 2;
    const int left = -mapWidth / 2 - kSquare / 2;
    const int top = -mapHeight / 2 + kSquare / 2;
    _gridPositions.clear();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            _gridPositions.push_back(
                {static_cast<float>(left + kSquare * column), static_cast<float>(top + kSquare * row), 0});
        }
    }
}

void ModelObject::SetNodeDrawn(ModelObjectNode& node, bool drawn) {
    node.flags = drawn ? (node.flags & ~scene::kNodeNotDrawn) : (node.flags | scene::kNodeNotDrawn);
}

// A tint-locked object accepts only black, with any alpha, and merely stores it. An object with
// colour motions stores the tint without passing it on. Children get it through their own SetTint,
// so each follows its own lock.
void ModelObject::SetTint(float red, float green, float blue, float alpha) {
    if (_tintLocked) {
        if (red == 0 && green == 0 && blue == 0) {
            _tint = {red, green, blue, alpha};
        }
        return;
    }
    _tint = {red, green, blue, alpha};
    if (!_colorMotions.empty()) {
        return;
    }
    for (ModelObjectNode& node : _nodes) {
        if (node.child != nullptr) {
            node.child->SetTint(red, green, blue, alpha);
        }
        if (node.part) {
            node.part->SetColor(red, green, blue, alpha);
        }
    }
}

// Visits the materials of the children first, at any depth, then those of the nodes' clones. The
// callback is passed by value, so one that gathers a result must capture it by reference, as
// GetLowestRenderQueue does.
template <typename Change>
void ModelObject::ForPartMaterials(Change change) {
    for (const auto& child : _children) {
        child->ForPartMaterials(change);
    }
    for (const ModelObjectNode& node : _nodes) {
        if (!node.part) {
            continue;
        }
        for (int m = 0; m < node.part->GetMaterialCount(); ++m) {
            if (const engine::MaterialHandle& material = node.part->GetMaterial(m).material) {
                change(material);
            }
        }
    }
}

int ModelObject::GetLowestRenderQueue() {
    int lowest = std::numeric_limits<int>::max();
    ForPartMaterials(
        [&lowest](const engine::MaterialHandle& material) { lowest = std::min(lowest, material->renderQueue); });
    // Without a single material this is still the largest int, which callers must be ready for
    // before they calculate with it.
    return lowest;
}

// The queue is the base plus the number behind the last separator in the material's name: a base
// of 3000 and a name ending in the separator and 12 give 3012. No separator, one at the very
// start, or no number behind it leaves the base. The old queue is not used, so repeated calls do
// not add up.
void ModelObject::SetRenderQueueRecursive(int base) {
    ForPartMaterials([base](const engine::MaterialHandle& material) {
        const std::string& name = material->GetName();
        const std::size_t separator = name.rfind(scene::kMaterialQueueSeparator);
        int number = 0;
        if (separator != std::string::npos && separator > 0) {
            number = std::atoi(name.c_str() + separator + 1);
        }
        material->renderQueue = base + number;
    });
}

void ModelObject::SetDepthTestRecursive(engine::DepthTest test) {
    ForPartMaterials([test](const engine::MaterialHandle& material) { MaterialLibrary::SetZTest(material, test); });
}

void ModelObject::SetDepthWriteRecursive(bool write) {
    ForPartMaterials([write](const engine::MaterialHandle& material) { MaterialLibrary::SetZWrite(material, write); });
}

// Can run on an empty or already unloaded object, since handles are tested before release and the
// lists are emptied. Node pointers obtained from GetNode end here.
void ModelObject::Unload() {
    if (_camera) {
        engine::DestroyNow(_camera->GetSceneObject());
        _camera = {};
    }
    _gridPositions.clear();
    for (const auto& child : _children) {
        child->Unload();
    }
    _children.clear();
    for (ModelObjectNode& node : _nodes) {
        if (node.part) {
            node.part->Release();
        }
    }
    if (_modelData) {
        _modelData->Release();
        _modelData.reset();
    }
    for (ModelPaletteGroup& group : _paletteGroups) {
        for (ModelPaletteGroup::Frame& frame : group.frames) {
            if (frame.texture) {
                FileUtil::ReleaseTexture(frame.texture);
            }
        }
    }
    _flags = 0;
    _variants.clear();
    // The display map keeps its old entries. GetNode also tests the slot against the node list, so
    // they are not followed once the nodes are gone.
    _nodes.clear();
    _cameraMotions.clear();
    _nodeMotions.clear();
    _colorMotions.clear();
    _parts.clear();
    _partAnimationRows.clear();
    _paletteUsers.clear();
    _paletteGroups.clear();
    _recordGroups.clear();
    _motionSets.clear();
}

bool ModelObject::HasCameraMotion() const {
    return std::ranges::any_of(_cameraMotions, [](const SceneMotion& motion) { return motion.endFrame != 0; });
}

ModelObjectNode* ModelObject::GetNode(int slot) {
    return const_cast<ModelObjectNode*>(std::as_const(*this).GetNode(slot));
}

// A slot is not a node index: with a display map of 2, -1 and 0, slot 0 gives node 2, slot 1 gives
// null and slot 2 gives node 0. The getters below answer null with a fixed fallback, and the
// setters ignore it.
const ModelObjectNode* ModelObject::GetNode(int slot) const {
    if (slot < 0 || slot >= std::ssize(_nodes) || slot >= std::ssize(_displayMap)) {
        return nullptr;
    }
    const int shown = _displayMap[static_cast<std::size_t>(slot)];
    return shown < 0 ? nullptr : &_nodes[static_cast<std::size_t>(shown)];
}

int ModelObject::GetNodeGroup(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    return node != nullptr ? node->groupId : 0;
}

int ModelObject::GetNodeTagA(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    return node != nullptr ? node->tagA : -1;
}

int ModelObject::GetNodeTagB(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    return node != nullptr ? node->tagB : -1;
}

void ModelObject::SetNodeHidden(int slot, bool hidden) {
    if (ModelObjectNode* node = GetNode(slot)) {
        node->flags = hidden ? (node->flags | scene::kNodeHidden) : (node->flags & ~scene::kNodeHidden);
    }
}

// Builds setters that find the node by slot, change one field and mark its dirty bit. Without the
// bit DrawNodes would not carry the change over to the model node.
#define EMBER_NODE_SETTER(Name, field, bit, op)                   \
    void ModelObject::Name(int slot, float x, float y, float z) { \
        if (ModelObjectNode* node = GetNode(slot)) {              \
            node->field op engine::Vec3{x, y, z};                 \
            node->dirtyBits |= (bit);                             \
        }                                                         \
    }
// The operator decides between replacing and adding, axis by axis. Adding (1, 0, 0) to a scale of
// (1, 1, 1) gives (2, 1, 1), so AddNodeScale is not a factor. Rotations are in degrees and are not
// wrapped: 350 plus 20 is kept as 370.
EMBER_NODE_SETTER(SetNodePosition, position, kDirtyPosition, =)
EMBER_NODE_SETTER(SetNodeRotation, rotation, kDirtyRotation, =)
EMBER_NODE_SETTER(SetNodeScale, scale, kDirtyScale, =)
EMBER_NODE_SETTER(AddNodePosition, position, kDirtyPosition, +=)
EMBER_NODE_SETTER(AddNodeRotation, rotation, kDirtyRotation, +=)
EMBER_NODE_SETTER(AddNodeScale, scale, kDirtyScale, +=)
#undef EMBER_NODE_SETTER

engine::Vec3 ModelObject::GetNodePosition(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    return node != nullptr ? node->position : engine::Vec3{};
}

engine::Vec3 ModelObject::GetNodeRotation(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    return node != nullptr ? node->rotation : engine::Vec3{};
}

engine::Vec3 ModelObject::GetNodeScale(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    return node != nullptr ? node->scale : engine::Vec3{};
}

engine::Vec3 ModelObject::GetNodeWorldPosition(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    // Asks the node's clone rather than the stored fields. A node that holds a child model has no
    // clone and gives zero.
    return node != nullptr && node->part ? node->part->GetPosition() : engine::Vec3{};
}

engine::Vec3 ModelObject::GetNodeWorldScale(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    return node != nullptr && node->part ? node->part->GetScale() : engine::Vec3{};
}

engine::Quat ModelObject::GetNodeWorldRotation(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    return node != nullptr && node->part ? node->part->GetRotation() : engine::kNoRotation;
}

// Goes through slots rather than nodes, so a node absent from the display map is not reached, and
// one shown in two slots is changed twice: AddGroupPosition then moves it by double the amount.
template <typename Change>
void ModelObject::ForGroup(int group, Change change) {
    for (int slot = 0; slot < std::ssize(_nodes); ++slot) {
        const ModelObjectNode* node = GetNode(slot);
        if (node != nullptr && node->groupId == group) {
            change(slot);
        }
    }
}

void ModelObject::SetGroupHidden(int group, bool hidden) {
    ForGroup(group, [&](int slot) { SetNodeHidden(slot, hidden); });
}
void ModelObject::SetGroupPosition(int group, float x, float y, float z) {
    ForGroup(group, [&](int slot) { SetNodePosition(slot, x, y, z); });
}
void ModelObject::SetGroupRotation(int group, float x, float y, float z) {
    ForGroup(group, [&](int slot) { SetNodeRotation(slot, x, y, z); });
}
void ModelObject::SetGroupScale(int group, float x, float y, float z) {
    ForGroup(group, [&](int slot) { SetNodeScale(slot, x, y, z); });
}
void ModelObject::AddGroupPosition(int group, float x, float y, float z) {
    ForGroup(group, [&](int slot) { AddNodePosition(slot, x, y, z); });
}
void ModelObject::AddGroupRotation(int group, float x, float y, float z) {
    ForGroup(group, [&](int slot) { AddNodeRotation(slot, x, y, z); });
}
void ModelObject::AddGroupScale(int group, float x, float y, float z) {
    ForGroup(group, [&](int slot) { AddNodeScale(slot, x, y, z); });
}

// Reaches just this object's own model data; children and palette textures are not visited here or
// in ReloadTextures.
void ModelObject::ReleaseTextures() {
    if (_modelData) {
        _modelData->ReleaseTextures();
    }
}

void ModelObject::ReloadTextures() {
    if (_modelData) {
        _modelData->ReloadTextures();
    }
}

}  // namespace ember
