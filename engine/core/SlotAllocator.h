#pragma once
// Slots of one size carved from large blocks and reused through a free list: objects of one size
// made one after another sit side by side in memory, rather than each among the other heap
// allocations made around it. Blocks are kept until the allocator ends. Not thread-safe.
#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class SlotAllocator {
public:
    // aSlotSize is rounded up to a multiple of the fundamental alignment.
    explicit SlotAllocator(std::size_t aSlotSize);
    SlotAllocator(const SlotAllocator&) = delete;
    SlotAllocator& operator=(const SlotAllocator&) = delete;

    std::size_t SlotSize() const { return _slotSize; }
    // A slot aligned for any fundamental type; freed slots are handed out again first.
    void* Allocate();
    // aSlot came from this allocator's Allocate and is not yet freed.
    void Free(void* aSlot);

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    std::size_t _slotSize;
    std::size_t _slotsPerBlock;
    std::vector<std::unique_ptr<std::byte[]>> _blocks;
    std::byte* _unused = nullptr;     // the newest block's slots never handed out start here
    std::byte* _blockEnd = nullptr;
    FreeSlot* _free = nullptr;
};

} // namespace Engine
