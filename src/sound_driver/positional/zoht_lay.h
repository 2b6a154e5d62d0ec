#pragma once

#include <array>
#include <mutex>

#include "sound_driver/foundation/containers.h"
#include "sound_driver/foundation/handle.h"
#include "sound_driver/positional/listener.h"

// The positional layer: sounds placed in space around one listener, on a thread of their own that wakes every 32 ms.
// Every change that another thread asks for reaches that thread through the layer's own action queue; the layer never
// touches a voice, only the sounds it creates through their controllers.

namespace QARN::Sd::Driver {
class SoundCallback;
}

namespace QARN::Sd::Lay {

struct SOUNDOBJECTPARAM;
class SoundObjectManagerCallback;

/// What the layer's queue carries out. The values are fixed: they say what a record holds.
enum class ActionType : std::int32_t {
    DestroyPage = 0,
    SetListener = 1,
    MoveListener = 2,
    SetListenerMatrix = 3,
    MoveListenerMatrix = 4,
    Activate = 5,
    PlayMusic = 6,
    SetPosition = 7,
    MovePosition = 8,
    AddPosition = 9,
    Destroy = 10,
    SetPitch = 11,
    SetZeroOne = 12,
    SetVolume = 13,
    SetSwitchValue = 14,
    Suspend = 15,
    Resume = 16
};

/// One request for the layer's thread. Only the fields that its type reads are filled.
struct ACTION {
    ActionType type = ActionType::Activate;
    /// Allocated outside the pool, and freed once carried out.
    bool overflow = false;
    /// The object's handle, for an object action.
    ZohtHandle handle = 0;
    int page = 0;
    /// Position, front and up for a listener; a matrix; or the values of an object action in their order.
    std::array<float, 16> values{};
    std::array<std::int32_t, 2> ints{};
    bool flag = false;
};

/// Hands records from a fixed pool to any thread, and carries them out on the layer's thread in order.
class ActionManager {
public:
    static ZohtStatus Initialize(int count);
    static ZohtStatus Release();
    /// Takes a free record and keeps the queue locked until PushAction, so that filling and queuing are one step.
    /// Beyond the pool a record is allocated; ZOHT_NO_ACTION_RECORD only when that fails.
    static ZohtStatus PopAction(ACTION*& action);
    static ZohtStatus PushAction(ACTION* action);
    /// Pop, fill with `action` and push.
    static ZohtStatus Post(const ACTION& action);
    /// Carries out what is queued: the pooled records first, then those allocated beyond the pool.
    static ZohtStatus Update(float seconds);
};

class ListenerManager {
public:
    static ZohtStatus Initialize(CoordinateType coordinates);
    static ZohtStatus Release();
    static ZohtStatus Update(float seconds);
    /// Null while the layer is not running. Read on the layer's thread.
    static Listener* GetListener();
};

/// Queues changes of the listener.
class ListenerController {
public:
    ZohtStatus SetTransformation(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy,
                                 float uz) const;
    ZohtStatus MoveTransformation(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy,
                                  float uz) const;
};

/// A numbered group of positional sounds, which can be destroyed together.
class Page : public ZohtObject<MemoryCategory::Positional> {
public:
    ZohtStatus Initialize(int capacity);
    /// Forgets the handles of objects that have gone.
    ZohtStatus Update(float seconds);
    /// When the page is full, the new object is stopped at once and the list's refusal returned.
    ZohtStatus CreateSoundObject(ZohtHandle& handle, const SOUNDOBJECTPARAM& param, Driver::SoundCallback* callback,
                                 void* userData);
    ZohtStatus DestroyAllSoundObject();
    int Count() const;

private:
    mutable std::recursive_mutex _mutex;
    FixedList<ZohtHandle, MemoryCategory::Positional> _handles;
};

class PageManager {
public:
    struct INIT_PARAM {
        int pageCount = 1;
        int capacity = 1;
    };

    static ZohtStatus Initialize(const INIT_PARAM& param);
    static ZohtStatus Release();
    static ZohtStatus Update(float seconds);
    /// Null for an index outside the pages.
    static Page* GetPage(int index);
};

class PageController {
public:
    PageController() = default;
    explicit PageController(int index) : _index(index) {}

    /// -1 for a page that does not exist. `handle` is the new object's whenever one was made, else 0.
    ZohtStatus CreateSoundObject(ZohtHandle& handle, const SOUNDOBJECTPARAM& param,
                                 Driver::SoundCallback* callback = nullptr, void* userData = nullptr) const;

private:
    int _index = -1;
};

/// Starts and ends the layer, and owns its thread.
class ZohtLay {
public:
    struct INIT_PARAM {
        int numPages = 1;
        int numSoundObjects = 128;
        int numActions = 512;
        SoundObjectManagerCallback* obstructionCallback = nullptr;
        int threadPriority = 0;
        int threadOption1 = -1;
        int threadOption2 = 0;
        int coordinateType = static_cast<int>(CoordinateType::RightHanded);
        float autoInteriorPanThreshold = 1.0f;
    };

    /// 0 also when it runs already. Refused before the driver runs, and for a coordinate type other than 1 or 2.
    static ZohtStatus Initialize(const INIT_PARAM& param);
    static bool Initialized();
    /// Destroys every object, letting each one finish through its own way out, before the pools go.
    static ZohtStatus Release();
    static ZohtStatus GetPage(PageController& page, int index);
    static ListenerController GetListenerController() { return {}; }
    static CoordinateType GetCoordinateType();

    /// One pass of the layer, on its thread, or by the host when the driver is stepped by hand.
    static void Tick();
    /// For a driver stepped by hand: a tick for every 32 ms that have passed.
    static void Step(float seconds);
};

}  // namespace QARN::Sd::Lay
