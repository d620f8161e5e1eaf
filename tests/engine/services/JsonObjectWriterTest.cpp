/*
 * Checks the text that JsonObjectWriter builds by parsing it back with nlohmann's parser, so most
 * checks judge the content and not its spelling. The writer is used in a fixed order: Start, the
 * members, EndObject, then Text. Strings get a stricter check as well: AppendString must match
 * nlohmann's dump byte for byte, including how broken UTF-8 is replaced. Numbers must keep both
 * their value and their kind, integer or floating point.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/JsonObjectWriter.h"

using Engine::JsonObjectWriter;

namespace {

// The text as nlohmann's dump writes it with its replace handler (what the queue files held before).
std::string DumpedAsBefore(const std::string& aText) {
    // An indent of -1 gives compact text, and the false leaves non-ASCII characters as raw UTF-8.
    // Without the replace handler, dump would throw on invalid UTF-8.
    return nlohmann::json(aText).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(JsonObjectWriterTest, StringsReadBackAsGivenOrWithEachBadSequenceReplaced) {
    struct Case {
        std::string given;
        std::string readBack;  // UTF-8; "\xEF\xBF\xBD" is U+FFFD
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // A broken sequence gives one U+FFFD for the longest start that could still have become valid.
    // F0 9F 98 followed by z is one such start, so it gives one U+FFFD and then z. In ED A0 80 the
    // A0 may not follow ED, so the three bytes are replaced one by one.
    const std::vector<Case> cases = {
        {"plain text", "plain text"},
        {"", ""},
        {"say \"hi\" \\ there /", "say \"hi\" \\ there /"},
        {"\b\f\n\r\t", "\b\f\n\r\t"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\x01\x1f\x7f", "\x01\x1f\x7f"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5 \xF0\x9F\x98\x80"},
        {"\xEF\xBF\xBF \xF4\x8F\xBF\xBF", "\xEF\xBF\xBF \xF4\x8F\xBF\xBF"},  // the largest code points
        {"\xFF", fffd},
        {"a\x80z", "a" + fffd + "z"},
        {"\xC3", fffd},                                      // cut short at the end
        {"\xC3(", fffd + "("},                               // the byte after is read again
        {"\xC0\xAF", fffd + fffd},                           // overlong lead byte
        {"\xE0\x80\x80", fffd + fffd + fffd},                // overlong three bytes
        {"\xED\xA0\x80", fffd + fffd + fffd},                // a surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},     // past U+10FFFF
        {"\xF0\x9F\x98", fffd},                              // a four-byte sequence cut short
        {"\xF0\x9F\x98z\xE2\x82", fffd + "z" + fffd},
        {"\xE2\x82\"", fffd + "\""},
    };
    for (const Case& c : cases) {
        JsonObjectWriter writer;
        writer.Start();
        writer.String(c.given, c.given);
        writer.EndObject();
        // With exceptions off, text that does not parse gives a discarded value, which is no
        // object, so the assertion below can print the text.
        const nlohmann::json read = nlohmann::json::parse(writer.Text(), nullptr, false);
        ASSERT_TRUE(read.is_object()) << writer.Text();
        ASSERT_EQ(read.size(), 1u) << writer.Text();
        EXPECT_EQ(read.begin().key(), c.readBack) << writer.Text();
        EXPECT_EQ(read.begin().value(), c.readBack) << writer.Text();
        // The same bytes as before, so lines written now and then are alike.
        std::string alone;
        JsonObjectWriter::AppendString(alone, c.given);
        EXPECT_EQ(alone, DumpedAsBefore(c.given)) << alone;
    }
}

TEST(JsonObjectWriterTest, NumbersReadBackExactlyAndFloatingPointStaysSo) {
    const std::vector<std::int64_t> integers = {0, -1, 42, std::numeric_limits<std::int64_t>::max(),
                                                std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t value : integers) {
        JsonObjectWriter writer;
        writer.Start();
        writer.Integer("n", value);
        writer.EndObject();
        const nlohmann::json read = nlohmann::json::parse(writer.Text());
        ASSERT_TRUE(read["n"].is_number_integer()) << writer.Text();
        EXPECT_EQ(read["n"].get<std::int64_t>(), value) << writer.Text();
    }
    // 5.0 must be written with a fraction or an exponent, or it would read back as an integer.
    // 5e-324 and the maximum are the ends of the range of positive doubles.
    const std::vector<double> numbers = {5.0, 0.0, -0.0, 0.1, -2.5, 1e5, 123456789.125, 1e21, 1e300, 5e-324,
                                         std::numeric_limits<double>::max()};
    for (double value : numbers) {
        JsonObjectWriter writer;
        writer.Start();
        writer.Number("x", value);
        writer.EndObject();
        const nlohmann::json read = nlohmann::json::parse(writer.Text());
        ASSERT_TRUE(read["x"].is_number_float()) << writer.Text();
        EXPECT_EQ(read["x"].get<double>(), value) << writer.Text();
        // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(read["x"].get<double>()), std::signbit(value)) << writer.Text();
    }
}

TEST(JsonObjectWriterTest, NestedObjectsAndJsonTextMakeOneObjectAndStartDropsTheLast) {
    JsonObjectWriter writer;
    writer.Start();
    writer.String("old", "gone");
    writer.EndObject();
    // The same writer starts again, and the member "old" must not show up in the result.
    writer.Start();
    writer.String("type", "a");
    writer.BeginObject("empty");
    writer.EndObject();
    writer.BeginObject("outer");
    writer.Integer("n", 1);
    writer.BeginObject("inner");
    writer.String("k", "v");
    writer.EndObject();
    writer.EndObject();
    writer.Json("given", R"({"x":[1,2]})");
    writer.Integer("last", 2);
    writer.EndObject();
    // parse throws on a missing or doubled comma, for example after the empty object or after the
    // two closes in a row. The comparison ignores the order of members.
    EXPECT_EQ(nlohmann::json::parse(writer.Text()),
              (nlohmann::json{{"type", "a"},
                              {"empty", nlohmann::json::object()},
                              {"outer", {{"n", 1}, {"inner", {{"k", "v"}}}}},
                              {"given", {{"x", {1, 2}}}},
                              {"last", 2}}));
}

} // namespace
