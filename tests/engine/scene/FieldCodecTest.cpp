/*
 * JSON text is read into a plain struct through its field list, and the tests look at both the
 * collected errors and the values left behind. They pin down two rules: a number that does not fit
 * its field is refused, and curve keys may come as bare pairs in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/scene/FieldList.h"

using namespace Engine;

namespace {

// The defaults are distinctive, so a field that was wrongly written shows up.
struct Values {
    int count = 7;
    std::uint8_t level = 3;
    float speed = 1.0f;
    Vector3 offset;
    AnimationCurve curve;
    static void Fields(FieldList<Values>& f) {
        f.Add("count", &Values::count)
            .Add("level", &Values::level)
            .Add("speed", &Values::speed)
            .Add("offset", &Values::offset)
            .Add("curve", &Values::curve);
    }
};

std::vector<std::string> Read(const char* aJson, Values& aValues) {
    FieldReader reader("values.json");
    ReadFields(FieldsOf<Values>(), aValues, nlohmann::json::parse(aJson), reader);
    return reader.Errors();
}

TEST(FieldCodecTest, OutOfRangeNumbersAreRefusedNotWrapped) {
    const char* cases[] = {
        R"({"count": 18446744073709551615})",  // would wrap to -1 through a signed cast
        R"({"count": -2147483649})",
        R"({"level": 256})",
        R"({"speed": 1e300})",                 // finite as a double, infinite as a float
        R"({"offset": [0, 1e39, 0]})",
        R"({"curve": [{"time": 0, "value": 1e300}]})",
    };
    // Each text yields one error and leaves the checked fields at their defaults. Wrapped into
    // eight bits, for instance, 256 would have become 0.
    for (const char* json : cases) {
        Values values;
        std::vector<std::string> errors = Read(json, values);
        ASSERT_EQ(errors.size(), 1u) << json;
        EXPECT_EQ(values.count, 7) << json;
        EXPECT_EQ(values.level, 3) << json;
        EXPECT_EQ(values.speed, 1.0f) << json;
        EXPECT_EQ(values.offset, Vector3::Zero()) << json;
    }
    Values values;
    // The largest int, the largest 8-bit value and a float just under the maximum of about
    // 3.403e38 are all accepted.
    EXPECT_TRUE(Read(R"({"count": 2147483647, "level": 255, "speed": 3.4e38})", values).empty());
    EXPECT_EQ(values.count, 2147483647);
    EXPECT_EQ(values.level, 255);
}

TEST(FieldCodecTest, CurveKeysGivenAsPairsGetLinearTangentsInAnyOrder) {
    for (const char* json : {R"({"curve": [[0, 0], [1, 2], [2, 2]]})", R"({"curve": [[2, 2], [0, 0], [1, 2]]})"}) {
        Values values;
        ASSERT_TRUE(Read(json, values).empty()) << json;
        // The first segment rises by 2 per unit of time, so 0.25 gives 0.5. Flat tangents would
        // ease in and give about 0.31 instead. The second segment stays at 2.
        EXPECT_NEAR(values.curve.Evaluate(0.25f), 0.5f, 1e-5f) << json;
        EXPECT_NEAR(values.curve.Evaluate(0.75f), 1.5f, 1e-5f) << json;
        EXPECT_NEAR(values.curve.Evaluate(1.5f), 2.0f, 1e-5f) << json;
    }
}

} // namespace
