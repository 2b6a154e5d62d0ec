#pragma once

#include "sound_driver/positional/sound_object.h"

// The five kinds of positional sound. Each reads its own fields of the creation record and decides, on every tick,
// which point it sounds from and how the listener hears that point.

namespace QARN::Sd::Lay {

/// A fixed point, which may stretch vertically toward the listener.
class PointSound final : public SoundSourceObject {
public:
    explicit PointSound(ZohtHandle handle) : SoundSourceObject(handle) {}

    SoundObjectKind GetType() const override { return SoundObjectKind::Point; }
    ZohtStatus AddPosition(float x, float y, float z, bool move) override;
    ZohtStatus PinPosition(const Listener& listener) override;
    ZohtStatus CalcPanning(const Listener& listener, LocalPanning& panning, Math::Vector& local) override;
    bool GetPlayOutOfRange() const override { return _playOutOfRange; }

private:
    void InitializeKind(const SOUNDOBJECTPARAM& param) override;

    Math::Vector _position{0.0f, 0.0f, 0.0f, 1.0f};
    float _nearSpread = 0.0f;
    float _extent = 0.0f;
    bool _playOutOfRange = false;
};

/// Everywhere at full volume, from no direction.
class AmbientSound final : public SoundSourceObject {
public:
    explicit AmbientSound(ZohtHandle handle) : SoundSourceObject(handle) {}

    SoundObjectKind GetType() const override { return SoundObjectKind::Ambient; }
    ZohtStatus PinPosition(const Listener& listener) override;
    ZohtStatus CalcPanning(const Listener& listener, LocalPanning& panning, Math::Vector& local) override;
    bool HasDistance() const override { return false; }
};

/// From a fixed direction of the world at full volume: only its pan follows the listener's heading.
class DirectionSound final : public SoundSourceObject {
public:
    explicit DirectionSound(ZohtHandle handle) : SoundSourceObject(handle) {}

    SoundObjectKind GetType() const override { return SoundObjectKind::Direction; }
    ZohtStatus PinPosition(const Listener& listener) override;
    ZohtStatus CalcPanning(const Listener& listener, LocalPanning& panning, Math::Vector& local) override;
    bool HasDistance() const override { return false; }

private:
    void InitializeKind(const SOUNDOBJECTPARAM& param) override;

    Math::Vector _direction{};
};

/// A point that moves, with the doppler effect of its movement. Its distances come from the creation record or from
/// the sound's record in its bank, read once the bank is ready.
class DynamicSound final : public SoundSourceObject {
public:
    /// Where its distances come from.
    static constexpr int kBankParameters = 0;
    static constexpr int kOwnParameters = 1;

    explicit DynamicSound(ZohtHandle handle) : SoundSourceObject(handle) {}

    SoundObjectKind GetType() const override { return SoundObjectKind::Dynamic; }
    ZohtStatus Update(float seconds) override;
    /// A jump, which gives no doppler.
    ZohtStatus SetPosition(float x, float y, float z) override;
    /// A movement, whose displacement gives the doppler.
    ZohtStatus MovePosition(float x, float y, float z) override;
    ZohtStatus AddPosition(float x, float y, float z, bool move) override;
    ZohtStatus GetPosition(Math::Vector& position) const override;
    ZohtStatus PinPosition(const Listener& listener) override;
    ZohtStatus CalcPanning(const Listener& listener, LocalPanning& panning, Math::Vector& local) override;
    bool GetPlayOutOfRange() const override { return _playOutOfRange; }

private:
    enum class ParameterState { None = 0, FromBank = 1, Read = 2 };

    void InitializeKind(const SOUNDOBJECTPARAM& param) override;
    bool ReadBankParameters();

    Math::Vector _previous{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector _current{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector _lastLocal{0.0f, 0.0f, 0.0f, 1.0f};
    float _nearSpread = 0.0f;
    float _doppler = 0.0f;
    float _sinceMove = 0.0f;
    bool _moved = false;
    ParameterState _parameters = ParameterState::None;
    float _extent = 0.0f;
    bool _playOutOfRange = false;
    bool _followListener = false;
};

/// The nearest point of a set of points, a line or a surface.
class PolygonSound final : public SoundSourceObject {
public:
    explicit PolygonSound(ZohtHandle handle) : SoundSourceObject(handle) {}

    SoundObjectKind GetType() const override { return SoundObjectKind::Polygon; }
    ZohtStatus AddPosition(float x, float y, float z, bool move) override;
    ZohtStatus PinPosition(const Listener& listener) override;
    ZohtStatus CalcPanning(const Listener& listener, LocalPanning& panning, Math::Vector& local) override;
    bool GetPlayOutOfRange() const override { return _playOutOfRange; }

private:
    void InitializeKind(const SOUNDOBJECTPARAM& param) override;

    float _nearSpread = 0.0f;
    PolygonShape _shape = PolygonShape::Points;
    int _count = 0;
    std::array<Math::Vector, kMaxPolygonVertices> _vertices{};
    float _extent = 0.0f;
    bool _playOutOfRange = false;
    PolygonFace _face = kNoPolygonFace;
};

}  // namespace QARN::Sd::Lay
