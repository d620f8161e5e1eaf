/*
 * Checks the static Prefs functions, which pass calls to the store last given to SetStore and fall
 * back to harmless results when there is none. Values go in through Prefs and come out through the
 * store, or the reverse, which shows that both reach the same data.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace Engine {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    // The store is a local of the test body and is already destroyed here, so a pointer left set
    // would dangle into the next test.
    void TearDown() override { Prefs::SetStore(nullptr); }

    std::filesystem::path File() const { return _folder.Path() / "prefs.dat"; }

    Testing::ScratchFolder _folder;
    Testing::LogRecorder _log;
};

TEST_F(PrefsTest, ForwardsToTheCurrentStore) {
    Preferences store(File());
    store.SetInt("existing", 4);
    Prefs::SetStore(&store);
    EXPECT_EQ(Prefs::Store(), &store);

    EXPECT_EQ(Prefs::GetInt("existing"), 4);
    Prefs::SetInt("coins", 12);
    Prefs::SetFloat("volume", 0.5f);
    Prefs::SetString("rider", "Nova");
    EXPECT_EQ(store.GetInt("coins"), 12);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("rider"), "Nova");
    // The key holds an int, so reading it as a string gives the fallback through Prefs too.
    EXPECT_EQ(Prefs::GetString("coins", "fallback"), "fallback");
    EXPECT_TRUE(Prefs::HasKey("coins"));

    Prefs::DeleteKey("existing");
    EXPECT_FALSE(store.HasKey("existing"));
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Preferences(File()).GetInt("coins"), 12);

    Prefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(_log.Warnings().empty());
}

TEST_F(PrefsTest, WithoutAStoreReadsGiveFallbacksAndWritesAreDroppedWithOneWarning) {
    Preferences store(File());
    store.SetInt("coins", 3);
    Prefs::SetStore(&store);
    // The detached store still holds coins as 3, so the later checks can tell a dropped write from
    // one that reached it.
    Prefs::SetStore(nullptr);

    EXPECT_EQ(Prefs::GetInt("coins", 9), 9);
    EXPECT_EQ(Prefs::GetFloat("coins", 9.5f), 9.5f);
    EXPECT_EQ(Prefs::GetString("coins", "nine"), "nine");
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_TRUE(_log.Warnings().empty());

    Prefs::SetInt("coins", 1);
    Prefs::SetFloat("volume", 1.0f);
    Prefs::SetString("rider", "Nova");
    Prefs::DeleteKey("coins");
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::Save());
    // Three sets, two deletions and a Save share this single warning.
    EXPECT_EQ(_log.Warnings().size(), 1u);
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

} // namespace
} // namespace Engine
