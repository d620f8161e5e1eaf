#include <gtest/gtest.h>

#include "game/runs/BenchmarkReport.h"

namespace {

// Frames of 1..200 ms (in a shuffled order), two warm-up frames of 1 s before them, one
// allocation more in each frame than in the last, and 1/60 s of game time per frame.
BenchmarkReport Played() {
    BenchmarkReport report(2);
    double wall = 0.0, game = 0.0;
    std::size_t allocations = 0;
    report.Boundary(wall, allocations, game, {});
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        wall += 1.0;
        allocations += 1000;
        game += 1.0 / 60.0;
        report.Boundary(wall, allocations, game, {});
    }
    for (int i = 0; i < 200; ++i) {
        int ms = (i * 73) % 200 + 1;  // 73 is prime to 200: every value once
        wall += ms / 1000.0;
        allocations += static_cast<std::size_t>(i);
        game += 1.0 / 60.0;
        report.Boundary(wall, allocations, game, {});
    }
    return report;
}

TEST(BenchmarkReportTest, FrameTimesAllocationsAndGameSpeedLeaveTheWarmUpOut) {
    BenchmarkReport::Figures figures = Played().Compute();
    EXPECT_EQ(figures.frames, 200);
    EXPECT_NEAR(figures.medianMs, 101.0, 1e-6);
    EXPECT_NEAR(figures.p99Ms, 199.0, 1e-6);
    EXPECT_NEAR(figures.onePercentLowMs, 199.5, 1e-6);  // the slowest two: 199 and 200 ms
    EXPECT_NEAR(figures.onePercentLowFps, 1000.0 / 199.5, 1e-6);
    EXPECT_NEAR(figures.allocationsPerFrame, 99.5, 1e-9);
    EXPECT_EQ(figures.mostAllocationsInAFrame, 199u);
    // 200 frames of 1/60 s in the sum of 1..200 ms = 20.1 s of wall time.
    EXPECT_NEAR(figures.gameSecondsPerWallSecond, (200.0 / 60.0) / 20.1, 1e-9);
    EXPECT_GT(figures.peakMemoryKiB, 0);
}

TEST(BenchmarkReportTest, RaceFramesBeginInARunningRaceAndSeeNoSceneWorkAndTheFirstRaceIsApart) {
    using State = BenchmarkReport::GameState;
    const State race{true, false}, raceLoading{true, true}, screen{false, false}, loading{false, true};
    // The state at each boundary, and the allocations of the frame that begins there (all
    // different, so the sums tell which frames were counted where).
    struct Step {
        State state;
        std::size_t allocations;
    };
    const std::vector<Step> steps = {
        {race, 0},           // first race's frame
        {race, 3},           // first race's frame: the race ends in it, still one of its frames
        {screen, 20},        // other: the race starts in it
        {race, 50},          // other: a load is asked for during it
        {raceLoading, 700},  // other
        {loading, 9000},     // other
        {race, 1},           // race frame
        {race, 4},           // race frame
        {race, 0},           // (the last boundary)
    };
    BenchmarkReport report(0);
    double wall = 0.0;
    std::size_t allocations = 0;
    for (const Step& step : steps) {
        report.Boundary(wall, allocations, wall, step.state);
        wall += 0.01;
        allocations += step.allocations;
    }
    BenchmarkReport::Figures figures = report.Compute();
    EXPECT_EQ(figures.frames, 8);
    EXPECT_EQ(figures.firstRaceFrames.frames, 2);
    EXPECT_NEAR(figures.firstRaceFrames.perFrame, 3.0 / 2.0, 1e-9);
    EXPECT_EQ(figures.firstRaceFrames.framesAllocating, 1);
    EXPECT_EQ(figures.raceFrames.frames, 2);
    EXPECT_NEAR(figures.raceFrames.perFrame, 5.0 / 2.0, 1e-9);
    EXPECT_EQ(figures.raceFrames.mostInAFrame, 4u);
    EXPECT_EQ(figures.raceFrames.framesAllocating, 2);
    EXPECT_EQ(figures.otherFrames.frames, 4);
    EXPECT_NEAR(figures.otherFrames.perFrame, 9770.0 / 4.0, 1e-9);
    EXPECT_EQ(figures.otherFrames.mostInAFrame, 9000u);
    EXPECT_EQ(figures.otherFrames.framesAllocating, 4);
    EXPECT_NEAR(figures.allocationsPerFrame, 9778.0 / 8.0, 1e-9) << "the overall figure keeps every frame";
    EXPECT_EQ(figures.mostAllocationsInAFrame, 9000u);

    const nlohmann::json json = BenchmarkReport::Json(figures, 1);
    EXPECT_EQ(json["raceFrames"]["frames"], 2);
    EXPECT_EQ(json["raceFrames"]["mostAllocationsInAFrame"], 4);
    EXPECT_EQ(json["firstRaceFrames"]["framesAllocating"], 1);
    EXPECT_EQ(json["loadAndOtherFrames"]["framesAllocating"], 4);
    const std::string table = BenchmarkReport::Table(figures, 1);
    EXPECT_NE(table.find("race frames                   2.50 (2 frames, 2 allocating, most in one: 4)"), std::string::npos) << table;
    EXPECT_NE(table.find("first race's frames           1.50 (2 frames, 1 allocating, most in one: 3)"), std::string::npos) << table;
}

// The first race ends once a race has run and the game has left it, even when that happens
// during the warm-up: later races are measured as races.
TEST(BenchmarkReportTest, AFirstRaceThatEndsInTheWarmUpLeavesEveryMeasuredRaceFrameARaceFrame) {
    BenchmarkReport report(3);
    const BenchmarkReport::GameState race{true, false}, screen{false, false};
    const BenchmarkReport::GameState states[] = {race, screen, race, race, race, race};
    std::size_t allocations = 0;
    for (const auto& state : states) report.Boundary(0.0, allocations += 2, 0.0, state);
    BenchmarkReport::Figures figures = report.Compute();
    EXPECT_EQ(figures.firstRaceFrames.frames, 0);
    EXPECT_EQ(figures.raceFrames.frames, 2);
}

TEST(BenchmarkReportTest, ARunShorterThanItsWarmUpReportsNoFrames) {
    BenchmarkReport report(300);
    for (int i = 0; i < 10; ++i) report.Boundary(i * 0.01, static_cast<std::size_t>(i), i / 60.0, {});
    BenchmarkReport::Figures figures = report.Compute();
    EXPECT_EQ(figures.frames, 0);
    EXPECT_EQ(figures.medianMs, 0.0);
    EXPECT_EQ(BenchmarkReport::Json(figures, 1)["frames"], 0);
}

TEST(BenchmarkReportTest, StartFiguresAreShownAndAMissingOneSaysSo) {
    BenchmarkReport::Figures figures = Played().Compute();
    figures.headlessStartSeconds = 0.0216;
    std::string table = BenchmarkReport::Table(figures, 5);
    EXPECT_NE(table.find("start, headless                0.022 s to the first frame"), std::string::npos) << table;
    EXPECT_NE(table.find("start, windowed"), std::string::npos) << table;
    EXPECT_NE(table.find("not measured"), std::string::npos) << table;
    nlohmann::json json = BenchmarkReport::Json(figures, 5);
    EXPECT_DOUBLE_EQ(json["startHeadlessSeconds"].get<double>(), 0.0216);
    EXPECT_TRUE(json["startWindowedSeconds"].is_null());

    figures.windowedStartSeconds = 0.25;
    table = BenchmarkReport::Table(figures, 5);
    EXPECT_NE(table.find("start, windowed                0.250 s to the first frame"), std::string::npos) << table;
    EXPECT_EQ(table.find("not measured"), std::string::npos) << table;
    EXPECT_DOUBLE_EQ(BenchmarkReport::Json(figures, 5)["startWindowedSeconds"].get<double>(), 0.25);
}

} // namespace
