#pragma once

#include <array>

#include "zoht.h"

namespace QARN::Sd {

/// Mixed into what a HashTable holds. The chains run through the objects, so the table never allocates.
class IHashObject {
public:
    struct Link {
        int bucket = -1;  ///< Negative while the object is in no table.
        IHashObject* previous = nullptr;
        IHashObject* next = nullptr;
    };

    virtual ~IHashObject() = default;

    /// The object's bucket, below HashTable::kBuckets.
    virtual int GetHashKey() const = 0;
    Link& GetHashLink() { return _link; }
    bool IsHashed() const { return _link.bucket >= 0; }

private:
    Link _link;
};

class HashTable {
public:
    static constexpr unsigned kBuckets = 257;

    static constexpr int BucketOf(unsigned key) { return static_cast<int>(key % kBuckets); }

    void Initialize() { _buckets.fill(nullptr); }
    ZohtStatus RegisterHashTable(IHashObject* object);
    ZohtStatus UnregisterHashTable(IHashObject* object);
    /// Moves an object to the front of its chain, so that what is asked for often is found first.
    void OnHit(int bucket, IHashObject* object);

    /// The first object of the bucket for which `matches` holds. The table must hold only objects of class `T`.
    template <class T, class Test>
    T* Find(int bucket, Test matches) {
        for (IHashObject* object = _buckets[bucket]; object != nullptr; object = object->GetHashLink().next) {
            if (auto* candidate = static_cast<T*>(object); matches(*candidate)) {
                OnHit(bucket, object);
                return candidate;
            }
        }
        return nullptr;
    }

private:
    void PushFront(int bucket, IHashObject* object);

    std::array<IHashObject*, kBuckets> _buckets{};
};

}  // namespace QARN::Sd
