/*
 * Drives a Preferences store against a real file: values set through one store are saved, then
 * read through a second store built on the same path, so they must have passed through the disk.
 * The fixture supplies the path and a log recorder, so tests can also require that ordinary use
 * logs no warning. The later tests put a folder or a plain file in the way, or pass malformed
 * text, and check what is logged and what survives.
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "tests/engine/prefs/PrefsTestSupport.h"

namespace Engine {
namespace {

using Testing::LogRecorder;
using Testing::ScratchFolder;

// No test here stores these fallbacks as values, so getting one back proves that the lookup
// missed. -7.5 is exact in binary, so comparing it with EXPECT_EQ is sound.
constexpr int kIntFallback = -777;
constexpr float kFloatFallback = -7.5f;
const std::string kStringFallback = "fallback";

class PreferencesTest : public ::testing::Test {
protected:
    // Nothing creates the settings folder beforehand, so the first Save of a test has to make it
    // along with the file.
    std::filesystem::path File() const { return _folder.Path() / "settings" / "prefs.dat"; }

    // GoogleTest builds a new fixture for each test, so files and log records do not carry over
    // from one to the next.
    ScratchFolder _folder;
    LogRecorder _log;
};

enum class Kind { Int, Float, String };

// All kinds write the same number, as 3, 3.0f or "3", so a store that converted between types
// would return a believable 3 and fail ExpectOnlyKind.
void SetOfKind(Preferences& aStore, Kind aKind, const std::string& aKey) {
    switch (aKind) {
    case Kind::Int: aStore.SetInt(aKey, 3); break;
    case Kind::Float: aStore.SetFloat(aKey, 3.0f); break;
    case Kind::String: aStore.SetString(aKey, "3"); break;
    }
}

// Each value is read back only through its own type; the others give their fallbacks.
void ExpectOnlyKind(const Preferences& aStore, Kind aKind, const std::string& aKey) {
    EXPECT_TRUE(aStore.HasKey(aKey));
    // For an Int key this read gives 3, while the float read must give -7.5 and the string read
    // "fallback".
    EXPECT_EQ(aStore.GetInt(aKey, kIntFallback), aKind == Kind::Int ? 3 : kIntFallback);
    EXPECT_EQ(aStore.GetFloat(aKey, kFloatFallback), aKind == Kind::Float ? 3.0f : kFloatFallback);
    EXPECT_EQ(aStore.GetString(aKey, kStringFallback), aKind == Kind::String ? "3" : kStringFallback);
}

TEST_F(PreferencesTest, TypesAreKeptApartBeforeAndAfterReload) {
    const Kind kinds[] = {Kind::Int, Kind::Float, Kind::String};
    Preferences store(File());
    // The enum value makes the key, giving key0, key1 and key2, so all three types sit in the
    // store at once.
    for (const Kind kind : kinds) SetOfKind(store, kind, "key" + std::to_string(static_cast<int>(kind)));
    for (const Kind kind : kinds) ExpectOnlyKind(store, kind, "key" + std::to_string(static_cast<int>(kind)));
    ASSERT_TRUE(store.Save());

    Preferences reloaded(File());
    for (const Kind kind : kinds) ExpectOnlyKind(reloaded, kind, "key" + std::to_string(static_cast<int>(kind)));
    EXPECT_TRUE(_log.Warnings().empty());
}

TEST_F(PreferencesTest, SettingAnotherTypeReplacesTheValueAndItsType) {
    const Kind kinds[] = {Kind::Int, Kind::Float, Kind::String};
    for (const Kind first : kinds) {
        for (const Kind second : kinds) {
            SCOPED_TRACE(testing::Message() << "first " << static_cast<int>(first) << ", then "
                                            << static_cast<int>(second));
            Preferences store(File());
            // From the second pair on, the store loads the key saved by the pair before. Clearing
            // it makes each of the nine pairs, same-type pairs included, start without the key.
            store.DeleteAll();
            SetOfKind(store, first, "key");
            SetOfKind(store, second, "key");
            ExpectOnlyKind(store, second, "key");
            ASSERT_TRUE(store.Save());
            ExpectOnlyKind(Preferences(File()), second, "key");
        }
    }
}

TEST_F(PreferencesTest, MissingKeysGiveFallbacks) {
    Preferences store(File());
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("absent", kIntFallback), kIntFallback);
    EXPECT_EQ(store.GetFloat("absent", kFloatFallback), kFloatFallback);
    EXPECT_EQ(store.GetString("absent", kStringFallback), kStringFallback);
    // Opening and reading must not create the file, and a missing file is a normal start that
    // deserves no warning.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_TRUE(_log.Warnings().empty());
}

TEST_F(PreferencesTest, ExtremeValuesSurviveAReload) {
    struct FloatCase {
        const char* key;
        float value;
    };
    // A third has no exact decimal form and would expose rounding on the way to disk; the denormal
    // would expose a flush to zero, and the infinities a format that holds only finite numbers.
    const FloatCase floats[] = {
        {"zero", 0.0f},
        {"negativeZero", -0.0f},
        {"tenth", 0.1f},
        {"third", 1.0f / 3.0f},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"smallestNormal", std::numeric_limits<float>::min()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"negativeInfinity", -std::numeric_limits<float>::infinity()},
    };
    const std::pair<const char*, int> ints[] = {
        {"intMin", std::numeric_limits<int>::min()}, {"intMax", std::numeric_limits<int>::max()}, {"intZero", 0}, {"intMinusOne", -1}};
    // The empty string is a valid key as well as a valid value. The explicit lengths 7 and 3 keep
    // the bytes after the embedded nul; built from the bare literals, the strings would end at
    // "nul" and "a".
    const std::pair<std::string, std::string> strings[] = {
        {"empty", ""},
        {"", "empty key"},
        {"unicode", "\xE2\x98\x85 \xE2\x96\xBA caf\xC3\xA9 \xF0\x9F\x8F\x81"},
        {"escapes", "quote \" backslash \\ newline \n tab \t"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"dotted.key/with:marks", "{\"looks\": [\"like json\"]}"},
    };

    Preferences store(File());
    for (const auto& [key, value] : floats) store.SetFloat(key, value);
    for (const auto& [key, value] : ints) store.SetInt(key, value);
    for (const auto& [key, value] : strings) store.SetString(key, value);
    // NaN stays out of the table because the loop over it demands identical bits, while here it is
    // enough that the value is still a NaN.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());

    Preferences reloaded(File());
    for (const auto& [key, value] : floats) {
        // Bit for bit, so that -0 and denormals are not quietly changed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded.GetFloat(key, kFloatFallback)), std::bit_cast<std::uint32_t>(value))
            << key;
    }
    for (const auto& [key, value] : ints) EXPECT_EQ(reloaded.GetInt(key, kIntFallback), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(reloaded.GetString(key, kStringFallback), value) << key;
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan", kFloatFallback)));
    EXPECT_TRUE(_log.Warnings().empty());
}

TEST_F(PreferencesTest, NothingReachesTheDiskWithoutSave) {
    {
        // The inner scope destroys this store with a change pending, which shows that the
        // destructor does not save.
        Preferences store(File());
        store.SetInt("coins", 10);
    }
    EXPECT_FALSE(std::filesystem::exists(File()));

    Preferences store(File());
    store.SetInt("coins", 20);
    ASSERT_TRUE(store.Save());
    store.SetInt("coins", 30);
    store.SetString("name", "unsaved");
    // A new store sees only the file, so it reads the saved 20 and not the 30 that is still in
    // memory.
    EXPECT_EQ(Preferences(File()).GetInt("coins"), 20);
    EXPECT_FALSE(Preferences(File()).HasKey("name"));
}

TEST_F(PreferencesTest, DeletionsArePersistedBySave) {
    Preferences store(File());
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");
    ASSERT_TRUE(store.Save());

    store.DeleteKey("b");
    // Deleting an absent key must do nothing, and the check at the end of the test shows that it
    // does not warn either.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("b"));
    ASSERT_TRUE(store.Save());
    {
        Preferences reloaded(File());
        EXPECT_TRUE(reloaded.HasKey("a"));
        EXPECT_FALSE(reloaded.HasKey("b"));
        EXPECT_TRUE(reloaded.HasKey("c"));
    }

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
    Preferences reloaded(File());
    EXPECT_FALSE(reloaded.HasKey("a"));
    EXPECT_FALSE(reloaded.HasKey("c"));
    EXPECT_TRUE(_log.Warnings().empty());
}

TEST_F(PreferencesTest, SaveLeavesNoTemporaryFileBehind) {
    Preferences store(File());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    // The first Save finds no file and the second has to replace one, so both paths are checked
    // for leftovers.
    ASSERT_TRUE(store.Save());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    // Comparing the whole listing catches a leftover under any name. With one expected entry, the
    // unspecified order of directory_iterator does not matter.
    EXPECT_EQ(names, std::vector<std::string>{"prefs.dat"});
}

TEST_F(PreferencesTest, FailedSaveReportsTheFileAndKeepsTheLastSavedOne) {
    Preferences store(File());
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Save());

    // A folder where the temporary file would go makes the next save fail.
    std::filesystem::path temporary = File();
    // The += operator appends to the file name itself, giving prefs.dat.tmp; /= would have named a
    // child of prefs.dat.
    temporary += ".tmp";
    std::filesystem::create_directory(temporary);
    store.SetInt("coins", 6);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(_log.Errors().size(), 1u);
    EXPECT_NE(_log.Errors()[0].find(File().string()), std::string::npos) << _log.Errors()[0];
    // The failed save must not roll back memory: the store still holds 6, while the file keeps the
    // 5 from the last good save.
    EXPECT_EQ(store.GetInt("coins"), 6);
    EXPECT_EQ(Preferences(File()).GetInt("coins"), 5);
}

TEST_F(PreferencesTest, SaveFailsWhenTheFolderCannotBeMade) {
    // A plain file stands where the parent folder is needed, so that folder cannot be created.
    Testing::WriteBytes(_folder.Path() / "plain-file", "x");
    Preferences store(_folder.Path() / "plain-file" / "prefs.dat");
    store.SetInt("coins", 5);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(_log.Errors().size(), 1u);
    EXPECT_NE(_log.Errors()[0].find("plain-file"), std::string::npos) << _log.Errors()[0];
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsRefusedWithAWarning) {
    Preferences store(File());
    // Each text breaks UTF-8 in its own way: a byte that never occurs, a lead byte cut short, an
    // overlong form, a surrogate, a code point past U+10FFFF, and a stray continuation byte after
    // good text.
    const std::string invalid[] = {"\xFF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ok\x80"};
    for (const std::string& text : invalid) {
        // Clearing here makes the counts belong to one text: one warning for the refused value,
        // then a second for the refused key. The HasKey calls between them must add none.
        _log.Clear();
        store.SetString("name", text);
        EXPECT_FALSE(store.HasKey("name"));
        EXPECT_EQ(_log.Warnings().size(), 1u);
        store.SetInt(text, 1);
        EXPECT_FALSE(store.HasKey(text));
        EXPECT_EQ(_log.Warnings().size(), 2u);
    }
    store.SetString("name", "valid");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Preferences(File()).GetString("name"), "valid");
}

TEST_F(PreferencesTest, UnreadableFileIsReportedAndLeftInPlace) {
    std::filesystem::create_directories(File());  // a folder cannot be read as a file
    Preferences store(File());
    EXPECT_FALSE(store.HasKey("anything"));
    // The warning comes from opening the store, since HasKey only looks at what was loaded.
    ASSERT_EQ(_log.Warnings().size(), 1u);
    EXPECT_NE(_log.Warnings()[0].find(File().string()), std::string::npos) << _log.Warnings()[0];
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

} // namespace
} // namespace Engine
