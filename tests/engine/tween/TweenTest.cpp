/*
 * Tests the tween module through the calls a game makes: Tween::To starts a tween, the returned
 * handle configures or kills it, and updates move it on. An update reads the start value through
 * the getter when the tween begins, writes through the setter, and runs the completion callback
 * once the goal is written. Many tests pin down order and lifetime: what happens when tweens start
 * or die inside an update, and what an old handle may still do. Step sizes are mostly binary
 * fractions, so sums of time are exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenModule.h"

using namespace Engine;

namespace {

// Collects the engine log's warnings and errors while it lives, with the console quiet.
class LogRecorder {
public:
    LogRecorder() {
        Log::SetConsoleEnabled(false);
        _sinkId = Log::AddSink([this](const LogEntry& aEntry) {
            if (aEntry.severity == LogSeverity::Warning) warnings.emplace_back(aEntry.text);
            if (aEntry.severity == LogSeverity::Error) errors.emplace_back(aEntry.text);
        });
    }
    ~LogRecorder() {
        Log::RemoveSink(_sinkId);
        Log::SetConsoleEnabled(true);
    }
    // The sink holds `this` and the destructor removes it, so a copy would remove a sink it did
    // not add.
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::string> warnings;
    std::vector<std::string> errors;

private:
    int _sinkId;
};

class TweenTest : public ::testing::Test {
protected:
    // Tween::To takes no world, so the fixture's world has to be made current before a test starts
    // a tween. `world` is declared before `tweens` because the reference is taken from a module
    // added to it.
    TweenTest() : tweens(world.AddModule<TweenModule>(world)) { world.MakeCurrent(); }

    // A float tween of `value`.
    TweenHandle TweenValue(float aTo, float aDuration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, aTo, aDuration);
    }
    void Step(float aSeconds, int aCount = 1) {
        // Updates the module directly. Tests that depend on time scale, hooks or the destruction
        // of objects run world.Frame instead.
        for (int i = 0; i < aCount; ++i) tweens.Update(aSeconds);
    }

    World world;
    TweenModule& tweens;
    float value = 0.0f;
};

TEST_F(TweenTest, FloatTweenFollowsItsEaseToTheGoal) {
    value = 10.0f;
    TweenHandle tween = TweenValue(30.0f, 1.0f).SetEase(Ease::InOutCubic);
    // The range is 20, so the quarters give 11.25, 20, 28.75 and 30. The handle must be active
    // before each of the four steps and inactive after the last.
    const float expected[] = {10.0f + 20.0f * 0.0625f, 20.0f, 10.0f + 20.0f * 0.9375f, 30.0f};
    for (float e : expected) {
        EXPECT_TRUE(tween.IsActive());
        Step(0.25f);
        EXPECT_NEAR(value, e, 1e-4f);
    }
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, WithoutAnEaseTheDefaultIsOutQuad) {
    TweenValue(1.0f, 1.0f);
    Step(0.25f);
    // OutQuad is 1 - (1 - t) squared: 0.4375 at a quarter and 0.75 at half. A linear default would
    // give 0.25 here.
    EXPECT_NEAR(value, 0.4375f, 1e-5f);
    Step(0.25f);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, VectorTweenMovesEveryComponentOnTheSameCurve) {
    Vector3 position(1.0f, 2.0f, 3.0f);
    Tween::To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3(3.0f, -2.0f, 3.0f), 0.5f)
        .SetEase(Ease::OutBack);
    Step(0.25f);  // half way: OutBack overshoots to 1.087697
    EXPECT_NEAR(position.x, 1.0f + 2.0f * 1.087697f, 1e-4f);
    EXPECT_NEAR(position.y, 2.0f - 4.0f * 1.087697f, 1e-4f);
    // Start and goal are both 3, so the overshoot is multiplied by zero and z stays put.
    EXPECT_FLOAT_EQ(position.z, 3.0f);
    Step(0.25f);
    // The comparison is exact: the last write must be the goal itself, without rounding left over
    // from the curve.
    EXPECT_EQ(position, Vector3(3.0f, -2.0f, 3.0f));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    TweenHandle tween = TweenValue(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25f);
    value = 4.0f;  // changed by someone else while the tween waits
    Step(0.25f);   // the delay ends exactly here: the tween starts from 4
    EXPECT_FLOAT_EQ(value, 4.0f);
    Step(0.5f);
    // Half of the way from 4 to 10 is 7. Had the start been read when the tween was created, the
    // value would be 5.
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_TRUE(tween.IsActive());
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DelayedTweenCompletesAfterDelayPlusDuration) {
    int completions = 0;
    TweenValue(1.0f, 0.5f).SetDelay(0.25f).OnComplete([&] { ++completions; });
    // Delay and duration make 0.75 s, which is six steps of 0.125 s. Five steps reach 0.625 s, one
    // short of the end.
    Step(0.125f, 5);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value, 1.0f);
    Step(0.125f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    Step(0.125f, 4);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompletionsRunInTimeOrderThenStartOrder) {
    std::vector<std::string> order;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    auto start = [&](float& aValue, float aDuration, std::string aName) {
        Tween::To([&aValue] { return aValue; }, [&aValue](float v) { aValue = v; }, 1.0f, aDuration)
            .OnComplete([&order, &aValue, aName] {
                EXPECT_FLOAT_EQ(aValue, 1.0f) << aName << " completes at its goal";
                order.push_back(aName);
            });
    };
    start(a, 0.75f, "a");
    start(b, 0.25f, "b");
    start(c, 0.5f, "c");
    start(d, 0.25f, "d");
    Step(0.25f, 3);
    // b and d end in the same update, so their start order decides. c follows at 0.5 s, and a
    // comes last at 0.75 s although it was started first.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST_F(TweenTest, KillLeavesTheValueAndSkipsTheCallback) {
    bool completed = false;
    TweenHandle tween = TweenValue(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Step(0.25f);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    // These steps add 2 s, well past the end the tween would have had, so a late write or callback
    // would show.
    Step(0.25f, 8);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(completed);
    tween.Kill();  // again: nothing happens
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillingAFinishedTweenTouchesNoOtherTween) {
    int completions = 0;
    TweenHandle first = TweenValue(1.0f, 0.25f).OnComplete([&] { ++completions; });
    Step(0.25f);
    ASSERT_FALSE(first.IsActive());
    TweenHandle second = TweenValue(5.0f, 1.0f);
    // The second tween may by now use the storage of the first, so the old handle must not act on
    // it.
    first.Kill();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(second.IsActive());
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, FinishedAndKilledTweensAreReleased) {
    // Each tween's getter, setter and callback hold a token of their own; the module lets go of
    // all three once the tween has ended.
    auto start = [this](const std::shared_ptr<int>& aToken, float aTo, float aDuration) {
        return Tween::To([this, aToken] { return value; }, [this, aToken](float v) { value = v; }, aTo, aDuration)
            .OnComplete([aToken] {});
    };
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> finished = token;
    start(token, 1.0f, 0.25f);
    // Giving `token` a new object drops the test's own reference to the old one. From here a weak
    // pointer expires as soon as the module lets go of the functions.
    token = std::make_shared<int>(0);
    std::weak_ptr<int> killed = token;
    start(token, 2.0f, 1.0f).Kill();
    token = std::make_shared<int>(0);
    std::weak_ptr<int> running = token;
    start(token, 3.0f, 1.0f);
    token.reset();
    // One update has to release both the tween that ends in it and the one killed before it. The
    // third tween runs for 1 s and must keep its token.
    Step(0.25f);
    EXPECT_TRUE(finished.expired());
    EXPECT_TRUE(killed.expired());
    EXPECT_FALSE(running.expired());
}

TEST_F(TweenTest, ATweenStartedAndKilledInACallbackIsReleasedAtTheNextUpdate) {
    std::weak_ptr<int> killedInCallback;
    TweenValue(1.0f, 0.25f).OnComplete([&] {
        // The local token is gone when the callback returns, so the functions of the killed tween
        // are what keeps it alive until the next update.
        auto token = std::make_shared<int>(0);
        killedInCallback = token;
        Tween::To([token] { return 0.0f; }, [token](float) {}, 1.0f, 1.0f).Kill();
    });
    Step(0.25f);
    ASSERT_FALSE(killedInCallback.expired()) << "started during the update, it joins the tweens at its end";
    Step(0.25f);
    EXPECT_TRUE(killedInCallback.expired());
}

TEST_F(TweenTest, AHandleOfAReleasedTweenNeverReachesTheTweenInItsPlace) {
    // Each operation, done through the handle of a finished tween after another tween took its
    // storage, must leave the new tween as it is.
    struct Case {
        // The name goes into the trace, so a failure tells which operation reached the wrong
        // tween.
        const char* name;
        std::function<void(const TweenHandle&, Object&)> operation;
    };
    const Case cases[] = {
        {"Kill", [](const TweenHandle& aStale, Object&) { aStale.Kill(); }},
        {"SetEase", [](const TweenHandle& aStale, Object&) { aStale.SetEase(Ease::InCubic); }},
        {"SetDelay", [](const TweenHandle& aStale, Object&) { aStale.SetDelay(10.0f); }},
        {"OnComplete",
         [](const TweenHandle& aStale, Object&) { aStale.OnComplete([] { ADD_FAILURE() << "a stale callback ran"; }); }},
        {"SetTarget", [](const TweenHandle& aStale, Object& aTarget) { aStale.SetTarget(aTarget); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenHandle stale = TweenValue(1.0f, 0.0f);
        // A tween of zero duration ends even in an update of zero seconds, which frees its storage
        // for `fresh`.
        Step(0.0f);
        ASSERT_FALSE(stale.IsActive());
        // The finished tween has just written 1, and `fresh` has to start from 0 for the numbers
        // below to hold.
        value = 0.0f;
        int completions = 0;
        TweenHandle fresh = TweenValue(4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        GameObject& target = world.CreateGameObject("Target");
        c.operation(stale, target);
        EXPECT_FALSE(stale.IsActive());
        EXPECT_TRUE(fresh.IsActive());
        world.Destroy(&target);  // freed at the end of this frame: a stale binding would end the tween next
        world.Frame(0.25);
        world.Frame(0.25);
        // Half of the way to 4 is 2. A delay set by the stale handle would leave 0 here, and its
        // InCubic would give 4 * 0.125 = 0.5.
        EXPECT_FLOAT_EQ(value, 2.0f);
        world.Frame(0.25);
        world.Frame(0.25);
        EXPECT_FLOAT_EQ(value, 4.0f);
        // A callback set through the stale handle in place of this one would leave the count at 0.
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(fresh.IsActive());
    }
}

TEST_F(TweenTest, ADefaultHandleNamesNoTween) {
    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    // The setters return a handle even when there is no tween behind it, so a chain of calls needs
    // no check in between.
    none.SetEase(Ease::Linear).SetDelay(1.0f).OnComplete([] { ADD_FAILURE(); }).Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, StartOrderHoldsAcrossReleasesAndReuse) {
    // Every tween logs its index when it writes: the log of one update is the order of the walk.
    std::vector<int> writes;
    std::vector<TweenHandle> handles;
    auto start = [&](int aIndex, float aDuration) {
        handles.push_back(Tween::To([] { return 0.0f; }, [&writes, aIndex](float) { writes.push_back(aIndex); }, 1.0f, aDuration));
    };
    // Tween 1 lasts a single step and the others last four. Tween 3 is killed before the first
    // update, so it writes nothing.
    for (int i = 0; i < 5; ++i) start(i, i == 1 ? 0.25f : 1.0f);
    handles[3].Kill();
    Step(0.25f);
    EXPECT_EQ(writes, (std::vector<int>{0, 1, 2, 4})) << "1 completes on this step";
    start(5, 1.0f);  // takes the storage of 1 or 3
    start(6, 1.0f);
    writes.clear();
    Step(0.25f);
    // 5 and 6 come last even if one of them sits in storage that lies before 4: the walk follows
    // the order of starting, not the place in storage.
    EXPECT_EQ(writes, (std::vector<int>{0, 2, 4, 5, 6}));
}

TEST_F(TweenTest, GettersSettersAndCallbacksMayStartManyTweensMidUpdate) {
    // Enough starts from inside one update that every list of the module has to grow meanwhile.
    constexpr int kStarts = 200;
    // Sized in full at the start, because the tweens keep references to its elements and growing
    // it would leave them dangling. The three batches take 0 to 199, 200 to 399 and 400 to 599.
    std::vector<float> started(3 * kStarts, 0.0f);
    std::vector<TweenHandle> handles;
    auto startMany = [&](int aFirst) {
        for (int i = aFirst; i < aFirst + kStarts; ++i) {
            float& v = started[i];
            handles.push_back(Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f).SetEase(Ease::Linear));
        }
    };
    float fromGetter = 0.0f, fromSetter = 0.0f, fromCallback = 0.0f;
    // The getter is read once, when the tween begins. A second read would start another batch and
    // break the count of handles below.
    Tween::To([&] { startMany(0); return fromGetter; }, [&](float v) { fromGetter = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    bool setterStarted = false;
    Tween::To([&] { return fromSetter; },
              [&](float v) {
                  fromSetter = v;
                  // The setter runs in each update of its tween, so the flag lets just the first
                  // call start a batch. std::exchange returns the old value, false the first time.
                  if (!std::exchange(setterStarted, true)) startMany(kStarts);
              },
              1.0f, 0.5f)
        .SetEase(Ease::Linear);
    // At 0.25 s this tween ends in the first step, so its callback adds a batch during the same
    // update as the other two.
    Tween::To([&] { return fromCallback; }, [&](float v) { fromCallback = v; }, 1.0f, 0.25f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { startMany(2 * kStarts); });
    Step(0.25f);
    EXPECT_FLOAT_EQ(fromGetter, 0.5f);
    EXPECT_FLOAT_EQ(fromSetter, 0.5f);
    EXPECT_FLOAT_EQ(fromCallback, 1.0f);
    ASSERT_EQ(handles.size(), 3u * kStarts);
    for (const TweenHandle& handle : handles) EXPECT_TRUE(handle.IsActive());
    // The new tweens wait for the next update, so the 600 values are still 0. The two steps that
    // follow bring them to 0.5 and then to 1.
    EXPECT_EQ(std::count(started.begin(), started.end(), 0.0f), 3 * kStarts) << "first advanced on the next update";
    Step(0.25f);
    EXPECT_FLOAT_EQ(fromGetter, 1.0f);
    EXPECT_EQ(std::count(started.begin(), started.end(), 0.5f), 3 * kStarts);
    Step(0.25f);
    EXPECT_EQ(std::count(started.begin(), started.end(), 1.0f), 3 * kStarts);
    for (const TweenHandle& handle : handles) EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
    bool completed = false;
    TweenValue(8.0f, 0.0f).OnComplete([&] { completed = true; });
    // Tween::To writes nothing by itself, even for a duration of zero. The goal comes with the
    // first update.
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step(0.0f);
    EXPECT_FLOAT_EQ(value, 8.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    float later = 0.0f, chained = 0.0f;
    // Declared before the first tween so that its callback can refer to them. `laterTween` gets
    // its tween only afterwards, well before the callback runs.
    TweenHandle laterTween, chainedTween;
    // Started first, so its callback runs before `laterTween` is advanced in the same update.
    TweenValue(1.0f, 0.5f).OnComplete([&] {
        laterTween.Kill();
        chainedTween = Tween::To([&] { return chained; }, [&](float v) { chained = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    });
    laterTween = Tween::To([&] { return later; }, [&](float v) { later = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_FLOAT_EQ(later, 0.25f);
    // The first tween ends at 0.5 s, and its callback kills `laterTween` before the walk gets
    // there. So `later` keeps 0.25 from the step before instead of moving to 0.5.
    Step(0.25f);
    EXPECT_FALSE(laterTween.IsActive());
    EXPECT_FLOAT_EQ(later, 0.25f) << "killed before it was advanced in that update";
    ASSERT_TRUE(chainedTween.IsActive());
    EXPECT_FLOAT_EQ(chained, 0.0f) << "a tween started from a callback waits for the next update";
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(later, 0.25f);
    EXPECT_FLOAT_EQ(chained, 1.0f);
}

TEST_F(TweenTest, TargetDestroyedKillsTheTweenAndWarnsOnce) {
    // Bound to the object itself or to the component it animates.
    for (bool bindTransform : {false, true}) {
        SCOPED_TRACE(bindTransform ? "bound to the transform" : "bound to the object");
        LogRecorder log;
        GameObject& mover = world.CreateGameObject("Mover");
        Transform* transform = &mover.GetTransform();
        bool completed = false;
        TweenHandle tween = Tween::To([transform] { return transform->LocalPosition(); },
                                      [transform](Vector3 v) { transform->SetLocalPosition(v); }, Vector3(10.0f, 0.0f, 0.0f), 1.0f)
                                .OnComplete([&] { completed = true; });
        // The getter and setter hold a raw pointer to the transform. The binding is what ends the
        // tween once the object is gone, before that pointer would be used again.
        if (bindTransform) tween.SetTarget(*transform);
        else tween.SetTarget(mover);
        world.Frame(0.25);
        EXPECT_GT(transform->LocalPosition().x, 0.0f);
        world.Destroy(&mover);
        world.Frame(0.25);  // destroyed at the end of this frame; the tween still wrote to a live object
        // The extra frames add 2 s, past the tween's duration. They show that the callback stays
        // silent and that the warning is not repeated frame after frame.
        for (int i = 0; i < 8; ++i) world.Frame(0.25);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(completed);
        ASSERT_EQ(log.warnings.size(), 1u);
        // The warning names the object and the type of what was bound, so the two passes of the
        // loop expect different text.
        const char* expected = bindTransform ? "Mover (Transform)" : "Mover (GameObject)";
        EXPECT_NE(log.warnings[0].find(expected), std::string::npos) << log.warnings[0];
    }
}

TEST_F(TweenTest, TimeScaleSlowsTweens) {
    world.GetTime().SetTimeScale(0.5f);
    bool completed = false;
    TweenValue(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    // At half scale a frame of 0.25 s moves the tween by 0.125 s. Four frames reach 0.5 s, half of
    // the way, and eight reach the end.
    for (int i = 0; i < 4; ++i) world.Frame(0.25);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_FALSE(completed);
    for (int i = 0; i < 4; ++i) world.Frame(0.25);
    EXPECT_TRUE(completed);
    world.GetTime().SetTimeScale(0.0f);
    // With a scale of zero no time passes for the tween, so it stays active and the value stays at
    // 1.
    TweenHandle frozen = TweenValue(0.0f, 1.0f);
    for (int i = 0; i < 4; ++i) world.Frame(0.25);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_TRUE(frozen.IsActive());
}

// Records the tweened value in its per-frame and after-all hooks.
class Watcher : public Behaviour {
public:
    void OnUpdate() override { seenInUpdate.push_back(*watched); }
    void OnLateUpdate() override { seenInLate.push_back(*watched); }
    // Must be set before the next frame runs, because both hooks read through it.
    const float* watched = nullptr;
    std::vector<float> seenInUpdate, seenInLate;
};

TEST_F(TweenTest, TweensRunAfterThePerFrameHooksAndBeforeTheAfterAllHooks) {
    Watcher& watcher = *world.CreateGameObject("Watcher").AddComponent<Watcher>();
    watcher.watched = &value;
    world.Frame(0.25);  // first-frame hooks and a first update with nothing running
    TweenValue(1.0f, 0.5f).SetEase(Ease::Linear);
    world.Frame(0.25);
    world.Frame(0.25);
    // The per-frame hook sees the value left by the frame before, and the late hook sees the one
    // written in the same frame. The second frame therefore records 0 in the first list and 0.5 in
    // the second.
    EXPECT_EQ(watcher.seenInUpdate, (std::vector<float>{0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(watcher.seenInLate, (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

TEST_F(TweenTest, AMissingGetterOrSetterIsReportedAndNothingRuns) {
    LogRecorder log;
    // One tween lacks its getter and the other its setter, with a float and a vector, so both
    // kinds of tween are covered. Each gives one error and a handle that is not active.
    TweenHandle noGetter = Tween::To(Tween::FloatGetter(), [this](float v) { value = v; }, 1.0f, 0.25f);
    TweenHandle noSetter = Tween::To([] { return Vector3(); }, Tween::VectorSetter(), Vector3(1, 1, 1), 0.25f);
    EXPECT_FALSE(noGetter.IsActive());
    EXPECT_FALSE(noSetter.IsActive());
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(TweenTest, ANonFiniteGoalIsReportedAndNothingRuns) {
    LogRecorder log;
    value = 0.5f;
    TweenHandle nan = TweenValue(std::numeric_limits<float>::quiet_NaN(), 0.25f);
    Vector3 at(1, 2, 3);
    // One infinite component is enough to refuse the whole vector.
    TweenHandle inf = Tween::To([&] { return at; }, [&](Vector3 v) { at = v; },
                                Vector3(0, std::numeric_limits<float>::infinity(), 0), 0.25f);
    EXPECT_FALSE(nan.IsActive());
    EXPECT_FALSE(inf.IsActive());
    // Three steps of 0.125 s go past the duration of 0.25 s, so a tween that had started would
    // have written by now.
    Step(0.125f, 3);
    EXPECT_EQ(value, 0.5f) << "the value keeps its last good state";
    EXPECT_EQ(at, Vector3(1, 2, 3));
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("finite"), std::string::npos) << log.errors[0];
}

// Uses a plain test instead of the fixture, because the fixture adds the module. The world is
// current but has no TweenModule, so Tween::To logs an error and returns a handle that is not
// active.
TEST(TweenFacadeTest, WithoutATweenModuleTheTweenReportsAndDoesNotRun) {
    LogRecorder log;
    World world;
    world.MakeCurrent();
    float value = 0.0f;
    TweenHandle tween = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f);
    EXPECT_FALSE(tween.IsActive());
    world.Frame(0.25);
    EXPECT_FLOAT_EQ(value, 0.0f);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("no TweenModule"), std::string::npos);
}

} // namespace
