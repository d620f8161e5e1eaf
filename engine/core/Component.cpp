#include "engine/core/Component.h"

#include <array>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/SlotAllocator.h"

namespace Engine {

namespace {

// Under the address sanitizer components come from the heap, so it still sees every use of a
// freed component.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseSlots = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUseSlots = false;
#else
constexpr bool kUseSlots = true;
#endif
#else
constexpr bool kUseSlots = true;
#endif

// One slot allocator per 16 bytes of size; larger components (few) use the heap.
constexpr std::size_t kSizeStep = 16;
constexpr std::size_t kLargestSlot = 1024;

class ComponentMemory {
public:
    static bool FitsSlots(std::size_t aSize) { return kUseSlots && aSize <= kLargestSlot; }
    SlotAllocator& ForSize(std::size_t aSize) {
        std::unique_ptr<SlotAllocator>& slots = _bySize[(aSize - 1) / kSizeStep];
        if (!slots) slots = std::make_unique<SlotAllocator>(((aSize - 1) / kSizeStep + 1) * kSizeStep);
        return *slots;
    }

private:
    std::array<std::unique_ptr<SlotAllocator>, kLargestSlot / kSizeStep> _bySize;
};

// Never destroyed: a component freed during static teardown still finds its slots.
ComponentMemory& Memory() {
    static ComponentMemory* memory = new ComponentMemory;
    return *memory;
}

} // namespace

void* Component::operator new(std::size_t aSize) {
    if (!ComponentMemory::FitsSlots(aSize)) return ::operator new(aSize);
    return Memory().ForSize(aSize).Allocate();
}

void Component::operator delete(void* aMemory, std::size_t aSize) noexcept {
    if (!aMemory) return;
    if (!ComponentMemory::FitsSlots(aSize)) return ::operator delete(aMemory, aSize);
    Memory().ForSize(aSize).Free(aMemory);
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
World& Component::GetWorld() const { return _gameObject->GetWorld(); }
const std::string& Component::Tag() const { return _gameObject->Tag(); }
bool Component::CompareTag(std::string_view aTag) const { return _gameObject->CompareTag(aTag); }

} // namespace Engine
