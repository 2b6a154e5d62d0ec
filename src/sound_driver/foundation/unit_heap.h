#pragma once

#include <cstddef>
#include <mutex>

#include "sound_driver/foundation/memory.h"
#include "zoht.h"

namespace QARN::Sd {

/// A pool of equal units, taken in one block. Safe on any thread.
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
    FreeUnit* _firstFree = nullptr;
    std::size_t _unitSize = 0;
};

}  // namespace QARN::Sd
