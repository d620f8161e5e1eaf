// Assertions fire on a true condition and leave an error entry behind.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "tests/framework/logging/LogCapture.h"

namespace ZelkitTests {
namespace {

using Engine::LogSeverity;
using Zelkit::Core::Verbosity;
using Zelkit::Core::Z;

using LoggerAssert = LogCapture;

TEST_F(LoggerAssert, TrueConditionWritesAnErrorWithTheContext) {
    Engine::Object preset;
    // The final false turns off the debugger break, which is on by default.
    Z::Assert(true, "preset is missing", "LevelManager", &preset, false);

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].severity, LogSeverity::Error);
    EXPECT_EQ(entries[0].text, "<b>LevelManager</b> ► preset is missing");
    EXPECT_EQ(entries[0].context, &preset);
}

TEST_F(LoggerAssert, FalseConditionDoesNothing) {
    // The condition describes the fault, the reverse of the standard assert: true reports and
    // false is silent.
    Z::Assert(false, "preset is missing", "LevelManager");
    EXPECT_TRUE(entries.empty());
}

TEST_F(LoggerAssert, StripsTagsAndHasNoPrefixWithoutSender) {
    Z::stripHtmlTags = true;
    Z::Assert(true, "missing", "LevelManager", nullptr, false);
    // A null sender drops the arrow along with the name, and stripping reaches tags written inside
    // the message as well.
    Z::Assert(true, "no <b>sender</b>", nullptr, nullptr, false);

    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "LevelManager ► missing");
    EXPECT_EQ(entries[1].text, "no sender");
}

TEST_F(LoggerAssert, IgnoresVerbosity) {
    // Both channels are closed, so the entry below can only appear if assertions skip the
    // verbosity check. The master switch does silence them, as the LoggerSwitch tests show.
    Z::SetVerbosity(Verbosity::None);
    Z::SetEditorVerbosity(Verbosity::None);
    Z::Assert(true, "missing", nullptr, nullptr, false);

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "missing");
}

TEST_F(LoggerAssert, BreakWithoutADebuggerReturnsToTheCaller) {
    // The break argument is left at its default here; the "after" entry proves that control came
    // back.
    Z::Assert(true, "missing", "Factory");
    Z::Log("after");

    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].severity, LogSeverity::Error);
    EXPECT_EQ(entries[1].text, "after");
}

TEST_F(LoggerAssert, UsesItsOwnLayoutWhateverTheLastMessageWas) {
    // The long message goes first so that leftovers of its text or layout would show up in the
    // assertion. An assertion puts its sender in bold, where an ordinary message colours it.
    Z::Log(std::string(200, 'x'), "Long");
    Z::Assert(true, "M", "S", nullptr, false);

    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].text, "<b>S</b> ► M");
}

} // namespace
} // namespace ZelkitTests
