/*
 * Checks the full-screen transition cover and the ring of dots it shows as a preloader. Show and
 * Hide fade the cover; at the end of a fade the matching event is raised first, then the stored
 * callback runs once. Both write into calls, so one list proves their order as well as their
 * number. Starting a new show stops a running fade-out, and ShowImmediately reports no completion.
 * The preloader tests build their own view in code to control the dot count, the fade time and the
 * dot template.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Resources.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIModule.h"
#include "game/ui/Transition/TransitionController.h"
#include "tests/game/ui/ScreenTestWorld.h"

using namespace Velqor;

namespace {

class TransitionControllerTest : public Testing::ScreenTestWorld {
protected:
    TransitionControllerTest() {
        transition = menu->Create<TransitionController>();
        transition->EventShowComplete.Add([this] { calls.push_back("event show"); });
        transition->EventHideComplete.Add([this] { calls.push_back("event hide"); });
    }
    TransitionView& View() { return *transition->View(); }
    bool ViewActive() { return View().GetGameObject().ActiveSelf(); }

    std::shared_ptr<TransitionController> transition;
    std::vector<std::string> calls;
};

TEST_F(TransitionControllerTest, StartsHiddenAndStretchedOverTheRoot) {
    ASSERT_NE(transition->View(), nullptr);
    EXPECT_FALSE(ViewActive());
    EXPECT_EQ(View().GetTransform().Parent(), &uiRoot->GetTransform());
    // The cover is 20 units larger than the 828 by 1792 root in both directions, 10 on each side
    // when centred.
    EXPECT_EQ(View().Widget()->Width(), 848);
    EXPECT_EQ(View().Widget()->Height(), 1812);
}

TEST_F(TransitionControllerTest, ShowImmediatelyThenHideFadesOutAndReportsAfterDeactivating) {
    transition->ShowImmediately();
    EXPECT_TRUE(ViewActive());
    EXPECT_FLOAT_EQ(View().Alpha(), 1.0f);
    transition->OnHideComplete([this] {
        // The text logged depends on whether the view is still active, so the plain "callback"
        // expected below proves that deactivation comes first.
        calls.push_back(ViewActive() ? "callback while active" : "callback");
    });
    transition->Hide();
    Seconds(0.1f);
    EXPECT_GT(View().Alpha(), 0.0f);
    EXPECT_LT(View().Alpha(), 1.0f);
    EXPECT_TRUE(calls.empty());
    Seconds(0.2f);
    EXPECT_FALSE(ViewActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"event hide", "callback"}));
}

TEST_F(TransitionControllerTest, DelayedShowStaysTransparentThenFadesInAndCallsBackOnce) {
    int called = 0;
    transition->OnShowComplete([&] {
        ++called;
        calls.push_back("callback");
    });
    transition->Show(0.25f);
    EXPECT_TRUE(ViewActive());
    EXPECT_FLOAT_EQ(View().Alpha(), 0.0f);
    // The delay of 0.25 s ends between the checks: at 0.2 s the cover is still transparent, at
    // 0.35 s it is partly faded in, and at 0.55 s it is complete. It is active from the start,
    // even while transparent.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(View().Alpha(), 0.0f);
    Seconds(0.15f);
    EXPECT_GT(View().Alpha(), 0.0f);
    EXPECT_EQ(called, 0);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(View().Alpha(), 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"event show", "callback"}));
    transition->Show();
    Seconds(0.4f);
    EXPECT_EQ(called, 1);  // one-shot
}

TEST_F(TransitionControllerTest, OnlyTheLastStoredShowCallbackRuns) {
    transition->OnShowComplete([this] { calls.push_back("first"); });
    // There is one slot for the callback, so storing a second replaces the first instead of
    // queueing behind it.
    transition->OnShowComplete([this] { calls.push_back("second"); });
    transition->Show();
    Seconds(0.4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"event show", "second"}));
}

TEST_F(TransitionControllerTest, ShowDuringAFadeOutKillsItAndTheHideCallbackNeverRuns) {
    transition->ShowImmediately();
    transition->OnHideComplete([this] { calls.push_back("hide callback"); });
    transition->Hide();
    // This lands in the middle of the fade-out, which takes more than 0.1 s.
    Seconds(0.1f);
    transition->Show();
    Seconds(1.0f);
    EXPECT_TRUE(ViewActive());
    EXPECT_FLOAT_EQ(View().Alpha(), 1.0f);
    // The one entry comes from Show. Neither ShowImmediately nor the interrupted Hide adds
    // anything.
    EXPECT_EQ(calls, (std::vector<std::string>{"event show"}));
}

TEST_F(TransitionControllerTest, ShowImmediatelyStopsARunningFadeOut) {
    transition->ShowImmediately();
    transition->Hide();
    Seconds(0.1f);
    transition->ShowImmediately();
    Seconds(1.0f);
    EXPECT_TRUE(ViewActive());  // the stopped fade-out cannot take the cover away
    EXPECT_FLOAT_EQ(View().Alpha(), 1.0f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TransitionControllerTest, ACallbackMayStoreTheNextOne) {
    transition->OnShowComplete([this] {
        calls.push_back("first");
        // The slot has to be emptied before the callback is called. Clearing it afterwards would
        // throw away the callback stored here, and the second Show would log just its event.
        transition->OnShowComplete([this] { calls.push_back("next"); });
    });
    transition->Show();
    Seconds(0.4f);
    transition->Show();
    Seconds(0.4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"event show", "first", "event show", "next"}));
}

TEST_F(TransitionControllerTest, TheCoverSwallowsTapsWhileItIsUp) {
    transition->ShowImmediately();
    Frames(1);
    Engine::UICamera* camera = world.GetModule<Engine::UIModule>()->EventCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->HitTest(Pixel({0, 0})), &View().GetGameObject());
    // A point near the upper left corner, where the root ends at -414 and 896, shows that the
    // cover takes hits at the edge as well as in the centre.
    EXPECT_EQ(camera->HitTest(Pixel({-400, 880})), &View().GetGameObject());
}

TEST_F(TransitionControllerTest, PreloaderShowsAndHidesWithItsFade) {
    transition->ShowImmediately();
    PreloaderView* preloader = View().preloader.Get();
    ASSERT_NE(preloader, nullptr);
    transition->ShowPreloaderImmediately(false);
    EXPECT_FALSE(preloader->GetGameObject().ActiveSelf());
    // Showing activates the preloader at once so that the fade can be seen. Hiding keeps it active
    // until the fade has finished, so the flag is checked both before and after the wait.
    transition->ShowPreloader(true);
    EXPECT_TRUE(preloader->GetGameObject().ActiveSelf());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(preloader->Alpha(), 1.0f);
    transition->ShowPreloader(false);
    EXPECT_TRUE(preloader->GetGameObject().ActiveSelf());
    Seconds(0.3f);
    EXPECT_FALSE(preloader->GetGameObject().ActiveSelf());
}

TEST_F(TransitionControllerTest, RemovalDestroysTheViewAndDropsCallbacks) {
    // The reference outlives the view and turns false when it is destroyed. The controller is
    // removed while its fade-in is running, and the wait is long enough for that fade to have
    // finished, so a surviving tween would show up in calls.
    Engine::ObjectRef<TransitionView> view(transition->View());
    transition->OnShowComplete([this] { calls.push_back("late"); });
    transition->Show();
    menu->DestroyController<TransitionController>();
    EXPECT_EQ(transition->View(), nullptr);
    Seconds(0.5f);
    EXPECT_FALSE(view);
    EXPECT_TRUE(calls.empty());
}

// Preloaders built in code from the real dot template.
class PreloaderViewTest : public Testing::ScreenTestWorld {
protected:
    PreloaderView& AddPreloader(int aCount, float aFadeTime, bool aWithDot = true) {
        Engine::GameObject& object = world.CreateGameObject("Preloader", &uiRoot->GetTransform());
        // The object stays inactive until its fields are set, so activation finds the values of
        // the test and not the defaults. Without a dot, dotPrefab is left unset.
        object.SetActive(false);
        object.AddComponent<Engine::UIWidget>();
        auto* preloader = object.AddComponent<PreloaderView>();
        preloader->count = aCount;
        preloader->fadeTime = aFadeTime;
        if (aWithDot) preloader->dotPrefab = {"UI/TransitionView/PreloaderDot", Engine::Resources::Load("UI/TransitionView/PreloaderDot")};
        object.SetActive(true);
        return *preloader;
    }
};

TEST_F(PreloaderViewTest, EightDotsOnTheRingWithFallingBrightness) {
    PreloaderView& preloader = AddPreloader(8, 0.25f);
    // The radius has to be set before Initialize places the dots, so no frame may run in between.
    preloader.radius = 100.0f;
    preloader.Initialize();
    ASSERT_EQ(preloader.Items().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const Engine::UIWidget& dot = *preloader.Items()[static_cast<std::size_t>(i)].sprite;
        // Eight dots are 360 / 8 = 45 degrees apart, so dot 2 sits at 90 degrees, at (0, 100). The
        // times shrink with the index: 0.25 for dot 0, 0.125 for dot 1 and 0.03125 for dot 7.
        const float angle = static_cast<float>(i) * 45.0f * 3.14159265f / 180.0f;
        EXPECT_NEAR(dot.GetTransform().LocalPosition().x, 100.0f * std::cos(angle), 1e-3f) << i;
        EXPECT_NEAR(dot.GetTransform().LocalPosition().y, 100.0f * std::sin(angle), 1e-3f) << i;
        EXPECT_NEAR(preloader.Items()[static_cast<std::size_t>(i)].time, 0.25f / static_cast<float>(i + 1), 1e-6f);
    }
}

TEST_F(PreloaderViewTest, TheLitDotStepsToLowerAnglesAndWrapsAround) {
    PreloaderView& preloader = AddPreloader(4, 0.25f);
    Frames(1);  // builds the dots
    std::vector<int> lit;
    for (int i = 0; i < 60; ++i) {
        // The index is compared around each single frame, so the list holds its steps and not its
        // value on every frame. From 0 it goes down and wraps to 3, the last of four dots.
        const int before = preloader.NextIndex();
        Frames(1);
        if (preloader.NextIndex() != before) lit.push_back(preloader.NextIndex());
    }
    ASSERT_GE(lit.size(), 5u);  // every 0.125 s
    EXPECT_EQ(std::vector<int>(lit.begin(), lit.begin() + 5), (std::vector<int>{3, 2, 1, 0, 3}));
    // The dot is picked before the extra frame, so the check stays on the same dot even if the
    // index moves on.
    const Engine::UIWidget& litDot = *preloader.Items()[static_cast<std::size_t>(preloader.NextIndex())].sprite;
    Frames(1);
    EXPECT_GT(litDot.Alpha(), 0.9f);
}

TEST_F(PreloaderViewTest, OneDotIsRelitAtAngleZero) {
    PreloaderView& preloader = AddPreloader(1, 0.25f);
    // Twenty frames last longer than the fade time of 0.25 s. With one dot, stepping down from 0
    // has to wrap back to 0 and stay inside the list.
    Frames(20);
    ASSERT_EQ(preloader.Items().size(), 1u);
    EXPECT_EQ(preloader.NextIndex(), 0);
    EXPECT_NEAR(preloader.Items()[0].sprite->GetTransform().LocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(PreloaderViewTest, BadTemplateValuesBuildNothingOrRestWithoutNaN) {
    struct Case {
        int count;
        float fadeTime;
        bool withDot;
        std::size_t dots;
    };
    // A count of 0 or below, or a missing template, gives no dots, and the inner loop is then
    // skipped. The alpha checks therefore apply to the case with three dots and a fade time of 0,
    // where dividing by that time could give NaN.
    for (Case c : {Case{0, 0.25f, true, 0}, Case{-3, 0.25f, true, 0}, Case{3, 0.0f, true, 3}, Case{3, 0.25f, false, 0}}) {
        PreloaderView& preloader = AddPreloader(c.count, c.fadeTime, c.withDot);
        Frames(10);
        ASSERT_EQ(preloader.Items().size(), c.dots) << c.count << " " << c.fadeTime;
        for (const PreloaderView::LoaderItem& item : preloader.Items()) {
            EXPECT_FALSE(std::isnan(item.sprite->Alpha()));
            EXPECT_FLOAT_EQ(item.sprite->Alpha(), 0.1f);  // resting: no animation without a fade time
        }
        Engine::Destroy(&preloader.GetGameObject());
    }
}

} // namespace
