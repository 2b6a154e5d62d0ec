/*
 * Puts a header in front of each block taken from the host's hooks, and hands out the memory
 * behind it. Plain blocks find their header at a fixed distance, aligned ones through a stored
 * address, so each kind must go back through its own free function.
 */
#include "sound_driver/foundation/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace QARN::Sd {
namespace {

/// Lets a host's allocator, or somebody with a debugger, tell what a block is.
struct BlockHeader {
    std::uint32_t marker = 0x7A0E7A0E;
    MemoryCategory category = MemoryCategory::Driver;
    std::uint64_t size = 0;  ///< Of the raw block, this header included.
};
// A multiple of 16 keeps a plain block as well aligned, up to 16 bytes, as the hook's own.
static_assert(sizeof(BlockHeader) == 16);

Memory::AllocateHook allocateHook = std::malloc;
Memory::FreeHook freeHook = std::free;

BlockHeader* TakeRawBlock(std::size_t size, MemoryCategory category) {
    void* raw = allocateHook(size);
    return raw == nullptr ? nullptr : ::new (raw) BlockHeader{.category = category, .size = size};
}

BlockHeader* HeaderOf(void* block) {
    return static_cast<BlockHeader*>(block) - 1;
}

}  // namespace

void Memory::SetAllocator(AllocateHook allocate, FreeHook release) {
    allocateHook = allocate;
    freeHook = release;
}

void* Memory::Malloc(std::size_t size, CATEGORYTYPES category) {
    BlockHeader* header = TakeRawBlock(size + sizeof(BlockHeader), category);
    return header == nullptr ? nullptr : header + 1;
}

void* Memory::Calloc(std::size_t count, std::size_t size, CATEGORYTYPES category) {
    std::size_t total = 0;
    // A product that overflows gives null instead of a block that is too small.
    void* block = __builtin_mul_overflow(count, size, &total) ? nullptr : Malloc(total, category);
    return block == nullptr ? nullptr : std::memset(block, 0, total);
}

void* Memory::Realloc(void* block, std::size_t size, CATEGORYTYPES category) {
    void* moved = Malloc(size, category);
    if (moved != nullptr && block != nullptr) {
        // Copies the smaller of the new size and the old payload; the header's size counts the
        // header too.
        std::memcpy(moved, block, std::min<std::size_t>(size, HeaderOf(block)->size - sizeof(BlockHeader)));
        Free(block);
    }
    return moved;
}

void Memory::Free(void* block) {
    if (block != nullptr) {
        freeHook(HeaderOf(block));
    }
}

// The raw block's address is kept just below the aligned one.
void* Memory::AlignedMalloc(std::size_t alignment, std::size_t size, CATEGORYTYPES category) {
    const std::size_t lead = sizeof(BlockHeader) + sizeof(void*) - 1 + alignment;
    void* raw = TakeRawBlock(size + lead, category);
    if (raw == nullptr) {
        return nullptr;
    }
    // Rounding down loses at most alignment - 1 bytes, so header and address still fit below. With
    // 8-byte pointers, alignment 16 and raw 0x1000, lead is 39: 0x1027 becomes 0x1020, and the
    // address lies at 0x1018, past the header.
    std::byte* aligned = static_cast<std::byte*>(raw) + lead;
    aligned -= reinterpret_cast<std::uintptr_t>(aligned) & (alignment - 1);
    std::memcpy(aligned - sizeof raw, &raw, sizeof raw);
    return aligned;
}

void Memory::AlignedFree(void* block) {
    if (block != nullptr) {
        void* raw = nullptr;
        std::memcpy(&raw, static_cast<std::byte*>(block) - sizeof raw, sizeof raw);
        freeHook(raw);
    }
}

}  // namespace QARN::Sd
