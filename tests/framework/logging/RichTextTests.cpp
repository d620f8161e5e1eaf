// Tag stripping: every '<' up to the next '>' goes, scanning left to right.
#include <string>

#include <gtest/gtest.h>

#include "framework/logging/RichText.h"

namespace ZelkitTests {
namespace {

struct StripCase {
    const char* text;
    const char* plain;
};

// In "<<b>>" the first '<' runs to the first '>', so "<<b>" goes and one '>' stays. A '<' with no
// '>' after it is ordinary text, and a tag may span a line break.
const StripCase kStripCases[] = {
    {"", ""},
    {"plain text", "plain text"},
    {"<b>bold</b>", "bold"},
    {"<color=#6b854a>S</color> ► M", "S ► M"},
    {"<b><color=#f4c560><size=14>★ </size></color></b>", "★ "},
    {"List<int> count", "List count"},
    {"a<>b", "ab"},
    {"<<b>>", ">"},
    {"a <b> c > d", "a  c > d"},
    {"x > y", "x > y"},
    {"a < b", "a < b"},
    {"<b>kept <unclosed", "kept <unclosed"},
    {"<a\nb>after", "after"},
    {"<one><two>", ""},
};

TEST(LoggerTagStrip, RemovesEveryTag) {
    for (const StripCase& strip : kStripCases) {
        // Stripping works in place, so each row needs its own string.
        std::string text = strip.text;
        Zelkit::Core::StripRichTextTags(text);
        EXPECT_EQ(text, strip.plain) << "text: " << strip.text;
    }
}

} // namespace
} // namespace ZelkitTests
