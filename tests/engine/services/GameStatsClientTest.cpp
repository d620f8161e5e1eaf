/*
 * Checks two analytics clients that turn calls into JSON events and store each in an EventQueue on
 * disk. Tests build a client over a temporary folder with a manual clock and fixed device data,
 * initialize it, make calls, then inspect the queued records and the captured log. Identity and
 * numbering are kept in the folder, so several tests destroy one client and start another there to
 * see what carries over. For the game client, starting and ending a session queue events of their
 * own, so record positions must allow for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/GameStatsClient.h"
#include "engine/services/ProductStatsClient.h"
#include "tests/engine/services/ServiceTestSupport.h"

using Engine::GameStatsClient;
using Engine::ProductStatsClient;
using ServiceTest::ManualClock;
using ServiceTest::TempFolder;

namespace {

Engine::DeviceInfo Device() {
    Engine::DeviceInfo device;
    device.osVersion = "linux 6.1";
    device.device = "x86_64";
    device.build = "1.0";
    return device;
}

// Keeps queue order, oldest first, so a test can compare a whole run of events at once. A record
// without a category gives an empty string.
std::vector<std::string> Categories(const Engine::EventQueue& aQueue) {
    std::vector<std::string> categories;
    for (const auto& record : aQueue.ReadRecords()) categories.push_back(record.event.value("category", ""));
    return categories;
}

// Must be declared before the client it observes: locals are destroyed in reverse order, so it
// then also hears what the client logs while closing.
struct CapturedLog {
    CapturedLog() {
        Engine::Log::SetConsoleEnabled(false);
        id = Engine::Log::AddSink([this](const Engine::LogEntry& aEntry) { lines.emplace_back(aEntry.text); });
    }
    ~CapturedLog() {
        Engine::Log::RemoveSink(id);
        Engine::Log::SetConsoleEnabled(true);
    }
    std::vector<std::string> lines;
    int id = 0;
};

// An id is accepted when the returned problem text is empty. The cases show one to five parts
// split by colons, none of them empty, made of a limited set of ASCII characters.
TEST(GameStatsClientTest, DesignEventIdsFollowTheServiceRules) {
    struct Case {
        std::string id;
        bool accepted;
    };
    // Sits on the boundary: a part of 64 characters passes, and the case with one more is refused.
    const std::string longest(64, 'a');
    const std::vector<Case> cases = {
        {"GameStarted", true},
        {"LevelStart:level5", true},
        {"a:b:c:d:e", true},
        {"With space:and-_.()!?", true},
        {longest, true},
        {longest + "a", false},
        {"", false},
        {"LevelStart:", false},
        {":level5", false},
        {"a::b", false},
        {"a:b:c:d:e:f", false},
        {"caf\xc3\xa9", false},
        {"semi;colon", false},
        {"slash/no", false},
    };
    for (const Case& c : cases) EXPECT_EQ(GameStatsClient::DesignIdProblem(c.id).empty(), c.accepted) << '"' << c.id << '"';
}

TEST(GameStatsClientTest, EventsCarryTheAnnotationsAndSessionsFollowTheTimeout) {
    TempFolder folder;
    ManualClock clock;
    Engine::GameStatsSettings settings;
    CapturedLog log;
    {
        GameStatsClient client(folder.Path(), settings, clock.Clock(), Device());
        std::string problem;
        ASSERT_TRUE(client.Initialize(problem)) << problem;
        client.SetCustomDimension(2, "blue");
        EXPECT_TRUE(client.AddDesignEvent("LevelStart:level5"));
        // Comes after the accepted event on purpose: the last record read below is still the valid
        // one, so the refused id has queued nothing.
        EXPECT_FALSE(client.AddDesignEvent("LevelStart:"));
        const nlohmann::json design = client.Queue().ReadRecords().back().event;
        EXPECT_EQ(design["event_id"], "LevelStart:level5");
        EXPECT_EQ(design["v"], 2);
        EXPECT_EQ(design["user_id"], client.UserId());
        EXPECT_EQ(design["session_id"], client.SessionId());
        EXPECT_EQ(design["session_num"], 1);
        EXPECT_EQ(design["custom_02"], "blue");
        EXPECT_FALSE(design.contains("custom_01"));
        EXPECT_EQ(design["build"], "1.0");

        // A short pause keeps the session; a long one starts the next.
        client.SetPaused(true);
        // 60 seconds is within the default timeout and the 301 used below is beyond it, so only
        // the second pause ends the session.
        clock.Advance(60);
        client.SetPaused(false);
        EXPECT_EQ(client.SessionNum(), 1);
        client.SetPaused(true);
        clock.Advance(301);
        client.SetPaused(false);
        EXPECT_EQ(client.SessionNum(), 2);
        EXPECT_EQ(Categories(client.Queue()), (std::vector<std::string>{"user", "design", "session_end", "user"}));
        // The session started at second 0 and the second pause began at second 60, so its length
        // is 60. The short pause counts towards it, while the 301 seconds that ended it do not.
        EXPECT_EQ(client.Queue().ReadRecords()[2].event["length"], 60);
    }
    // The user, the session count and the dimensions are kept for the next run.
    GameStatsClient next(folder.Path(), settings, clock.Clock(), Device());
    std::string problem;
    ASSERT_TRUE(next.Initialize(problem));
    // The first run used sessions 1 and 2, so the new run opens session 3.
    EXPECT_EQ(next.SessionNum(), 3);
    EXPECT_EQ(next.CustomDimension(2), "blue");
    EXPECT_EQ(Categories(next.Queue()).back(), "user");
    // Index 4 follows the four records checked before. The client queued it when the inner scope
    // destroyed it, ahead of the new run's user event.
    EXPECT_EQ(Categories(next.Queue())[4], "session_end");  // the first run's close
}

TEST(GameStatsClientTest, TimersCountUnpausedTimeAndUnknownKeysAreIgnored) {
    TempFolder folder;
    ManualClock clock;
    GameStatsClient client(folder.Path(), {}, clock.Clock(), Device());
    std::string problem;
    ASSERT_TRUE(client.Initialize(problem));
    client.StartTimer("Shop");
    clock.Advance(1.5);
    client.PauseTimer("Shop");
    clock.Advance(10);
    client.ResumeTimer("Shop");
    clock.Advance(0.25);
    // Pausing an unknown key must neither fail nor touch the running Shop timer.
    client.PauseTimer("Nowhere");
    // 1.5 s before the pause and 0.25 s after resuming make 1750 ms; the 10 s in between do not
    // count.
    EXPECT_EQ(client.StopTimer("Shop"), 1750);
    // Stopping removes the timer, so a second stop has no value to give.
    EXPECT_FALSE(client.StopTimer("Shop").has_value());
    client.StartTimer("Again");
    clock.Advance(2);
    client.StartTimer("Again");  // restarts
    clock.Advance(1);
    // Only the second since the restart counts; had the first start been kept, this would be 3000.
    EXPECT_EQ(client.StopTimer("Again"), 1000);
}

TEST(GameStatsClientTest, OptOutAndDryRunLogButQueueNothing) {
    for (bool dryRun : {false, true}) {
        TempFolder folder;
        ManualClock clock;
        Engine::GameStatsSettings settings;
        // The false round switches the client off and the true round leaves it on in dry run. In
        // both, a valid event is reported as accepted although the queue stays empty, without even
        // a session start.
        settings.enabled = dryRun;
        settings.dryRun = dryRun;
        CapturedLog log;
        GameStatsClient client(folder.Path(), settings, clock.Clock(), Device());
        std::string problem;
        ASSERT_TRUE(client.Initialize(problem));
        EXPECT_TRUE(client.AddDesignEvent("GameStarted"));
        EXPECT_EQ(client.Queue().Count(), 0u);
        EXPECT_TRUE(client.Queue().ReadRecords().empty());
        bool said = false;
        for (const auto& line : log.lines) said = said || line.find("dry run, not queued") != std::string::npos;
        EXPECT_EQ(said, dryRun);
    }
}

// Demands the complete line, so extra or missing text fails, unlike a search for a part.
bool HasLine(const CapturedLog& aLog, const std::string& aLine) {
    for (const auto& line : aLog.lines)
        if (line == aLine) return true;
    return false;
}

TEST(GameStatsClientTest, LogLinesSayWhatWasQueuedAndAValueStaysFloatingPoint) {
    TempFolder folder;
    ManualClock clock;
    Engine::GameStatsSettings settings;
    settings.infoLog = true;
    settings.verboseLog = true;
    CapturedLog log;
    GameStatsClient client(folder.Path(), settings, clock.Clock(), Device());
    std::string problem;
    ASSERT_TRUE(client.Initialize(problem));
    EXPECT_TRUE(client.AddDesignEvent("Score:level2", 2.5));
    EXPECT_TRUE(client.AddDesignEvent("Score", 4.0));
    EXPECT_TRUE(client.AddDesignEvent("Plain"));
    EXPECT_TRUE(HasLine(log, "Game analytics: Start session 1"));
    EXPECT_TRUE(HasLine(log, "Game analytics: Add DESIGN event: {eventId:Score:level2, value:2.5}"));
    EXPECT_TRUE(HasLine(log, "Game analytics: Add DESIGN event: {eventId:Score, value:4}"));
    EXPECT_TRUE(HasLine(log, "Game analytics: Add DESIGN event: {eventId:Plain}"));
    const std::vector<Engine::QueuedRecord> records = client.Queue().ReadRecords();
    // The session start queues a user event first, so the three design events sit at indexes 1 to
    // 3.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_TRUE(records[1].event["value"].is_number_float());
    EXPECT_EQ(records[1].event["value"], 2.5);
    // The type needs its own check because the JSON library treats 4 and 4.0 as equal; the
    // comparison below would pass for an integer too.
    EXPECT_TRUE(records[2].event["value"].is_number_float());
    EXPECT_EQ(records[2].event["value"], 4.0);
    EXPECT_FALSE(records[3].event.contains("value"));
    // The verbose line is the queued event's JSON.
    std::vector<nlohmann::json> verbose;
    const std::string prefix = "Game analytics event: ";
    for (const auto& line : log.lines)
        if (line.rfind(prefix, 0) == 0) verbose.push_back(nlohmann::json::parse(line.substr(prefix.size())));
    // Equal counts show that the session's user event is logged as well, so the two lists can be
    // compared index by index.
    ASSERT_EQ(verbose.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(verbose[i], records[i].event) << i;
}

TEST(ProductStatsClientTest, AnyBytesInPropertiesMakeValidLinesAndTheLogListsKeysInOrder) {
    TempFolder folder;
    ManualClock clock;
    Engine::ProductStatsSettings settings;
    settings.infoLog = true;
    CapturedLog log;
    ProductStatsClient client(folder.Path(), settings, clock.Clock(), Device());
    std::string problem;
    ASSERT_TRUE(client.Initialize(problem));
    // 18 bytes holding quotes, a backslash, a newline, a control character, the byte FF, which is
    // not valid UTF-8, and a proper two-byte letter at the end.
    const std::string odd = std::string("say \"hi\"\\\n\x01\xFF caf\xC3\xA9", 18);
    const ProductStatsClient::Property properties[] = {{"mode", odd}, {"level", "12"}, {"mode", "second"}, {"b\"k", "v"}};
    client.LogEvent("Level\"Failed", properties);
    // The bad byte becomes the replacement character EF BF BD, while the valid letter passes
    // through. Keys come out sorted and the second mode is left out.
    EXPECT_TRUE(HasLine(log, "Product analytics: event 'Level\"Failed' "
                             "{\"b\\\"k\":\"v\",\"level\":\"12\",\"mode\":\"say \\\"hi\\\"\\\\\\n\\u0001\xEF\xBF\xBD caf\xC3\xA9\"}"))
        << (log.lines.empty() ? "" : log.lines.back());
    // Cutting at the first raw newline gives a complete record only if the newline inside the
    // property was escaped; otherwise the parse would fail.
    const std::string file = ServiceTest::ReadFile(client.Queue().FilePath());
    const nlohmann::json line = nlohmann::json::parse(file.substr(0, file.find('\n')));
    EXPECT_EQ(line["event"]["event_type"], "Level\"Failed");
    EXPECT_EQ(line["event"]["event_properties"],
              (nlohmann::json{{"mode", "say \"hi\"\\\n\x01\xEF\xBF\xBD caf\xC3\xA9"}, {"level", "12"}, {"b\"k", "v"}}));
}

TEST(ProductStatsClientTest, EventsKeepTheFirstOfARepeatedKeyAndTheDeviceIdStays) {
    TempFolder folder;
    ManualClock clock;
    Engine::ProductStatsSettings settings;
    std::string deviceId;
    {
        CapturedLog log;
        ProductStatsClient client(folder.Path(), settings, clock.Clock(), Device());
        std::string problem;
        ASSERT_TRUE(client.Initialize(problem));
        deviceId = client.DeviceId();
        EXPECT_GE(deviceId.size(), ProductStatsClient::kMinIdLength);
        const ProductStatsClient::Property properties[] = {{"level", "12"}, {"level", "13"}, {"mode", "hard"}};
        client.LogEvent("LevelFailed", properties);
        const nlohmann::json event = client.Queue().ReadRecords().back().event;
        EXPECT_EQ(event["event_type"], "LevelFailed");
        // Level stays at 12, the first value given; the later 13 is discarded with a warning.
        EXPECT_EQ(event["event_properties"], (nlohmann::json{{"level", "12"}, {"mode", "hard"}}));
        EXPECT_EQ(event["device_id"], deviceId);
        // The clock has not moved since the client started, so the session id must equal the
        // current time in milliseconds.
        EXPECT_EQ(event["session_id"], *clock.unixMs);
        EXPECT_EQ(event["event_id"], 1);
        bool warned = false;
        for (const auto& line : log.lines) warned = warned || line.find("repeats the property 'level'") != std::string::npos;
        EXPECT_TRUE(warned);
        client.SetOnceUserProperty("cohort", "a");
        EXPECT_EQ(client.Queue().ReadRecords().back().event["user_properties"]["$setOnce"]["cohort"], "a");
    }
    // The first client is gone by now, so this one must take the device id and the event counter
    // from the folder.
    ProductStatsClient again(folder.Path(), settings, clock.Clock(), Device());
    std::string problem;
    ASSERT_TRUE(again.Initialize(problem));
    EXPECT_EQ(again.DeviceId(), deviceId);
    again.LogEvent("GameStarted");
    // LogEvent used number 1 and the user property call number 2, so the count goes on at 3
    // instead of starting over.
    EXPECT_EQ(again.Queue().ReadRecords().back().event["event_id"], 3);
}

} // namespace
