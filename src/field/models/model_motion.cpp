// Motion files: reading the tracks, binding them to a model, and playing them on a clock.

#include "field/models/model_motion.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/errors.h"
#include "field/models/model_data.h"
#include "field/models/model_motion_file.h"
#include "storage/file_util.h"

namespace ember {
namespace {

namespace file = model_motion_file;
using engine::DataError;

// Gives the tag's position in file::kTags, which is also the value of its Kind. A tag outside the
// table gives -1, which the switch in Parse sends to its default case.
int KindOfTag(std::uint32_t tag) {
    const auto found = std::ranges::find(file::kTags, tag);
    return found == file::kTags.end() ? -1 : static_cast<int>(found - file::kTags.begin());
}

/// The pair of keys around a time, and how far between them it lies; both are key 0 below two keys.
struct Bracket {
    std::size_t lo = 0;
    std::size_t hi = 0;
    float s = 0;
};

// Halves the range until lo and hi are neighbours, which needs keys in ascending time. With keys
// at frames 0, 10, 20 and 30 and a time of 12, mid 1 moves lo to 1, mid 2 moves hi to 2, and s is
// (12 - 10) / 10 = 0.2.
template <typename Key>
Bracket FindBracket(const std::vector<Key>& keys, int count, float time) {
    count = std::min(count, static_cast<int>(keys.size()));
    if (count <= 0) {
        throw DataError("a track has no keys to play");
    }
    if (count < 2) {
        return {};
    }
    int lo = 0;
    int hi = count - 1;
    while (hi - lo >= 2) {
        const int mid = (lo + hi) / 2;
        if (time < keys[static_cast<std::size_t>(mid)].time) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    const Key& low = keys[static_cast<std::size_t>(lo)];
    const Key& high = keys[static_cast<std::size_t>(hi)];
    const float span = high.time - low.time;
    const float s = span == 0 ? 0 : (time - low.time) / span;
    // Times before the first key or past the last do not extrapolate: the end key is returned as
    // both sides with s at 0, so blending gives it back unchanged. At frame 40 with the keys
    // above, s is (40 - 20) / 10 = 2 and key 3 is held. Two keys at the same time also end here,
    // with the lower one.
    if (s <= 0) {
        return {static_cast<std::size_t>(lo), static_cast<std::size_t>(lo), 0};
    }
    if (s >= 1) {
        return {static_cast<std::size_t>(hi), static_cast<std::size_t>(hi), 0};
    }
    return {static_cast<std::size_t>(lo), static_cast<std::size_t>(hi), s};
}

float Blend(float lo, float hi, float s) {
    return s * hi + (1 - s) * lo;
}

engine::Vec3 ToVector(const Vector3Key& key) {
    return {key.x, key.y, key.z};
}

// The quaternion constructor takes w first, whereas the key and the file keep it last.
engine::Quat ToQuaternion(const QuaternionKey& key) {
    return {key.w, key.x, key.y, key.z};
}

/// Reads key chunks into the track that the last track chunk of their kind made current.
class MotionReader {
public:
    // The reader is shared with Parse by reference, so a read on either side moves the same
    // position. Both string bounds are positions in the file.
    MotionReader(ChunkReader& reader, std::int64_t stringBase, std::int64_t stringEnd)
        : _reader(reader), _stringBase(stringBase), _stringEnd(stringEnd) {}

    // The 16-bit offset counts from the table's start: with a table at 400 and an offset of 12,
    // the name is read at 412. The bound is the table's end, not the file's, so a name cannot
    // start in a later chunk.
    std::string ReadName() {
        const std::int64_t at = _stringBase + _reader.ReadUInt16();
        if (at >= _stringEnd) {
            throw DataError("a track's name lies outside the string table");
        }
        return _reader.ReadStringAt(at);
    }

    int ReadNodeKeyCount(int keySize) {
        const int count = _reader.ReadInt();
        _reader.SkipBytes(file::kNodeKeyPadding);
        return _reader.CheckCount(count, keySize);
    }

    int ReadShortKeyCount(int keySize) { return _reader.CheckCount(_reader.ReadUInt16(), keySize); }

    // The list is resized and overwritten, so a second chunk of this kind for one track replaces
    // the earlier keys. Like the other readers, it keeps _count equal to the size of _keys.
    void ReadVector3Keys(KeyList<Vector3Key>& list) {
        list._count = ReadNodeKeyCount(file::kVector3KeySize);
        list._keys.resize(static_cast<std::size_t>(list._count));
        for (Vector3Key& key : list._keys) {
            key.x = _reader.ReadFloat();
            key.y = _reader.ReadFloat();
            key.z = _reader.ReadFloat();
            key.time = _reader.ReadFloat();
        }
    }

    void ReadQuaternionKeys(KeyList<QuaternionKey>& list) {
        list._count = ReadNodeKeyCount(file::kQuaternionKeySize);
        list._keys.resize(static_cast<std::size_t>(list._count));
        for (QuaternionKey& key : list._keys) {
            key.x = _reader.ReadFloat();
            key.y = _reader.ReadFloat();
            key.z = _reader.ReadFloat();
            key.w = _reader.ReadFloat();
            key.time = _reader.ReadFloat();
        }
    }

    void ReadFloatKeys(KeyList<FloatKey>& list) {
        list._count = ReadShortKeyCount(file::kFloatKeySize);
        list._keys.resize(static_cast<std::size_t>(list._count));
        for (FloatKey& key : list._keys) {
            key.value = _reader.ReadFloat();
            key.time = _reader.ReadFloat();
        }
    }

    void ReadVector2Keys(KeyList<Vector2Key>& list) {
        list._count = ReadShortKeyCount(file::kVector2KeySize);
        list._keys.resize(static_cast<std::size_t>(list._count));
        for (Vector2Key& key : list._keys) {
            key.x = _reader.ReadFloat();
            key.y = _reader.ReadFloat();
            key.time = _reader.ReadFloat();
        }
    }

private:
    ChunkReader& _reader;
    std::int64_t _stringBase;
    std::int64_t _stringEnd;
};

// An index of 0 or more needs no further test, because Parse compares each new track with the
// header's count before keys can follow it. The last argument just names the kind in the error.
template <typename Track>
Track& Current(std::vector<Track>& tracks, int current, const char* what) {
    if (current < 0) {
        throw DataError(std::string("keys come before any ") + what + " track");
    }
    return tracks[static_cast<std::size_t>(current)];
}

}  // namespace

bool ModelMotion::Load(std::string_view fileName) {
    _name = fileName;
    const std::optional<engine::Bytes> bytes = FileUtil::ReadBytes(fileName);
    if (!bytes) {
        return false;
    }
    try {
        Parse(*bytes);
    } catch (const DataError& error) {
        // Parse sees only bytes, so the file name is put in front of its message here. Members
        // filled before the error keep their new values.
        throw DataError(std::string(fileName) + ": " + error.what());
    }
    return true;
}

// Goes over the file twice, first for the string table and then for the rest, because a track's
// name is looked up as soon as the track is read and the table may stand behind it. With several
// tables the last one counts.
void ModelMotion::Parse(engine::ByteView bytes) {
    ChunkReader reader(bytes);
    ChunkReader stringReader(bytes);
    std::int64_t stringBase = 0;
    std::int64_t stringEnd = std::ssize(bytes);
    while (stringReader.NextChunk()) {
        if (stringReader.GetTagCode() == file::kTags[file::kStrings]) {
            stringBase = stringReader.GetPosition();
            stringEnd = stringBase + stringReader.GetChunkSize();
        }
    }

    MotionReader keys(reader, stringBase, stringEnd);
    bool headerRead = false;
    int nodeTrack = -1;
    int materialTrack = -1;
    const auto requireHeader = [&] {
        if (!headerRead) {
            throw DataError("a track comes before the header");
        }
    };
    while (reader.NextChunk()) {
        switch (KindOfTag(reader.GetTagCode())) {
            case file::kHeader: {
                // A second header would reassign the track lists while nodeTrack and materialTrack
                // still count within the old ones.
                if (headerRead) {
                    throw DataError("the file has two headers");
                }
                headerRead = true;
                reader.SkipBytes(6);
                _nodeTrackCount = reader.ReadUInt16();
                reader.SkipBytes(2);
                _materialTrackCount = reader.ReadUInt16();
                reader.SkipBytes(4);
                _nodeTracks.assign(static_cast<std::size_t>(_nodeTrackCount), {});
                // One entry for each track, at the same index. Apply relies on the two lists being
                // equally long, so code that uses GetBoundNodes or GetBoundMaterials must not
                // shrink them.
                _boundNodes.assign(_nodeTracks.size(), nullptr);
                _materialTracks.assign(static_cast<std::size_t>(_materialTrackCount), {});
                _boundMaterials.assign(_materialTracks.size(), nullptr);
                _start = reader.ReadFloat();
                _end = reader.ReadFloat();
                _speed = kDefaultSpeed;
                break;
            }
            case file::kClips:
                _clipCount = reader.ReadUInt16();
                // Just the count is taken from the chunk, so the clips start with a range of 0 to
                // 0 and can be filled through GetClips. The extra entry at the end lies beyond
                // what SelectClip accepts.
                _clips.assign(static_cast<std::size_t>(_clipCount) + 1, {});
                break;
            case file::kNodeTrack: {
                requireHeader();
                if (++nodeTrack >= _nodeTrackCount) {
                    throw DataError("there are more node tracks than the " + std::to_string(_nodeTrackCount) +
                                    " of the header");
                }
                ModelNodeTrack& track = _nodeTracks[static_cast<std::size_t>(nodeTrack)];
                track._trackValueA = reader.ReadUInt16();
                track._trackValueB = reader.ReadUInt16();
                track._name = keys.ReadName();
                break;
            }
            case file::kPositionKeys:
                keys.ReadVector3Keys(Current(_nodeTracks, nodeTrack, "node")._positionKeys);
                break;
            case file::kRotationKeys:
                keys.ReadQuaternionKeys(Current(_nodeTracks, nodeTrack, "node")._rotationKeys);
                break;
            case file::kScaleKeys:
                keys.ReadVector3Keys(Current(_nodeTracks, nodeTrack, "node")._scaleKeys);
                break;
            case file::kMaterialTrack: {
                requireHeader();
                if (++materialTrack >= _materialTrackCount) {
                    throw DataError("there are more material tracks than the " + std::to_string(_materialTrackCount) +
                                    " of the header");
                }
                ModelMaterialTrack& track = _materialTracks[static_cast<std::size_t>(materialTrack)];
                track._trackValueA = reader.ReadUInt16();
                track._trackValueB = reader.ReadUInt16();
                track._name = keys.ReadName();
                break;
            }
            case file::kAlphaKeys:
                keys.ReadFloatKeys(Current(_materialTracks, materialTrack, "material")._alphaKeys);
                break;
            case file::kUvKeys:
                keys.ReadVector2Keys(Current(_materialTracks, materialTrack, "material")._uvKeys);
                break;
            default:
                break;
        }
    }
    // Playing a node track reads a key of each of its lists.
    for (const ModelNodeTrack& track : _nodeTracks) {
        // A header that promises more node tracks than the file holds is also caught here, since
        // the remaining tracks are empty. Material tracks may lack lists; ApplyMaterialTrack
        // leaves those values alone.
        if (track._positionKeys._count < 1 || track._rotationKeys._count < 1 || track._scaleKeys._count < 1) {
            throw DataError("node track '" + track._name + "' lacks a position, rotation or scale key");
        }
    }
}

// Names are compared exactly and the first matching track takes the node, so a later track of the
// same name is not bound by this call. The node is not owned.
int ModelMotion::BindNode(std::string_view name, ModelNode* node) {
    for (std::size_t i = 0; i < _nodeTracks.size(); ++i) {
        _boundNodes[i] = nullptr;
        if (_nodeTracks[i]._name == name) {
            _boundNodes[i] = node;
            return 0;
        }
    }
    return -1;
}

int ModelMotion::SelectClip(int index, float direction) {
    if (index < 0 || index >= _clipCount) {
        return -1;
    }
    _clipIndex = index;
    const ModelMotionClip& clip = _clips[static_cast<std::size_t>(index)];
    _start = static_cast<float>(clip._startFrame);
    _end = static_cast<float>(clip._endFrame);
    _flags = clip._mode == file::kHoldingClip ? (_flags | kHoldFlag) : (_flags & ~kHoldFlag);
    // With the default direction of 0 the clock starts at the end: for a clip of 10 to 40, a
    // direction of 1 gives 10, while 0 and -1 give 40.
    _time = direction > 0 ? _start : _end;
    return 0;
}

bool ModelMotion::Advance(float seconds) {
    if (seconds == 0) {
        return false;
    }
    // The speed turns seconds into frames: at 30, 0.1 seconds are 3 frames. In a range of 10 to
    // 40, a clock at 39 reaches 42 and wraps to 42 - 30 = 12, or is held at 40. Landing exactly on
    // 40 does not count as an end yet.
    const float time = _time + _speed * seconds;
    const bool hold = (_flags & kHoldFlag) != 0;
    if (time > _end) {
        _time = hold ? _end : time - (_end - _start);
        return true;
    }
    // Negative seconds play backwards: in the same range, -0.1 seconds take a clock from 11 to 8,
    // which wraps to 38.
    if (time < _start) {
        _time = hold ? _start : time + (_end - _start);
        return true;
    }
    _time = time;
    return false;
}

// Poses the model for the current time without moving the clock, so it can directly follow SetTime
// or SelectClip. A bound node's local matrix is replaced as a whole; unbound tracks are passed
// over.
void ModelMotion::Apply() {
    for (std::size_t i = 0; i < _nodeTracks.size(); ++i) {
        if (_boundNodes[i] != nullptr) {
            _boundNodes[i]->localMatrix = EvaluateNodeMatrix(_nodeTracks[i], _time);
        }
    }
    for (std::size_t j = 0; j < _materialTracks.size(); ++j) {
        if (_boundMaterials[j] != nullptr) {
            ApplyMaterialTrack(*_boundMaterials[j], _materialTracks[j], _time);
        }
    }
}

void ModelMotion::Update(float seconds) {
    Advance(seconds);
    Apply();
}

bool ModelMotion::Step(float seconds) {
    const bool ended = Advance(seconds);
    Apply();
    return ended;
}

float ModelMotion::EvaluateFloat(const std::vector<FloatKey>& keys, int count, float time) {
    const Bracket at = FindBracket(keys, count, time);
    return Blend(keys[at.lo].value, keys[at.hi].value, at.s);
}

engine::Vec2 ModelMotion::EvaluateVector2(const std::vector<Vector2Key>& keys, int count, float time) {
    const Bracket at = FindBracket(keys, count, time);
    return {Blend(keys[at.lo].x, keys[at.hi].x, at.s), Blend(keys[at.lo].y, keys[at.hi].y, at.s)};
}

engine::Vec3 ModelMotion::EvaluateVector3(const std::vector<Vector3Key>& keys, int count, float time) {
    const Bracket at = FindBracket(keys, count, time);
    const engine::Vec3 lo = ToVector(keys[at.lo]);
    return lo + (ToVector(keys[at.hi]) - lo) * at.s;
}

// glm::slerp takes the shorter arc, so neighbouring keys of opposite sign do not turn the node the
// long way round.
engine::Quat ModelMotion::EvaluateQuaternion(const std::vector<QuaternionKey>& keys, int count, float time) {
    const Bracket at = FindBracket(keys, count, time);
    return glm::slerp(ToQuaternion(keys[at.lo]), ToQuaternion(keys[at.hi]), at.s);
}

engine::Vec3 ModelMotion::EvaluatePosition(const ModelNodeTrack& track, float time) {
    return EvaluateVector3(track._positionKeys._keys, track._positionKeys._count, time);
}

engine::Quat ModelMotion::EvaluateRotation(const ModelNodeTrack& track, float time) {
    return EvaluateQuaternion(track._rotationKeys._keys, track._rotationKeys._count, time);
}

engine::Vec3 ModelMotion::EvaluateScale(const ModelNodeTrack& track, float time) {
    return EvaluateVector3(track._scaleKeys._keys, track._scaleKeys._count, time);
}

engine::Mat4 ModelMotion::EvaluateNodeMatrix(const ModelNodeTrack& track, float time) {
    return engine::TrsMatrix(EvaluatePosition(track, time), EvaluateRotation(track, time), EvaluateScale(track, time));
}

// Writes to the second entry of colors. Each list is tested by itself, because evaluating an empty
// one throws; alpha can therefore change while red, green, blue and the texture offset keep their
// values.
void ModelMotion::ApplyMaterialTrack(ModelMaterial& record, const ModelMaterialTrack& track, float time) {
    engine::Color& colour = record.colors[1];
    if (track._alphaKeys._count >= 1) {
        colour.a = EvaluateFloat(track._alphaKeys._keys, track._alphaKeys._count, time);
    }
    if (track._colorKeys._count >= 1) {
        const engine::Vec3 rgb = EvaluateVector3(track._colorKeys._keys, track._colorKeys._count, time);
        colour.r = rgb.x;
        colour.g = rgb.y;
        colour.b = rgb.z;
    }
    if (track._uvKeys._count >= 1) {
        record.uvOffset = EvaluateVector2(track._uvKeys._keys, track._uvKeys._count, time);
    }
}

void ModelMotion::EvaluateValueTrack(float& output, const ModelValueTrack& track, float time) {
    if (track._keys._count >= 1) {
        output = EvaluateFloat(track._keys._keys, track._keys._count, time);
    }
}

}  // namespace ember
