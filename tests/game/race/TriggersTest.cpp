/*
 * These tests call the trigger callbacks of the finish, coins, near misses and crash zones with
 * chosen colliders, and check the game state, the riders or the scheduled call that results. The
 * shared set-up lines a player and an opponent up on one road and leaves the game state to each
 * test, since several triggers act only during Run. Other tests cover the bobbing of coins, the
 * stage's line-up of riders and the developer's pause key. Tests that listen to the static state
 * event remove their listener at the end.
 */
#include "game/race/stage/StageController.h"
#include "game/race/triggers/DebugPlayerStopper.h"
#include "game/race/triggers/GemRotator.h"
#include "game/race/triggers/GemTrigger.h"
#include "game/race/triggers/LevelCompleteTrigger.h"
#include "game/race/triggers/NearMissController.h"
#include "game/race/triggers/ObstacleZone.h"
#include "tests/game/race/RaceTestWorld.h"

namespace RaceTesting {
namespace {

class TriggersTest : public RaceTestWorld {
protected:
    // The riders get their first frame before the line-up. They stay frozen until a test sets Run.
    void SetUp() override {
        road = &StraightRoad();
        player = MakeRider(true);
        opponent = MakeRider(false);
        Step();
        player.controller->SetPath(road);
        opponent.controller->SetPath(road);
    }
    // The collider of the object that carries the movement, in contrast to the limb colliders,
    // which the finish ignores.
    Collider& PlayerBoard() { return *player.movementObject->GetComponent<Collider>(); }
    Collider& OpponentBoard() { return *opponent.movementObject->GetComponent<Collider>(); }

    PathComponent* road = nullptr;
    Rider player;
    Rider opponent;
};

TEST_F(TriggersTest, TheFinishIsThePlayersOnlyWhileTheRaceRunsAndOnlyOnce) {
    auto* finish = Make("Finish").AddComponent<LevelCompleteTrigger>();
    std::vector<GameStates> heard;
    // The event is static and outlives the test, while the callback writes to a local list. The
    // token is kept so that the listener can be removed before the list goes away.
    auto token = StateManager::OnGameStateChange.Add([&](GameStates aState) { heard.push_back(aState); });
    for (GameStates state : {GameStates::Start, GameStates::GameOver}) {
        SetState(state);
        // SetState is itself heard, so the list is emptied before the trigger is called and holds
        // only what the trigger causes.
        heard.clear();
        finish->OnTriggerStay(PlayerBoard());
        EXPECT_TRUE(heard.empty());
    }
    SetState(GameStates::Run);
    heard.clear();
    finish->OnTriggerStay(OpponentBoard());
    finish->OnTriggerStay(*player.bones.front()->GetGameObject().GetComponent<Collider>());
    EXPECT_TRUE(heard.empty()) << "opponents and the player's limbs do not finish";
    finish->OnTriggerStay(PlayerBoard());
    // A stay callback repeats for as long as the colliders overlap, so the second call must not
    // announce Finish again.
    finish->OnTriggerStay(PlayerBoard());
    EXPECT_EQ(heard, std::vector<GameStates>{GameStates::Finish});
    EXPECT_TRUE(finish->gameOver);
    StateManager::OnGameStateChange.Remove(token);
}

TEST_F(TriggersTest, ACoinGoesToWhoeverTouchesItAndTheRestPassThrough) {
    struct Case {
        const char* tag;
        bool taken;
    };
    for (Case c : {Case{"Player", true}, Case{"Enemy", true}, Case{"Untagged", false}, Case{"Ground", false}}) {
        // Each case gets its own coin, because a taken one is already inactive.
        GameObject& coin = Make("Coin");
        auto* gem = coin.AddComponent<GemTrigger>();
        GameObject& toucher = Make("Toucher");
        toucher.SetTag(c.tag);
        auto* collider = toucher.AddComponent<SphereCollider>();
        gem->OnTriggerEnter(*collider);
        // Taking a coin deactivates it within the callback, so a coin is active exactly when it
        // was not taken.
        EXPECT_EQ(coin.ActiveSelf(), !c.taken) << c.tag;
    }
}

TEST_F(TriggersTest, ANearMissCheersOnlyIfTheRaceStillRunsThreeTenthsOfASecondLater) {
    GameObject& zone = Make("NearMiss");
    auto* miss = zone.AddComponent<NearMissController>();
    miss->missTexts = {"Close one!"};
    SetState(GameStates::Run);
    miss->OnTriggerExit(PlayerBoard());
    EXPECT_EQ(miss->targetPlayer.Get(), player.movement);
    // Leaving the zone only remembers the player and schedules the cheer, so the call is still
    // pending here.
    EXPECT_TRUE(miss->IsInvoking("Cheer"));
    // 20 frames are about 0.33 s, just past the delay of 0.3 s.
    Step(20);
    EXPECT_FALSE(miss->IsInvoking("Cheer"));

    // Clears what the first exit left behind before the opponent and the empty text list are
    // tried.
    miss->targetPlayer.Reset();
    miss->OnTriggerExit(OpponentBoard());
    EXPECT_FALSE(miss->IsInvoking("Cheer")) << "only the player";
    miss->missTexts.clear();
    miss->OnTriggerExit(PlayerBoard());
    Step(20);  // an empty list: no cheer, no out-of-range pick
}

TEST_F(TriggersTest, ACrashZoneFellsWhicheverRiderEntersDuringTheRace) {
    auto* zone = Make("KillPlane").AddComponent<ObstacleZone>();
    SetState(GameStates::Start);
    zone->OnTriggerEnter(OpponentBoard());
    EXPECT_FALSE(opponent.controller->IsRagdoll());
    SetState(GameStates::Run);
    // The opponent goes first because the player's crash ends the race, and the zone acts only
    // during Run.
    zone->OnTriggerEnter(OpponentBoard());
    EXPECT_TRUE(opponent.controller->IsRagdoll());
    zone->OnTriggerEnter(OpponentBoard());  // again, while down
    zone->OnTriggerEnter(PlayerBoard());
    EXPECT_EQ(states->GameState(), GameStates::GameOver);
}

TEST_F(TriggersTest, CoinsBobAndSwayAroundTheirAuthoredValues) {
    GameObject& coin = Make("Coin", {2.0f, 0.0f, 3.0f});
    auto* rotator = coin.AddComponent<GemRotator>();
    // The heights checked below follow from the last two values: 1.0 is the middle and 0.15 the
    // swing to either side, giving 0.85 to 1.15. The coin's own y of 0 plays no part in that
    // range.
    rotator->levitation = {3.0f, 0.15f, 1.0f};
    rotator->rotation = {2.0f, 30.0f, 0.0f};
    // Both start beyond any height the coin reaches, so the first sample replaces them.
    float lowest = 10.0f, highest = -10.0f;
    // Four seconds of frames, enough for the coin to come within 0.01 of both ends of its swing.
    for (int i = 0; i < 240; ++i) {
        Step();
        Vector3 at = coin.GetTransform().LocalPosition();
        // Compared exactly, because the bobbing must leave x and z untouched.
        EXPECT_EQ(at.x, 2.0f);
        EXPECT_EQ(at.z, 3.0f);
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    EXPECT_NEAR(lowest, 0.85f, 0.01f);
    EXPECT_NEAR(highest, 1.15f, 0.01f);
}

TEST_F(TriggersTest, TheStageLinesUpEveryRiderAndEntersStart) {
    // The state and the multiplier are first moved away from the values the stage should set, so
    // that the change to Start and to 1 can be seen.
    SetState(GameStates::Run);
    player.movement->SetSpeedMultiplier(5.0f);
    GameObject& stray = Make("Stray");
    stray.SetTag("Character");  // no rider controller: skipped with a warning
    std::vector<GameStates> heard;
    auto token = StateManager::OnGameStateChange.Add([&](GameStates aState) { heard.push_back(aState); });
    {
        // The path and the exit are assigned inside the scope, and the checks follow its end
        // without a Step, so the stage must do its work on creation.
        World::ConstructionScope scope(world);
        GameObject& stage = Make("Stage");
        auto* controller = stage.AddComponent<StageController>();
        controller->levelPath = road;
        controller->exit = &Make("Exit", {0.0f, 0.0f, 390.0f}, &stage.GetTransform()).GetTransform();
    }
    EXPECT_EQ(heard, std::vector<GameStates>{GameStates::Start});
    EXPECT_EQ(player.follower->pathCreator.Get(), road);
    EXPECT_EQ(opponent.follower->pathCreator.Get(), road);
    EXPECT_FLOAT_EQ(player.movement->SpeedMultiplier(), 1.0f);
    // The cast is unchecked and holds only because this rider was made as the player.
    EXPECT_EQ(static_cast<Velqor::PlayerMovement&>(*player.movement).finish->GetGameObject().Name(), "Exit");
    StateManager::OnGameStateChange.Remove(token);
}

TEST_F(TriggersTest, TheDevelopersPauseKeyStopsThePlayerAndTheNextPressResumes) {
    auto* stopper = Make("Stopper").AddComponent<DebugPlayerStopper>();
    stopper->pathFollower = player.follower;
    stopper->player = static_cast<Velqor::PlayerMovement*>(player.movement);
    SetState(GameStates::Run);
    Step(5);
    float speed = player.follower->speed;
    // With a speed of 0, stopping and resuming would look the same, so the test ends here if the
    // player is not yet moving.
    ASSERT_GT(speed, 0.0f);
    // Key events are tied to frame numbers and must be scripted before the Step that plays their
    // frame. The release falls in the next frame, so that the later press counts as a new one.
    script.KeyDown(Frame(), Key::Space);
    script.KeyUp(Frame() + 1, Key::Space);
    Step(1);
    EXPECT_EQ(player.follower->speed, 0.0f);
    // The stopper keeps the speed it took away, to give it back on the next press.
    EXPECT_FLOAT_EQ(stopper->targetSpeed, speed);
    EXPECT_FALSE(player.movement->Enabled());
    // The first of these frames plays the release of the key.
    Step(5);
    script.KeyDown(Frame(), Key::Space);
    Step(1);
    EXPECT_FLOAT_EQ(player.follower->speed, speed);
    // The stored speed is cleared once it has been handed back.
    EXPECT_EQ(stopper->targetSpeed, 0.0f);
    EXPECT_TRUE(player.movement->Enabled());
}

} // namespace
} // namespace RaceTesting
