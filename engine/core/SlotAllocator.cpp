/*
 * Hands out equal memory slots, first from the free list, then from the unused end of the newest
 * block. A free slot's own bytes hold the link to the next one.
 */
#include "engine/core/SlotAllocator.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kBlockBytes = 64 * 1024;
} // namespace

// A slot must at least hold that link. With 16-byte alignment, 40 bytes round up to 48, giving
// 65536 / 48 = 1365 slots per block.
SlotAllocator::SlotAllocator(std::size_t aSlotSize)
    : _slotSize((std::max(aSlotSize, sizeof(FreeSlot)) + kAlignment - 1) / kAlignment * kAlignment),
      _slotsPerBlock(std::max<std::size_t>(kBlockBytes / _slotSize, 1)) {}

void* SlotAllocator::Allocate() {
    if (_free) {
        FreeSlot* slot = _free;
        _free = slot->next;
        return slot;
    }
    // Both pointers start null, so the first call also allocates a block.
    if (_unused == _blockEnd) {
        // operator new[] of bytes is aligned for any fundamental type, and slots are multiples of it.
        _blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(_slotsPerBlock * _slotSize));
        _unused = _blocks.back().get();
        _blockEnd = _unused + _slotsPerBlock * _slotSize;
    }
    void* slot = _unused;
    _unused += _slotSize;
    return slot;
}

void SlotAllocator::Free(void* aSlot) {
    auto* slot = static_cast<FreeSlot*>(aSlot);
    slot->next = _free;
    _free = slot;
}

} // namespace Engine
