/*
 * Compares Evaluate with a table of known values for sixteen eases at five points in time. The
 * times in the test and the columns of the table share one order, so both must change together.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"

using namespace Engine;

namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    // The in and out forms mirror each other: InCubic at 0.25 is 0.25 cubed, 0.015625, and
    // OutCubic there is 1 - 0.75 cubed, 0.578125. The Back eases leave the range from 0 to 1 on
    // purpose.
    std::array<float, 5> expected;  // at t = 0, 0.25, 0.5, 0.75, 1
};

// The closed forms evaluated in double precision, rounded to float.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InSine, "InSine", {0.0f, 0.07612047f, 0.2928932f, 0.6173166f, 1.0f}},
    {Ease::OutSine, "OutSine", {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
    {Ease::InOutSine, "InOutSine", {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}},
    {Ease::InQuad, "InQuad", {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutQuad, "OutQuad", {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutQuad, "InOutQuad", {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Ease::InCubic, "InCubic", {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {Ease::OutCubic, "OutCubic", {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {Ease::InOutCubic, "InOutCubic", {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {Ease::InCircular, "InCircular", {0.0f, 0.03175416f, 0.1339746f, 0.3385622f, 1.0f}},
    {Ease::OutCircular, "OutCircular", {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
    {Ease::InOutCircular, "InOutCircular", {0.0f, 0.0669873f, 0.5f, 0.9330127f, 1.0f}},
    {Ease::InBack, "InBack", {0.0f, -0.06413656f, -0.0876975f, 0.1825903f, 1.0f}},
    {Ease::OutBack, "OutBack", {0.0f, 0.8174097f, 1.087697f, 1.064137f, 1.0f}},
    {Ease::InOutBack, "InOutBack", {0.0f, -0.09968184f, 0.5f, 1.099682f, 1.0f}},
};

TEST(EaseTest, EachEaseMatchesItsClosedFormAtTheQuarters) {
    const float times[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // The tolerance leaves room for float rounding. The message names the ease and the time, since
    // one loop covers the whole table.
    for (const EaseCase& c : kCases)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(Evaluate(c.ease, times[i]), c.expected[i], 2e-6f) << c.name << " at t = " << times[i];
}

} // namespace
