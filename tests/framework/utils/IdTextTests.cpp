/*
 * Checks that IdText turns strings, enums and numbers into text. An enum value uses its EnumNames
 * entry when it has one, a ToString from the enum's own namespace when that exists, and otherwise
 * its underlying number; the three enums here take one route each.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/utils/IdText.h"

namespace IdTextTestTypes {
enum class Place { Lobby, Finish };
enum class Unnamed { A = 4, B = -2 };
enum class Spoken { Hello };
inline const char* ToString(Spoken) { return "hello"; }
}  // namespace IdTextTestTypes

template <>
struct Engine::EnumNames<IdTextTestTypes::Place> {
    static constexpr std::array<std::pair<IdTextTestTypes::Place, std::string_view>, 2> entries{
        {{IdTextTestTypes::Place::Lobby, "Lobby"}, {IdTextTestTypes::Place::Finish, "Finish"}}};
};

namespace Zelkit::Utils {
namespace {

using namespace IdTextTestTypes;

TEST(IdText, EachKindOfIdHasItsTextForm) {
    const std::string owned = "coins";
    EXPECT_EQ(IdText("level_start"), "level_start");
    EXPECT_EQ(IdText(owned), "coins");
    EXPECT_EQ(IdText(std::string_view("view")), "view");
    EXPECT_EQ(IdText(Place::Finish), "Finish");
    EXPECT_EQ(IdText(Spoken::Hello), "hello");
    EXPECT_EQ(IdText(Unnamed::A), "4");
    EXPECT_EQ(IdText(Unnamed::B), "-2");
    EXPECT_EQ(IdText(42), "42");
    EXPECT_EQ(IdText(-7L), "-7");
    EXPECT_EQ(IdText(1.5), "1.5");
}

TEST(IdText, NamedEnumOutsideItsNamesFallsBackToDigits) {
    // 9 matches neither entry of the EnumNames table, so the digits are the only text left.
    EXPECT_EQ(IdText(static_cast<Place>(9)), "9");
}

}  // namespace
}  // namespace Zelkit::Utils
