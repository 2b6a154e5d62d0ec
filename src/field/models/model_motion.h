#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/platform/bytes.h"

namespace ember {

struct ModelNode;
struct ModelMaterial;

struct FloatKey {
    float value = 0;
    float time = 0;
};

struct Vector2Key {
    float x = 0;
    float y = 0;
    float time = 0;
};

struct Vector3Key {
    float x = 0;
    float y = 0;
    float z = 0;
    float time = 0;
};

struct QuaternionKey {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;
    float time = 0;
};

/// Keys in ascending time; time is in frames.
template <typename Key>
struct KeyList {
    int _count = 0;
    std::vector<Key> _keys;
};

struct ModelNodeTrack {
    int _trackValueA = 0;
    int _trackValueB = 0;
    std::string _name;
    KeyList<Vector3Key> _positionKeys;
    KeyList<QuaternionKey> _rotationKeys;
    KeyList<Vector3Key> _scaleKeys;
};

struct ModelMaterialTrack {
    int _trackValueA = 0;
    int _trackValueB = 0;
    std::string _name;
    KeyList<Vector3Key> _colorKeys;  ///< No chunk fills it.
    KeyList<Vector2Key> _uvKeys;
    KeyList<FloatKey> _alphaKeys;
};

/// A track of one value, which the loader never makes but which callers may evaluate.
struct ModelValueTrack {
    int _trackValueA = 0;
    int _trackValueB = 0;
    std::string _name;
    KeyList<FloatKey> _keys;
};

struct ModelMotionClip {
    ModelMotionClip() = default;
    ModelMotionClip(int start, int end, int mode) : _mode(mode), _startFrame(start), _endFrame(end) {}

    int _mode = 0;  ///< 1 holds at the ends.
    int _startFrame = 0;
    int _endFrame = 0;
};

/// A motion file bound to one model: its tracks write the interpolated position, rotation and scale of the nodes,
/// and the alpha and texture offset of the materials, that share their names. A clock with a range, a speed and a
/// wrap-or-hold rule drives it. The bound model must outlive the binding. Main thread only.
class ModelMotion {
public:
    static constexpr int kHoldFlag = 2;
    static constexpr float kDefaultSpeed = 30;

    /// False when there is no such file; a malformed one is a DataError that names it.
    bool Load(std::string_view fileName);
    /// Refuses tracks before the header or beyond its counts, keys without their track, counts beyond the data,
    /// names outside the strings, and node tracks without a key in each of their lists.
    void Parse(engine::ByteView file);

    /// 0 once bound; -1, with every track unbound, when no node track has the name.
    int BindNode(std::string_view name, ModelNode* node);
    /// -1, changing nothing, for an index outside the clips; otherwise the clip's range and rule, and the time at
    /// its start for a positive direction, else at its end.
    int SelectClip(int index, float direction = 0);
    /// Moves the clock; true when it wrapped or was held at an end. An overshoot of more than the range is
    /// corrected by one range only.
    bool Advance(float seconds);
    void Apply();
    void Update(float seconds);
    bool Step(float seconds);

    static float EvaluateFloat(const std::vector<FloatKey>& keys, int count, float time);
    static engine::Vec2 EvaluateVector2(const std::vector<Vector2Key>& keys, int count, float time);
    static engine::Vec3 EvaluateVector3(const std::vector<Vector3Key>& keys, int count, float time);
    static engine::Quat EvaluateQuaternion(const std::vector<QuaternionKey>& keys, int count, float time);
    static engine::Vec3 EvaluatePosition(const ModelNodeTrack& track, float time);
    static engine::Quat EvaluateRotation(const ModelNodeTrack& track, float time);
    static engine::Vec3 EvaluateScale(const ModelNodeTrack& track, float time);
    static engine::Mat4 EvaluateNodeMatrix(const ModelNodeTrack& track, float time);
    static void ApplyMaterialTrack(ModelMaterial& record, const ModelMaterialTrack& track, float time);
    /// Leaves the output as it was when the track has no keys.
    static void EvaluateValueTrack(float& output, const ModelValueTrack& track, float time);

    const std::string& GetName() const { return _name; }
    float GetTime() const { return _time; }
    void SetTime(float time) { _time = time; }
    float GetEnd() const { return _end; }
    float GetSpeed() const { return _speed; }
    int GetFlags() const { return _flags; }
    void SetFlags(int flags) { _flags = flags; }
    int GetClipIndex() const { return _clipIndex; }
    const std::vector<ModelNodeTrack>& GetNodeTracks() const { return _nodeTracks; }
    const std::vector<ModelMaterialTrack>& GetMaterialTracks() const { return _materialTracks; }
    std::vector<ModelMotionClip>& GetClips() { return _clips; }
    std::vector<ModelNode*>& GetBoundNodes() { return _boundNodes; }
    std::vector<ModelMaterial*>& GetBoundMaterials() { return _boundMaterials; }

private:
    std::string _name;
    int _flags = 0;
    float _time = 0;
    float _start = 0;
    float _end = 0;
    float _speed = 0;
    int _nodeTrackCount = 0;
    int _materialTrackCount = 0;
    int _clipCount = 0;
    int _clipIndex = 0;
    std::vector<ModelNodeTrack> _nodeTracks;
    std::vector<ModelMaterialTrack> _materialTracks;
    std::vector<ModelMotionClip> _clips;
    std::vector<ModelNode*> _boundNodes;
    std::vector<ModelMaterial*> _boundMaterials;
};

}  // namespace ember
