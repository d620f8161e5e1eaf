// A saver process is killed at random moments; the file it leaves must always load as one whole
// save: the last one it finished, or the one it was finishing.
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "tests/engine/prefs/PrefsTestSupport.h"

namespace Engine {
namespace {

using Testing::LogRecorder;
using Testing::ScratchFolder;

constexpr int kKeyCount = 10;
constexpr int kRounds = 200;

std::string Key(int aIndex) {
    return "k" + std::to_string(aIndex);
}

// Runs in the child: continues the counter found in the file, saving every key set to it, and
// reports each finished save's counter through the pipe. Ends only by being killed.
[[noreturn]] void SaveForever(const std::filesystem::path& aFile, int aReportPipe) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Preferences store(aFile);
    int counter = store.GetInt(Key(0), 0);
    while (true) {
        ++counter;
        for (int index = 0; index < kKeyCount; ++index) store.SetInt(Key(index), counter);
        if (!store.Save()) ::_exit(3);
        if (::write(aReportPipe, &counter, sizeof counter) != sizeof counter) ::_exit(4);
    }
}

// The counter of the last save the child reported finished, or -1.
int LastReported(int aReportPipe) {
    int last = -1;
    int counter = 0;
    while (::read(aReportPipe, &counter, sizeof counter) == sizeof counter) last = counter;
    return last;
}

// The counter the file holds: 0 for no file, -1 when its values are not one whole save.
int CounterInFile(const std::filesystem::path& aFile, std::string& aProblem) {
    if (!std::filesystem::exists(aFile)) return 0;
    PreferenceValues values;
    if (!PreferencesFormat::Decode(Testing::ReadBytes(aFile), values, aProblem)) return -1;
    const Preferences store(aFile);
    const int counter = store.GetInt(Key(0), -1);
    for (int index = 0; index < kKeyCount; ++index) {
        if (store.GetInt(Key(index), -1) != counter) aProblem = "keys hold different counters";
    }
    if (values.size() != static_cast<std::size_t>(kKeyCount)) aProblem = "wrong number of keys";
    return aProblem.empty() ? counter : -1;
}

std::chrono::microseconds TimeOfOneSave(const std::filesystem::path& aFile) {
    Preferences store(aFile);
    for (int index = 0; index < kKeyCount; ++index) store.SetInt(Key(index), 1);
    const auto start = std::chrono::steady_clock::now();
    store.Save();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::filesystem::remove(aFile);
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed);
}

TEST(PreferencesKillTest, KilledSaverAlwaysLeavesAWholeSave) {
    ScratchFolder folder;
    LogRecorder log;
    const std::filesystem::path file = folder.Path() / "prefs.dat";

    // Kill moments spread over a few saves, whatever the disk's speed.
    const auto saveTime = TimeOfOneSave(file);
    const auto longestDelay = std::clamp(saveTime * 4 + std::chrono::microseconds(500),
                                         std::chrono::microseconds(1000), std::chrono::microseconds(30000));
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<long> delay(0, longestDelay.count());

    int previous = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", file counter before " << previous);
        int reportPipe[2];
        ASSERT_EQ(::pipe(reportPipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reportPipe[0]);
            SaveForever(file, reportPipe[1]);
        }
        ::close(reportPipe[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver stopped by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        const int reported = LastReported(reportPipe[0]);
        ::close(reportPipe[0]);

        std::string problem;
        const int counter = CounterInFile(file, problem);
        ASSERT_NE(counter, -1) << problem;
        // The file holds the last finished save, or the next one if it was renamed into place
        // just before the kill; never an older one, never none after a finished save.
        const int lastFinished = reported >= 0 ? reported : previous;
        ASSERT_TRUE(counter == lastFinished || counter == lastFinished + 1)
            << "file counter " << counter << ", last finished save " << lastFinished;
        previous = counter;
    }
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(folder.FilesStartingWith("prefs.dat.damaged-").empty());
    // The kills must also have landed after saves, not only before the first one.
    EXPECT_GE(previous, kRounds / 10);
}

} // namespace
} // namespace Engine
