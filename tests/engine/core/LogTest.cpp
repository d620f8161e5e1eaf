/*
 * Checks the static Log class from end to end: how a console line is rendered, which stream it
 * goes to and when it is coloured, how sinks are called, what the log file holds, and how
 * DebugBreak behaves with and without a tracer. Log keeps its console switch, sinks, context
 * formatter and open file for the whole process, so the fixture silences the console first and
 * puts everything back after each test. Output is observed from outside, by pointing the standard
 * streams at files or at a pseudo-terminal and by reading the log file back. The DebugBreak tests
 * run in forked children and need no fixture.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <set>
#include <thread>

namespace Engine {
namespace {

// Only its address is used: the log never looks inside a context object.
const int kPlayerTag = 0;
// Every call gives the same pointer, so tests can recognise the context by comparing addresses. No
// Object lives there, so the pointer must not be dereferenced.
const Object* FakePlayer() {
    return reinterpret_cast<const Object*>(&kPlayerTag);
}

// Appends to aOut and leaves what is already in it alone. The second name would turn up in a
// checked line if the log handed over any pointer but the one it was given.
void DescribeFakeObject(const Object* aObject, std::string& aOut) {
    aOut += aObject == FakePlayer() ? "Player (GameObject)" : "Unknown (Object)";
}

// A file that cannot be opened gives an empty list rather than an error, so callers check the
// number of lines. The newlines are not kept.
std::vector<std::string> ReadLines(const std::filesystem::path& aPath) {
    std::ifstream file(aPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// A log file line "YYYY-MM-DDTHH:MM:SS.mmm LEVEL text", taken apart.
struct FileLine {
    std::string minute;  // "YYYY-MM-DDTHH:MM"
    std::string level;
    std::string text;
};

// Returns nothing unless the line has the full stamp, a level and a space after the level. The
// stamp with its space is 24 characters, so the level starts at index 24; for INFO the next space
// is at 28 and the text starts at 29. Digits are checked only as digits, so a month of 99 would
// pass.
std::optional<FileLine> ParseFileLine(const std::string& aLine) {
    // A 'd' stands for any digit; every other character must match itself.
    constexpr std::string_view kStampShape = "dddd-dd-ddTdd:dd:dd.ddd ";
    // Makes the indexing in the loop below stay within the line.
    if (aLine.size() < kStampShape.size()) return std::nullopt;
    for (std::size_t index = 0; index < kStampShape.size(); ++index) {
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold in text beyond ASCII.
        const bool matches = kStampShape[index] == 'd' ? std::isdigit(static_cast<unsigned char>(aLine[index])) != 0
                                                       : aLine[index] == kStampShape[index];
        if (!matches) return std::nullopt;
    }
    const std::size_t levelEnd = aLine.find(' ', kStampShape.size());
    if (levelEnd == std::string::npos) return std::nullopt;
    return FileLine{aLine.substr(0, 16), aLine.substr(kStampShape.size(), levelEnd - kStampShape.size()),
                    aLine.substr(levelEnd + 1)};
}

// Points stdout or stderr at another file descriptor while it lives.
class StreamRedirect {
public:
    // The flush comes first so that text buffered earlier still goes to the old destination. The
    // stream object stays the same and only the descriptor beneath it is exchanged. aTarget
    // remains the caller's to close.
    StreamRedirect(std::FILE* aStream, int aTarget) : _stream(aStream) {
        std::fflush(_stream);
        _saved = ::dup(::fileno(_stream));
        ::dup2(aTarget, ::fileno(_stream));
    }
    ~StreamRedirect() {
        // Pushes out what was written during the redirect while the descriptor still points at the
        // target; after the restore it would land on the original stream.
        std::fflush(_stream);
        ::dup2(_saved, ::fileno(_stream));
        ::close(_saved);
    }
    // A copy would restore the stream a second time from a descriptor that is already closed.
    StreamRedirect(const StreamRedirect&) = delete;
    StreamRedirect& operator=(const StreamRedirect&) = delete;

private:
    std::FILE* _stream;
    int _saved;
};

// Sets or clears an environment variable while it lives.
class EnvironmentOverride {
public:
    // A null value removes the variable, while an empty string sets it to nothing; the terminal
    // test needs both. The old value is copied into a string because the setenv call that follows
    // may invalidate the pointer getenv returned.
    EnvironmentOverride(const char* aName, const char* aValue) : _name(aName) {
        if (const char* old = std::getenv(aName)) _old = old;
        if (aValue) ::setenv(aName, aValue, 1);
        else ::unsetenv(aName);
    }
    ~EnvironmentOverride() {
        if (_old) ::setenv(_name.c_str(), _old->c_str(), 1);
        else ::unsetenv(_name.c_str());
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::string _name;
    // Without a value when the variable was not set before, so the destructor removes it instead
    // of leaving it empty.
    std::optional<std::string> _old;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        _savedFormatter = Log::ContextFormatter();
        // mkdtemp writes the folder's final name over the six X characters, so it needs a writable
        // buffer and cannot be given a literal.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "log-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }

    void TearDown() override {
        // Sinks go first: their lambdas refer to locals of a test body that has already ended, so
        // nothing may be logged to them from here on. Ids that a test has removed itself are still
        // in the list, which does no harm because removing an id twice has no effect.
        for (const int id : _sinkIds) Log::RemoveSink(id);
        // Closes the log file before its folder is deleted.
        Log::OpenFile("");
        Log::SetContextFormatter(_savedFormatter);
        Log::SetConsoleEnabled(true);
        // The overload with an error code does not throw when something cannot be removed.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // Tests add their sinks through this rather than directly, so that TearDown knows every id.
    int AddSink(Log::Sink aSink) {
        const int id = Log::AddSink(std::move(aSink));
        _sinkIds.push_back(id);
        return id;
    }

    std::filesystem::path _folder;
    std::vector<int> _sinkIds;
    Log::ContextFormatterFunction _savedFormatter = nullptr;
};

// One input with its console text when colour is off and when it is on, both without the severity
// prefix.
struct TagCase {
    const char* text;
    const char* plain;
    const char* coloured;
};

// A colour's hex pairs become decimal parts of the escape sequence: #ff8000 gives 255, 128 and 0.
// Code 39 returns to the terminal's default text colour, 1 switches bold on and 22 switches it
// off. Closing an inner colour writes the outer colour again, and 39 comes only with the outermost
// close. Nested bold writes its codes once, around the whole run. Size tags are dropped in both
// forms, and tags that close in the wrong order are accepted.
const TagCase kTagCases[] = {
    {"plain text", "plain text", "plain text"},
    {"<color=#ff8000>hot</color> cold", "hot cold", "\x1b[38;2;255;128;0mhot\x1b[39m cold"},
    {"<color=#FFaa00>upper</color>", "upper", "\x1b[38;2;255;170;0mupper\x1b[39m"},
    {"<b>bold</b> normal", "bold normal", "\x1b[1mbold\x1b[22m normal"},
    {"<size=24>big</size> small", "big small", "big small"},
    {"<color=#ff0000>a<color=#00ff00>b</color>c</color>d", "abcd",
     "\x1b[38;2;255;0;0ma\x1b[38;2;0;255;0mb\x1b[38;2;255;0;0mc\x1b[39md"},
    {"<b><b>x</b>y</b>z", "xyz", "\x1b[1mxy\x1b[22mz"},
    {"<color=#00ff00><b><size=30>all</size></b></color>", "all", "\x1b[38;2;0;255;0m\x1b[1mall\x1b[22m\x1b[39m"},
    // Unclosed tags must not leave the terminal coloured.
    {"<b>open", "open", "\x1b[1mopen\x1b[0m"},
    {"<color=#0000ff>open", "open", "\x1b[38;2;0;0;255mopen\x1b[0m"},
    // A colour that cannot be shown keeps the current one.
    {"<color=#ff0000>a<color=red>b</color>c</color>", "abc",
     "\x1b[38;2;255;0;0mab\x1b[38;2;255;0;0mc\x1b[39m"},
    // Anything else in angle brackets is text.
    {"a < b > c, <3, <B>x</B>, <bold>, <b", "a < b > c, <3, <B>x</B>, <bold>, <b", "a < b > c, <3, <B>x</B>, <bold>, <b"},
    {"★ <b>►</b> ✓ é", "★ ► ✓ é", "★ \x1b[1m►\x1b[22m ✓ é"},
};

TEST_F(LogTest, ConsoleRendersOrStripsRichTextTags) {
    for (const TagCase& tagCase : kTagCases) {
        SCOPED_TRACE(tagCase.text);
        const LogEntry entry{LogSeverity::Info, tagCase.text, nullptr};
        EXPECT_EQ(Log::ConsoleLine(entry, false), std::string("info: ") + tagCase.plain);
        EXPECT_EQ(Log::ConsoleLine(entry, true), std::string("info: ") + tagCase.coloured);
    }
}

TEST_F(LogTest, ConsoleLineHasSeverityPrefixAndContext) {
    Log::SetContextFormatter(&DescribeFakeObject);
    // The text carries a tag in every case, so the lines also show that stripping leaves the
    // prefix and the bracketed context intact.
    const struct {
        LogSeverity severity;
        const Object* context;
        const char* line;
    } cases[] = {
        {LogSeverity::Info, nullptr, "info: ready"},
        {LogSeverity::Warning, nullptr, "warning: ready"},
        {LogSeverity::Error, FakePlayer(), "error: ready [Player (GameObject)]"},
    };
    for (const auto& lineCase : cases) {
        EXPECT_EQ(Log::ConsoleLine({lineCase.severity, "<b>ready</b>", lineCase.context}, false), lineCase.line);
    }
    // With no formatter set, the entry's context is left out of the line without a trace, brackets
    // included.
    Log::SetContextFormatter(nullptr);
    EXPECT_EQ(Log::ConsoleLine({LogSeverity::Info, "ready", FakePlayer()}, false), "info: ready");
}

TEST_F(LogTest, ADefaultEntryIsAnEmptyInfoLineWithoutContext) {
    // Built over leftover bytes, a default entry must not take them for its severity or context.
    alignas(LogEntry) unsigned char storage[sizeof(LogEntry)];
    // A member left without an initial value would keep this pattern and fail the checks, where
    // fresh memory might happen to be zero and hide it.
    std::fill(std::begin(storage), std::end(storage), static_cast<unsigned char>(0x5A));
    // Written without parentheses or braces on purpose of the check: those could zero the members
    // first, while this form leaves them to LogEntry's own initialisation.
    const LogEntry* entry = new (storage) LogEntry;
    EXPECT_EQ(entry->severity, LogSeverity::Info);
    EXPECT_EQ(entry->context, nullptr);
    EXPECT_EQ(Log::ConsoleLine(*entry, false), "info: ");
    // Placement new has no matching delete here, so the destructor is called by hand; the storage
    // itself belongs to the stack.
    entry->~LogEntry();
}

TEST_F(LogTest, ConsoleWritesInfoToStdoutAndProblemsToStderr) {
    const std::filesystem::path outPath = _folder / "out.txt";
    const std::filesystem::path errPath = _folder / "err.txt";
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    ASSERT_GE(err, 0);
    {
        // Both redirects end with this block, and their destructors flush the streams, so the
        // files are complete before they are read below.
        StreamRedirect redirectOut(stdout, out);
        StreamRedirect redirectErr(stderr, err);
        Log::SetConsoleEnabled(true);
        Log::Info("<color=#ff0000>one</color>");
        Log::Warning("<b>two</b>");
        Log::Error("three ★");
        Log::SetConsoleEnabled(false);
        // Logged while stdout still points at the file, so it would appear there if switching the
        // console off had no effect.
        Log::Info("quiet");
    }
    ::close(out);
    ::close(err);
    // Files are not terminals, so the tags are stripped.
    EXPECT_EQ(ReadLines(outPath), std::vector<std::string>{"info: one"});
    EXPECT_EQ(ReadLines(errPath), (std::vector<std::string>{"warning: two", "error: three ★"}));
}

TEST_F(LogTest, ConsoleColoursOnlyAColourTerminal) {
    // The test reads from the master end what the log writes to the terminal end, so stdout really
    // is a terminal while the console is in use.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) GTEST_SKIP() << "no pseudo-terminal here";
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios settings{};
    ::tcgetattr(terminal, &settings);
    ::cfmakeraw(&settings);  // no newline translation
    ::tcsetattr(terminal, TCSANOW, &settings);

    // A null entry means the variable is unset. Colour needs a TERM that is set and is not "dumb",
    // and no NO_COLOR at all: the last case shows that even an empty one turns colour off.
    const struct {
        const char* term;
        const char* noColor;
        bool colour;
    } cases[] = {
        {"xterm-256color", nullptr, true},
        {"dumb", nullptr, false},
        {nullptr, nullptr, false},
        {"xterm-256color", "1", false},
        {"xterm-256color", "", false},
    };
    for (const auto& terminalCase : cases) {
        SCOPED_TRACE(testing::Message() << "TERM=" << (terminalCase.term ? terminalCase.term : "(unset)")
                                        << " NO_COLOR=" << (terminalCase.noColor ? terminalCase.noColor : "(unset)"));
        {
            // The environment and the stream are both in place before the console is switched on,
            // so the log meets this case's values whenever it looks at them. They are undone in
            // reverse order at the end of the block.
            EnvironmentOverride term("TERM", terminalCase.term);
            EnvironmentOverride noColor("NO_COLOR", terminalCase.noColor);
            StreamRedirect redirect(stdout, terminal);
            Log::SetConsoleEnabled(true);
            Log::Info("<b>hi</b>");
            Log::SetConsoleEnabled(false);
        }
        std::string shown;
        // One read may bring only part of the line, so the pieces are gathered until the newline
        // arrives.
        while (shown.find('\n') == std::string::npos) {
            pollfd ready{master, POLLIN, 0};
            // Gives up after two seconds without data, so missing output fails the comparison
            // below instead of blocking the test in read.
            if (::poll(&ready, 1, 2000) <= 0) break;
            char buffer[256];
            const ssize_t count = ::read(master, buffer, sizeof buffer);
            if (count <= 0) break;
            shown.append(buffer, static_cast<std::size_t>(count));
        }
        EXPECT_EQ(shown, terminalCase.colour ? "info: \x1b[1mhi\x1b[22m\n" : "info: hi\n");
    }
    ::close(terminal);
    ::close(master);
}

TEST_F(LogTest, SinksRunInOrderWithTheEntryAsWritten) {
    std::vector<std::string> calls;
    std::vector<LogEntry> seen;
    std::vector<std::string> texts;
    AddSink([&](const LogEntry&) { calls.push_back("A"); });
    const int b = AddSink([&](const LogEntry& aEntry) {
        calls.push_back("B");
        seen.push_back(aEntry);
        // Copied into a string of its own while the sink runs, so the later check does not depend
        // on the entry's text outliving the call.
        texts.emplace_back(aEntry.text);
    });
    AddSink([&](const LogEntry&) { calls.push_back("C"); });

    Log::Warning("<b>careful</b>", FakePlayer());
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].severity, LogSeverity::Warning);
    EXPECT_EQ(seen[0].context, FakePlayer());
    EXPECT_EQ(texts[0], "<b>careful</b>");  // sinks get the tags as written

    Log::RemoveSink(b);
    // Removing an id again, or one that was never given out, must do nothing: A and C still run
    // afterwards.
    Log::RemoveSink(b);
    Log::RemoveSink(-5);
    calls.clear();
    Log::Info("again");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
}

TEST_F(LogTest, SinkMayRemoveSinksWhileRunning) {
    std::vector<std::string> calls;
    int selfId = 0;
    int laterId = 0;
    const std::string label = std::string("first sink, long enough to live on the heap");
    // The ids are captured by reference because they get their values only after this lambda has
    // been built. The label is captured by value, so it is owned by the sink and would be lost
    // with it if removal destroyed the running sink straight away.
    selfId = AddSink([&calls, &selfId, &laterId, label](const LogEntry&) {
        Log::RemoveSink(laterId);
        Log::RemoveSink(selfId);
        calls.push_back(label);  // the running sink must still be alive after removing itself
    });
    laterId = AddSink([&](const LogEntry&) { calls.push_back("later"); });
    AddSink([&](const LogEntry&) { calls.push_back("last"); });

    Log::Info("one");
    // The removed later sink is already skipped for the entry being delivered, while the one after
    // it still gets its turn.
    EXPECT_EQ(calls, (std::vector<std::string>{label, "last"}));
    calls.clear();
    Log::Info("two");
    EXPECT_EQ(calls, (std::vector<std::string>{"last"}));
}

TEST_F(LogTest, SinkMayAddSinksAndLogWhileRunning) {
    std::vector<std::string> calls;
    bool added = false;
    AddSink([&](const LogEntry& aEntry) {
        calls.push_back("adder:" + std::string(aEntry.text));
        if (!added) {
            // Set before the nested call, because that call comes back into this same sink and
            // would otherwise add sinks and log without end.
            added = true;
            AddSink([&](const LogEntry& aInner) { calls.push_back("added:" + std::string(aInner.text)); });
            Log::Info("nested");
        }
    });

    Log::Info("one");  // the new sink hears only the entries after it was added
    // The nested entry is delivered in full, to both sinks, before delivery of "one" goes on. The
    // added sink never hears "one", although it was added while that entry was being handled.
    EXPECT_EQ(calls, (std::vector<std::string>{"adder:one", "adder:nested", "added:nested"}));
    calls.clear();
    Log::Info("two");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder:two", "added:two"}));
}

TEST_F(LogTest, FileGetsOneTimestampedLinePerEntry) {
    Log::SetContextFormatter(&DescribeFakeObject);
    // Neither "state" nor "logs" exists yet, so OpenFile has to create the missing folders.
    const std::filesystem::path path = _folder / "state" / "logs" / "game.log";
    ASSERT_TRUE(Log::OpenFile(path.string()));
    const auto minuteOf = [](std::time_t aTime) {
        std::tm local{};
        ::localtime_r(&aTime, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M", &local);
        return std::string(text);
    };
    // Taken before and after the logging because the clock may pass into a new minute in between;
    // a line's stamp may match either one.
    const std::string minuteBefore = minuteOf(std::time(nullptr));
    Log::Info("<color=#ff0000>red</color> ★ <size=3>small</size>");
    Log::Warning("watch out", FakePlayer());
    Log::Error("<b>broken</b>");
    const std::string minuteAfter = minuteOf(std::time(nullptr));

    // Read while the file is still open: every line is on disk as soon as it is logged.
    const std::vector<std::string> lines = ReadLines(path);
    // The loop below indexes the three expected pairs by line number, so a longer file must stop
    // the test here.
    ASSERT_EQ(lines.size(), 3u);
    const std::pair<const char*, const char*> expected[] = {
        {"INFO", "red ★ small"}, {"WARNING", "watch out [Player (GameObject)]"}, {"ERROR", "broken"}};
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::optional<FileLine> line = ParseFileLine(lines[index]);
        ASSERT_TRUE(line) << lines[index];
        EXPECT_TRUE(line->minute == minuteBefore || line->minute == minuteAfter) << lines[index];
        EXPECT_EQ(line->level, expected[index].first);
        EXPECT_EQ(line->text, expected[index].second);
    }
}

TEST_F(LogTest, FileIsAppendedToAndClosedByAnEmptyPath) {
    const std::filesystem::path path = _folder / "game.log";
    ASSERT_TRUE(Log::OpenFile(path.string()));
    Log::Info("first run");
    // An empty path counts as success: it closes the current file, and the entry logged next is
    // written to none.
    ASSERT_TRUE(Log::OpenFile(""));
    Log::Info("not in the file");
    ASSERT_TRUE(Log::OpenFile(path.string()));
    Log::Info("second run");

    // Both runs are present, so opening the same path again kept the earlier line, and the one
    // logged in between is absent.
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(" INFO first run")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" INFO second run")) << lines[1];
}

TEST_F(LogTest, FileThatCannotBeOpenedIsReported) {
    // The temporary stream closes at the end of this statement, leaving a regular file. A path
    // that uses it as a folder can then be neither created nor opened.
    std::ofstream(_folder / "plain-file") << "x";
    std::vector<std::string> errors;
    AddSink([&](const LogEntry& aEntry) {
        if (aEntry.severity == LogSeverity::Error) errors.emplace_back(aEntry.text);
    });
    const std::string path = (_folder / "plain-file" / "game.log").string();
    EXPECT_FALSE(Log::OpenFile(path));
    // The failure arrives as an ordinary Error entry through the sinks, exactly once.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
}

TEST_F(LogTest, WorkerThreadsMayLog) {
    const std::filesystem::path path = _folder / "threads.log";
    ASSERT_TRUE(Log::OpenFile(path.string()));
    std::vector<std::string> received;  // guarded by the log itself: sinks run one at a time
    AddSink([&](const LogEntry& aEntry) { received.emplace_back(aEntry.text); });

    constexpr int kThreads = 4;
    constexpr int kLinesEach = 250;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        // The thread number is captured by value, since the loop changes the variable while the
        // workers are running.
        threads.emplace_back([thread] {
            for (int line = 0; line < kLinesEach; ++line) {
                Log::Info("thread " + std::to_string(thread) + " line " + std::to_string(line));
            }
        });
    }
    // The list and the file are read only after every worker has finished.
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(received.size(), static_cast<std::size_t>(kThreads * kLinesEach));
    std::set<std::string> written;
    for (int thread = 0; thread < kThreads; ++thread) {
        for (int line = 0; line < kLinesEach; ++line) {
            written.insert("thread " + std::to_string(thread) + " line " + std::to_string(line));
        }
    }
    // Whole lines only: no entry torn or mixed into another.
    const std::vector<std::string> lines = ReadLines(path);
    std::set<std::string> texts;
    for (const std::string& text : lines) {
        const std::optional<FileLine> line = ParseFileLine(text);
        ASSERT_TRUE(line && line->level == "INFO") << text;
        texts.insert(line->text);
    }
    // The size is compared as well as the set, because a set hides duplicates: 1000 lines and the
    // same 1000 texts mean that each entry was written exactly once. The order among the threads
    // is left open.
    EXPECT_EQ(lines.size(), written.size());
    EXPECT_EQ(texts, written);
}

TEST(LogDebugBreakTest, ReturnsWhenNoDebuggerIsAttached) {
    // Run in a child, so a trap that nobody handles would end the child and show in its status,
    // not end the test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log::DebugBreak();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(LogDebugBreakTest, PausesUnderADebugger) {
    // An exit code of its own tells a refused trace apart from a failed DebugBreak, so the parent
    // can skip the test rather than fail it.
    constexpr int kCannotTrace = 42;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Makes the parent the tracer, so a trap in the child stops it and is reported to the
        // parent's waitpid.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kCannotTrace);
        Log::DebugBreak();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotTrace) GTEST_SKIP() << "tracing is not allowed here";
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
    // The child is stopped at this point, not finished; it has to be continued and waited for once
    // more.
    EXPECT_EQ(WSTOPSIG(status), SIGTRAP);
    // The debugger continues without passing the trap on; DebugBreak then returns.
    ASSERT_EQ(::ptrace(PTRACE_CONT, child, nullptr, nullptr), 0);
    // The second wait collects the exit, and code 0 is reached only if DebugBreak returned after
    // the stop.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

} // namespace
} // namespace Engine
