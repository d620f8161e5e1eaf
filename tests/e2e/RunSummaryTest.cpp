// Whole runs of the game program as a player starts them: the autoplay bot plays three levels and
// the run's closing summary line must come out the same twice; the input timeline the first run
// recorded, played back with --input-script and no bot, must give that same line again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    std::string summary;  // the last line that reads as a run summary
    int status = -1;
};

// Runs the game headless with aArguments in a fresh data folder; every path is ours, quoted.
ProgramRun RunGame(const std::string& aName, const std::string& aArguments) {
    fs::path data = fs::path(::testing::TempDir()) / ("run-summary-" + std::to_string(::getpid()) + "-" + aName);
    fs::remove_all(data);
    std::string command = std::string("'") + VELQOR_APP + "' --headless --reset-progress --data-dir '" + data.string() + "' " +
                          aArguments + " 2>/dev/null";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    static const std::regex summaryLine(
        R"(^levels \d+, finished \d+, crashed \d+, coins -?\d+, frames \d+, hash [0-9a-f]{16}$)");
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (std::regex_match(line, summaryLine)) run.summary = line;
    }
    run.status = ::pclose(pipe);
    fs::remove_all(data);
    return run;
}

TEST(RunSummaryTest, TheSameSeedTwiceAndTheRecordedTimelineGiveTheSameSummary) {
    fs::path timeline = fs::path(::testing::TempDir()) / ("run-summary-" + std::to_string(::getpid()) + ".json");
    ProgramRun first = RunGame("first", "--autoplay --levels 3 --seed 7 --record-input '" + timeline.string() + "'");
    ASSERT_EQ(first.status, 0);
    ASSERT_FALSE(first.summary.empty()) << "the run printed no summary line";
    // Three levels finished, and the fourth lined up: the bot played through the lobby and claims.
    EXPECT_NE(first.summary.find("finished 3,"), std::string::npos) << first.summary;

    ProgramRun second = RunGame("second", "--autoplay --levels 3 --seed 7");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.summary, first.summary);

    ProgramRun replay = RunGame("replay", "--input-script '" + timeline.string() + "' --levels 3 --seed 7");
    EXPECT_EQ(replay.status, 0);
    EXPECT_EQ(replay.summary, first.summary);

    fs::remove(timeline);
}

} // namespace
