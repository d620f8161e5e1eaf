// The game program's benchmark mode as a developer runs it: one level with the bot, its figures
// written as JSON, the start-up timed headless and with a window as well as the race's frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

TEST(BenchmarkModeTest, ReportsTheRacesFramesAndBothStartsInItsJson) {
    fs::path json = fs::path(::testing::TempDir()) / ("benchmark-" + std::to_string(::getpid()) + ".json");
    fs::remove(json);
    std::string command = std::string("'") + VELQOR_APP + "' --benchmark --levels 1 --benchmark-json '" + json.string() +
                          "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(json);
    nlohmann::json figures = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(figures.is_discarded()) << json;
    fs::remove(json);

    EXPECT_EQ(figures["levels"], 1);
    EXPECT_GT(figures["frames"].get<long long>(), 0);
    EXPECT_GT(figures["frameTimeMedianMs"].get<double>(), 0.0);
    // Both start-ups ran: the windowed one opened a window (on the offscreen video driver here).
    for (const char* start : {"startHeadlessSeconds", "startWindowedSeconds"}) {
        ASSERT_TRUE(figures[start].is_number()) << start << ": " << figures[start];
        EXPECT_GT(figures[start].get<double>(), 0.0) << start;
        EXPECT_LT(figures[start].get<double>(), 60.0) << start;
    }
}

} // namespace
