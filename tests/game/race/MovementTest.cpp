/*
 * Checks how riders move: the speed multiplier and its limits, stepped random draws, holding to
 * accelerate, releasing to jump, the reset at line-up, progress, and staying on a hilly road.
 * Input is scheduled ahead by frame number and takes effect as the world is stepped at 60 frames a
 * second, so the step counts decide which presses and releases have been seen. A rider needs one
 * frame before SetPath lines it up, and the race state comes after that.
 */
#include <cmath>

#include "engine/core/Random.h"
#include "framework/utils/IdText.h"
#include "tests/game/race/RaceTestWorld.h"

namespace RaceTesting {
namespace {

using MovementTest = RaceTestWorld;
using Zelkit::Utils::IdText;

// One row gives the two limits as authored, the value set and the value read back. In {5, 1, 7, 5}
// the limits are reversed, yet 7 is still cut to the larger of them, 5, just as with 1..5.
struct MultiplierCase {
    float lower, upper, set, stored;
};

TEST_F(MovementTest, SpeedMultiplierStaysWithinItsLimitsEvenWhenTheyAreAuthoredReversed) {
    Rider rider = MakeRider(true);
    for (MultiplierCase c : {MultiplierCase{1, 5, 7, 5}, {1, 5, 0, 1}, {1, 5, 3, 3}, {5, 1, 7, 5}, {5, 1, 0, 1}}) {
        rider.movement->speedLimits = {c.lower, c.upper};
        rider.movement->SetSpeedMultiplier(c.set);
        EXPECT_FLOAT_EQ(rider.movement->SpeedMultiplier(), c.stored) << c.lower << ".." << c.upper << " set " << c.set;
    }
}

TEST_F(MovementTest, SteppedRandomIsQuantisedAndAStepOfZeroGivesThePlainDraw) {
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        float v = MoveBase::SteppedRandom(-1.0f, 1.0f, 0.3f);
        float steps = v / 0.3f;
        // A quantised value divided by its step is a whole number, up to float error.
        EXPECT_NEAR(steps, std::round(steps), 1e-4f) << v;
        // The range of -1 to 1 is not a whole number of 0.3 steps: -1 / 0.3 is about -3.3 and 1 /
        // 0.3 about 3.3. The bounds are the multiples just below each end, -4 * 0.3 = -1.2 and 3 *
        // 0.3 = 0.9, so a stepped draw may fall under the lower limit.
        EXPECT_GE(v, -1.2f - 1e-5f);
        EXPECT_LE(v, 0.9f + 1e-5f);
        float plain = MoveBase::SteppedRandom(-1.0f, 1.0f, 0.0f);
        // Dividing by a step of zero would show up here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(plain));
        EXPECT_GE(plain, -1.0f);
        EXPECT_LE(plain, 1.0f);
    }
}

// The player lined up on a straight road and the race started.
class PlayerRaceTest : public RaceTestWorld {
protected:
    // Ends with the rider lined up but the state still before Run. Tests that need a running race
    // call StartRace themselves.
    void SetUp() override {
        road = &StraightRoad(600.0f);
        player = MakeRider(true);
        Step();  // first frames: the state manager enters Start, the rider listens
        player.controller->SetPath(road);
        Step(5);
    }
    void StartRace() {
        SetState(GameStates::Run);
        Step(20);  // the board settles on the road
    }
    MoveBase& Move() { return *player.movement; }

    PathComponent* road = nullptr;
    Rider player;
};

TEST_F(PlayerRaceTest, HoldingDuringTheRaceRunsTheSpeedFromTenToFiftyInFourTenthsOfASecond) {
    StartRace();
    EXPECT_FLOAT_EQ(player.follower->speed, 10.0f);
    std::int64_t from = Frame();
    script.Hold(from, from + 40, {100, 100});
    // The multiplier climbs from 1 to 5 in 0.4 s, which is 10 per second, so 12 frames add 2 and
    // give 3. One frame is worth about 0.17, so the tolerance covers two frames of delay.
    Step(12);  // 0.2 s held: about half way
    EXPECT_NEAR(Move().SpeedMultiplier(), 3.0f, 0.35f);
    // 26 frames held in all, just past the 24 that 0.4 s takes; the base speed of 10 times 5 gives
    // the 50 below.
    Step(14);
    EXPECT_FLOAT_EQ(Move().SpeedMultiplier(), 5.0f);
    EXPECT_FLOAT_EQ(player.follower->speed, 50.0f);
    Step(20);  // released: the multiplier is never lowered by the player's own control
    EXPECT_FLOAT_EQ(Move().SpeedMultiplier(), 5.0f);
}

TEST_F(PlayerRaceTest, PressingOrReleasingOutsideTheRaceNeitherAcceleratesNorJumps) {
    for (GameStates state : {GameStates::Start, GameStates::Finish}) {
        SetState(state);
        Move().SetEnabled(true);  // even an enabled movement ignores the screen outside Run
        std::int64_t from = Frame();
        script.Hold(from, from + 20, {100, 100});
        // 25 frames run past the end of the hold at frame 20, so both the press and the release
        // fall in this state.
        Step(25);
        EXPECT_FLOAT_EQ(Move().SpeedMultiplier(), 1.0f) << IdText(state);
        EXPECT_FALSE(Move().AirBorne()) << IdText(state);
    }
}

TEST_F(PlayerRaceTest, TheReleaseThatStartsTheRaceDoesNotJumpButTheNextOneDoes) {
    // The lobby starts the race on a release: the press began before Run.
    std::int64_t from = Frame();
    script.Press(from, {100, 100});
    script.Release(from + 3, {100, 100});
    // Plays frames from to from + 2 and leaves the release at from + 3 for the first frame after
    // the change to Run.
    Step(3);
    SetState(GameStates::Run);
    Step(1);  // the release frame, seen by the movement in Run
    EXPECT_FALSE(Move().AirBorne());
    Step(30);
    EXPECT_FALSE(Move().AirBorne());

    from = Frame();
    script.Hold(from, from + 5, {100, 100});
    // Six frames, from to from + 5, so the frame in which the hold ends is included.
    Step(6);
    EXPECT_TRUE(Move().AirBorne());
    EXPECT_GT(player.board->Velocity().y, 5.0f) << "thrown up by the jump";
}

TEST_F(PlayerRaceTest, LineUpResetsTheSpeedLeftFromTheLastRace) {
    StartRace();
    // Speed, air state and move direction are dirtied by hand, so the values below can only come
    // from SetPath.
    Move().SetSpeedMultiplier(5.0f);
    Move().SetAirBorne(true);
    Move().move = {1, 0, 0};
    player.controller->SetPath(road);
    EXPECT_FLOAT_EQ(Move().SpeedMultiplier(), 1.0f);
    EXPECT_FALSE(Move().AirBorne());
    EXPECT_EQ(Move().move.x, 0.0f);
}

TEST_F(PlayerRaceTest, ProgressIsTheFractionTravelledAndZeroOnAPathWithoutLength) {
    auto& mover = static_cast<Velqor::PlayerMovement&>(Move());
    player.follower->distanceTravelled = road->Length() * 0.25f;
    EXPECT_NEAR(mover.Progress(), 0.25f, 1e-4f);
    // Twice the length would be a fraction of 2; progress stops at 1.
    player.follower->distanceTravelled = road->Length() * 2.0f;
    EXPECT_FLOAT_EQ(mover.Progress(), 1.0f);
    // A single anchor makes a path of length zero, where the fraction would otherwise be a
    // division by zero.
    PathComponent& point = Road({{0, 0, 0}});
    player.follower->pathCreator = &point;
    EXPECT_EQ(point.Length(), 0.0f);
    EXPECT_EQ(mover.Progress(), 0.0f);
}

TEST_F(MovementTest, AHeldBoardFollowsACurvedClimbingRoadAndLandsAfterAJump) {
    // S-bends within about 15 degrees of +z, climbing and falling.
    PathComponent& road = Road({{0, 0, 0}, {12, 4, 60}, {-10, 10, 130}, {6, 6, 200}, {0, 12, 270}, {0, 12, 360}});
    Rider player = MakeRider(true);
    Step();
    player.controller->SetPath(&road);
    Step(5);
    SetState(GameStates::Run);
    std::int64_t from = Frame();
    script.Hold(from, from + 200, {100, 100});

    float worstHeight = 0.0f;
    float worstSide = 0.0f;
    auto measure = [&] {
        const VertexPath& path = road.Path();
        // Compares with the road point nearest to the board, not with the follower's distance,
        // because the board also moves sideways on its own.
        float along = path.GetClosestDistanceAlongPath(player.movementObject->GetTransform().Position());
        Vector3 onRoad = path.GetPointAtDistance(along, EndOfPathInstruction::Stop);
        Vector3 board = player.movementObject->GetTransform().Position();
        worstHeight = std::max(worstHeight, std::abs(board.y - onRoad.y));
        // Height is left out, so an error up or down counts only in worstHeight.
        Vector3 flat{board.x - onRoad.x, 0.0f, board.z - onRoad.z};
        worstSide = std::max(worstSide, flat.Magnitude());
    };
    for (int i = 0; i < 200; ++i) {
        Step();
        // The first 31 frames are skipped while the board settles and picks up speed.
        if (i > 30) measure();
    }
    EXPECT_GT(player.follower->distanceTravelled, 150.0f) << "it rode on at speed";
    EXPECT_LT(worstHeight, 0.6f) << "the board stays on the road surface up and down the hills";
    EXPECT_LT(worstSide, 3.0f) << "and on the road through the bends";
    EXPECT_FALSE(player.movement->AirBorne());

    Step(2);  // the release at the end of the hold jumps
    ASSERT_TRUE(player.movement->AirBorne());
    float peak = 0.0f;
    int airFrames = 0;
    // The limit of 300 frames ends the loop when the board never lands; the check after it then
    // fails instead of the test hanging.
    while (player.movement->AirBorne() && airFrames < 300) {
        Step();
        ++airFrames;
        peak = std::max(peak, player.movementObject->GetTransform().LocalPosition().y);
    }
    EXPECT_FALSE(player.movement->AirBorne()) << "landed on the road";
    EXPECT_GT(peak, 2.0f) << "after a real jump";
    // Between 60 and 200 frames means from 1 to about 3.3 seconds in the air.
    EXPECT_GT(airFrames, 60);
    EXPECT_LT(airFrames, 200);
    Step(30);
    // worstHeight only ever grows, so it is cleared to make the next measure report the landed
    // board alone.
    worstHeight = 0.0f;
    measure();
    EXPECT_LT(worstHeight, 0.6f) << "and rides on on the surface";
    // The jump's forward push has a sideways part on a bend; the board lands within the road.
    EXPECT_LT(std::abs(player.movementObject->GetTransform().LocalPosition().x), 6.0f);
}

} // namespace
} // namespace RaceTesting
