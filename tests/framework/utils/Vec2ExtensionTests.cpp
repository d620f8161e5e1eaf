/*
 * Checks the Vector2 helpers: the setters work on a copy, Round sends halves to the even neighbour
 * and Floor cuts towards zero.
 */
#include <gtest/gtest.h>

#include "framework/utils/Vec2Extension.h"

namespace Zelkit::Extensions {
namespace {

TEST(Vec2ExtensionTest, SettersReturnACopyWithOneComponentReplaced) {
    const Engine::Vector2 vector(1.0f, 2.0f);
    EXPECT_EQ(Vec2Extension::SetX(vector, 5.0f), Engine::Vector2(5.0f, 2.0f));
    EXPECT_EQ(Vec2Extension::SetY(vector, 5.0f), Engine::Vector2(1.0f, 5.0f));
    EXPECT_EQ(vector, Engine::Vector2(1.0f, 2.0f));
}

TEST(Vec2ExtensionTest, RoundSendsHalvesToEvenAndFloorTruncates) {
    struct Case {
        float value;
        float rounded;
        float floored;
    };
    const Case cases[] = {
        {0.5f, 0.0f, 0.0f},  {1.5f, 2.0f, 1.0f},   {2.5f, 2.0f, 2.0f},   {2.6f, 3.0f, 2.0f},
        {-0.5f, 0.0f, 0.0f}, {-1.5f, -2.0f, -1.0f}, {-2.5f, -2.0f, -2.0f}, {-2.4f, -2.0f, -2.0f},
    };
    for (const Case& c : cases) {
        // Passing the negated value as y tests both signs in one call, because both roundings are
        // symmetric about zero: 2.5 and -2.5 round to 2 and -2. A result of -0 still passes, since
        // it compares equal to 0.
        const Engine::Vector2 rounded = Vec2Extension::Round({c.value, -c.value});
        EXPECT_EQ(rounded.x, c.rounded) << c.value;
        EXPECT_EQ(rounded.y, -c.rounded) << c.value;
        const Engine::Vector2 floored = Vec2Extension::Floor({c.value, -c.value});
        EXPECT_EQ(floored.x, c.floored) << c.value;
        EXPECT_EQ(floored.y, -c.floored) << c.value;
    }
}

} // namespace
} // namespace Zelkit::Extensions
