/*
 * Checks the coin bursts of FlyingCoinsController. SpawnCoins takes coins from a pool, each coin
 * raises one event at take-off and one at arrival, and the OnComplete callback runs once after the
 * last arrival. The fixture counts all three in spawned, collected and completed, and the tests
 * let enough time pass for a burst to finish before they compare. The edge cases are an empty
 * burst, a pool that is too small, durations of zero and a controller removed in mid-flight.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/ui/FlyingCoins/FlyingCoinsController.h"
#include "tests/game/ui/ScreenTestWorld.h"

using namespace Velqor;

namespace {

class FlyingCoinsTest : public Testing::ScreenTestWorld {
protected:
    FlyingCoinsTest() {
        // A fixed seed repeats the same random numbers on every run, so the position tolerances
        // below can't fail by chance.
        Engine::Random::Seed(7);
        coins = menu->Create<FlyingCoinsController>();
        coins->EventCoinSpawn.Add([this] { ++spawned; });
        coins->EventCoinCollect.Add([this] { ++collected; });
        Frames(1);
    }
    std::shared_ptr<FlyingCoinsController> coins;
    int spawned = 0;
    int collected = 0;
    int completed = 0;
};

TEST_F(FlyingCoinsTest, ABurstRaisesEveryTakeOffAndArrivalAndCompletesOnceAfterTheLast) {
    coins->SpawnCoins(25, {0, 40, 0}, {300, 700, 0}).OnComplete([this] {
        ++completed;
        // Checked inside the callback, since the totals after the wait could not tell whether it
        // ran too early.
        EXPECT_EQ(collected, 25) << "after the 25th arrival";
    });
    Seconds(3.0f);
    EXPECT_EQ(spawned, 25);
    EXPECT_EQ(collected, 25);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(coins->PoolSize(), 25) << "the template's pool was enough";
}

TEST_F(FlyingCoinsTest, ACoinLandsOnTheTarget) {
    coins->SpawnCoins(1, {0, 40, 0}, {300, 700, 0});
    FlyingCoin* flying = nullptr;
    // The cap of 200 frames ends the loop even if the coin never arrives.
    for (int i = 0; i < 200 && collected == 0; ++i) {
        Frames(1);
        // The last place the coin was drawn before it arrived.
        if (collected == 0)
            for (Engine::Transform* child : coins->View()->coinsContainerRef->GetTransform().Children())
                if (auto* coin = child->GetGameObject().GetComponent<FlyingCoin>(); coin && !coin->IsFree()) flying = coin;
    }
    // Stops here if no coin in flight was ever seen, because the lines below dereference it.
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(collected, 1);
    EXPECT_NEAR(flying->GetTransform().LocalPosition().x, 300.0f, 15.0f);
    EXPECT_NEAR(flying->GetTransform().LocalPosition().y, 700.0f, 15.0f);
}

TEST_F(FlyingCoinsTest, AnEmptyBurstCompletesOnTheNextFrame) {
    coins->SpawnCoins(0, {}, {}).OnComplete([this] { ++completed; });
    // The callback must not run from within OnComplete, even though there is nothing to wait for.
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    Frames(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(FlyingCoinsTest, ACallbackWithoutABurstWaitsForOne) {
    coins->OnComplete([this] { ++completed; });
    Frames(5);
    EXPECT_EQ(completed, 0);
}

TEST_F(FlyingCoinsTest, APoolTooSmallGrowsFromTheFirstTemplate) {
    coins->SpawnCoins(30, {}, {100, 100, 0});
    // The five extra coins exist as soon as SpawnCoins returns, before any frame runs.
    EXPECT_EQ(coins->PoolSize(), 30);
    Seconds(3.0f);
    EXPECT_EQ(collected, 30);
}

TEST_F(FlyingCoinsTest, ABurstThePoolCannotGrowForSpawnsWhatItCanAndStillCompletes) {
    coins->View()->coins.clear();  // no template left to make more coins from
    coins->SpawnCoins(30, {}, {100, 100, 0}).OnComplete([this] { ++completed; });
    // Of 30 requested coins only the 25 already pooled can fly. Completion has to wait for those
    // 25, as waiting for 30 would never end.
    EXPECT_EQ(coins->SpawnCount(), 25);
    Seconds(3.0f);
    EXPECT_EQ(collected, 25);
    EXPECT_EQ(completed, 1);
}

// One row of the table; what names the row in a failure message.
struct ZeroDuration {
    const char* what;
    float spawnDuration;
    float flyingDuration;
};

class FlyingCoinZeroTest : public FlyingCoinsTest, public ::testing::WithParamInterface<ZeroDuration> {};

TEST_P(FlyingCoinZeroTest, AZeroDurationFinishesItsMoveAtOnceWithoutNaN) {
    const ZeroDuration c = GetParam();
    coins->SpawnCoins(3, {0, 0, 0}, {200, 300, 0}).OnComplete([this] { ++completed; });
    // The durations are changed after the spawn but before the first frame, so the coins already
    // under way take them for their whole move.
    for (Engine::Transform* child : coins->View()->coinsContainerRef->GetTransform().Children())
        if (auto* coin = child->GetGameObject().GetComponent<FlyingCoin>()) {
            coin->spawnDuration = c.spawnDuration;
            coin->flyingDuration = c.flyingDuration;
        }
    Seconds(2.0f);
    EXPECT_EQ(completed, 1) << c.what;
    for (Engine::Transform* child : coins->View()->coinsContainerRef->GetTransform().Children()) {
        const Engine::Vector3 p = child->LocalPosition();
        // Progress worked out as elapsed 0 over duration 0 would be NaN, and a position stays NaN
        // once it has become so.
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Durations, FlyingCoinZeroTest,
                         ::testing::Values(ZeroDuration{"no scatter", 0.0f, 0.8f}, ZeroDuration{"no flight", 0.45f, 0.0f},
                                           ZeroDuration{"neither", 0.0f, 0.0f}));

TEST_F(FlyingCoinsTest, RemovingTheControllerDropsItsCallback) {
    coins->SpawnCoins(5, {}, {}).OnComplete([this] { ++completed; });
    menu->DestroyController<FlyingCoinsController>();
    Seconds(2.0f);
    EXPECT_EQ(completed, 0);
    // The fixture's shared pointer keeps the controller itself alive; only its view is gone.
    EXPECT_EQ(coins->View(), nullptr);
}

} // namespace
