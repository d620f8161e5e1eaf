/*
 * Drives the ad wrapper and its interstitial, rewarded and banner units mostly by calling their
 * network handlers directly, so a test decides when an ad is ready, shown, rewarded or closed.
 * Results are read from three places: captured log lines, events queued in the service hub, and
 * counters hung on the units' events. A test makes the hub first, then adds the wrapper, and only
 * then fetches the units through the static accessors. Two tests ask the hub for test ads instead;
 * with a debug key a test network then plays whole sequences over simulated frames.
 */
#include "tests/game/services/ServicesFixture.h"

using namespace Velqor;

namespace {

class AdWrapperTest : public ServicesFixture {
protected:
    // Adds the stats component before the ads, so the events tracked by the units have somewhere
    // to go. Call MakeHub first if the test reads the queues.
    AdWrapper* Start(bool aTrackStats = true) {
        Add<StatsWrapper>("Stats", [](StatsWrapper& s) { s.debugLog = true; });
        return Add<AdWrapper>("Ads", [aTrackStats](AdWrapper& a) {
            a.debugLog = true;
            a.trackStats = aTrackStats;
        });
    }
    // Reads the newest record in the product queue. It needs a hub and at least one queued event,
    // because back() on an empty list is undefined.
    nlohmann::json LastProductEvent() { return hub->ProductStats().Queue().ReadRecords().back().event; }
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) world->Frame(1.0 / 60.0);
    }
};

TEST_F(AdWrapperTest, StartUpLogsTheVersionAndMakesTheUnitsInOrder) {
    MakeHub();
    // Asked twice before a wrapper exists, to show that the warning is logged per call and not
    // just the first time.
    EXPECT_FALSE(AdWrapper::IsReady());
    EXPECT_FALSE(AdWrapper::IsReady());
    EXPECT_EQ(CountLogged("[AdWrapper] Not ready yet!"), 2);
    lines.clear();
    Start();
    std::vector<std::string> adLines;
    // A match at position 0 keeps only lines that begin with the wrapper's prefix. Comparing the
    // whole list then checks the order and rules out extra lines.
    for (const auto& line : lines)
        if (line.rfind("[AdWrapper]", 0) == 0) adLines.push_back(line);
    EXPECT_EQ(adLines, (std::vector<std::string>{"[AdWrapper] Version 1.3.2 (IronSource)", "[AdWrapper] Interstitial Initialized.",
                                                 "[AdWrapper] Rewarded Initialized.", "[AdWrapper] AdBanner Init"}));
    EXPECT_TRUE(AdWrapper::IsReady());
    ASSERT_NE(AdWrapper::Banner(), nullptr);
    EXPECT_EQ(AdWrapper::Current()->GetKey(), "<None>");
    AdWrapper::Current()->debugMode = true;
    EXPECT_EQ(AdWrapper::Current()->GetKey(), "7b2e06d4");
    AdWrapper::Current()->OnApplicationPause(true);
    EXPECT_TRUE(Logged("[AdWrapper] Application Pause: True"));
}

TEST_F(AdWrapperTest, TrackingPassesCodeThenPlaceOnlyWithTrackStats) {
    MakeHub();
    AdWrapper* ads = Start();
    ads->Track(AdId::AdRewardError, 508, "Shop");
    EXPECT_EQ(LastProductEvent()["event_type"], "AdRewardError");
    // The game service gets one id built from the name and key-value segments: code with 508, then
    // place with Shop. The product service takes the bare name as its event type.
    EXPECT_EQ(hub->GameStats().Queue().ReadRecords().back().event["event_id"], "AdRewardError:code508:placeShop");
    // The count is taken after the tracked event, so both later calls, one with a code and one
    // without, must leave it unchanged.
    const std::size_t count = hub->ProductStats().Queue().Count();
    ads->trackStats = false;
    ads->Track(AdId::AdRewardError, 508, "Shop");
    ads->Track(AdId::AdInterShow, "place", "Shop");
    EXPECT_EQ(hub->ProductStats().Queue().Count(), count);
}

TEST_F(AdWrapperTest, InterstitialShowsSubscribeThePauseOnceAndTheCloseStopsTheTimer) {
    MakeHub();
    AdWrapper* ads = Start();
    AdInterstitial& ad = *AdWrapper::Interstitial();
    ad.Show();
    EXPECT_TRUE(Logged("[AdWrapper] Show interstitial in `Unnamed` place."));
    ad.Show("Shop");
    // Repeated success notices for one show must not stack pause subscriptions: three calls leave
    // one subscriber, which a single close can remove.
    for (int i = 0; i < 3; ++i) ad.ShowSucceededHandler();
    EXPECT_EQ(ads->EventPause.Count(), 1u);
    EXPECT_TRUE(hub->GameStats().HasTimer("Shop"));
    EXPECT_EQ(LastProductEvent()["event_properties"], (nlohmann::json{{"place", "Shop"}}));
    // The hub reads time from this manual clock, so advancing it by 2 seconds yields exactly 2000
    // ms in the log.
    clock.Advance(2.0);
    ad.ClosedHandler();
    EXPECT_EQ(ads->EventPause.Count(), 0u);
    EXPECT_FALSE(hub->GameStats().HasTimer("Shop"));
    EXPECT_TRUE(Logged("Interstitial in `Shop` was on screen for 2000 ms."));
    EXPECT_GE(AdWrapper::LastInterstitialTime(), 0.0f);
}

TEST_F(AdWrapperTest, InterstitialCallbacksRunOnceInTheirOrder) {
    MakeHub();
    Start();
    AdInterstitial& ad = *AdWrapper::Interstitial();
    std::vector<std::string> order;
    ad.EventReady.Add([&] { order.push_back("ready event"); });
    ad.EventClosed.Add([&] { order.push_back("closed event"); });
    ad.OnReady([&] { order.push_back("ready callback"); });
    ad.OnClosed([&] { order.push_back("closed a"); });
    // The callback slot holds one function, so this registration replaces "closed a".
    ad.OnClosed([&] { order.push_back("closed b"); });
    ad.ReadyHandler();
    ad.ClosedHandler();
    ad.ClosedHandler();
    // A callback runs before the event of the same kind and is then dropped, while event listeners
    // stay. That is why the second close adds only "closed event".
    EXPECT_EQ(order, (std::vector<std::string>{"ready callback", "ready event", "closed b", "closed event", "closed event"}));
    EXPECT_FALSE(ad.IsReady());  // no network is connected
}

TEST_F(AdWrapperTest, TheDebugWatchRunsTwoAndAHalfSecondsThenCloses) {
    MakeHub();
    AdWrapper* ads = Start();
    AdInterstitial& ad = *AdWrapper::Interstitial();
    int progress = 0;
    std::vector<std::string> tail;
    ad.EventDebugWatching.Add([&](float aCurrent, float aTotal) {
        ++progress;
        // Exact float equality works here because the last report passes the total itself as the
        // current value.
        if (aCurrent == aTotal) tail.push_back("final");
    });
    ad.EventDebugHide.Add([&] { tail.push_back("hide"); });
    ad.EventClosed.Add([&] { tail.push_back("closed"); });
    world->GetTime().SetTimeScale(0.0f);  // a stopped game clock does not hold the ad
    ads->StartRoutine(ad.DebugWatchRoutine());
    Frames(170);
    // 2.5 seconds at 60 frames a second make 150 reports, plus one for the final value. The 170
    // frames run leave room for the routine to end.
    EXPECT_NEAR(progress, 151, 3);
    ASSERT_GE(tail.size(), 3u);
    // Only the last three entries are compared: the full progress value comes first, then the
    // debug view hides, and the close is raised last.
    EXPECT_EQ(std::vector<std::string>(tail.end() - 3, tail.end()), (std::vector<std::string>{"final", "hide", "closed"}));
}

TEST_F(AdWrapperTest, ARewardCountsOnceAtItsCloseAndALateRewardNotAtAll) {
    MakeHub();
    Start();
    AdRewarded& ad = *AdWrapper::Rewarded();
    int successes = 0;
    int failures = 0;
    ad.EventSuccess.Add([&] { ++successes; });
    ad.EventFailure.Add([&] { ++failures; });
    ad.Show("Shop");
    // The reward is only noted here; the close settles the show. Two closes after one reward
    // therefore give one success and one failure, not two successes.
    ad.RewardReceivedHandler({"Shop", "coins", 1});
    ad.ClosedHandler();
    EXPECT_TRUE(Logged("[AdWrapper] Rewarded is Recieved: coins x 1 (Shop)."));
    ad.ClosedHandler();  // a repeated close notification
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 1);

    ad.Show("Shop");
    ad.ClosedHandler();
    ad.RewardReceivedHandler({"Shop", "coins", 1});  // after the close: that show is over
    EXPECT_EQ(successes, 1);
    // The second show closed without a reward and added a failure. The reward that arrives
    // afterwards changes neither count.
    EXPECT_EQ(failures, 2);
}

TEST_F(AdWrapperTest, RewardedAvailabilityAndStartedHandlers) {
    MakeHub();
    AdWrapper* ads = Start();
    AdRewarded& ad = *AdWrapper::Rewarded();
    int ready = 0;
    ad.OnReady([&] { ++ready; });
    ad.AvailabilityChangedHandler(false);
    EXPECT_EQ(ready, 0);
    EXPECT_TRUE(Logged("[AdWrapper] Rewarded Availability is Changed, IsReady = False"));
    ad.AvailabilityChangedHandler(true);
    // Availability is reported twice, but the ready callback is one-shot, so the counter stops at
    // 1.
    ad.AvailabilityChangedHandler(true);
    EXPECT_EQ(ready, 1);
    ad.Show("Menu");
    ad.StartedHandler();
    ad.StartedHandler();
    EXPECT_EQ(ads->EventPause.Count(), 1u);
    // The place in the log is the one given to Show, "Menu", and not this argument.
    ad.ClickedHandler("unit");
    EXPECT_EQ(LastProductEvent()["event_type"], "AdRewardClick");
    EXPECT_TRUE(Logged("[AdWrapper] Rewarded is Clicked. Place: Menu."));
}

TEST_F(AdWrapperTest, TheUnitsGoWithTheWrapper) {
    MakeHub();
    AdWrapper* ads = Start();
    // The static accessors must return null once the component is destroyed, so callers see no
    // unit that outlived its owner.
    world->DestroyImmediate(ads->GetGameObject());
    EXPECT_EQ(AdWrapper::Current(), nullptr);
    EXPECT_EQ(AdWrapper::Interstitial(), nullptr);
    EXPECT_EQ(AdWrapper::Rewarded(), nullptr);
    EXPECT_EQ(AdWrapper::Banner(), nullptr);
    EXPECT_FALSE(AdWrapper::IsReady());
}

TEST_F(AdWrapperTest, BannerVisibilityAndReloadWaits) {
    MakeHub();
    AdWrapper* ads = Start();
    AdBanner& banner = *AdWrapper::Banner();
    // Show and Hide return the banner itself, which lets calls be chained.
    EXPECT_EQ(&banner.Show().Hide(), &banner);
    EXPECT_FALSE(banner.IsVisible());
    int presented = 0;
    banner.EventPresented.Add([&] { ++presented; });
    banner.PresentedHandler();
    banner.PresentedHandler();
    EXPECT_EQ(presented, 2);
    EXPECT_TRUE(banner.IsVisible());
    // Seven waits: 2, 4, 8, 16, 32, 64, 64 s of game time.
    for (int wait : {2, 4, 8, 16, 32, 64, 64}) {
        bool done = false;
        // The references are passed as parameters and not captured. A coroutine lambda's captures
        // live in the lambda object, here a temporary that is gone before the routine resumes,
        // while parameters are kept in the coroutine's own frame.
        ads->StartRoutine([](AdBanner& aBanner, bool& aDone) -> Engine::Routine {
            co_await aBanner.ReloadWaitRoutine();
            aDone = true;
        }(banner, done));
        int frames = 0;
        // The frame cap ends the loop if the routine never finishes. At 0.25 s a frame the longest
        // wait, 64 s, takes about 256 frames, far below 4200.
        while (!done && frames < 70 * 60) {
            world->Frame(0.25);
            ++frames;
        }
        EXPECT_NEAR(frames * 0.25, wait, 0.5) << "wait " << wait;
    }
    banner.PresentedHandler();
    // A presented banner clears the retry count, so the doubling starts over at the next failure.
    EXPECT_EQ(banner.RetryAttempt(), 0);
}

} // namespace

namespace {

// Adds nothing to the base; it gives the test-network cases their own suite name while keeping the
// helpers.
class AdTestNetworkTest : public AdWrapperTest {};

TEST_F(AdTestNetworkTest, WithTestAdsARewardedAdPlaysItsWholeSequenceOnce) {
    MakeHub({.testAds = true});
    Add<StatsWrapper>("Stats");
    Add<AdWrapper>("Ads", [](AdWrapper& a) {
        a.debugLog = true;
        a.debugMode = true;  // the debug key, so the network connects
    });
    ASSERT_NE(AdWrapper::TestNetwork(), nullptr);
    AdRewarded& ad = *AdWrapper::Rewarded();
    std::vector<std::string> order;
    ad.EventReady.Add([&] { order.push_back("ready"); });
    ad.EventOpened.Add([&] { order.push_back("opened"); });
    ad.EventSuccess.Add([&] { order.push_back("success"); });
    ad.EventFailure.Add([&] { order.push_back("failure"); });
    ad.EventClosed.Add([&] { order.push_back("closed"); });
    // Twenty seconds of frames. The test never calls Show for the rewarded ad: the sequence runs
    // by itself under the place "TestAds", and the second "ready" is the reload after the close.
    Frames(60 * 20);
    EXPECT_EQ(order, (std::vector<std::string>{"ready", "opened", "success", "closed", "ready"}));
    EXPECT_TRUE(Logged("[AdWrapper] Rewarded show on `TestAds`."));
    EXPECT_TRUE(Logged("[AdWrapper] Rewarded is Recieved: coins x 1 (TestAds)."));
    EXPECT_TRUE(AdWrapper::Interstitial()->IsReady());

    // An interstitial plays too, and is loaded again after its close.
    int closed = 0;
    // OnClosed returns the unit, so the callback is in place before Show starts the ad.
    AdWrapper::Interstitial()->OnClosed([&] { ++closed; }).Show("Pause");
    EXPECT_TRUE(AdWrapper::TestNetwork() != nullptr);
    Frames(60 * 8);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(AdWrapper::Interstitial()->IsReady());
    EXPECT_EQ(hub->ProductStats().Queue().ReadRecords().back().event["event_type"], "AdInterShow");
}

TEST_F(AdTestNetworkTest, WithoutAKeyOrWithoutTestAdsNoNetworkIsConnected) {
    MakeHub({.testAds = true});
    // Test ads are allowed by the hub, but debugMode stays off, so the wrapper has no key and
    // connects nothing.
    Add<AdWrapper>("Ads");
    EXPECT_EQ(AdWrapper::TestNetwork(), nullptr);
    EXPECT_TRUE(Logged("no network connected"));
    int failures = 0;
    AdWrapper::Rewarded()->OnFailure([&] { ++failures; }).Show("Shop");
    EXPECT_EQ(failures, 0);  // no network: the show just runs its routine
}

} // namespace

namespace {

TEST_F(AdWrapperTest, WithTheDelayOnAnInterstitialTooSoonAfterTheLastAdIsRefused) {
    MakeHub();
    Add<AdWrapper>("Ads", [](AdWrapper& a) {
        a.debugLog = true;
        a.isUseDelayBetweenInterstitials = true;
        a.delayBetweenInterstitials = 25.0f;
    });
    AdInterstitial& ad = *AdWrapper::Interstitial();
    ad.Show("First");  // no ad closed yet: allowed
    EXPECT_TRUE(Logged("Show interstitial in `First` place."));
    Frames(60);
    // The delay counts from this close. The try 5 s later is inside the 25 s and is refused; 21 s
    // after that, 26 s in all, the next is allowed.
    ad.ClosedHandler();
    Frames(60 * 5);
    ad.Show("Second");
    EXPECT_TRUE(Logged("Interstitial in `Second` refused"));
    // A refused show leaves the unit untouched, so the place is still that of the last accepted
    // one.
    EXPECT_EQ(ad.PlaceName(), "First");
    Frames(60 * 21);
    ad.Show("Third");
    EXPECT_TRUE(Logged("Show interstitial in `Third` place."));
}

} // namespace
