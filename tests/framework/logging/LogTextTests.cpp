// The text forms of values passed as messages and senders.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "framework/logging/LogText.h"
#include "framework/logging/Z.h"

namespace ZelkitTests {
namespace {

using Zelkit::Core::LogText;
using Zelkit::Core::Z;

// Taking LogText by value makes each argument convert implicitly, as a message or sender does. The
// buffer starts empty, so the result is exactly what was appended.
std::string TextOf(LogText aText) {
    std::string buffer;
    aText.AppendTo(buffer);
    return buffer;
}

enum class Lane { Left = 3, Right = 7 };
// Placed in the enum's own namespace so that argument-dependent lookup finds it from the logging
// code.
std::string ToString(Lane aLane) { return aLane == Lane::Left ? "Left" : "Right"; }

enum class Bare { Seven = 7 };

class Rider : public Engine::Object {};

TEST(LoggerText, StringsAreWrittenAsTheyAre) {
    const std::string owned = "owned";
    const std::string_view view = "view";
    char buffer[] = "buffer";
    EXPECT_EQ(TextOf("literal"), "literal");
    EXPECT_EQ(TextOf(owned), "owned");
    EXPECT_EQ(TextOf(view), "view");
    EXPECT_EQ(TextOf(buffer), "buffer");
    // The temporary lives until the end of the full expression, so it is still there when TextOf
    // appends it.
    EXPECT_EQ(TextOf(std::string("temporary")), "temporary");
}

TEST(LoggerText, NumbersAndFlagsHaveTheirPlainForm) {
    EXPECT_EQ(TextOf(42), "42");
    EXPECT_EQ(TextOf(-3L), "-3");
    EXPECT_EQ(TextOf(0.5f), "0.5");
    EXPECT_EQ(TextOf(2.25), "2.25");
    EXPECT_EQ(TextOf(true), "true");
    EXPECT_EQ(TextOf('c'), "c");
}

TEST(LoggerText, EnumsUseTheirToStringOrElseTheirNumber) {
    // Lane::Right and Bare::Seven share the number 7, so "Right" here shows that ToString is
    // preferred over the number.
    EXPECT_EQ(TextOf(Lane::Right), "Right");
    EXPECT_EQ(TextOf(Bare::Seven), "7");
}

TEST(LoggerText, EngineObjectsAreNameAndType) {
    Rider rider;
    rider.SetName("Board");
    const Rider* pointer = &rider;
    const Engine::Object* base = &rider;
    EXPECT_EQ(TextOf(&rider), "Board (Rider)");
    EXPECT_EQ(TextOf(pointer), "Board (Rider)");
    // Through a base pointer the type is still written as Rider, so it comes from the object
    // itself and not from the pointer's static type.
    EXPECT_EQ(TextOf(base), "Board (Rider)");
    EXPECT_EQ(TextOf(rider), "Board (Rider)");
}

TEST(LoggerText, NullPointersAreAbsent) {
    const char* text = nullptr;
    const Rider* rider = nullptr;
    EXPECT_FALSE(LogText(nullptr).IsGiven());
    EXPECT_FALSE(LogText(text).IsGiven());
    EXPECT_FALSE(LogText(rider).IsGiven());
    // Empty is not absent: an empty string counts as given, and only the null pointers above do
    // not.
    EXPECT_TRUE(LogText("").IsGiven());
    EXPECT_EQ(TextOf(text), "");
}

TEST(LoggerText, FormatIsPositional) {
    EXPECT_EQ(TextOf(Z::Format("{0} of {1}", 3, 10)), "3 of 10");
    // {1} picks the second argument, "a", so the order in the pattern decides and not the order of
    // the arguments.
    EXPECT_EQ(TextOf(Z::Format("{1} before {0}", "b", std::string("a"))), "a before b");
}

TEST(LoggerText, AppendsAfterWhatTheBufferHolds) {
    std::string buffer = "head ";
    // AppendTo must keep what is already there, which lets a message be put together piece by
    // piece in one buffer.
    LogText(12).AppendTo(buffer);
    LogText(" tail").AppendTo(buffer);
    EXPECT_EQ(buffer, "head 12 tail");
}

} // namespace
} // namespace ZelkitTests
