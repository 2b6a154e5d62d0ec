#pragma once

#include <array>
#include <functional>
#include <mutex>

#include "sound_driver/control/controllers.h"
#include "sound_driver/foundation/dynamic_value.h"
#include "sound_driver/positional/geometry.h"
#include "sound_driver/positional/zoht_lay.h"

namespace QARN::Sd::Lay {

/// The five kinds of positional sound, by how each finds the point it sounds from. The values are fixed.
enum class SoundObjectKind : std::int32_t { Dynamic = 1, Ambient = 2, Direction = 3, Point = 4, Polygon = 5 };

/// How a positional sound object is made. The kinds read only the fields that they name.
struct SOUNDOBJECTPARAM {
    SoundObjectKind kind = SoundObjectKind::Dynamic;
    /// 0: the bank is found by `soundId`.
    ZohtHandle bank = 0;
    int soundIndex = 0;
    int soundId = -1;

    /// Dynamic: 1 takes the fields below, 0 the positional fields of the sound's record in its bank.
    int parameterSource = 0;
    float maxDistance = 0.0f;
    float minDistance = 0.0f;
    float nearSpread = 0.0f;
    /// Dynamic and point.
    Math::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    bool noObstruction = false;
    /// Dynamic.
    float dopplerFactor = 0.0f;
    float verticalExtent = 0.0f;
    bool playOutOfRange = false;
    /// Direction.
    Math::Vector direction{0.0f, 0.0f, 0.0f, 0.0f};
    /// Polygon.
    PolygonShape shape = PolygonShape::Points;
    int vertexCount = 0;
    std::array<Math::Vector, kMaxPolygonVertices> vertices{};
};

/// How obstruction treats a source: not at all, a low-pass by distance, obstructed to targets, or held where it is.
enum class ObstructionMode : std::int32_t { None = 0, DistanceLowpass = 1, Obstructed = 2, Held = 3 };

/// What an obstruction handler is told of each source, and may rewrite.
struct ONOBSTRUCTIONINFO {
    struct SOURCEOBJINFO {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        ObstructionMode mode = ObstructionMode::None;
        ZohtHandle handle = 0;
        float volumeTarget = 1.0f;
        float lowpassTarget = 1.0f;
        float fadeTime = 0.0f;
    };

    int count = 0;
    SOURCEOBJINFO* sources = nullptr;
    std::array<float, 3> listenerPosition{};
};

/// The host's rules for what stands between a source and the listener. The system installs none.
class SoundObjectManagerCallback {
public:
    virtual ~SoundObjectManagerCallback() = default;
    virtual void OnObstruction(ONOBSTRUCTIONINFO& info) = 0;
};

/// A positional sound object: a handle of its own and the one who asked for it.
class SoundObject : public ZohtObject<MemoryCategory::Positional> {
public:
    /// What GetState answers; a finished object is freed by the manager.
    enum class Status { Constructed = 0, Initialised = 1, Active = 2, Suspended = 3, Finished = 5 };

    ZohtHandle GetHandle() const { return _handle; }
    /// Every kind of the layer sounds from a source.
    virtual bool IsSourceObject() const { return false; }

protected:
    ZohtHandle _handle = 0;
    void* _userData = nullptr;
    Driver::SoundCallback* _callback = nullptr;
};

/// A positional object that owns one driver sound or music: it decides on every tick whether that sound should exist,
/// creates it through its bank, and feeds it the volume, pitch, panning, distance and low-pass that its place, its
/// fades and the doppler effect give. The five kinds differ in where they sound from.
class SoundSourceObject : public SoundObject {
public:
    enum class State { Constructed = 0, Initialised = 1, Active = 2, Stopping = 3, Finished = 4 };

    explicit SoundSourceObject(ZohtHandle handle) { _handle = handle; }

    /// The distance volume and panning of a source at `local`, a point in the listener's space.
    static LocalPanning LocalPosToPanning(const Math::Vector& local, const SourceRange& range,
                                          CoordinateType coordinates);

    /// Refused for a bank that is missing or going, or an ID of -1 without a bank.
    virtual ZohtStatus Initialize(ZohtHandle handle, const SOUNDOBJECTPARAM& param, Driver::SoundCallback* callback,
                                  void* userData);
    /// Lets the bank go and tells the callback.
    void Finalize();
    /// The play request; only once.
    ZohtStatus Activate(float fadeInSeconds, float startSeconds);
    virtual ZohtStatus Update(float seconds);
    ZohtStatus Destroy(float fadeSeconds);
    ZohtStatus Suspend(float fadeSeconds);
    ZohtStatus Resume(float fadeSeconds);

    virtual SoundObjectKind GetType() const = 0;
    virtual ZohtStatus SetPosition(float /*x*/, float /*y*/, float /*z*/) { return ZOHT_OK; }
    virtual ZohtStatus MovePosition(float /*x*/, float /*y*/, float /*z*/) { return ZOHT_OK; }
    virtual ZohtStatus AddPosition(float /*x*/, float /*y*/, float /*z*/, bool /*move*/) { return ZOHT_OK; }
    virtual ZohtStatus GetPosition(Math::Vector& position) const;

    ZohtStatus SetVolume(float volume, float seconds);
    ZohtStatus SetPitch(float pitch, float seconds);
    ZohtStatus SetZeroOne(int slot, float value, float seconds);
    ZohtStatus SetSwitchValue(float value);
    /// Refused once the sound exists.
    ZohtStatus SetMusicPlayParam(int section, int mode);
    void SetDopplerPitch(float pitch);
    void ApplyObstruction(const ONOBSTRUCTIONINFO::SOURCEOBJINFO& info);

    // Getters, read from any thread under the manager's lock. Those that need the sound fail without it.
    Status GetState() const;
    ZohtHandle GetParentBankHandle() const { return _bank.GetHandle(); }
    ZohtHandle GetSoundHandle() const { return _sound; }
    ZohtStatus GetVolume(float& volume) const;
    ZohtStatus GetPitch(float& pitch) const;
    ZohtStatus GetZeroOne(int slot, float& value) const;
    ZohtStatus GetSwitchValue(float& value) const;
    ZohtStatus GetSourceParameters(Driver::SOUNDPARAMETERS& parameters) const;
    ZohtStatus GetSourceBankParameters(Driver::BANKPARAMETERS& parameters) const;
    bool IsSourceObject() const override { return true; }
    float GetMaxDistance() const { return _maxDistance; }
    float GetMinDistance() const { return _minDistance; }
    const Driver::SoundController& Sound() const { return _soundController; }

    /// The point it sounds from on this tick; negative when it cannot sound at all.
    virtual ZohtStatus PinPosition(const Listener& listener) = 0;
    /// What the listener hears from the pinned point; negative when it cannot say.
    virtual ZohtStatus CalcPanning(const Listener& listener, LocalPanning& panning, Math::Vector& local) = 0;
    virtual bool GetPlayOutOfRange() const { return false; }
    virtual bool HasDistance() const { return true; }
    bool TakesPartInObstruction() const;
    const Math::Vector& PinnedPosition() const { return _pinned; }
    ObstructionMode GetObstructionMode() const { return _obstruction.mode; }
    bool IsInRange() const { return _inRange; }

protected:
    /// The kind's own fields of the creation record.
    virtual void InitializeKind(const SOUNDOBJECTPARAM& /*param*/) {}
    SourceRange Range() const;
    SourceRange SpreadRange(float nearSpread) const;
    /// Applies the vertical extent to the pinned point and sets the in-range flag.
    void PinAt(Math::Vector point, const Listener& listener, float extent);
    bool SoundExists() const;
    bool IsMusicBank() const;

    Driver::BankController _bank;
    int _soundIndex = 0;
    Math::Vector _pinned{0.0f, 0.0f, 0.0f, 1.0f};
    bool _inRange = false;
    bool _noObstruction = false;
    float _maxDistance = 0.0f;
    float _minDistance = 0.0f;
    int _curve = kNoCurve;

private:
    struct Changes {
        bool volume = false;
        bool pitch = false;
        bool pan = false;
        bool lowpass = false;
    };
    struct Obstruction {
        ObstructionMode mode = ObstructionMode::None;
        float volumeTarget = 1.0f;
        float lowpassTarget = 1.0f;
        float fadeTime = 0.0f;
    };
    enum class CreateStage { WaitingForBank = 1, Ready = 2, Created = 3 };

    void AdvanceFades(float seconds, Changes& changes);
    void Place(const Listener& listener, Changes& changes);
    void FollowObstruction(Changes& changes);
    bool StartIfDue(Changes& changes);
    /// False when the sound was stopped for leaving the range.
    bool FollowSound();
    void Apply(const Changes& changes);
    void Begin();
    Driver::SOUNDPARAMETERS Parameters() const;

    State _state = State::Constructed;
    bool _suspended = false;
    int _suspendCount = 0;
    CreateStage _createStage = CreateStage::WaitingForBank;
    ZohtHandle _sound = 0;
    Driver::SoundController _soundController;
    bool _bankReferenced = false;
    float _distanceVolume = 1.0f;
    DynamicValue _userVolume{1.0f};
    DynamicValue _obstructionVolume{1.0f};
    float _dopplerPitch = 1.0f;
    DynamicValue _userPitch{1.0f};
    bool _dopplerChanged = false;
    DynamicValue _lowpass{1.0f};
    float _fadeInSeconds = 0.0f;
    float _startSeconds = 0.0f;
    float _switchValue = 0.0f;
    std::array<float, kZeroOneSlots> _zeroOne{};
    std::array<int, 2> _musicPlay{};
    LocalPanning _panning;
    float _distance = 0.0f;
    Obstruction _obstruction;
};

/// Keeps every positional object, and runs them once a tick. The lock guards the objects too: the layer's thread holds
/// it for the whole of a tick, and readers on other threads take it, always before the driver's own lock.
class SoundObjectManager {
public:
    struct INIT_PARAM {
        int count = 128;
        SoundObjectManagerCallback* callback = nullptr;
    };

    static ZohtStatus Initialize(const INIT_PARAM& param);
    static ZohtStatus Release();
    static ZohtStatus Update(float seconds);
    static void DestroyAll();
    static int GetUsingCount();
    static std::recursive_mutex& GetMutex();

    /// Refused, with handle 0, when the pool is full or the record is refused.
    static ZohtStatus CreateSoundObject(ZohtHandle& handle, const SOUNDOBJECTPARAM& param,
                                        Driver::SoundCallback* callback, void* userData);
    /// Null for a handle that names no live object.
    static SoundSourceObject* GetSoundObject(ZohtHandle handle);
};

/// Asks for an object's change through the layer's queue; refused for a handle that is not positional.
ZohtStatus QueueObjectAction(ZohtHandle handle, ActionType type, std::initializer_list<float> values = {},
                             std::array<std::int32_t, 2> ints = {}, bool flag = false);
/// Reads a live object under the manager's lock; -1 when the handle names none.
ZohtStatus ReadObject(ZohtHandle handle, const std::function<ZohtStatus(const SoundSourceObject&)>& read);

}  // namespace QARN::Sd::Lay
