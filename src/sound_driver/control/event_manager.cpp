/*
 * Looks up event records by name in a hash table and keeps the runs in progress in a pool.
 * CallEvent makes a run and carries out its first commands at once; Update then drives those still
 * waiting and destroys each one that has finished. Several runs of one event may go on together.
 */
#include "sound_driver/control/event_manager.h"

#include "sound_driver/control/event.h"
#include "sound_driver/foundation/handle_pool.h"
#include "sound_driver/foundation/hash_table.h"

namespace QARN::Sd::Driver {
namespace {

int BucketOfName(std::string_view name) {
    unsigned hash = 0;
    for (const char letter : name) {
        // For "ab" this gives 97 * 138 + 98 = 13484. The cast keeps letters above 127 the same
        // whether char is signed or not, and longer names simply wrap around.
        hash = hash * 138 + static_cast<unsigned char>(letter);
    }
    return HashTable::BucketOf(hash);
}

struct EventData final : IHashObject {
    int GetHashKey() const override { return BucketOfName(record.GetName()); }

    ConfigFile::Event record;
};

Array<EventData> definitions;
HashTable definitionsByName;
HandlePool<Event, HandleKind::Sound> running;

}  // namespace

ZohtStatus EventManager::Initialize(int maxRunning, const ConfigFile::EventChunk& chunk) {
    Release();
    // The table keeps pointers to these elements, so the array gets its full size first and must
    // not grow afterwards.
    definitions.resize(chunk.Count());
    for (int index = 0; index < chunk.Count(); ++index) {
        definitions[index].record = chunk.Get(index);
        definitionsByName.RegisterHashTable(&definitions[index]);
    }
    return running.Initialize(maxRunning);
}

void EventManager::Release() {
    running.Release();
    definitionsByName.Initialize();
    FreeStorage(definitions);
}

void EventManager::Update(float seconds) {
    running.DestroyIf([seconds](Event& event) {
        event.Update(seconds);
        return event.IsFinished();
    });
}

ZohtStatus EventManager::CallEvent(std::string_view name) {
    // Different names can share a bucket, so the whole name is compared.
    const auto hasName = [name](const EventData& data) { return data.record.GetName() == name; };
    const EventData* data = definitionsByName.Find<EventData>(BucketOfName(name), hasName);
    Event* event = data != nullptr ? running.Create(data->record) : nullptr;
    if (event == nullptr) {
        return ZOHT_REFUSED;
    }
    const ZohtStatus status = event->Update(0.0f);
    // An event without waits is usually over by now, and its place in the pool is free again
    // before the next call.
    if (event->IsFinished()) {
        running.Destroy(*event);
    }
    return status;
}

}  // namespace QARN::Sd::Driver
