/*
 * Checks the slot allocator alone, then the memory of components made through a World. Both parts
 * fill memory with marker bytes, go on allocating, and read everything back later, so an overlap
 * shows up as a changed byte. Addresses are compared as well, to show that slots lie side by side,
 * are reused once freed and suit the alignment of their type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/SlotAllocator.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Integers allow distances between separate allocations to be computed; subtracting pointers into
// unrelated objects is undefined.
std::uintptr_t Address(const void* aPointer) { return reinterpret_cast<std::uintptr_t>(aPointer); }

TEST(SlotAllocator, SlotSizeIsRoundedUpToTheFundamentalAlignment) {
    // With a fundamental alignment of 16, 17 goes up to 32 and 113 to 128, while 16 and 112 are
    // multiples already and stay as they are.
    const std::pair<std::size_t, std::size_t> cases[] = {{1, 16}, {16, 16}, {17, 32}, {112, 112}, {113, 128}};
    for (auto [asked, slot] : cases) EXPECT_EQ(SlotAllocator(asked).SlotSize(), slot) << "asked " << asked;
}

TEST(SlotAllocator, SlotsMadeInARowSitSideBySideAndNeverOverlap) {
    SlotAllocator slots(112);
    // More than one block's worth, each slot filled with its own byte.
    constexpr int kCount = 2000;
    std::vector<unsigned char*> handed;
    for (int i = 0; i < kCount; ++i) {
        auto* slot = static_cast<unsigned char*>(slots.Allocate());
        EXPECT_EQ(Address(slot) % alignof(std::max_align_t), 0u);
        // The remainder fits in one byte and differs between neighbours, so a write that spills
        // into the next slot is noticed.
        std::memset(slot, i % 251, slots.SlotSize());
        handed.push_back(slot);
    }
    int adjacent = 0;
    // Each true comparison adds 1, so this counts the neighbouring pairs exactly one slot apart.
    for (int i = 1; i < kCount; ++i) adjacent += Address(handed[i]) - Address(handed[i - 1]) == slots.SlotSize();
    // Of 1999 pairs at least 1995 must touch, which allows for 4 changes of block.
    EXPECT_GE(adjacent, kCount - 1 - kCount / 500) << "only a new block breaks the run";
    for (int i = 0; i < kCount; ++i)
        ASSERT_TRUE(std::all_of(handed[i], handed[i] + slots.SlotSize(), [&](unsigned char b) { return b == i % 251; }))
            << "slot " << i << " was overwritten by another";
}

TEST(SlotAllocator, FreedSlotsAreHandedOutAgainBeforeNewMemory) {
    SlotAllocator slots(48);
    void* a = slots.Allocate();
    void* b = slots.Allocate();
    void* c = slots.Allocate();
    slots.Free(b);
    slots.Free(a);
    // The slot freed last comes back first: b was freed before a, so a is returned before b.
    EXPECT_EQ(slots.Allocate(), a);
    EXPECT_EQ(slots.Allocate(), b);
    void* fresh = slots.Allocate();
    // With both freed slots in use again, the next one follows c, the last slot taken from new
    // memory.
    EXPECT_EQ(Address(fresh), Address(c) + slots.SlotSize());
}

// Components of several sizes (one past the slots, one over-aligned) made, destroyed and made again
// in turns: every live component keeps memory of its own, aligned for its type.
struct alignas(64) Aligned {
    unsigned char bytes[64];
};
class Small : public Behaviour {
public:
    unsigned char data[8] = {};
};
class Medium : public Behaviour {
public:
    unsigned char data[200] = {};
};
class Large : public Behaviour {
public:
    unsigned char data[3000] = {};
};
class OverAligned : public Behaviour {
public:
    Aligned data{};
};

using Range = std::pair<std::uintptr_t, std::uintptr_t>;

// Relies on data being stored by value, so that sizeof covers its bytes inside the component;
// writing only there leaves the base class and its virtual table pointer intact.
template <class T>
void Fill(T& aComponent, unsigned char aMarker) {
    std::memset(&aComponent.data, aMarker, sizeof(aComponent.data));
}

// The component's data still holds its object's marker; its memory joins aRanges.
template <class T>
bool Intact(const Component& aComponent, unsigned char aMarker, std::vector<Range>& aRanges) {
    auto* typed = dynamic_cast<const T*>(&aComponent);
    // A component of another type passes and adds no range, so the caller can try all four types
    // on each component.
    if (!typed) return true;
    aRanges.emplace_back(Address(typed), Address(typed) + sizeof(T));
    const auto* bytes = reinterpret_cast<const unsigned char*>(&typed->data);
    return std::all_of(bytes, bytes + sizeof(typed->data), [&](unsigned char b) { return b == aMarker; });
}

TEST(ComponentMemory, LiveComponentsOfEverySizeKeepTheirOwnMemory) {
    World world;
    world.MakeCurrent();
    std::vector<std::pair<GameObject*, unsigned char>> objects;
    int made = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) {
            GameObject& o = world.CreateGameObject("Item");
            // Markers run from 1 to 250 and then start over. Zero is left out because data starts
            // as zeros, which would hide a lost fill.
            const auto marker = static_cast<unsigned char>(1 + made++ % 250);
            Fill(*o.AddComponent<Small>(), marker);
            Fill(*o.AddComponent<Medium>(), marker);
            Fill(*o.AddComponent<Large>(), marker);
            auto* aligned = o.AddComponent<OverAligned>();
            EXPECT_EQ(Address(aligned) % alignof(OverAligned), 0u);
            Fill(*aligned, marker);
            objects.emplace_back(&o, marker);
        }
        // Every other object goes, so the next round reuses their slots.
        std::vector<std::pair<GameObject*, unsigned char>> kept;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (i % 2 == 0) world.Destroy(objects[i].first);
            else kept.push_back(objects[i]);
        world.Frame(1.0 / 60.0);
        // Pointers to destroyed objects are dropped here, so the final check touches survivors
        // only: 150 of 300, then 225 of 450, then 262 of 525.
        objects = kept;
    }
    std::vector<Range> ranges;
    for (auto [object, marker] : objects) {
        ranges.emplace_back(Address(&object->GetTransform()), Address(&object->GetTransform()) + sizeof(Transform));
        for (const auto& c : object->Components())
            ASSERT_TRUE(Intact<Small>(*c, marker, ranges) && Intact<Medium>(*c, marker, ranges) &&
                        Intact<Large>(*c, marker, ranges) && Intact<OverAligned>(*c, marker, ranges))
                << "a component's data was overwritten";
    }
    // Five ranges per object, its Transform and the four filled components; fewer would mean that
    // some component escaped the check.
    ASSERT_EQ(ranges.size(), objects.size() * 5);
    // Once sorted by start address, comparing neighbours is enough to find an overlap. Range ends
    // are exclusive, so one component may end exactly where the next begins.
    std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 1; i < ranges.size(); ++i) ASSERT_LE(ranges[i - 1].second, ranges[i].first) << "two live components overlap";
}

} // namespace
} // namespace Engine
