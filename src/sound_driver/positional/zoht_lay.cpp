/*
 * Runs the positional layer: it starts and ends the managers, keeps the thread that sleeps 32 ms
 * between ticks, and brings requests to that thread through a queue. Post copies a request into a
 * pooled record, or into an allocated one when the pool is empty. A tick carries out the queue and
 * then updates listener, pages and objects, holding the object manager's mutex throughout. When
 * the driver is stepped by hand no thread starts, and Step makes the same ticks from the time it
 * is given. Release ticks until no object is left and only then frees the pools.
 */
#include "sound_driver/positional/zoht_lay.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <new>

#include "sound_driver/control/environment.h"
#include "sound_driver/control/facade.h"
#include "sound_driver/foundation/platform.h"
#include "sound_driver/positional/sound_object.h"

namespace QARN::Sd::Lay {
namespace {

using Lock = std::scoped_lock<std::recursive_mutex>;

// The same interval twice, 32,000 microseconds and 0.032 seconds: the first paces the thread, the
// second the ticks made by Step and Release. Change them together.
constexpr std::chrono::microseconds kTickInterval{32'000};
constexpr float kTickSeconds = 0.032f;

// The module.
std::recursive_mutex moduleMutex;
// Atomic because Post reads it from other threads without taking moduleMutex.
std::atomic<bool> initialized = false;
CoordinateType coordinates = CoordinateType::RightHanded;
std::atomic<bool> stopping = false;
// The clock at the last Tick, from which the next one measures its seconds.
std::int64_t previousTick = 0;
std::thread thread;
SoundObjectManagerCallback* userCallback = nullptr;
// Time given to Step that has not yet filled a whole tick.
float steppedSeconds = 0.0f;

/// What the object manager holds: forwards to the host's handler when there is one.
class ObstructionHandler final : public SoundObjectManagerCallback {
public:
    void OnObstruction(ONOBSTRUCTIONINFO& info) override {
        // Looked up at each call, since the object manager receives this handler before Initialize
        // has stored the host's.
        if (userCallback != nullptr) {
            userCallback->OnObstruction(info);
        }
    }
};
ObstructionHandler obstructionHandler;

// The action queue.
std::recursive_mutex actionMutex;
// The two queues below hold pointers into this array, so it must not be resized while they are in
// use.
Array<ACTION, MemoryCategory::Positional> pool;
FixedQueue<ACTION*, MemoryCategory::Positional> freeActions;
FixedQueue<ACTION*, MemoryCategory::Positional> pendingActions;
List<ACTION, MemoryCategory::Positional> overflowActions;

std::unique_ptr<Listener> listener;

/// A view matrix from its rows; one that is not yet a view matrix is inverted as a rigid transform.
Math::Matrix MatrixOf(const ACTION& action) {
    Math::Matrix matrix;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The values lie row by row: row 2, column 3 is values[11].
            matrix.rows[row][column] = action.values[row * 4 + column];
        }
    }
    // The flag says that the matrix is a view matrix already.
    if (action.flag) {
        return matrix;
    }
    // The inverse of a rotation is its transpose, and the translation in the last column becomes
    // minus that transpose times the old translation. With no rotation, (1, 2, 3) turns into (-1,
    // -2, -3). This holds only for a matrix without scale or shear.
    Math::Matrix inverse;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            inverse.rows[row][column] = matrix.rows[column][row];
        }
    }
    for (int row = 0; row < 3; ++row) {
        inverse.rows[row][3] = -(inverse.rows[row][0] * matrix.rows[0][3] + inverse.rows[row][1] * matrix.rows[1][3] +
                                 inverse.rows[row][2] * matrix.rows[2][3]);
    }
    inverse.rows[3] = {0.0f, 0.0f, 0.0f, 1.0f};
    return inverse;
}

void ExecuteListener(const ACTION& action) {
    if (!listener) {
        return;
    }
    const auto& v = action.values;
    switch (action.type) {
        case ActionType::SetListener:
            listener->SetTransformation(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
            break;
        case ActionType::MoveListener:
            listener->MoveTransformation(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
            break;
        default:
            // Both matrix actions end up here and are carried out alike.
            listener->SetMatrix(MatrixOf(action));
            break;
    }
}

void ExecuteObject(const ACTION& action) {
    SoundSourceObject* object = SoundObjectManager::GetSoundObject(action.handle);
    // The object may have ended between the posting and this tick; its action is then dropped
    // without a report.
    if (object == nullptr) {
        return;
    }
    const auto& v = action.values;
    switch (action.type) {
        case ActionType::PlayMusic:
            // Set before Activate, so that the music parameters are in place when the object
            // starts.
            object->SetMusicPlayParam(action.ints[0], action.ints[1]);
            object->Activate(v[0], v[1]);
            break;
        case ActionType::Activate:
            object->Activate(v[0], v[1]);
            break;
        case ActionType::SetPosition:
            object->SetPosition(v[0], v[1], v[2]);
            break;
        case ActionType::MovePosition:
            object->MovePosition(v[0], v[1], v[2]);
            break;
        case ActionType::AddPosition:
            object->AddPosition(v[0], v[1], v[2], action.flag);
            break;
        case ActionType::Destroy:
            object->Destroy(v[0]);
            break;
        case ActionType::SetPitch:
            object->SetPitch(v[0], v[1]);
            break;
        case ActionType::SetZeroOne:
            object->SetZeroOne(action.ints[0], v[0], v[1]);
            break;
        case ActionType::SetVolume:
            object->SetVolume(v[0], v[1]);
            break;
        case ActionType::SetSwitchValue:
            object->SetSwitchValue(v[0]);
            break;
        case ActionType::Suspend:
            object->Suspend(v[0]);
            break;
        case ActionType::Resume:
            object->Resume(v[0]);
            break;
        default:
            break;
    }
}

// Runs inside a tick with the object mutex held, which keeps the object pointers found on the way
// valid.
void Execute(const ACTION& action) {
    switch (action.type) {
        case ActionType::DestroyPage:
            if (Page* page = PageManager::GetPage(action.page); page != nullptr) {
                page->DestroyAllSoundObject();
            }
            break;
        case ActionType::SetListener:
        case ActionType::MoveListener:
        case ActionType::SetListenerMatrix:
        case ActionType::MoveListenerMatrix:
            ExecuteListener(action);
            break;
        default:
            ExecuteObject(action);
            break;
    }
}

// The order matters: actions come first so that a move posted before the tick counts in it, and
// the listener comes before the objects because they are pinned against it. One lock over all four
// steps keeps other threads from creating or removing objects halfway.
void TickWith(float seconds) {
    const Lock lock(SoundObjectManager::GetMutex());
    ActionManager::Update(seconds);
    ListenerManager::Update(seconds);
    PageManager::Update(seconds);
    SoundObjectManager::Update(seconds);
}

void Work() {
    // Looked at between ticks only, so a stop takes effect after the running tick and its sleep.
    while (!stopping) {
        ZohtLay::Tick();
        std::this_thread::sleep_for(kTickInterval);
    }
}

/// Stops at the first manager that refuses; those started before it stay as they are.
ZohtStatus StartManagers(const ZohtLay::INIT_PARAM& param) {
    if (const ZohtStatus status = ActionManager::Initialize(param.numActions); status < 0) {
        return status;
    }
    if (const ZohtStatus status = ListenerManager::Initialize(coordinates); status < 0) {
        return status;
    }
    // Each page can hold as many handles as there are objects: with 128 objects, a single page may
    // take all 128.
    if (const ZohtStatus status =
            PageManager::Initialize({.pageCount = param.numPages, .capacity = param.numSoundObjects});
        status < 0) {
        return status;
    }
    return SoundObjectManager::Initialize({.count = param.numSoundObjects, .callback = &obstructionHandler});
}

}  // namespace

// The action queue ---------------------------------------------------------------------------------------------------

ZohtStatus ActionManager::Initialize(int count) {
    const Lock lock(actionMutex);
    // At least one record, even for a count of 0 or less.
    pool.assign(static_cast<std::size_t>(std::max(count, 1)), ACTION{});
    // Each queue has room for the whole pool, so a pooled record finds a place in whichever one it
    // goes to.
    freeActions.Initialize(static_cast<int>(pool.size()));
    pendingActions.Initialize(static_cast<int>(pool.size()));
    overflowActions.clear();
    for (ACTION& action : pool) {
        freeActions.Push(&action);
    }
    return ZOHT_OK;
}

ZohtStatus ActionManager::Release() {
    // Actions still waiting are dropped, not carried out.
    const Lock lock(actionMutex);
    overflowActions.clear();
    freeActions.Release();
    pendingActions.Release();
    FreeStorage(pool);
    return ZOHT_OK;
}

ZohtStatus ActionManager::PopAction(ACTION*& action) {
    // Locked by hand because the lock outlives this call. Each success must be followed by
    // PushAction on the same thread; a failed allocation unlocks here, and PushAction must then
    // not be called.
    actionMutex.lock();
    if (freeActions.Pop(action)) {
        action->overflow = false;
        return ZOHT_OK;
    }
    try {
        overflowActions.emplace_back();
    } catch (const std::bad_alloc&) {
        actionMutex.unlock();
        action = nullptr;
        return ZOHT_NO_ACTION_RECORD;
    }
    action = &overflowActions.back();
    action->overflow = true;
    return ZOHT_OK;
}

ZohtStatus ActionManager::PushAction(ACTION* action) {
    // An overflow record already stands in its list since PopAction, so only a pooled one still
    // has to be queued.
    const ZohtStatus status = action->overflow ? ZOHT_OK : pendingActions.Push(action);
    actionMutex.unlock();
    return status;
}

ZohtStatus ActionManager::Post(const ACTION& action) {
    if (!ZohtLay::Initialized()) {
        return ZOHT_NOT_INITIALIZED;
    }
    ACTION* record = nullptr;
    if (const ZohtStatus status = PopAction(record); status != ZOHT_OK) {
        return status;
    }
    // The copy replaces the whole record, including this mark, so it is kept and put back. An
    // overflow record that lost it would be queued a second time as a pooled one and carried out
    // twice.
    const bool overflow = record->overflow;
    *record = action;
    record->overflow = overflow;
    return PushAction(record);
}

ZohtStatus ActionManager::Update(float /*seconds*/) {
    for (;;) {
        // A copy, so that the action runs without the queue's lock: other threads can go on
        // posting, and an action may itself post another, which this same loop then picks up.
        ACTION action;
        ACTION* pooled = nullptr;
        {
            const Lock lock(actionMutex);
            if (pendingActions.Pop(pooled)) {
                action = *pooled;
            } else if (!overflowActions.empty()) {
                action = overflowActions.front();
                overflowActions.pop_front();
            } else {
                return ZOHT_OK;
            }
        }
        Execute(action);
        // A pooled record goes back for reuse; an overflow one was already freed by pop_front.
        if (pooled != nullptr) {
            const Lock lock(actionMutex);
            freeActions.Push(pooled);
        }
    }
}

// The listener -------------------------------------------------------------------------------------------------------

ZohtStatus ListenerManager::Initialize(CoordinateType type) {
    listener = std::make_unique<Listener>(type);
    return listener ? ZOHT_OK : ZOHT_REFUSED;
}

ZohtStatus ListenerManager::Release() {
    listener.reset();
    return ZOHT_OK;
}

ZohtStatus ListenerManager::Update(float seconds) {
    // A missing listener counts as success.
    return listener ? listener->Update(seconds) : ZOHT_OK;
}

Listener* ListenerManager::GetListener() {
    return listener.get();
}

// Only queues the change; the listener itself moves when the next tick carries it out.
ZohtStatus ListenerController::SetTransformation(float px, float py, float pz, float fx, float fy, float fz, float ux,
                                                 float uy, float uz) const {
    return ActionManager::Post({.type = ActionType::SetListener, .values = {px, py, pz, fx, fy, fz, ux, uy, uz}});
}

ZohtStatus ListenerController::MoveTransformation(float px, float py, float pz, float fx, float fy, float fz, float ux,
                                                  float uy, float uz) const {
    return ActionManager::Post({.type = ActionType::MoveListener, .values = {px, py, pz, fx, fy, fz, ux, uy, uz}});
}

// The module ---------------------------------------------------------------------------------------------------------

ZohtStatus ZohtLay::Initialize(const INIT_PARAM& param) {
    const Lock lock(moduleMutex);
    if (initialized) {
        return ZOHT_OK;
    }
    if (!Driver::Zoht::Initialized()) {
        return ZOHT_REFUSED;
    }
    Driver::Environment::autoInteriorPanThreshold_ = param.autoInteriorPanThreshold;
    if (param.coordinateType != static_cast<int>(CoordinateType::RightHanded) &&
        param.coordinateType != static_cast<int>(CoordinateType::LeftHanded)) {
        return ZOHT_REFUSED;
    }
    // Must be set before StartManagers, which hands it to the listener.
    coordinates = static_cast<CoordinateType>(param.coordinateType);
    if (const ZohtStatus status = StartManagers(param); status < 0) {
        return status;
    }
    userCallback = param.obstructionCallback;
    // Taken after the managers have started, so that the first tick does not count the time spent
    // on setup.
    previousTick = Timer::GetTimeUSec();
    steppedSeconds = 0.0f;
    // Still true after an earlier Release, and the new thread would leave its loop at once if it
    // were not cleared before the start.
    stopping = false;
    initialized = true;
    // A driver stepped by hand steps the layer too.
    return Driver::Zoht::IsSteppedByHand() ? ZOHT_OK : StartThread(thread, "ZohtLayUpdate", Work);
}

bool ZohtLay::Initialized() {
    return initialized;
}

ZohtStatus ZohtLay::Release() {
    const Lock lock(moduleMutex);
    if (!initialized) {
        return ZOHT_OK;
    }
    // The thread is joined before the loop below, so that only this call ticks from here on.
    stopping = true;
    JoinThread(thread);
    // Objects may need several passes to finish, so each round asks again, ticks the layer and
    // waits for the driver. Asking again also reaches an object created in the meantime.
    while (SoundObjectManager::GetUsingCount() > 0) {
        SoundObjectManager::DestroyAll();
        TickWith(kTickSeconds);
        Driver::Zoht::AwaitUpdate();
    }
    ActionManager::Release();
    SoundObjectManager::Release();
    PageManager::Release();
    ListenerManager::Release();
    initialized = false;
    return ZOHT_OK;
}

ZohtStatus ZohtLay::GetPage(PageController& page, int index) {
    // The index is not checked here; one without a page shows when CreateSoundObject refuses.
    page = PageController(index);
    return ZOHT_OK;
}

CoordinateType ZohtLay::GetCoordinateType() {
    return coordinates;
}

void ZohtLay::Tick() {
    const std::int64_t now = Timer::GetTimeUSec();
    // The difference is taken in whole clock units and divided as a double, since a float could
    // not hold a large clock value exactly.
    const auto seconds = static_cast<float>(static_cast<double>(now - previousTick) / Timer::GetFrequency());
    previousTick = now;
    TickWith(seconds);
}

void ZohtLay::Step(float seconds) {
    if (!initialized || stopping) {
        return;
    }
    // The remainder carries over: Step(0.05) makes one tick and keeps 0.018, and a second
    // Step(0.05) reaches 0.068, makes two ticks and keeps 0.004.
    steppedSeconds += seconds;
    while (steppedSeconds >= kTickSeconds) {
        steppedSeconds -= kTickSeconds;
        TickWith(kTickSeconds);
    }
}

}  // namespace QARN::Sd::Lay
