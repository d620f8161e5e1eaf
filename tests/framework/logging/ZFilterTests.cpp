// Which messages pass each verbosity level, on both channels, and the master switch.
#include <ostream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/framework/logging/LogCapture.h"

namespace ZelkitTests {
namespace {

using Zelkit::Core::Verbosity;
using Zelkit::Core::Z;

enum class Call { Log, LogForce, Verbose, Warning, Error };
// The tests use one index for this array and for FilterCase::passes, and their loops stop at a
// literal 5. A new call needs all of them changed together.
constexpr Call kCalls[] = {Call::Log, Call::LogForce, Call::Verbose, Call::Warning, Call::Error};

// Sends the same bare message through the chosen channel, so whether an entry appears depends on
// the filter alone.
void Send(Call aCall, bool aIsEditor) {
    switch (aCall) {
    case Call::Log: aIsEditor ? Z::Editor::Log("M") : Z::Log("M"); break;
    case Call::LogForce: aIsEditor ? Z::Editor::LogForce("M") : Z::LogForce("M"); break;
    case Call::Verbose: aIsEditor ? Z::Editor::Verbose("M") : Z::Verbose("M"); break;
    case Call::Warning: aIsEditor ? Z::Editor::Warning("M") : Z::Warning("M"); break;
    case Call::Error: aIsEditor ? Z::Editor::Error("M") : Z::Error("M"); break;
    }
}

struct FilterCase {
    const char* name;
    Verbosity level;
    bool passes[5];  // in the order of kCalls: Log, LogForce, Verbose, Warning, Error
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure in place
// of the raw bytes of the struct.
void PrintTo(const FilterCase& aCase, std::ostream* aStream) { *aStream << aCase.name; }

// Forced logs pass in every row, even at None. Normal differs from Verbose only in dropping
// verbose calls. A value outside the enum, here 7, filters nothing and so acts like Verbose.
const FilterCase kFilterCases[] = {
    {"None", Verbosity::None, {false, true, false, false, false}},
    {"Verbose", Verbosity::Verbose, {true, true, true, true, true}},
    {"Normal", Verbosity::Normal, {true, true, false, true, true}},
    {"ErrorsAndWarnings", Verbosity::ErrorsAndWarnings, {false, true, false, true, true}},
    {"Errors", Verbosity::Errors, {false, true, false, false, true}},
    {"OutsideTheLevels", static_cast<Verbosity>(7), {true, true, true, true, true}},
};

class LoggerFilter : public LogCapture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(LoggerFilter, OrdinaryChannelFollowsVerbosity) {
    const FilterCase& filter = GetParam();
    // The other channel's level must not matter.
    Z::SetVerbosity(filter.level);
    Z::SetEditorVerbosity(Verbosity::None);
    for (int index = 0; index < 5; ++index) {
        // Cleared before each call so that the size is 0 or 1 for this call alone.
        entries.clear();
        Send(kCalls[index], false);
        EXPECT_EQ(entries.size(), filter.passes[index] ? 1u : 0u) << "call " << index;
    }
}

TEST_P(LoggerFilter, EditorChannelFollowsEditorVerbosity) {
    const FilterCase& filter = GetParam();
    // With the ordinary channel closed, an editor call that looked at the wrong level would lose
    // its entry, for example the plain log in the Normal row.
    Z::SetVerbosity(Verbosity::None);
    Z::SetEditorVerbosity(filter.level);
    for (int index = 0; index < 5; ++index) {
        entries.clear();
        Send(kCalls[index], true);
        EXPECT_EQ(entries.size(), filter.passes[index] ? 1u : 0u) << "call " << index;
    }
}

// The returned string becomes part of the test name, so each FilterCase::name must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LoggerFilter, ::testing::ValuesIn(kFilterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& aInfo) { return std::string(aInfo.param.name); });

using LoggerSwitch = LogCapture;

TEST_F(LoggerSwitch, DisabledSilencesEverythingForcedOnesAndAssertionsIncluded) {
    // Both channels are opened fully first, so the silence below can only come from the master
    // switch.
    Z::SetVerbosity(Verbosity::Verbose);
    Z::SetEditorVerbosity(Verbosity::Verbose);
    Z::SetEnabled(false);
    for (Call call : kCalls) {
        Send(call, false);
        Send(call, true);
    }
    Z::Important::LogForce("M");
    Z::Important::HighForce("M");
    Z::Assert(true, "M", "S", nullptr, false);

    EXPECT_TRUE(entries.empty());
    // The switch also holds for direct callers of CompileMessage: even a forced error comes back
    // without success.
    EXPECT_FALSE(Z::CompileMessage(-1, false, Z::LogKind::Error, nullptr, "M", false, {}, true).success);
}

TEST_F(LoggerSwitch, LevelsSetWhileDisabledTakeEffectWhenEnabledAgain) {
    Z::SetEnabled(false);
    Z::SetVerbosity(Verbosity::Verbose);
    Z::SetEditorVerbosity(Verbosity::Errors);
    Z::Verbose("M");
    Z::Editor::Error("M");
    EXPECT_TRUE(entries.empty());

    Z::SetEnabled(true);
    Z::Verbose("M");
    Z::Editor::Warning("M");
    Z::Editor::Error("M");
    // The ordinary verbose message and the editor error pass, while the editor warning is stopped
    // by Errors. Messages sent while disabled are dropped and not queued, otherwise the count
    // would be 4.
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(Z::GetVerbosity(), Verbosity::Verbose);
    EXPECT_EQ(Z::GetEditorVerbosity(), Verbosity::Errors);
}

TEST_F(LoggerSwitch, ForcedVerboseFailsAtNormalButPassesAtNone) {
    Z::SetVerbosity(Verbosity::Normal);
    // The sixth argument marks the message as verbose and the last one forces it. At Normal the
    // verbose filter wins over the force, while at None the force wins.
    EXPECT_FALSE(Z::CompileMessage(-1, false, Z::LogKind::Normal, nullptr, "M", true, {}, true).success);
    Z::SetVerbosity(Verbosity::None);
    EXPECT_TRUE(Z::CompileMessage(-1, false, Z::LogKind::Normal, nullptr, "M", true, {}, true).success);
}

// Counts how often its text is produced, to show that a filtered message builds none.
struct CountingText {
    // A pointer, so that copies of this object and the const AppendTo all raise the one counter
    // the test reads.
    int* count;
    void AppendTo(std::string& aBuffer) const {
        ++*count;
        aBuffer += "counted";
    }
};

struct CountingArgument {
    int* count;
};

} // namespace
} // namespace ZelkitTests

// A specialisation of fmt::formatter cannot be declared inside ZelkitTests, so the namespace is
// closed before it and opened again after it.
template <>
struct fmt::formatter<ZelkitTests::CountingArgument> : fmt::formatter<int> {
    auto format(const ZelkitTests::CountingArgument& aArgument, format_context& aContext) const {
        // Increments first and prints the new count, so the number in the text tells how many
        // texts had been produced by then.
        return fmt::formatter<int>::format(++*aArgument.count, aContext);
    }
};

namespace ZelkitTests {
namespace {

TEST_F(LoggerSwitch, FilteredMessageBuildsNoText) {
    int produced = 0;
    Z::Verbose(CountingText{&produced}, CountingText{&produced});
    // Format has to put off the formatting until the message passes the filter; formatting at once
    // would already raise produced to 1.
    Z::Verbose(Z::Format("{0} of {1}", CountingArgument{&produced}, 10), "Pool");
    EXPECT_EQ(produced, 0);
    EXPECT_TRUE(entries.empty());

    Z::SetVerbosity(Verbosity::Verbose);
    Z::stripHtmlTags = true;
    Z::Verbose(CountingText{&produced}, CountingText{&produced});
    Z::Verbose(Z::Format("{1} of {0}", 10, CountingArgument{&produced}), "Pool");
    // Message and sender of the first call make 2. The formatter then raises the count to 3 and
    // prints it, which is where "3 of 10" comes from.
    EXPECT_EQ(produced, 3);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "counted ► counted");
    EXPECT_EQ(entries[1].text, "Pool ► 3 of 10");
}

} // namespace
} // namespace ZelkitTests
