#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace QARN::Sd {

/// All of the driver's memory comes from two hooks of the host. Each block's header says what it is for.
class Memory {
public:
    enum class CATEGORYTYPES : std::uint32_t {
        Driver = 0,
        Mixer = 1,
        Effect = 2,
        Positional = 3,
        Music = 4,
        Codec = 5
    };

    using AllocateHook = void* (*)(std::size_t size);
    using FreeHook = void (*)(void* block);

    /// Only while the driver holds no memory. Until then the hooks are malloc and free.
    static void SetAllocator(AllocateHook allocate, FreeHook release);

    static void* Malloc(std::size_t size, CATEGORYTYPES category);
    static void* Calloc(std::size_t count, std::size_t size, CATEGORYTYPES category);
    /// On failure the old block stays valid.
    static void* Realloc(void* block, std::size_t size, CATEGORYTYPES category);
    static void Free(void* block);

    /// `alignment` is a power of two.
    static void* AlignedMalloc(std::size_t alignment, std::size_t size, CATEGORYTYPES category);
    static void AlignedFree(void* block);
};

using MemoryCategory = Memory::CATEGORYTYPES;

/// The base of the driver's polymorphic classes: puts them into their memory category. Without memory, `new` (and so
/// `std::make_unique`) gives null rather than throwing.
template <MemoryCategory Category = MemoryCategory::Driver, std::size_t Alignment = 8>
class ZohtObject {
public:
    ZohtObject() = default;
    virtual ~ZohtObject() = default;
    ZohtObject(const ZohtObject&) = delete;
    ZohtObject& operator=(const ZohtObject&) = delete;

    static void* operator new(std::size_t size) noexcept { return Memory::AlignedMalloc(Alignment, size, Category); }
    static void operator delete(void* block) noexcept { Memory::AlignedFree(block); }
};

/// Lets a standard container live in a memory category.
template <class T, MemoryCategory Category>
struct CategoryAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = CategoryAllocator<U, Category>;
    };

    CategoryAllocator() = default;
    template <class U>
    CategoryAllocator(const CategoryAllocator<U, Category>& /*other*/) {}

    T* allocate(std::size_t count) {
        // Containers of pointers allocate pointers: the size of one is what is meant.
        // NOLINTNEXTLINE(bugprone-sizeof-expression)
        void* block = Memory::AlignedMalloc(alignof(std::max_align_t), count * sizeof(T), Category);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t /*count*/) { Memory::AlignedFree(block); }

    bool operator==(const CategoryAllocator&) const = default;
};

template <class T, MemoryCategory Category = MemoryCategory::Driver>
using Array = std::vector<T, CategoryAllocator<T, Category>>;

/// Empties a container and gives its memory back, which `clear` does not.
template <class Container>
void FreeStorage(Container& container) {
    Container().swap(container);
}

}  // namespace QARN::Sd
