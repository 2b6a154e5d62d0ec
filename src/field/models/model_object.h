#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/object/handle.h"
#include "engine/platform/bytes.h"
#include "field/models/model_data.h"

namespace ember {

class ModelObject;

/// One key of a motion: what its values mean depends on the motion's kind.
struct SceneMotionKey {
    int frame = 0;
    /// Camera: eye, look-at point and up. Node, and morph with a transform: translation, rotation, scale factor.
    std::array<engine::Vec3, 3> vectors{};
    int meshFrame = 0;                     ///< Morph motions.
    std::array<engine::Vec4, 4> colors{};  ///< Colour motions apply the second.
};

/// A keyframe motion of a scene file: of the camera, a node, a morph or a colour, played by the model object.
struct SceneMotion {
    std::string name;  ///< Colour motions: it picks the materials that they colour.
    std::vector<engine::MaterialHandle> materials;
    int flags = 0;
    int keyCount = 0;
    int playsLeft = 0;
    int delayCounter = 0;
    int delayReload = 0;
    int spare = 0;
    int currentFrame = 0;
    int endFrame = 0;
    int variant = 0;
    int initialDelay = 0;
    int playCount = 0;
    /// Shared by clones. Part animations rewrite the last key of a looping morph.
    std::shared_ptr<std::vector<SceneMotionKey>> keys;
};

struct SceneMotionSet {
    std::vector<SceneMotion> motions;
};

struct ModelPartRow {
    std::string name;
    int source = 0;  ///< -1: the part is a further model of that name.
};

/// The play state of one motion of a motion set, for the nodes that point to the row.
struct ModelPartAnimationRow {
    int motionSet = -1;
    int motion = 0;
    int delayCounter = 0;
    int delayReload = 0;
    int playsLeft = 0;
    int initialDelay = 0;
    int playCount = 0;
    int currentFrame = 0;
};

struct ModelPaletteGroup {
    struct Frame {
        int duration = 0;
        engine::TextureHandle texture;
    };
    int tickCounter = 0;
    int currentFrame = 0;
    int flags = 0;  ///< Bit 0: 256 colours, else 16.
    std::vector<Frame> frames;
};

struct ModelPaletteUser {
    std::string name;
    int group = 0;
    int variant = 0;  ///< Choosing it restarts the group; 0 for none.
};

struct ModelVariant {
    int first = 0;
    int end = 0;  ///< Exclusive.
};

struct ModelSceneSettings {
    engine::Color color{0, 0, 0, 1};
    float fieldOfView = 20;  ///< Degrees.
    std::array<float, 6> values{10, 20, 0, 0, 0, 0};
};

struct ModelObjectNode {
    engine::Vec3 position{};
    engine::Vec3 rotation{};  ///< Euler degrees.
    int partIndex = 0;
    int tagA = 0;
    engine::Vec3 scale{1, 1, 1};
    int groupId = 0;
    int flags = 0;
    int partAnimationIndex = -1;
    int nodeMotionIndex = -1;
    int motionEndMarker = 0;
    int tagB = 0;
    std::unique_ptr<ModelData> part;  ///< A clone of the object's model data.
    ModelNode* partNode = nullptr;
    ModelObject* child = nullptr;
    int dirtyBits = 0;
    const SceneMotion* overrideMotion = nullptr;
    int partNodeIndex = 0;
};

/// How a tile map moves a model as its view scrolls: with the map, fixed on the screen, or with the map and the
/// parallax in one of three ways. The values are those that gimmicks set.
enum class ModelPlacement { WithMap = 0, OnScreen = 1, Parallax = 2, ParallaxRaised = 3, ParallaxRising = 4 };

struct ModelNodeTable {
    int baseCount = 0;  ///< Nodes that variant 0 shows.
    int count = 0;
    bool swapLast = false;
};

/// The game's animated 3D model: nodes that show parts of its model data, or whole further models, placed by the
/// motions of its scene file. Main thread only.
class ModelObject {
public:
    ModelObject();
    ModelObject(const ModelObject&) = delete;
    ModelObject& operator=(const ModelObject&) = delete;
    ~ModelObject();

    /// False when the scene file is missing. A malformed one, or a model that contains itself, is a DataError that
    /// names the file.
    bool Load(std::string_view baseName, bool loadFlag = false);
    void Unload();
    /// Reads a scene file into the tables. Refuses counts, offsets and indices outside their tables.
    void ReadScene(engine::ByteView file);

    void SetPosition(float x, float y, float z) { _position = {x, y, z}; }
    void SetScale(float x, float y, float z) { _scale = {x, y, z}; }
    void SetRotation(float x, float y, float z) { _rotation = {x, y, z}; }
    engine::Vec3 GetPosition() const { return _position; }
    engine::Vec3 GetScale() const { return _scale; }
    void SetActive(bool active) { _active = active; }
    bool IsActive() const { return _active; }
    void SetPaused(bool paused) { _flags = paused ? (_flags | kPausedFlag) : (_flags & ~kPausedFlag); }
    bool IsPaused() const { return (_flags & kPausedFlag) != 0; }
    void SetOwnerInt(int value) { _ownerInt = value; }
    /// The owner's name for the model: a tile map finds its models by it.
    void SetSourceName(std::string_view name) { _sourceName = name; }
    const std::string& GetSourceName() const { return _sourceName; }
    void SetPlacement(ModelPlacement placement) { _placement = placement; }
    ModelPlacement GetPlacement() const { return _placement; }
    /// Where the owner places it from its anchor, in world units with y up.
    void SetBaseOffset(float x, float y) { _baseOffset = {x, y}; }
    engine::Vec2 GetBaseOffset() const { return _baseOffset; }
    bool IsTintLocked() const { return _tintLocked; }
    const std::string& GetName() const { return _name; }

    bool HasCameraMotion() const;
    int GetCameraMotionCount() const { return static_cast<int>(_cameraMotions.size()); }
    int GetNodeCount() const { return static_cast<int>(_nodes.size()); }
    int GetVariantCount() const { return static_cast<int>(_variants.size()); }
    const ModelSceneSettings& GetSceneSettings() const { return _sceneSettings; }
    const ModelNodeTable& GetNodeTable() const { return _nodeTable; }
    const std::vector<SceneMotionSet>& GetMotionSets() const { return _motionSets; }
    const std::vector<SceneMotion>& GetNodeMotions() const { return _nodeMotions; }
    const std::vector<SceneMotion>& GetColorMotions() const { return _colorMotions; }
    const std::vector<ModelPaletteGroup>& GetPaletteGroups() const { return _paletteGroups; }
    const std::vector<ModelPartAnimationRow>& GetPartAnimationRows() const { return _partAnimationRows; }
    const ModelData* GetModelData() const { return _modelData.get(); }

    /// By display slot: null for a slot outside the table or one that shows no node.
    ModelObjectNode* GetNode(int slot);
    const ModelObjectNode* GetNode(int slot) const;
    int GetNodeGroup(int slot) const;
    int GetNodeTagA(int slot) const;
    int GetNodeTagB(int slot) const;
    void SetNodeHidden(int slot, bool hidden);
    void SetNodePosition(int slot, float x, float y, float z);
    void SetNodeRotation(int slot, float x, float y, float z);
    void SetNodeScale(int slot, float x, float y, float z);
    void AddNodePosition(int slot, float x, float y, float z);
    void AddNodeRotation(int slot, float x, float y, float z);
    void AddNodeScale(int slot, float x, float y, float z);
    engine::Vec3 GetNodePosition(int slot) const;
    engine::Vec3 GetNodeRotation(int slot) const;
    engine::Vec3 GetNodeScale(int slot) const;
    engine::Vec3 GetNodeWorldPosition(int slot) const;
    engine::Vec3 GetNodeWorldScale(int slot) const;
    engine::Quat GetNodeWorldRotation(int slot) const;

    void SetGroupHidden(int group, bool hidden);
    void SetGroupPosition(int group, float x, float y, float z);
    void SetGroupRotation(int group, float x, float y, float z);
    void SetGroupScale(int group, float x, float y, float z);
    void AddGroupPosition(int group, float x, float y, float z);
    void AddGroupRotation(int group, float x, float y, float z);
    void AddGroupScale(int group, float x, float y, float z);

    void ReleaseTextures();
    void ReloadTextures();

    // ---- Playback: one update a frame, before the draw.

    /// Plays the camera slots, the node motions, the palettes and the colour motions, and places every part.
    void Update();
    /// Motion numbers count from 1; 0 selects none. False, with the slot reset, outside the motions.
    bool SetCameraMotion(int number, int slot);
    int GetCameraMotion(int slot) const { return _cameraMotionIndex.at(static_cast<std::size_t>(slot)); }
    engine::Vec3 GetCameraEye(int slot) const { return _cameraEye.at(static_cast<std::size_t>(slot)); }
    engine::Vec3 GetCameraLookAt(int slot) const { return _cameraLookAt.at(static_cast<std::size_t>(slot)); }
    engine::Vec3 GetCameraUp(int slot) const { return _cameraUp.at(static_cast<std::size_t>(slot)); }
    void SetCameraEye(int slot, float x, float y, float z) {
        _cameraEye.at(static_cast<std::size_t>(slot)) = {x, y, z};
    }
    void SetCameraLookAt(int slot, float x, float y, float z) {
        _cameraLookAt.at(static_cast<std::size_t>(slot)) = {x, y, z};
    }
    void SetCameraUp(int slot, float x, float y, float z) { _cameraUp.at(static_cast<std::size_t>(slot)) = {x, y, z}; }
    void PlayCameraSlot(int slot);
    /// Variant 0 is the base set of nodes; the others show their own range of slots over it.
    bool SetVariant(int variant);
    void SetSlotDisplay(int slot, int value);
    void ResetNodeMotions(int slot);
    void ResetAllMotions();
    void PlayNodeMotion(int slot);
    /// Plays the morph motion that the slot's part animation row names, with the row's play state.
    void PlayPartAnimation(int slot);
    /// The same timing and keys, the key array shared; no delay, name or materials.
    static SceneMotion CloneMotion(const SceneMotion& motion);
    /// Kept for callers that hand the object a placement hook; it has no effect.
    void SetOffsetHook(const void* /*hook*/) {}
    int GetNodeMotionFrame(int slot) const;
    int GetNodeMotionEnd(int slot) const;
    bool IsNodeMotionDone(int slot) const;
    /// Of this model and its children.
    void SetFrameStep(int step);
    const std::vector<int>& GetDisplayMap() const { return _displayMap; }

    /// Draws every node's part with the screen manager's current camera, and every child model under this one. A
    /// model with a camera of its own is drawn by that camera instead.
    void Draw();
    /// Its own camera draws it through the camera's hook, in a 16:9 area centred on the screen.
    const engine::CameraHandle& GetCamera() const { return _camera; }
    /// The part of the screen that the model's camera fills: x, y, width, height in 0..1.
    static engine::Rect CameraViewport(int screenWidth, int screenHeight);
    /// What the camera's hook does each frame: the model drawn at its own size on the camera's layer.
    void DrawThroughCamera();
    void SetNodeDrawn(ModelObjectNode& node, bool drawn);
    /// A locked model only takes a tint of no colour.
    void SetTint(float red, float green, float blue, float alpha);
    const engine::Color& GetTint() const { return _tint; }
    /// Each part material's queue becomes the base plus the number that ends its name.
    void SetRenderQueueRecursive(int base);
    /// The lowest render queue of the part materials of this model and its children; INT_MAX without any.
    int GetLowestRenderQueue();
    void SetDepthTestRecursive(engine::DepthTest test);
    void SetDepthWriteRecursive(bool write);
    /// From then on every part is drawn once for each square of 576 pixels over a map of that size, and a row and
    /// a column beyond.
    void BuildGrid(int mapWidth, int mapHeight);
    const std::vector<engine::Vec3>& GetGridPositions() const { return _gridPositions; }

    // ---- Scene objects that an owner builds of a model's meshes.

    /// Children first, the last first; each one's materials lose their texture and go at once, then its mesh.
    static void DestroyTree(const engine::SceneObjectHandle& object);
    static void SetLayerRecursive(const engine::SceneObjectHandle& object, int layer);
    static void SetRendererEnabledRecursive(const engine::SceneObjectHandle& object, bool enabled);
    /// Replaces the object's mesh with one copy of it at each position.
    static void CombineGridMeshes(const engine::SceneObjectHandle& object, const std::vector<engine::Vec3>& positions);

    /// The rotation of Euler angles in degrees, as every rotation of a model is given.
    static engine::Quat RotationFromEuler(engine::Vec3 degrees);

    /// The depth-write default of part materials.
    static inline bool DefaultDepthWrite = false;

private:
    static constexpr int kPausedFlag = 4;
    static constexpr int kPaletteSteppedFlag = 0x80;
    enum class MotionKind { Camera = 0, Node = 1, Morph = 2, MorphTransform = 3, NodeOnRoot = 4, Color = 5 };

    int PlayMotion(SceneMotion& motion, MotionKind kind, ModelObjectNode* node);
    void ApplyKeys(const SceneMotionKey& a, const SceneMotionKey& b, float t, MotionKind kind,
                   const SceneMotion& motion, ModelObjectNode* node);
    static void RestartMotion(SceneMotion& motion);
    void ResetCameraSlot(int slot);
    void CreateCamera();
    void PlaceCamera();
    void DrawNodes();
    static constexpr int kDirtyPosition = 1;
    static constexpr int kDirtyScale = 2;
    static constexpr int kDirtyRotation = 4;

    void Build();
    void ApplyNodeTransform(ModelObjectNode& node) const;
    void ApplyMorph(const SceneMotionKey& a, const SceneMotionKey& b, float t, ModelObjectNode& node);
    void SetUpMaterials(const ModelData& part, bool morphed) const;
    template <typename Change>
    void ForPartMaterials(Change change);
    template <typename Change>
    void ForGroup(int group, Change change);

    std::string _name;
    std::string _sourceName;
    ModelPlacement _placement = ModelPlacement::WithMap;
    engine::Vec2 _baseOffset{};
    int _frameStep = 2;
    bool _loadFlag = false;
    bool _tintLocked = false;
    bool _active = true;
    int _flags = 0;
    int _ownerInt = 0;
    int _variant = 0;
    std::vector<std::unique_ptr<ModelObject>> _children;
    std::unique_ptr<ModelData> _modelData;
    ModelNodeTable _nodeTable;
    std::vector<ModelObjectNode> _nodes;
    std::vector<SceneMotion> _cameraMotions;
    std::vector<SceneMotion> _nodeMotions;
    std::vector<SceneMotion> _colorMotions;
    std::vector<ModelPartRow> _parts;
    std::vector<ModelPartAnimationRow> _partAnimationRows;
    std::vector<ModelPaletteUser> _paletteUsers;
    std::vector<ModelPaletteGroup> _paletteGroups;
    std::vector<std::vector<std::array<int, 4>>> _recordGroups;
    std::vector<SceneMotionSet> _motionSets;
    std::vector<ModelVariant> _variants;
    std::vector<int> _displayMap;
    ModelSceneSettings _sceneSettings;
    engine::Color _tint = engine::kWhite;
    engine::Vec3 _scale{1, 1, 1};
    engine::Vec3 _position{};
    engine::Vec3 _rotation{};
    int _currentFrameStep = 2;
    int _cameraSlot = 0;
    std::array<int, 2> _cameraMotionIndex{};
    std::array<engine::Vec3, 2> _cameraEye{};
    std::array<engine::Vec3, 2> _cameraLookAt{engine::Vec3{0, 0, 1}, engine::Vec3{0, 0, 1}};
    std::array<engine::Vec3, 2> _cameraUp{engine::Vec3{0, 1, 0}, engine::Vec3{0, 1, 0}};
    std::unique_ptr<ModelNode> _drawParent = std::make_unique<ModelNode>();
    std::vector<engine::Vec3> _gridPositions;
    engine::CameraHandle _camera;
};

}  // namespace ember
