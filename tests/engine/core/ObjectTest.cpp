/*
 * Checks how objects print themselves: a component as its object's name followed by its own type
 * name in parentheses, a game object in the same form. Type names are also compared by address, so
 * two components of one type must share one string.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"

namespace Engine {
namespace {

namespace Deep {
class Marker : public Behaviour {};
template <class T>
class Holder : public Behaviour {};
} // namespace Deep

TEST(ObjectText, NameAndUnqualifiedTypeAreAppendedToWhatTheBufferHolds) {
    World world;
    world.MakeCurrent();
    GameObject& object = world.CreateGameObject("Gate 3");
    auto* marker = object.AddComponent<Deep::Marker>();
    auto* holder = object.AddComponent<Deep::Holder<Deep::Marker>>();
    EXPECT_EQ(marker->ToString(), "Gate 3 (Marker)");
    // Only the outermost qualifiers are dropped: the template argument keeps its full namespace
    // path.
    EXPECT_EQ(holder->TypeName(), "Holder<Engine::(anonymous namespace)::Deep::Marker>");
    EXPECT_EQ(&marker->TypeName(), &world.CreateGameObject("Other").AddComponent<Deep::Marker>()->TypeName())
        << "a type's name is worked out once";
    std::string buffer = "entered: ";
    marker->AppendTo(buffer);
    EXPECT_EQ(buffer, "entered: Gate 3 (Marker)");
    EXPECT_EQ(object.ToString(), "Gate 3 (GameObject)");
}

} // namespace
} // namespace Engine
