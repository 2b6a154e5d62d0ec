#pragma once

#include <memory>
#include <utility>

#include "sound_driver/foundation/containers.h"
#include "sound_driver/foundation/handle.h"
#include "sound_driver/foundation/unit_heap.h"

namespace QARN::Sd {

/// What every manager is made of: a fixed number of objects, each named by a handle. An index is reused at once, so
/// only the serial number tells an old handle from a new one.
///
/// `T` and its subclasses take their handle as the first argument of their constructor and give it back from
/// `GetHandle`. The owner guards the pool with the driver's lock.
template <class T, HandleKind Kind, MemoryCategory Category = MemoryCategory::Driver>
class HandlePool {
public:
    /// `unitSize` is the size of the largest class that will be created.
    ZohtStatus Initialize(int capacity, std::size_t unitSize = sizeof(T)) {
        Release();
        if (capacity <= 0 || capacity > kMaxCapacity) {
            return ZOHT_REFUSED;
        }
        const ZohtStatus status = _heap.CreateUnitHeap(unitSize, capacity, Category, alignof(std::max_align_t));
        return status < 0 ? status : _objects.Initialize(capacity);
    }

    void Release() {
        DestroyIf([](T&) { return true; });
        _objects.Release();
        _heap.DestroyUnitHeap();
        _serial = 0;
    }

    /// Null when the pool is full.
    template <class U = T, class... Args>
    U* Create(Args&&... args) {
        void* unit = TakeUnit(sizeof(U));
        if (unit == nullptr) {
            return nullptr;
        }
        int index = 0;
        _objects.Add(&index, nullptr);
        U* object = ::new (unit) U(MakeHandle(Kind, index, ++_serial), std::forward<Args>(args)...);
        _objects[index] = object;
        return object;
    }

    /// Builds an object that will take over `handle` through Replace. Null when there is no unit for it.
    template <class U>
    U* CreateSuccessor(ZohtHandle handle) {
        void* unit = TakeUnit(sizeof(U));
        return unit == nullptr ? nullptr : ::new (unit) U(handle);
    }

    void Replace(T& old, T& successor) {
        _objects[IndexOf(old.GetHandle())] = &successor;
        Dispose(old);
    }

    void Destroy(T& object) {
        _objects.Remove(IndexOf(object.GetHandle()));
        Dispose(object);
    }

    /// Calls `visit` for every object in the order of creation, and destroys those for which it returns true.
    template <class Visit>
    void DestroyIf(Visit visit) {
        _objects.RemoveIf([&](T* object) {
            if (!visit(*object)) {
                return false;
            }
            Dispose(*object);
            return true;
        });
    }

    T* Find(ZohtHandle handle) const {
        if (KindOf(handle) != Kind || !_objects.IsInUse(IndexOf(handle))) {
            return nullptr;
        }
        T* object = _objects[IndexOf(handle)];
        return object->GetHandle() == handle ? object : nullptr;
    }

    int Count() const { return _objects.Count(); }
    int Capacity() const { return _objects.Capacity(); }
    bool IsFull() const { return _objects.IsFull(); }
    auto begin() const { return _objects.begin(); }
    auto end() const { return _objects.end(); }

private:
    /// A handle has sixteen bits for the index.
    static constexpr int kMaxCapacity = 0x10000;

    void* TakeUnit(std::size_t size) { return size <= _heap.UnitSize() ? _heap.Alloc() : nullptr; }

    void Dispose(T& object) {
        void* unit = dynamic_cast<void*>(&object);
        std::destroy_at(&object);
        _heap.Free(unit);
    }

    UnitHeap _heap;
    FixedList<T*, Category> _objects;
    std::uint32_t _serial = 0;
};

}  // namespace QARN::Sd
