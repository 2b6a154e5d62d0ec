/*
 * Keeps objects in doubly linked chains, one a bucket, using the links inside the objects
 * themselves. A lookup that succeeds calls OnHit, which unlinks the object and pushes it to the
 * front of its chain.
 */
#include "sound_driver/foundation/hash_table.h"

namespace QARN::Sd {

ZohtStatus HashTable::RegisterHashTable(IHashObject* object) {
    if (object == nullptr) {
        return ZOHT_REFUSED;
    }
    PushFront(object->GetHashKey(), object);
    return ZOHT_OK;
}

ZohtStatus HashTable::UnregisterHashTable(IHashObject* object) {
    if (object == nullptr || !object->IsHashed()) {
        return ZOHT_REFUSED;
    }
    IHashObject::Link& link = object->GetHashLink();
    (link.previous == nullptr ? _buckets[link.bucket] : link.previous->GetHashLink().next) = link.next;
    if (link.next != nullptr) {
        link.next->GetHashLink().previous = link.previous;
    }
    // Back to bucket -1, so a second removal is refused.
    link = {};
    return ZOHT_OK;
}

void HashTable::OnHit(int bucket, IHashObject* object) {
    if (_buckets[bucket] != object && UnregisterHashTable(object) == ZOHT_OK) {
        PushFront(bucket, object);
    }
}

void HashTable::PushFront(int bucket, IHashObject* object) {
    IHashObject* first = _buckets[bucket];
    // Overwrites the whole link; a null previous marks the head, which removal relies on.
    object->GetHashLink() = {.bucket = bucket, .next = first};
    if (first != nullptr) {
        first->GetHashLink().previous = object;
    }
    _buckets[bucket] = object;
}

}  // namespace QARN::Sd
