/*
 * Hands out fixed-size units from one block, reusing freed units through a list kept in the units'
 * own bytes before it takes fresh ones. The mutex is recursive because creation destroys the old
 * block while already holding it.
 */
#include "sound_driver/foundation/unit_heap.h"

#include <algorithm>

namespace QARN::Sd {

ZohtStatus UnitHeap::CreateUnitHeap(std::size_t unitSize, int count, MemoryCategory category, std::size_t alignment) {
    const std::scoped_lock lock(_mutex);
    DestroyUnitHeap();
    if (count < 0) {
        return ZOHT_REFUSED;
    }
    alignment = std::max(alignment, alignof(FreeUnit));
    // A unit must hold a list link and keep its neighbour aligned, so its size is rounded up: 20
    // bytes at alignment 16 become 32.
    _unitSize = (std::max(unitSize, sizeof(FreeUnit)) + alignment - 1) / alignment * alignment;
    _units = static_cast<std::byte*>(Memory::AlignedMalloc(alignment, _unitSize * count, category));
    if (_units == nullptr) {
        return ZOHT_REFUSED;
    }
    _count = count;
    _neverTaken = 0;
    return ZOHT_OK;
}

void UnitHeap::DestroyUnitHeap() {
    const std::scoped_lock lock(_mutex);
    Memory::AlignedFree(_units);
    _units = nullptr;
    _firstFree = nullptr;
    _count = 0;
    _neverTaken = 0;
}

void* UnitHeap::Alloc() {
    const std::scoped_lock lock(_mutex);
    if (FreeUnit* unit = _firstFree) {
        _firstFree = unit->next;
        return unit;
    }
    if (_neverTaken < _count) {
        return _units + static_cast<std::size_t>(_neverTaken++) * _unitSize;
    }
    return nullptr;
}

void UnitHeap::Free(void* unit) {
    const std::scoped_lock lock(_mutex);
    if (unit != nullptr) {
        // The link overwrites the unit's first bytes, so the caller's data there is gone.
        _firstFree = ::new (unit) FreeUnit{_firstFree};
    }
}

int UnitHeap::GetIndex(const void* unit) const {
    return _units == nullptr ? 0 : static_cast<int>((static_cast<const std::byte*>(unit) - _units) / _unitSize);
}

}  // namespace QARN::Sd
