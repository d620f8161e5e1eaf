// The asset checker's rule for pool presets: each broken row reported by file and field, clean
// presets and other data files left alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/pools/PoolPresetLint.h"
#include "tests/framework/pools/PoolTestSupport.h"

namespace ZelkitTests {
namespace {

using PoolPresetLintTest = PoolTest;

TEST_F(PoolPresetLintTest, BrokenRowsAreReportedByFileAndField) {
    // A maximum equal to the initial size is allowed; only a smaller one is reported.
    Write("Pools/Good", R"({"type": "ZelPoolPreset", "items": [{"prefab": "Crate", "initialSize": 3, "isLimitCapacity": true, "maxCapacity": 3}]})");
    // Rows count from 0 and the first is sound. The "Bare" row must give two reports, so a bad
    // prefab does not end the checks on its row. In the last row 2 is below 4.
    Write("Pools/Bad", R"({"type": "ZelPoolPreset", "items": [
        {"prefab": "Crate", "initialSize": 1},
        {"initialSize": 1},
        {"prefab": "Bare", "initialSize": -2},
        {"prefab": "Crate", "initialSize": 4, "isLimitCapacity": true, "maxCapacity": 2}]})");
    // Has no items at all, yet must give no report, because its type is not a pool preset.
    Write("Other", R"({"type": "SomethingElse"})");
    const std::string file = (folder / "Pools" / "Bad.json").string() + ": (file): ";
    // Comparing whole vectors fixes the order and the number of reports, so an extra one for Good
    // or Other would fail too.
    EXPECT_EQ(Zelkit::Pools::LintPoolPresets(*world.GetModule<Engine::Resources>(), assets),
              (std::vector<std::string>{file + "items[1].prefab: no template: the pool would be empty",
                                        file + "items[2].prefab: \"Bare\" has no ZelPoolable on its root",
                                        file + "items[2].initialSize: below 0",
                                        file + "items[3].maxCapacity: 2 is below initialSize 4"}));
}

} // namespace
} // namespace ZelkitTests
