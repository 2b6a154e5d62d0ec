/*
 * Gives each kind of positional sound its place and its panning. PinPosition settles the pinned
 * point and whether the sound is in range; CalcPanning then yields the local position and the
 * panning, and for the point, moving and polygon kinds it reads that pin, so pinning comes first.
 * The moving kind may wait for its bank to supply its parameters, and its Update turns movement
 * into doppler pitch. The polygon kind also carries the face found while pinning over to its
 * panning.
 */
#include "sound_driver/positional/sound_kinds.h"

#include <algorithm>

namespace QARN::Sd::Lay {
namespace {

// Bits of a sound's record that the positional layer reads.
constexpr std::uint8_t kNoObstructionFlags = 1 << 4 | 1 << 3;
// Either bit of a mask is enough, as the readers test for non-zero. Bit 3 is in both masks, so a
// record with it set turns on both no-obstruction and playing out of range.
constexpr std::uint8_t kDynamicOutOfRangeFlags = 1 << 6 | 1 << 3;
constexpr std::uint8_t kFollowListenerFlag = 1 << 1;
/// The first record versions that hold the doppler factor and the follow-listener flag.
constexpr int kDopplerVersion = 7;
constexpr int kFollowListenerVersion = 16;

Math::Vector Point(const Math::Vector& v) {
    return {v.x, v.y, v.z, 1.0f};
}

Math::Vector Minus(const Math::Vector& a, const Math::Vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}

/// The world point that `local` is in the listener's space: Rᵀ (l − t·w) for the view matrix [R | t].
Math::Vector FromListenerSpace(const Math::Vector& local, const Listener& listener) {
    // The transpose stands in for the inverse, which holds only while the view's upper three by
    // three is a pure rotation; a scaled matrix would not give the world point back.
    const Math::Matrix& view = listener.ViewMatrix();
    const std::array<float, 3> l{local.x - view.rows[0][3] * local.w, local.y - view.rows[1][3] * local.w,
                                 local.z - view.rows[2][3] * local.w};
    Math::Vector world{0.0f, 0.0f, 0.0f, local.w};
    world.x = view.rows[0][0] * l[0] + view.rows[1][0] * l[1] + view.rows[2][0] * l[2];
    world.y = view.rows[0][1] * l[0] + view.rows[1][1] * l[1] + view.rows[2][1] * l[2];
    world.z = view.rows[0][2] * l[0] + view.rows[1][2] * l[1] + view.rows[2][2] * l[2];
    return world;
}

}  // namespace

// A point ------------------------------------------------------------------------------------------------------------

void PointSound::InitializeKind(const SOUNDOBJECTPARAM& param) {
    _maxDistance = param.maxDistance;
    _minDistance = param.minDistance;
    _nearSpread = param.nearSpread;
    // Point forces w to 1, without which the view matrix would leave out the listener's position.
    _position = Point(param.position);
    _noObstruction = param.noObstruction;
    _extent = param.verticalExtent;
    _playOutOfRange = param.playOutOfRange;
}

ZohtStatus PointSound::AddPosition(float x, float y, float z, bool /*move*/) {
    _position = {_position.x + x, _position.y + y, _position.z + z, 1.0f};
    return ZOHT_OK;
}

ZohtStatus PointSound::PinPosition(const Listener& listener) {
    // A sound with no reach is refused before anything is pinned, and it is marked out of range so
    // that an earlier result does not linger.
    if (_maxDistance <= 0.0f) {
        _inRange = false;
        return ZOHT_REFUSED;
    }
    PinAt(_position, listener, _extent);
    return ZOHT_OK;
}

ZohtStatus PointSound::CalcPanning(const Listener& listener, LocalPanning& panning, Math::Vector& local) {
    local = listener.ViewMatrix().Apply(_pinned);
    panning = LocalPosToPanning(local, SpreadRange(_nearSpread), ZohtLay::GetCoordinateType());
    return ZOHT_OK;
}

SourceRange SoundSourceObject::SpreadRange(float nearSpread) const {
    SourceRange range = Range();
    // Works on a copy, so the near spread applies to this one calculation and the other values
    // stay as Range gives them.
    range.nearSpread = nearSpread;
    return range;
}

// Everywhere ---------------------------------------------------------------------------------------------------------

ZohtStatus AmbientSound::PinPosition(const Listener& /*listener*/) {
    _pinned = {0.0f, 0.0f, 0.0f, 1.0f};
    _inRange = true;
    return ZOHT_OK;
}

ZohtStatus AmbientSound::CalcPanning(const Listener& /*listener*/, LocalPanning& panning, Math::Vector& local) {
    // The listener plays no part: the sound has full volume and no direction wherever the listener
    // stands or looks.
    panning = {.volume = 1.0f, .angle = 0.0f, .spread = 0.0f, .height = 0.0f};
    local = {0.0f, 0.0f, 0.0f, 1.0f};
    return ZOHT_OK;
}

// A direction --------------------------------------------------------------------------------------------------------

void DirectionSound::InitializeKind(const SOUNDOBJECTPARAM& param) {
    // The w of 0 marks a direction, which the view matrix turns but does not shift. A zero vector
    // stays zero and ends up with an angle of 0.
    _direction = Math::Normalise3({param.direction.x, param.direction.y, param.direction.z, 0.0f});
}

ZohtStatus DirectionSound::PinPosition(const Listener& /*listener*/) {
    // The pin is only the unit direction taken as a point by the world origin; CalcPanning works
    // from _direction instead.
    _pinned = Point(_direction);
    _inRange = true;
    return ZOHT_OK;
}

ZohtStatus DirectionSound::CalcPanning(const Listener& listener, LocalPanning& panning, Math::Vector& local) {
    local = listener.ViewMatrix().Apply(_direction);
    panning = HearFromDirection(_direction, listener, _curve, ZohtLay::GetCoordinateType());
    return ZOHT_OK;
}

// A moving point -----------------------------------------------------------------------------------------------------

void DynamicSound::InitializeKind(const SOUNDOBJECTPARAM& param) {
    // Cleared first so that a parameter source matching neither branch leaves 0, the distance that
    // PinPosition refuses.
    _maxDistance = 0.0f;
    if (param.parameterSource == kOwnParameters) {
        _maxDistance = param.maxDistance;
        _minDistance = param.minDistance;
        _nearSpread = param.nearSpread;
        _current = _previous = Point(param.position);
        _noObstruction = param.noObstruction;
        _doppler = param.dopplerFactor;
        _extent = param.verticalExtent;
        _playOutOfRange = param.playOutOfRange;
        _parameters = ParameterState::Read;
    } else if (param.parameterSource == kBankParameters) {
        _parameters = ParameterState::FromBank;
    }
}

ZohtStatus DynamicSound::SetPosition(float x, float y, float z) {
    // Setting both places makes this a jump: the source adds no displacement of its own to the
    // doppler. The moved mark is still set, so the next Update works the pitch out afresh and a
    // pitch from earlier movement does not stay.
    _current = _previous = {x, y, z, 1.0f};
    _moved = true;
    return ZOHT_OK;
}

ZohtStatus DynamicSound::MovePosition(float x, float y, float z) {
    // The previous place is left alone until Update catches it up, so several moves within one
    // tick count as one movement from the first start to the last end.
    _current = {x, y, z, 1.0f};
    _moved = true;
    return ZOHT_OK;
}

ZohtStatus DynamicSound::AddPosition(float x, float y, float z, bool move) {
    _current = {_current.x + x, _current.y + y, _current.z + z, 1.0f};
    if (!move) {
        _previous = _current;
    }
    _moved = true;
    return ZOHT_OK;
}

ZohtStatus DynamicSound::GetPosition(Math::Vector& position) const {
    position = _current;
    return ZOHT_OK;
}

bool DynamicSound::ReadBankParameters() {
    Driver::SOUNDPARAMETERS parameters;
    // On failure no field changes and the state stays FromBank, so the next PinPosition tries
    // again.
    if (GetSourceParameters(parameters) != ZOHT_OK) {
        return false;
    }
    const SABSOUNDHEADER& record = parameters.record;
    _maxDistance = record.param1C;
    _minDistance = record.param2C;
    _nearSpread = record.param28;
    _noObstruction = (record.soundFlags & kNoObstructionFlags) != 0;
    // Older records do not hold this field, so it is read only from the version that has it; the 0
    // used otherwise switches doppler off in Update.
    _doppler = record.version >= kDopplerVersion ? record.param48 : 0.0f;
    _playOutOfRange = (record.soundFlags & kDynamicOutOfRangeFlags) != 0;
    _followListener = record.version >= kFollowListenerVersion && (record.soundFlags2 & kFollowListenerFlag) != 0;
    _parameters = ParameterState::Read;
    return true;
}

ZohtStatus DynamicSound::PinPosition(const Listener& listener) {
    if (_parameters == ParameterState::FromBank) {
        // A bank that is still loading is not an error: the sound counts as out of range and the
        // answer is OK. Only a ready bank whose parameters cannot be read is refused.
        if (!_bank.IsReady()) {
            _inRange = false;
            return ZOHT_OK;
        }
        if (!ReadBankParameters()) {
            _inRange = false;
            return ZOHT_REFUSED;
        }
    }
    if (_maxDistance <= 0.0f) {
        _inRange = false;
        return ZOHT_REFUSED;
    }
    // While the sound has a state, its place is rebuilt from the local position that CalcPanning
    // stored last, so it turns and travels with the listener and new positions do not show. Before
    // it starts, the ordinary pin at _current is used, which gives CalcPanning the first local
    // position to store.
    if (_followListener && Sound().GetState() != ZOHT_SOUND_NONE) {
        // It keeps its place about the listener while it plays.
        _pinned = FromListenerSpace(_lastLocal, listener);
        const Math::Vector apart = Minus(_pinned, listener.Position());
        _inRange = std::sqrt(Math::Dot3(apart, apart)) < _maxDistance;
        return ZOHT_OK;
    }
    PinAt(_current, listener, _extent);
    return ZOHT_OK;
}

ZohtStatus DynamicSound::CalcPanning(const Listener& listener, LocalPanning& panning, Math::Vector& local) {
    local = listener.ViewMatrix().Apply(_pinned);
    _lastLocal = local;
    panning = LocalPosToPanning(local, SpreadRange(_nearSpread), ZohtLay::GetCoordinateType());
    return ZOHT_OK;
}

ZohtStatus DynamicSound::Update(float seconds) {
    // Time gathers over ticks without a move: a move seen on the third tick of 0.02 s is spread
    // over 0.06 s, not 0.02.
    _sinceMove += seconds;
    if (_moved) {
        const Listener* listener = ListenerManager::GetListener();
        if (_doppler > 0.0f && listener != nullptr) {
            SetDopplerPitch(
                DopplerPitch(_current, _previous, listener->Position(), listener->Velocity(), _doppler, _sinceMove));
        }
        // Done after the pitch, which needs the old place, and even without a listener, so that a
        // listener arriving later does not hear an old displacement.
        _previous = _current;
        _moved = false;
        _sinceMove = 0.0f;
    }
    return SoundSourceObject::Update(seconds);
}

// The nearest point of a shape ---------------------------------------------------------------------------------------

void PolygonSound::InitializeKind(const SOUNDOBJECTPARAM& param) {
    _maxDistance = param.maxDistance;
    _minDistance = param.minDistance;
    _nearSpread = param.nearSpread;
    _shape = param.shape;
    // The record holds no more than 16.
    _count = std::clamp(param.vertexCount, 0, kMaxPolygonVertices);
    for (int index = 0; index < _count; ++index) {
        // With w = 1 at every vertex, points interpolated along an edge keep w = 1 as well.
        _vertices[index] = Point(param.vertices[index]);
    }
    _noObstruction = param.noObstruction;
    _extent = param.verticalExtent;
    _playOutOfRange = param.playOutOfRange;
}

ZohtStatus PolygonSound::AddPosition(float x, float y, float z, bool /*move*/) {
    for (int index = 0; index < _count; ++index) {
        _vertices[index] = {_vertices[index].x + x, _vertices[index].y + y, _vertices[index].z + z, 1.0f};
    }
    return ZOHT_OK;
}

ZohtStatus PolygonSound::PinPosition(const Listener& listener) {
    // The count is tested here because the search reads vertex 0 straight away and must not be
    // given an empty span.
    if (_maxDistance <= 0.0f || _count < 1) {
        _inRange = false;
        return ZOHT_REFUSED;
    }
    const Math::Vector nearest =
        FindNearestPolygonPoint(_shape, std::span(_vertices).first(_count), listener.Position(), _face);
    PinAt(nearest, listener, _extent);
    return ZOHT_OK;
}

ZohtStatus PolygonSound::CalcPanning(const Listener& listener, LocalPanning& panning, Math::Vector& local) {
    local = listener.ViewMatrix().Apply(_pinned);
    // Over the face the sideways offset is dropped, so LocalPosToPanning returns with angle and
    // spread 0 and a volume set by height alone: a local position of (3, -4, 0) counts as distance
    // 4, not 5. The face comes from the search in PinPosition.
    if (_face[0] >= 0 && IsListenerOverFace(std::span(_vertices).first(_count), _face, _extent, listener)) {
        local.x = 0.0f;
        local.z = 0.0f;
    }
    panning = LocalPosToPanning(local, SpreadRange(_nearSpread), ZohtLay::GetCoordinateType());
    return ZOHT_OK;
}

}  // namespace QARN::Sd::Lay
