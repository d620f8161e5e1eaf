/*
 * Checks the text helpers for blank strings, hex colours, display names, decimal numbers and
 * paths. Most tests run a table of inputs and expected results and print the input when a row
 * fails. Text that cannot be used leads to a fallback value instead of an exception: a clear
 * colour, -1, the caller's default or the path unchanged. The colour parser also logs a warning,
 * which its test collects through a temporary log sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/utils/StringExtension.h"

namespace Zelkit::Extensions {
namespace {

TEST(StringExtensionTest, IsNullOrEmptyTrimsWhiteSpaceByDefault) {
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(" \t\n"));
    // Passing false turns trimming off, so white space counts as content.
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(" \t\n", false));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(" a "));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty("", false));
}

TEST(StringExtensionTest, HexToColorReadsLongAndShortForms) {
    struct Case {
        const char* hex;
        Engine::Color expected;
    };
    // The # is optional. Long forms take two digits per channel, while short forms double one
    // digit, so 8 becomes 88, which is 136. Alpha is 1 unless a full fourth channel is given.
    // Surplus digits are dropped: #3366991 reads as 336699, and #ABCDE reads as ABC with both D
    // and E ignored.
    const Case cases[] = {
        {"#FF8000", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"ff800040", {1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}},
        {"#3366991", {0.2f, 0.4f, 0.6f, 1.0f}},
        {"#F80", {1.0f, 136 / 255.0f, 0.0f, 1.0f}},
        {"f808", {1.0f, 136 / 255.0f, 0.0f, 136 / 255.0f}},
        {"#ABCDE", {170 / 255.0f, 187 / 255.0f, 204 / 255.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const Engine::Color colour = StringExtension::HexToColor(c.hex);
        EXPECT_FLOAT_EQ(colour.r, c.expected.r) << c.hex;
        EXPECT_FLOAT_EQ(colour.g, c.expected.g) << c.hex;
        EXPECT_FLOAT_EQ(colour.b, c.expected.b) << c.hex;
        EXPECT_FLOAT_EQ(colour.a, c.expected.a) << c.hex;
    }
}

TEST(StringExtensionTest, HexToColorReportsTextThatIsNoColour) {
    Engine::Log::SetConsoleEnabled(false);
    std::vector<std::string> warnings;
    // The sink refers to the local warnings vector, so it has to be removed before the test ends.
    const int sink = Engine::Log::AddSink([&](const Engine::LogEntry& aEntry) {
        if (aEntry.severity == Engine::LogSeverity::Warning) warnings.emplace_back(aEntry.text);
    });
    for (const char* hex : {"", "#", "#12", "#GG0000", "#12 456"}) {
        EXPECT_EQ(StringExtension::HexToColor(hex), Engine::Color::Clear()) << hex;
    }
    Engine::Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 5u);
    // Each of the five inputs logs one warning in turn, so index 3 belongs to the fourth, #GG0000.
    EXPECT_NE(warnings[3].find("#GG0000"), std::string::npos) << warnings[3];
}

TEST(StringExtensionTest, HexToIntReadsOneDigit) {
    EXPECT_EQ(StringExtension::HexToInt('0'), 0);
    EXPECT_EQ(StringExtension::HexToInt('9'), 9);
    EXPECT_EQ(StringExtension::HexToInt('a'), 10);
    EXPECT_EQ(StringExtension::HexToInt('F'), 15);
    // A character that is no hex digit gives -1, since 0 is already the value of a real digit.
    EXPECT_EQ(StringExtension::HexToInt('g'), -1);
}

TEST(StringExtensionTest, NicifyTurnsIdentifiersIntoWords) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A capital or the first digit of a run starts a new word, so level2Name is split twice while
    // 42 stays whole, and HTTPCode breaks at each capital. An underscore inside the text becomes a
    // space without raising the next letter, giving Max speed, and adds no second space before a
    // capital, as in my_Value. A leading underscore stays.
    const Case cases[] = {
        {"", ""},
        {"surfSpeed", "Surf Speed"},
        {"max_speed", "Max speed"},
        {"my_Value", "My Value"},
        {"level2Name", "Level 2 Name"},
        {"item42", "Item 42"},
        {"slot_2", "Slot 2"},
        {"HTTPCode", "H T T P Code"},
        {"already Spaced", "Already Spaced"},
        {"_hidden", "_hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringExtension::Nicify(c.text), c.expected) << c.text;
}

TEST(StringExtensionTest, ToFloatAcceptsPlainDecimalsOnly) {
    struct Case {
        const char* text;
        float expected;
    };
    // Text is accepted whole or not at all: 1.2.3 gives the default 7 and not 1.2. Signs,
    // exponents, spaces and a lone point are refused, though digits may be missing on one side of
    // the point. No accepted row equals 7, so the two outcomes cannot be confused.
    const Case cases[] = {
        {"1.5", 1.5f}, {"42", 42.0f}, {".25", 0.25f}, {"3.", 3.0f},
        // Not plain decimals: the default comes back.
        {"", 7.0f}, {"-1.5", 7.0f}, {"1e3", 7.0f}, {" 2", 7.0f}, {"1.2.3", 7.0f}, {"abc", 7.0f}, {".", 7.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(StringExtension::ToFloat(c.text, 7.0f), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(StringExtension::ToFloat("abc"), 0.0f);
}

TEST(StringExtensionTest, ParentCutsAtTheLastSeparator) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // A separator at the very end is not the cut point, but it is kept in the result: a/b/ is cut
    // after a and gives a/. Without an earlier separator the path comes back unchanged, as for abc
    // and a/, whereas /a has one at index 0 and leaves an empty string.
    const Case cases[] = {
        {"", ""},          {"/", "/"},           {"abc", "abc"},         {"a/b/c", "a/b"},
        {"a/b/", "a/"},    {"a/", "a/"},         {"/a", ""},             {"C:\\dir\\file", "C:\\dir"},
        {"a\\b\\", "a\\"}, {"a/b\\c", "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringExtension::Parent(c.path), c.expected) << c.path;
}

TEST(StringExtensionTest, FileOrDirectoryNameDropsFolderAndExtension) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // A trailing separator marks a directory, whose name keeps its dot, as in dir.d. For a file
    // only the last extension goes, so b.tar.gz becomes b.tar, and a dot in a folder name such as
    // a.b/c plays no part.
    const Case cases[] = {
        {"a", "a"},
        {"file.txt", "file"},
        {"dir/file.txt", "file"},
        {"a/b/dir/", "dir"},
        {"a.b/c", "c"},
        {"dir.d/", "dir.d"},
        {"a/b.tar.gz", "b.tar"},
        {"C:\\levels\\forest.scene", "forest"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringExtension::FileOrDirectoryName(c.path), c.expected) << c.path;
}

TEST(StringExtensionTest, LastIndexOfAnySlashPrefersForwardSlashes) {
    EXPECT_EQ(StringExtension::LastIndexOfAnySlash("a/b/c"), 3);
    EXPECT_EQ(StringExtension::LastIndexOfAnySlash("a\\b\\c"), 3);
    // The forward slash at 1 wins although the backslash at 3 comes later; backslashes count only
    // when there is no forward slash. Parent shows the same preference when it cuts this path down
    // to a.
    EXPECT_EQ(StringExtension::LastIndexOfAnySlash("a/b\\c"), 1);
    EXPECT_EQ(StringExtension::LastIndexOfAnySlash("abc"), -1);
}

} // namespace
} // namespace Zelkit::Extensions
