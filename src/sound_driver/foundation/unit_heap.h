#pragma once

#include <cstddef>
#include <mutex>

#include "sound_driver/foundation/memory.h"
#include "zoht.h"

namespace QARN::Sd {

/// A pool of equal units, taken in one block. Safe on any thread.
///
/// Units are handed out in address order, and a freed unit is the next one handed out. A unit that was never handed
/// out is never written either: a pool sized for the most voices the driver may ever play leaves the pages of the
/// units it does not reach untouched, so they take no memory.
class UnitHeap {
public:
    UnitHeap() = default;
    ~UnitHeap() { DestroyUnitHeap(); }
    UnitHeap(const UnitHeap&) = delete;
    UnitHeap& operator=(const UnitHeap&) = delete;

    ZohtStatus CreateUnitHeap(std::size_t unitSize, int count, MemoryCategory category, std::size_t alignment);
    void DestroyUnitHeap();

    /// The unit freed last, or null when all are in use.
    void* Alloc();
    void Free(void* unit);
    int GetIndex(const void* unit) const;
    std::size_t UnitSize() const { return _unitSize; }

private:
    struct FreeUnit {
        FreeUnit* next;
    };

    std::recursive_mutex _mutex;
    std::byte* _units = nullptr;
    FreeUnit* _firstFree = nullptr;  ///< Units handed out and freed since, the one freed last first.
    std::size_t _unitSize = 0;
    int _count = 0;
    int _neverTaken = 0;  ///< Units from this index on have not been handed out yet.
};

}  // namespace QARN::Sd
