// Message layouts of every channel and kind, with the tags kept and stripped.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "tests/framework/logging/LogCapture.h"

namespace ZelkitTests {
namespace {

using Engine::LogSeverity;
using Zelkit::Core::Verbosity;
using Zelkit::Core::Z;

// Must stay above kLayoutCases, whose initialisers read it: globals in one source file are
// initialised in the order of their definitions.
const std::string kStar = "<b><color=#f4c560><size=14>★ </size></color></b>";

struct LayoutCase {
    const char* name;
    // Run twice by the test, first with tags kept and then with tags stripped, so it must send the
    // same single message each time.
    std::function<void()> call;
    LogSeverity severity;
    std::string kept;
    std::string stripped;
};

void PrintTo(const LayoutCase& aCase, std::ostream* aStream) { *aStream << aCase.name; }

// From the outside in, the pieces nest as star, size (High only), bold, message colour, then the
// [Editor] prefix and the coloured sender. A colour gets a '#' if it has none, an empty one adds
// no tag, and the text is not checked, so "red" becomes "#red". Verbose messages use #666666
// whatever the caller passes. The sender is #6b854a on ordinary and editor messages and #785814 on
// important ones.
const LayoutCase kLayoutCases[] = {
    {"OrdinaryNoSender", [] { Z::Log("M"); }, LogSeverity::Info, "M", "M"},
    {"Ordinary", [] { Z::Log("M", "S"); }, LogSeverity::Info, "<color=#6b854a>S</color> ► M", "S ► M"},
    {"OrdinaryForced", [] { Z::LogForce("M", "S"); }, LogSeverity::Info, "<color=#6b854a>S</color> ► M", "S ► M"},
    {"OrdinaryColour", [] { Z::Log("M", "S", nullptr, "ff8800"); }, LogSeverity::Info,
     "<color=#ff8800><color=#6b854a>S</color> ► M</color>", "S ► M"},
    {"OrdinaryColourWithHash", [] { Z::Log("M", "S", nullptr, "#ff8800"); }, LogSeverity::Info,
     "<color=#ff8800><color=#6b854a>S</color> ► M</color>", "S ► M"},
    {"OrdinaryEmptyColour", [] { Z::Log("M", "S", nullptr, ""); }, LogSeverity::Info,
     "<color=#6b854a>S</color> ► M", "S ► M"},
    {"UnvalidatedColour", [] { Z::Log("M", nullptr, nullptr, "red"); }, LogSeverity::Info,
     "<color=#red>M</color>", "M"},
    {"Verbose", [] { Z::Verbose("M", "S"); }, LogSeverity::Info,
     "<color=#666666><color=#6b854a>S</color> ► M</color>", "S ► M"},
    {"Warning", [] { Z::Warning("M", "S"); }, LogSeverity::Warning, "<color=#6b854a>S</color> ► M", "S ► M"},
    {"Error", [] { Z::Error("M", "S"); }, LogSeverity::Error, "<color=#6b854a>S</color> ► M", "S ► M"},
    {"Editor", [] { Z::Editor::Log("M", "S"); }, LogSeverity::Info, "[Editor] <color=#6b854a>S</color> ► M",
     "[Editor] S ► M"},
    {"EditorForced", [] { Z::Editor::LogForce("M", "S"); }, LogSeverity::Info,
     "[Editor] <color=#6b854a>S</color> ► M", "[Editor] S ► M"},
    {"EditorColour", [] { Z::Editor::Log("M", "S", nullptr, "123456"); }, LogSeverity::Info,
     "<color=#123456>[Editor] <color=#6b854a>S</color> ► M</color>", "[Editor] S ► M"},
    {"EditorVerboseIgnoresColour", [] { Z::Editor::Verbose("M", "S", nullptr, "#123456"); }, LogSeverity::Info,
     "<color=#666666>[Editor] <color=#6b854a>S</color> ► M</color>", "[Editor] S ► M"},
    {"EditorWarning", [] { Z::Editor::Warning("M", "S"); }, LogSeverity::Warning,
     "[Editor] <color=#6b854a>S</color> ► M", "[Editor] S ► M"},
    {"EditorError", [] { Z::Editor::Error("M", "S"); }, LogSeverity::Error, "[Editor] <color=#6b854a>S</color> ► M",
     "[Editor] S ► M"},
    {"Important", [] { Z::Important::Log("M", "S"); }, LogSeverity::Info,
     kStar + "<b><color=#785814>S</color> ► M</b>", "★ S ► M"},
    {"ImportantForced", [] { Z::Important::LogForce("M", "S"); }, LogSeverity::Info,
     kStar + "<b><color=#785814>S</color> ► M</b>", "★ S ► M"},
    {"ImportantNoSender", [] { Z::Important::Log("M"); }, LogSeverity::Info, kStar + "<b>M</b>", "★ M"},
    {"ImportantColour", [] { Z::Important::Log("M", "S", nullptr, "abcdef"); }, LogSeverity::Info,
     kStar + "<b><color=#abcdef><color=#785814>S</color> ► M</color></b>", "★ S ► M"},
    {"High", [] { Z::Important::High("M", "S"); }, LogSeverity::Info,
     kStar + "<size=14><b><color=#785814>S</color> ► M</b></size>", "★ S ► M"},
    {"HighForced", [] { Z::Important::HighForce("M", "S"); }, LogSeverity::Info,
     kStar + "<size=14><b><color=#785814>S</color> ► M</b></size>", "★ S ► M"},
    {"TagsInsideTheMessage", [] { Z::Log("List<int> ready", "S"); }, LogSeverity::Info,
     "<color=#6b854a>S</color> ► List<int> ready", "S ► List ready"},
};

class LoggerLayout : public LogCapture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LoggerLayout, WritesThePiecesInOrderWithTagsKeptAndStripped) {
    const LayoutCase& layout = GetParam();
    // Both channels must be at Verbose, or the verbose rows would be filtered and leave no entries
    // to compare.
    Z::SetVerbosity(Verbosity::Verbose);
    Z::SetEditorVerbosity(Verbosity::Verbose);

    layout.call();
    Z::stripHtmlTags = true;
    layout.call();

    // ASSERT and not EXPECT, because the lines below index into entries and must not run if one is
    // missing.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, layout.kept);
    EXPECT_EQ(entries[1].text, layout.stripped);
    EXPECT_EQ(entries[0].severity, layout.severity);
    EXPECT_EQ(entries[1].severity, layout.severity);
}

INSTANTIATE_TEST_SUITE_P(EveryChannelAndKind, LoggerLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& aInfo) { return std::string(aInfo.param.name); });

using LoggerCompose = LogCapture;

TEST_F(LoggerCompose, StarAndArrowAreUtf8) {
    Z::stripHtmlTags = true;
    Z::Important::Log("M", "S");

    ASSERT_EQ(entries.size(), 1u);
    // Spelled out in bytes so that the check does not depend on how the compiler encodes the
    // symbols in the source.
    const std::string expected = "\xE2\x98\x85 S \xE2\x96\xBA M";
    EXPECT_EQ(entries[0].text, expected);
    // The star takes 3 bytes and " S " another 3, so the arrow starts at index 6; its 3 bytes and
    // " M" bring the total to 11.
    ASSERT_EQ(entries[0].text.size(), 11u);
    // The cast matters where char is signed: there the byte 0xE2 would be negative and never equal
    // 226.
    EXPECT_EQ(static_cast<unsigned char>(entries[0].text[0]), 0xE2);
    EXPECT_EQ(static_cast<unsigned char>(entries[0].text[1]), 0x98);
    EXPECT_EQ(static_cast<unsigned char>(entries[0].text[2]), 0x85);
    EXPECT_EQ(static_cast<unsigned char>(entries[0].text[6]), 0xE2);
    EXPECT_EQ(static_cast<unsigned char>(entries[0].text[7]), 0x96);
    EXPECT_EQ(static_cast<unsigned char>(entries[0].text[8]), 0xBA);
}

TEST_F(LoggerCompose, ImportanceIsNegativeOneOrHigh) {
    // Importance is not limited to the values the public calls use: 7 gives the High layout, and
    // -5 below gives the ordinary one without a star.
    const Z::LogResult high = Z::CompileMessage(7, false, Z::LogKind::Normal, "S", "M", false, {}, false);
    ASSERT_TRUE(high.success);
    EXPECT_EQ(high.message, kStar + "<size=14><b><color=#785814>S</color> ► M</b></size>");

    const Z::LogResult ordinary = Z::CompileMessage(-5, false, Z::LogKind::Normal, "S", "M", false, {}, false);
    ASSERT_TRUE(ordinary.success);
    EXPECT_EQ(ordinary.message, "<color=#6b854a>S</color> ► M");
}

TEST_F(LoggerCompose, VerboseImportantMessageUsesTheVerboseSenderColour) {
    Z::SetVerbosity(Verbosity::Verbose);
    // Importance 1 brings the star and the bold tags but no size tag. The verbose flag replaces
    // the requested ff0000 with #666666 and gives the sender its ordinary colour, not the #785814
    // of other important messages.
    const Z::LogResult result = Z::CompileMessage(1, false, Z::LogKind::Normal, "S", "M", true, "ff0000", false);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.message, kStar + "<b><color=#666666><color=#6b854a>S</color> ► M</color></b>");
}

TEST_F(LoggerCompose, BufferHoldsOnlyTheLatestMessage) {
    // The long message is composed first: if the buffer were not emptied, its remains would show
    // around "short". Each result is compared before the next message is composed.
    const std::string longMessage(300, 'x');
    EXPECT_EQ(Z::CompileMessage(-1, false, Z::LogKind::Normal, "Sender", longMessage, false, {}, false).message,
              "<color=#6b854a>Sender</color> ► " + longMessage);
    EXPECT_EQ(Z::CompileMessage(-1, false, Z::LogKind::Normal, nullptr, "short", false, {}, false).message, "short");
}

TEST_F(LoggerCompose, FilteredResultHasNoMessage) {
    // The verbose flag is set while the fixture leaves the level at Normal, so the message is
    // filtered. A caller must look at success first, since an empty message alone can also come
    // from a valid call with absent text.
    const Z::LogResult result = Z::CompileMessage(-1, false, Z::LogKind::Normal, "S", "M", true, {}, false);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message.empty());
}

TEST_F(LoggerCompose, AbsentMessageAndSenderAppendNothing) {
    const char* absent = nullptr;
    // A typed null pointer here and a literal nullptr in the next call both count as absent. The
    // entry is still written: the first is empty, and the second keeps its star and an empty pair
    // of bold tags.
    Z::Log(absent, absent);
    Z::Important::Log(nullptr);

    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "");
    EXPECT_EQ(entries[1].text, kStar + "<b></b>");
}

class Rider : public Engine::Object {};

TEST_F(LoggerCompose, ObjectSenderIsWrittenAsNameAndTypeAndContextIsPassedOn) {
    Rider rider;
    rider.SetName("Board");
    Z::stripHtmlTags = true;

    // The same pointer is passed twice for two purposes: as the sender it becomes text, and as the
    // context it arrives in the entry unchanged.
    Z::Warning("off the track", &rider, &rider);

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "Board (Rider) ► off the track");
    EXPECT_EQ(entries[0].context, &rider);
}

TEST_F(LoggerCompose, SinkLoggingWhileAMessageIsWrittenLeavesThatMessageIntact) {
    bool logged = false;
    std::vector<std::string> seen;
    // Runs before the recording sink, so the outer text is read after the inner message was composed.
    const int loggingSink = Engine::Log::AddSink([&](const Engine::LogEntry&) {
        // The inner warning runs this sink again. Without the flag, set before that call, each
        // warning would log another one without end.
        if (logged) return;
        logged = true;
        // Far longer than the outer message, so composing it in a shared buffer would overwrite or
        // move the outer text if that were still being read from there.
        Z::Warning(std::string(500, 'i'), "Inner");
    });
    const int recordingSink =
        Engine::Log::AddSink([&](const Engine::LogEntry& aEntry) { seen.emplace_back(aEntry.text); });

    Z::Log("outer message", "Outer");

    // Both sinks hold references to locals of this test, so they are removed before the ASSERT
    // below, which can leave the function early.
    Engine::Log::RemoveSink(recordingSink);
    Engine::Log::RemoveSink(loggingSink);
    ASSERT_EQ(seen.size(), 2u);
    // The inner message comes first: it passes through both sinks while the outer one is still in
    // the first, and only then does the outer one reach the recording sink.
    EXPECT_EQ(seen[0], "<color=#6b854a>Inner</color> ► " + std::string(500, 'i'));
    EXPECT_EQ(seen[1], "<color=#6b854a>Outer</color> ► outer message");
}

} // namespace
} // namespace ZelkitTests
