#pragma once
// Counts every heap allocation of a benchmark program through the global operator new that it
// replaces. Each benchmark program is one file: include this there, once.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<std::size_t> gAllocations{0};

// Not inlined, so the compiler does not pair malloc() and free() here with new and delete
// expressions and take them for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t aSize) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(aSize == 0 ? 1 : aSize)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void* operator new(std::size_t aSize, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(aSize == 0 ? 1 : aSize);
}

[[gnu::noinline]] void operator delete(void* aMemory) noexcept { std::free(aMemory); }
[[gnu::noinline]] void operator delete(void* aMemory, const std::nothrow_t&) noexcept { std::free(aMemory); }
[[gnu::noinline]] void operator delete(void* aMemory, std::size_t) noexcept { std::free(aMemory); }
