/*
 * Checks a queue that keeps events on disk, one JSON record a line, against restarts, damage, a
 * killed process, size bounds and a second user of the same folder. A test opens a queue, appends
 * event text, then reads the records back through the queue or straight from the file. Open has to
 * succeed before Append can, and sequence numbers carry on across reopening and clearing. Time
 * comes from a manual clock, so ages and stamps are exact. Where a folder is reopened for writing,
 * the earlier queue is closed or its process dead, because one queue at a time may write there.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/EventQueue.h"
#include "tests/engine/services/ServiceTestSupport.h"

using Engine::EventQueue;
using Engine::QueueLimits;
using ServiceTest::ManualClock;
using ServiceTest::TempFolder;

namespace {

// Collects log text for as long as it lives. The sink captures this, so the object must stay at
// its address; the destructor body removes the sink before the lines vector is destroyed, so no
// entry can land in a dead vector.
struct CapturedLog {
    CapturedLog() {
        Engine::Log::SetConsoleEnabled(false);
        id = Engine::Log::AddSink([this](const Engine::LogEntry& aEntry) { lines.emplace_back(aEntry.text); });
    }
    ~CapturedLog() {
        Engine::Log::RemoveSink(id);
        Engine::Log::SetConsoleEnabled(true);
    }
    // Matches part of a line, so a test can leave out prefixes and varying details such as paths.
    bool Contains(const std::string& aText) const {
        for (const auto& line : lines)
            if (line.find(aText) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    int id = 0;
};

// A record without a name yields an empty string rather than being skipped, so it still shows up
// as a mismatch in the comparison.
std::vector<std::string> Names(const EventQueue& aQueue) {
    std::vector<std::string> names;
    for (const auto& record : aQueue.ReadRecords()) names.push_back(record.event.value("name", ""));
    return names;
}

// An event's text, as the clients hand it to the queue.
std::string Event(const nlohmann::json& aEvent) {
    // Without an indent argument dump writes a single line and escapes newlines inside strings,
    // which suits a file of one record per line.
    return aEvent.dump();
}

TEST(EventQueueTest, AppendedEventsSurviveAReopenInOrderWithIncreasingSequence) {
    TempFolder folder;
    ManualClock clock;
    {
        // The inner scope destroys this queue before the next one opens the folder; otherwise the
        // second would find the folder in use and could not append.
        EventQueue queue(folder.Path(), {}, clock.Clock());
        std::string problem;
        ASSERT_TRUE(queue.Open(problem)) << problem;
        EXPECT_TRUE(queue.Append(Event({{"name", "a"}})));
        EXPECT_TRUE(queue.Append(Event({{"name", "b"}})));
    }
    EventQueue queue(folder.Path(), {}, clock.Clock());
    std::string problem;
    ASSERT_TRUE(queue.Open(problem));
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(queue.Count(), 2u);
    EXPECT_EQ(queue.ReadRecords()[0].seq, 1);
    EXPECT_EQ(queue.ReadRecords()[1].seq, 2);
    // The clock has not moved since the append, so the stamp read back from disk must equal its
    // current value.
    EXPECT_EQ(queue.ReadRecords()[0].queuedAt, *clock.unixMs);
    ASSERT_TRUE(queue.Append(Event({{"name", "c"}})));
    EXPECT_EQ(queue.ReadRecords().back().seq, 3);
    // Cleared, the numbering still goes on.
    ASSERT_TRUE(queue.Clear());
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_TRUE(queue.ReadRecords().empty());
    ASSERT_TRUE(queue.Append(Event({{"name", "d"}})));
    EXPECT_EQ(queue.ReadRecords().back().seq, 4);
}

TEST(EventQueueTest, ATornLastLineAndBadLinesAreDroppedAndTheFileKeptAside) {
    TempFolder folder;
    ManualClock clock;
    CapturedLog log;
    std::filesystem::create_directories(folder.Path());
    const std::string good = R"({"seq":1,"queued_at":1700000000000,"attempts":0,"event":{"name":"a"}})";
    const std::string good2 = R"({"seq":3,"queued_at":1700000000000,"attempts":0,"event":{"name":"c"}})";
    std::ofstream(folder.Path() / EventQueue::kFileName) << good << "\nnot json\n" << good2 << "\n{\"seq\":4,\"queued";
    EventQueue queue(folder.Path(), {}, clock.Clock());
    std::string problem;
    ASSERT_TRUE(queue.Open(problem));
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(log.Contains("a torn last line and unreadable line 2"));
    bool keptAside = false;
    // Only the start of the name is compared, since what follows the dash is not fixed. The flag
    // is kept once set, whatever order the folder is listed in.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        keptAside = keptAside || entry.path().filename().string().rfind("queue.jsonl.damaged-", 0) == 0;
    EXPECT_TRUE(keptAside);
    // Parses the file itself, not the queue's view of it, to show that opening has rewritten it
    // without the damaged lines.
    Engine::QueueFileContent repaired = EventQueue::Parse(ServiceTest::ReadFile(queue.FilePath()));
    EXPECT_FALSE(repaired.tornTail);
    EXPECT_TRUE(repaired.badLines.empty());
    EXPECT_EQ(repaired.records.size(), 2u);
    // The next event follows the largest number found.
    ASSERT_TRUE(queue.Append(Event({{"name", "d"}})));
    // The largest number in a readable record is 3, so the next is 4; the 4 inside the torn line
    // does not count as used.
    EXPECT_EQ(queue.ReadRecords().back().seq, 4);
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"a", "c", "d"}));
}

TEST(EventQueueTest, AQueueKilledWhileAppendingReopensWithWholeEventsOnly) {
    TempFolder folder;
    ManualClock clock;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not fall through into the rest of the test. It either appends until it is
    // killed or leaves through _exit, which runs no destructors or exit handlers of the copied
    // test process.
    if (child == 0) {
        EventQueue queue(folder.Path(), {}, clock.Clock());
        std::string problem;
        if (!queue.Open(problem)) _exit(2);
        // Makes each line longer than 300 bytes, so the parent's 200000-byte mark is reached in
        // fewer than 667 events and the kill is likely to land amid writing.
        const std::string padding(300, 'x');
        for (int i = 0;; ++i) queue.Append(Event({{"name", std::to_string(i)}, {"padding", padding}}));
    }
    // Let it append for a while, then kill it mid-stream.
    for (int i = 0; i < 200 && ServiceTest::ReadFile(folder.Path() / EventQueue::kFileName).size() < 200000; ++i) usleep(5000);
    // SIGKILL cannot be caught, so the child gets no chance to flush or close. If it had already
    // left with code 2, the status would show a normal exit and the assertion below would stop the
    // test.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    CapturedLog log;
    EventQueue queue(folder.Path(), {}, clock.Clock());
    std::string problem;
    ASSERT_TRUE(queue.Open(problem)) << problem;  // the dead child's lock is gone
    EXPECT_TRUE(queue.IsWritable());
    const std::vector<Engine::QueuedRecord> records = queue.ReadRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(queue.Count(), records.size());
    // Names count up from 0, so matching each one to its index shows that no event is missing,
    // repeated or out of order; the padding length shows that none was cut short.
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].event.value("name", ""), std::to_string(i));
        EXPECT_EQ(records[i].event.value("padding", "").size(), 300u);
    }
    Engine::QueueFileContent after = EventQueue::Parse(ServiceTest::ReadFile(queue.FilePath()));
    EXPECT_FALSE(after.tornTail);
    EXPECT_TRUE(after.badLines.empty());
}

// Runs the same checks for each of the three limits, with a fresh folder, clock and log per case.
TEST(EventQueueTest, BoundsDropTheOldestAndCountThemAcrossRuns) {
    struct Case {
        const char* what;
        QueueLimits limits;
        int appends;
        double secondsBetween;
        // An upper bound, not an exact count, because a queue may drop more than the minimum. For
        // age, the last append comes at second 29, so with a 10 second limit at most the events of
        // seconds 19 to 29 stay, which is 11. For size it equals the number of appends, so there
        // the byte check does the work.
        std::size_t maxLeft;
    };
    QueueLimits byCount;
    byCount.maxCount = 20;
    QueueLimits bySize;
    bySize.maxBytes = 2000;
    QueueLimits byAge;
    byAge.maxAgeMilliseconds = 10'000;
    for (const Case& c : {Case{"count", byCount, 25, 0.0, 20}, Case{"size", bySize, 40, 0.0, 40},
                          Case{"age", byAge, 30, 1.0, 11}}) {
        TempFolder folder;
        ManualClock clock;
        CapturedLog log;
        std::int64_t dropped = 0;
        std::size_t left = 0;
        {
            EventQueue queue(folder.Path(), c.limits, clock.Clock());
            std::string problem;
            ASSERT_TRUE(queue.Open(problem));
            for (int i = 0; i < c.appends; ++i) {
                ASSERT_TRUE(queue.Append(Event({{"name", std::to_string(i)}}))) << c.what;
                clock.Advance(c.secondsBetween);
            }
            const std::vector<Engine::QueuedRecord> records = queue.ReadRecords();
            EXPECT_EQ(queue.Count(), records.size()) << c.what;
            EXPECT_LE(records.size(), c.maxLeft) << c.what;
            EXPECT_LE(ServiceTest::ReadFile(queue.FilePath()).size(), c.limits.maxBytes) << c.what;
            // What is left is the newest, in order; what went was the oldest.
            ASSERT_FALSE(records.empty()) << c.what;
            // With 25 appends and 20 records left, the oldest survivor must be event 5.
            const std::size_t firstLeft = static_cast<std::size_t>(c.appends) - records.size();
            for (std::size_t i = 0; i < records.size(); ++i)
                EXPECT_EQ(records[i].event.value("name", ""), std::to_string(firstLeft + i)) << c.what;
            dropped = queue.Dropped();
            left = records.size();
            // Each append was accepted, so an event is either still present or counted as dropped;
            // nothing may vanish uncounted.
            EXPECT_EQ(static_cast<std::size_t>(dropped) + records.size(), static_cast<std::size_t>(c.appends)) << c.what;
            EXPECT_GT(dropped, 0) << c.what;
        }
        std::int64_t persisted = 0;
        // Read after the queue is closed, so both the records and the drop count come from disk.
        const Engine::QueueFileContent content = EventQueue::ReadFolder(folder.Path(), persisted);
        EXPECT_EQ(persisted, dropped) << c.what;
        EXPECT_EQ(content.records.size(), left) << c.what;
        EXPECT_TRUE(content.badLines.empty() && !content.tornTail) << c.what;
    }
}

TEST(EventQueueTest, RecordsInEitherKeyOrderAreReadAndKeptAsFoundThroughADrop) {
    TempFolder folder;
    ManualClock clock;
    CapturedLog log;
    std::filesystem::create_directories(folder.Path());
    // Lines as an earlier version wrote them: keys in alphabetical order.
    std::vector<std::string> old;
    // nlohmann::json sorts object keys, so dump puts attempts first and seq last, unlike the
    // hand-written lines of the damaged-file test, which begin with seq.
    for (int i = 1; i <= 3; ++i)
        old.push_back(nlohmann::json{{"seq", i}, {"queued_at", *clock.unixMs}, {"attempts", 0}, {"event", {{"name", std::to_string(i)}}}}
                          .dump());
    std::ofstream(folder.Path() / EventQueue::kFileName) << old[0] << '\n' << old[1] << '\n' << old[2] << '\n';
    QueueLimits limits;
    // Three records exactly fill the limit, so opening keeps them and the fourth append pushes out
    // the first.
    limits.maxCount = 3;
    EventQueue queue(folder.Path(), limits, clock.Clock());
    std::string problem;
    ASSERT_TRUE(queue.Open(problem));
    EXPECT_EQ(queue.Count(), 3u);
    ASSERT_TRUE(queue.Append(Event({{"name", "4"}})));  // the count bound drops the oldest
    EXPECT_TRUE(log.Contains("dropped 1 events: queue full"));
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"2", "3", "4"}));
    const std::string file = ServiceTest::ReadFile(queue.FilePath());
    // The 2 counts the two newlines. Comparing bytes rather than parsed values shows that the
    // surviving lines are carried over unchanged, not written anew in another key order.
    EXPECT_EQ(file.substr(0, old[1].size() + old[2].size() + 2), old[1] + "\n" + old[2] + "\n");
    // The rest is the new record with its line end, which the parser skips as whitespace.
    const nlohmann::json newest = nlohmann::json::parse(file.substr(old[1].size() + old[2].size() + 2));
    EXPECT_EQ(newest, (nlohmann::json{{"seq", 4}, {"queued_at", *clock.unixMs}, {"attempts", 0}, {"event", {{"name", "4"}}}}));
}

TEST(EventQueueTest, AnEventOverTheSizeLimitIsRefusedAndTheQueueKept) {
    TempFolder folder;
    ManualClock clock;
    CapturedLog log;
    QueueLimits limits;
    limits.maxBytes = 200;
    EventQueue queue(folder.Path(), limits, clock.Clock());
    std::string problem;
    ASSERT_TRUE(queue.Open(problem));
    ASSERT_TRUE(queue.Append(Event({{"name", "a"}})));
    // This event alone exceeds 200 bytes, so making room could not help. It must be refused before
    // anything is dropped, and it uses up no number: the next event gets 2.
    EXPECT_FALSE(queue.Append(Event({{"name", std::string(300, 'x')}})));
    EXPECT_TRUE(log.Contains("over the queue's size limit of 200 bytes; not queued"));
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"a"}));
    EXPECT_EQ(queue.Dropped(), 0);
    ASSERT_TRUE(queue.Append(Event({{"name", "b"}})));
    EXPECT_EQ(queue.ReadRecords().back().seq, 2);
}

TEST(EventQueueTest, ASecondQueueOnTheSameFolderWritesNothingAndSaysSo) {
    TempFolder folder;
    ManualClock clock;
    EventQueue first(folder.Path(), {}, clock.Clock());
    std::string problem;
    ASSERT_TRUE(first.Open(problem));
    ASSERT_TRUE(first.Append(Event({{"name", "a"}})));

    // Capturing starts after the first queue is open, so the message found below stems from the
    // second one.
    CapturedLog log;
    EventQueue second(folder.Path(), {}, clock.Clock());
    // Opening succeeds although the folder is taken: the second queue can still read the stored
    // event but refuses to append.
    ASSERT_TRUE(second.Open(problem));
    EXPECT_FALSE(second.IsWritable());
    EXPECT_EQ(second.Count(), 1u);
    EXPECT_FALSE(second.Append(Event({{"name", "b"}})));
    EXPECT_TRUE(log.Contains("in use by another running game"));
    std::int64_t dropped = 0;
    EXPECT_EQ(EventQueue::ReadFolder(folder.Path(), dropped).records.size(), 1u);
}

TEST(EventQueueTest, AFolderThatCannotBeMadeIsAProblemNotACrash) {
    TempFolder folder;
    ManualClock clock;
    // A plain file stands where a parent folder would be needed, so creating the path below it
    // must fail.
    std::ofstream(folder.Path() / "file") << "x";
    EventQueue queue(folder.Path() / "file" / "queue", {}, clock.Clock());
    std::string problem;
    EXPECT_FALSE(queue.Open(problem));
    EXPECT_NE(problem.find("cannot create the queue folder"), std::string::npos);
    EXPECT_FALSE(queue.Append(Event({{"name", "a"}})));
}

} // namespace
