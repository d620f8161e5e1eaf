/*
 * Tests how RemoteConfigStore turns a config file into text values, and how a running store
 * follows that file. Parse and ToText are checked on plain text first. The later tests write real
 * files into a temporary folder and drive the store by hand through Start, Update and Refresh, so
 * no test waits for real time. Good content replaces the values and reaches the listeners, while
 * broken content leaves both alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/RemoteConfigStore.h"
#include "tests/engine/services/ServiceTestSupport.h"

using Engine::RemoteConfigStore;
using ServiceTest::TempFolder;

namespace {

void Write(const std::filesystem::path& aPath, const std::string& aText) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the store reads it.
    std::ofstream(aPath, std::ios::binary | std::ios::trunc) << aText;
}

// Keeps the log's lines while it lives, with the console off. The sink holds `this`, so the object
// must stay where it was built until the destructor removes the sink.
struct QuietLog {
    QuietLog() {
        Engine::Log::SetConsoleEnabled(false);
        id = Engine::Log::AddSink([this](const Engine::LogEntry& aEntry) { lines.emplace_back(aEntry.text); });
    }
    ~QuietLog() {
        Engine::Log::RemoveSink(id);
        Engine::Log::SetConsoleEnabled(true);
    }
    std::vector<std::string> lines;
    int id = 0;
};

TEST(RemoteConfigStoreTest, ValuesAreTextAndTheContentIsSortedCompactJson) {
    RemoteConfigStore::Content content;
    std::string problem;
    std::vector<std::string> warnings;
    ASSERT_TRUE(RemoteConfigStore::Parse(
        R"({"configs": {"Speed": "fast", "Coins": 10, "On": true, "Shop": {"b": 1, "a": [1]}}, "abTest": {"id": "t", "variant": "v"}, "extra": 1})",
        "rc.json", content, problem, warnings));
    // Strings lose their quotes, and other values become their compact JSON text with sorted keys.
    // The unknown key "extra" costs a warning, but Parse still succeeds.
    EXPECT_EQ(content.configs["Speed"], "fast");
    EXPECT_EQ(content.configs["Coins"], "10");
    EXPECT_EQ(content.configs["On"], "true");
    EXPECT_EQ(content.configs["Shop"], R"({"a":[1],"b":1})");
    EXPECT_EQ(content.abTestId, "t");
    EXPECT_EQ(warnings, (std::vector<std::string>{"rc.json: unknown key \"extra\" ignored"}));
    // Config values are written back as JSON strings, so 10 becomes "10" and the quotes inside
    // Shop are escaped.
    EXPECT_EQ(RemoteConfigStore::ToText(content),
              R"({"abTest":{"id":"t","variant":"v"},"configs":{"Coins":"10","On":"true","Shop":"{\"a\":[1],\"b\":1}","Speed":"fast"}})");
}

TEST(RemoteConfigStoreTest, BrokenFilesAreRefusedWithWhereAndWhy) {
    struct Case {
        std::string text;
        std::string problem;
    };
    // Line and column count from 1. In the first case the third line is two spaces, "b", a space
    // and then 2, so the 2 that stands where a colon belongs is at 3:7.
    for (const Case& c : {Case{"{\"configs\": {\n  \"a\": 1,\n  \"b\" 2}}", "rc.json:3:7: not valid JSON"},
                          Case{"[1]", "expected an object"}, Case{R"({"configs": 5})", "\"configs\" must be an object"},
                          Case{R"({"configs": {"a": null}})", "configs.a: null"},
                          Case{R"({"configs": {}, "abTest": {"id": 1}})", "\"abTest\" must be"},
                          Case{R"({"configs": {}, "abTest": {"id": "", "variant": "b"}})", "neither empty"}}) {
        RemoteConfigStore::Content content;
        std::string problem;
        std::vector<std::string> warnings;
        EXPECT_FALSE(RemoteConfigStore::Parse(c.text, "rc.json", content, problem, warnings)) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(RemoteConfigStoreTest, TheFileIsPickedUpWhileRunningAndABrokenOneKeepsTheLastGood) {
    TempFolder folder;
    QuietLog log;
    const auto file = folder.Path() / "remote-configs.json";
    const auto cache = folder.Path() / "services" / "cache.json";
    RemoteConfigStore store(file, cache);
    int updates = 0;
    store.AddUpdateListener([&] { ++updates; });
    store.Start();
    EXPECT_FALSE(store.IsReady());
    EXPECT_EQ(store.GetValue("Speed", "slow"), "slow");

    Write(file, R"({"configs": {"Speed": "fast"}})");
    // A quarter second is not enough for the store to look at the file again. The second quarter
    // brings the sum to 0.5 s, and the file is read.
    store.Update(0.25);
    EXPECT_FALSE(store.IsReady());  // not yet polled
    store.Update(0.25);
    EXPECT_TRUE(store.IsReady());
    EXPECT_EQ(store.GetValue("Speed", "slow"), "fast");
    EXPECT_EQ(updates, 1);

    Write(file, R"({"configs": {"Speed": )");
    // Refresh makes the next Update read the file even though no time passes.
    store.Refresh();
    store.Update(0.0);
    EXPECT_EQ(store.GetValue("Speed", "slow"), "fast");
    EXPECT_EQ(updates, 1);
    bool reported = false;
    for (const auto& line : log.lines) reported = reported || line.find("remote-configs.json:1:") != std::string::npos;
    EXPECT_TRUE(reported);

    // A later run without the file reads the cache.
    std::filesystem::remove(file);
    // The good values must have reached the cache earlier, and the broken text must not have
    // replaced them. Nothing in the test creates the "services" folder, so that is left to the
    // store.
    RemoteConfigStore next(file, cache);
    next.Start();
    EXPECT_EQ(next.GetSource(), RemoteConfigStore::Source::Cache);
    EXPECT_EQ(next.GetValue("Speed", "slow"), "fast");
}

TEST(RemoteConfigStoreTest, TheFirstNotificationComesAtTheFirstUpdateAndARemovedListenerHearsNothing) {
    TempFolder folder;
    const auto file = folder.Path() / "remote-configs.json";
    Write(file, R"({"configs": {"A": "1"}})");
    RemoteConfigStore store(file, folder.Path() / "cache.json");
    store.Start();
    int first = 0;
    int second = 0;
    // Both listeners are added after Start has run, yet the first Update still tells them about
    // the file that was there at Start. A second Update without a change tells them nothing.
    int firstId = store.AddUpdateListener([&] { ++first; });
    store.AddUpdateListener([&] { ++second; });
    EXPECT_EQ(first, 0);
    store.RemoveUpdateListener(firstId);
    store.Update(0.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    store.Update(0.0);
    EXPECT_EQ(second, 1);
}

} // namespace
