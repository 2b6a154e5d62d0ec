/*
 * Keeps the pool of positional sound objects and the pages that group their handles. A creation
 * goes from PageController through a Page into the pool, and the page then remembers only the
 * handle, so an object that has gone is looked up as null instead of being reached through a stale
 * pointer. An update first pins the objects against the listener and lets the obstruction handler
 * adjust them, then updates them and removes the finished ones. One recursive mutex guards the
 * pool and the obstruction arrays, while each page guards its own handle list.
 */
#include <memory>

#include "sound_driver/foundation/handle_pool.h"
#include "sound_driver/positional/sound_kinds.h"

namespace QARN::Sd::Lay {
namespace {

using Lock = std::scoped_lock<std::recursive_mutex>;

/// Units as large as the largest kind.
constexpr std::size_t kUnitSize = std::max(
    {sizeof(PointSound), sizeof(AmbientSound), sizeof(DirectionSound), sizeof(DynamicSound), sizeof(PolygonSound)});

// Recursive because the calls nest on one thread: a tick holds it through GetMutex while the page
// and object updates below take it again.
std::recursive_mutex objectMutex;
HandlePool<SoundSourceObject, HandleKind::Positional, MemoryCategory::Positional> objects;
SoundObjectManagerCallback* obstructionCallback = nullptr;
/// Filled each tick for the obstruction handler.
Array<SoundSourceObject*, MemoryCategory::Positional> obstructed;
Array<ONOBSTRUCTIONINFO::SOURCEOBJINFO, MemoryCategory::Positional> obstructionInfo;

Array<std::unique_ptr<Page>, MemoryCategory::Positional> pages;

SoundSourceObject* Construct(SoundObjectKind kind) {
    switch (kind) {
        case SoundObjectKind::Dynamic:
            return objects.Create<DynamicSound>();
        case SoundObjectKind::Ambient:
            return objects.Create<AmbientSound>();
        case SoundObjectKind::Direction:
            return objects.Create<DirectionSound>();
        case SoundObjectKind::Point:
            return objects.Create<PointSound>();
        case SoundObjectKind::Polygon:
            return objects.Create<PolygonSound>();
        // An unknown kind makes nothing; CreateSoundObject turns the null into a refusal.
        default:
            return nullptr;
    }
}

/// Gathers the sources that obstruction may change, and lets the handler change them.
void Obstruct(const Listener& listener) {
    std::size_t count = 0;
    for (SoundSourceObject* object : objects) {
        // An object that cannot be pinned is only asked to end and is left out of obstruction. It
        // stays in the pool until a later step finds it Finished, so the loop never removes what
        // it walks over.
        if (object->PinPosition(listener) < 0) {
            object->Destroy(0.0f);
            continue;
        }
        // The arrays are sized once in Initialize and do not grow here, so the count must stay
        // below their size.
        if (object->TakesPartInObstruction() && count < obstructionInfo.size()) {
            const Math::Vector& pinned = object->PinnedPosition();
            obstructionInfo[count] = {.x = pinned.x,
                                      .y = pinned.y,
                                      .z = pinned.z,
                                      .mode = object->GetObstructionMode(),
                                      .handle = object->GetHandle()};
            // Both arrays use the same index, which is how an answer finds its way back to its
            // object.
            obstructed[count++] = object;
        }
    }
    if (obstructionCallback == nullptr) {
        return;
    }
    // The handler gets the array itself and writes its answers in place. The loop afterwards runs
    // to the local count, so a changed info.count has no effect on how many entries are read.
    ONOBSTRUCTIONINFO info{.count = static_cast<int>(count),
                           .sources = obstructionInfo.data(),
                           .listenerPosition = {listener.Position().x, listener.Position().y, listener.Position().z}};
    obstructionCallback->OnObstruction(info);
    for (std::size_t index = 0; index < count; ++index) {
        obstructed[index]->ApplyObstruction(obstructionInfo[index]);
    }
}

}  // namespace

// The objects --------------------------------------------------------------------------------------------------------

ZohtStatus SoundObjectManager::Initialize(const INIT_PARAM& param) {
    const Lock lock(objectMutex);
    if (param.count < 1) {
        return ZOHT_REFUSED;
    }
    obstructionCallback = param.callback;
    // One entry for each object the pool is asked to hold, so that all of them can take part in
    // one tick without an allocation.
    obstructed.assign(static_cast<std::size_t>(param.count), nullptr);
    obstructionInfo.assign(static_cast<std::size_t>(param.count), {});
    return objects.Initialize(param.count, kUnitSize);
}

// Expects the objects to have ended already: ZohtLay::Release ticks until GetUsingCount is 0
// before it calls this.
ZohtStatus SoundObjectManager::Release() {
    const Lock lock(objectMutex);
    objects.Release();
    FreeStorage(obstructed);
    FreeStorage(obstructionInfo);
    obstructionCallback = nullptr;
    return ZOHT_OK;
}

ZohtStatus SoundObjectManager::Update(float seconds) {
    const Lock lock(objectMutex);
    // Without a listener there is nothing to pin against, but the objects are still updated below
    // and can finish.
    if (const Listener* listener = ListenerManager::GetListener(); listener != nullptr) {
        Obstruct(*listener);
    }
    // Runs after Obstruct, so that the objects update with this tick's obstruction. Finalize is
    // called just before the pool drops an object, as a true result removes it.
    objects.DestroyIf([seconds](SoundSourceObject& object) {
        object.Update(seconds);
        if (object.GetState() != SoundObject::Status::Finished) {
            return false;
        }
        object.Finalize();
        return true;
    });
    return ZOHT_OK;
}

// Only asks each object to end. The count falls in the Update calls that follow, so a caller that
// wants an empty pool must keep ticking.
void SoundObjectManager::DestroyAll() {
    const Lock lock(objectMutex);
    for (SoundSourceObject* object : objects) {
        object->Destroy(0.0f);
    }
}

int SoundObjectManager::GetUsingCount() {
    const Lock lock(objectMutex);
    return objects.Count();
}

std::recursive_mutex& SoundObjectManager::GetMutex() {
    return objectMutex;
}

ZohtStatus SoundObjectManager::CreateSoundObject(ZohtHandle& handle, const SOUNDOBJECTPARAM& param,
                                                 Driver::SoundCallback* callback, void* userData) {
    // Cleared first, so that a refusal leaves 0 and not the caller's earlier handle.
    handle = 0;
    const Lock lock(objectMutex);
    SoundSourceObject* object = Construct(param.kind);
    if (object == nullptr) {
        return ZOHT_REFUSED;
    }
    // The pool has given the object its handle before this call, so the object can learn its own
    // handle while it initializes.
    if (object->Initialize(object->GetHandle(), param, callback, userData) != ZOHT_OK) {
        // Taken out of the pool directly, without Finalize, since it never got through its
        // initialization.
        objects.Destroy(*object);
        return ZOHT_REFUSED;
    }
    handle = object->GetHandle();
    return ZOHT_OK;
}

// The lock covers the lookup alone. Whoever uses the pointer must hold GetMutex for as long, as
// TickWith does, or an update on another thread may remove the object meanwhile.
SoundSourceObject* SoundObjectManager::GetSoundObject(ZohtHandle handle) {
    const Lock lock(objectMutex);
    return objects.Find(handle);
}

ZohtStatus QueueObjectAction(ZohtHandle handle, ActionType type, std::initializer_list<float> values,
                             std::array<std::int32_t, 2> ints, bool flag) {
    // Only the kind is checked here. Whether the object still exists is settled when the action is
    // carried out.
    if (KindOf(handle) != HandleKind::Positional) {
        return ZOHT_REFUSED;
    }
    ACTION action{.type = type, .handle = handle, .ints = ints, .flag = flag};
    // Values beyond the record's 16 are cut off and missing ones stay 0: {0.5f} fills values[0]
    // and leaves the other 15 at 0.
    std::copy_n(values.begin(), std::min(values.size(), action.values.size()), action.values.begin());
    return ActionManager::Post(action);
}

// The reader runs under the lock, so the object cannot be removed while it is being read. It
// should be brief, because a tick waits for it.
ZohtStatus ReadObject(ZohtHandle handle, const std::function<ZohtStatus(const SoundSourceObject&)>& read) {
    const Lock lock(objectMutex);
    const SoundSourceObject* object = KindOf(handle) == HandleKind::Positional ? objects.Find(handle) : nullptr;
    return object != nullptr ? read(*object) : ZOHT_REFUSED;
}

// Pages --------------------------------------------------------------------------------------------------------------

ZohtStatus Page::Initialize(int capacity) {
    const Lock lock(_mutex);
    return _handles.Initialize(capacity);
}

ZohtStatus Page::Update(float /*seconds*/) {
    const Lock lock(_mutex);
    // Frees places on the page. Pages update before objects within a tick, so the handle of an
    // object removed in one tick goes in the next.
    _handles.RemoveIf([](ZohtHandle handle) { return SoundObjectManager::GetSoundObject(handle) == nullptr; });
    return ZOHT_OK;
}

ZohtStatus Page::CreateSoundObject(ZohtHandle& handle, const SOUNDOBJECTPARAM& param, Driver::SoundCallback* callback,
                                   void* userData) {
    if (const ZohtStatus status = SoundObjectManager::CreateSoundObject(handle, param, callback, userData);
        status < 0) {
        return status;
    }
    // The object exists by now, so the handle stays set even when the list refuses it.
    const Lock lock(_mutex);
    if (const ZohtStatus status = _handles.Add(nullptr, handle); status < 0) {
        // Too many on the page: the object ends at once through its ordinary way out.
        QueueObjectAction(handle, ActionType::Destroy, {0.0f});
        return status;
    }
    return ZOHT_OK;
}

ZohtStatus Page::DestroyAllSoundObject() {
    const Lock lock(_mutex);
    for (const ZohtHandle handle : _handles) {
        // Handles of objects that have already gone are passed over; Update clears them from the
        // list.
        if (SoundSourceObject* object = SoundObjectManager::GetSoundObject(handle); object != nullptr) {
            object->Destroy(0.0f);
        }
    }
    return ZOHT_OK;
}

int Page::Count() const {
    const Lock lock(_mutex);
    return _handles.Count();
}

ZohtStatus PageManager::Initialize(const INIT_PARAM& param) {
    if (param.pageCount < 1 || param.capacity < 1) {
        return ZOHT_REFUSED;
    }
    pages.clear();
    for (int index = 0; index < param.pageCount; ++index) {
        auto page = std::make_unique<Page>();
        if (!page || page->Initialize(param.capacity) != ZOHT_OK) {
            return ZOHT_REFUSED;
        }
        pages.push_back(std::move(page));
    }
    return ZOHT_OK;
}

ZohtStatus PageManager::Release() {
    FreeStorage(pages);
    return ZOHT_OK;
}

ZohtStatus PageManager::Update(float seconds) {
    for (const auto& page : pages) {
        page->Update(seconds);
    }
    return ZOHT_OK;
}

// Also answers the -1 of a default PageController with null. The signed size keeps the comparison
// with a negative index correct.
Page* PageManager::GetPage(int index) {
    return index >= 0 && index < std::ssize(pages) ? pages[index].get() : nullptr;
}

ZohtStatus PageController::CreateSoundObject(ZohtHandle& handle, const SOUNDOBJECTPARAM& param,
                                             Driver::SoundCallback* callback, void* userData) const {
    // Set here too, because a missing page returns before anything else could clear it.
    handle = 0;
    Page* page = PageManager::GetPage(_index);
    return page != nullptr ? page->CreateSoundObject(handle, param, callback, userData) : ZOHT_REFUSED;
}

}  // namespace QARN::Sd::Lay
