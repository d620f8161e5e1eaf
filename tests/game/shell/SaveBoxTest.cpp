/*
 * Checks how the player's progress record is read from and written to the preferences store. Each
 * test points the global Prefs at its own file, so the record goes through the same path as in the
 * game without touching real settings.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/Preferences.h"
#include "engine/prefs/Prefs.h"
#include "game/shell/SaveBox.h"

using namespace Velqor;
namespace fs = std::filesystem;

namespace {

class SaveBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = fs::path(::testing::TempDir()) / ("savebox-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove(path);
        store = std::make_unique<Engine::Preferences>(path);
        Engine::Prefs::SetStore(store.get());
    }
    void TearDown() override {
        // Prefs holds a plain pointer to the store, so it is cleared before the fixture destroys
        // the store.
        Engine::Prefs::SetStore(nullptr);
        fs::remove(path);
    }
    fs::path path;
    std::unique_ptr<Engine::Preferences> store;
};

TEST_F(SaveBoxTest, EmptyStoreGivesTheDefaults) {
    SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.levelIndex, 0);
    EXPECT_EQ(box.displayLevelIndex, 1);
    EXPECT_EQ(box.coins, 0);
}

TEST_F(SaveBoxTest, OneClaimIsStoredUnderTheThreeKeysAndSurvivesARestart) {
    SaveBox box = SaveBoxLoader::Load();
    box.coins += 250;
    box.levelIndex += 1;
    box.displayLevelIndex += 1;
    SaveBoxLoader::Write(box);

    // The first store is still open here, so Write itself must have put the values on disk.
    Engine::Preferences reopened(path);  // what the next run reads from disk
    // The fallback of -1 is a value the test never writes, so a key that was not stored cannot
    // pass for a real one.
    EXPECT_EQ(reopened.GetInt("levelIndex", -1), 1);
    EXPECT_EQ(reopened.GetInt("displayLevelIndex", -1), 2);
    EXPECT_EQ(reopened.GetInt("coins", -1), 250);
}

TEST_F(SaveBoxTest, MissingKeyKeepsTheRecordsOwnValue) {
    Engine::Prefs::SetInt("levelIndex", 3);
    SaveBox box;
    box.coins = 40;
    // Fills the given record in place and returns that same object. Only levelIndex is stored, so
    // coins stays at 40 and displayLevelIndex at its default of 1.
    SaveBox& loaded = SaveBoxLoader::Load(box);
    EXPECT_EQ(&loaded, &box);
    EXPECT_EQ(box.coins, 40);
    EXPECT_EQ(box.levelIndex, 3);
    EXPECT_EQ(box.displayLevelIndex, 1);
}

} // namespace
