/*
 * Follows events from the static tracking calls to the two analytics queues and the debug log. The
 * game service receives one colon-separated id, while the product service receives the name and a
 * property object, so most tests compare both forms of the same event. Start adds the component,
 * and it must follow MakeHub wherever the queues are checked. Other cases cover calls made before
 * the component exists, after it is destroyed, and with no hub at all.
 */
#include <fstream>

#include "tests/game/services/ServicesFixture.h"

using namespace Velqor;

namespace {

class StatsWrapperTest : public ServicesFixture {
protected:
    StatsWrapper* Start(bool aDebug = true) {
        return Add<StatsWrapper>("Stats", [aDebug](StatsWrapper& s) { s.debugLog = aDebug; });
    }
    // Both helpers read the newest queued record, so a test must have tracked something before it
    // calls them.
    nlohmann::json LastGameEvent() { return hub->GameStats().Queue().ReadRecords().back().event; }
    nlohmann::json LastProductEvent() { return hub->ProductStats().Queue().ReadRecords().back().event; }
};

TEST_F(StatsWrapperTest, ALevelEventGoesToBothServicesAndTheDebugLog) {
    MakeHub();
    Start();
    StatsWrapper::Track(TrackId::LevelFailed, "level", 12);
    EXPECT_EQ(LastProductEvent()["event_type"], "LevelFailed");
    // The number 12 is sent as the text "12". The game id joins key and value without a separator,
    // giving "level12".
    EXPECT_EQ(LastProductEvent()["event_properties"], (nlohmann::json{{"level", "12"}}));
    EXPECT_EQ(LastGameEvent()["event_id"], "LevelFailed:level12");
    EXPECT_TRUE(Logged("[StatsWrapper] TrackEventProperty: <b>LevelFailed</b> (level=12)"));

    // Without properties the id is the bare name, the property object is empty, and the log uses a
    // different line.
    StatsWrapper::Track(TrackId::GameStarted);
    EXPECT_EQ(LastGameEvent()["event_id"], "GameStarted");
    EXPECT_EQ(LastProductEvent()["event_properties"], nlohmann::json::object());
    EXPECT_TRUE(Logged("[StatsWrapper] Event: <b>GameStarted</b>."));
}

TEST_F(StatsWrapperTest, PropertyEdgeCasesAreSentSoundly) {
    MakeHub();
    Start();
    // No properties: the plain name, never "Name:".
    StatsWrapper::Track(TrackId::LevelStart, std::vector<StatsWrapper::Property>{});
    EXPECT_EQ(LastGameEvent()["event_id"], "LevelStart");
    EXPECT_TRUE(Logged("TrackEventProperty: <b>LevelStart</b> ()"));

    // Five pairs make six segments: refused by the game service with a warning, still sent to the other.
    const std::size_t before = hub->GameStats().Queue().Count();
    StatsWrapper::Track(TrackId::LevelStart, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}});
    // The event name counts as a segment: one name and five pairs make six, over the limit of
    // five, so the queue length must not change.
    EXPECT_EQ(hub->GameStats().Queue().Count(), before);
    EXPECT_TRUE(Logged("design event 'LevelStart:a1:b2:c3:d4:e5' refused: more than 5 segments"));
    EXPECT_EQ(LastProductEvent()["event_properties"].size(), 5u);

    // A repeated key: the first value kept, a warning, no throw.
    StatsWrapper::Track(AdId::AdInterShow, {{"place", "Shop"}, {"place", "Menu"}});
    EXPECT_EQ(LastProductEvent()["event_properties"], (nlohmann::json{{"place", "Shop"}}));
    EXPECT_TRUE(Logged("repeats the property 'place'"));
}

TEST_F(StatsWrapperTest, BeforeStartNothingIsSentAndTheIdsArePlaceholders) {
    MakeHub();
    StatsWrapper::Track(TrackId::GameStarted);
    EXPECT_FALSE(StatsWrapper::IsReadyAmplitude());
    EXPECT_FALSE(hub->GameStats().IsInitialized());
    EXPECT_EQ(hub->GameStats().Queue().Count(), 0u);
    EXPECT_EQ(StatsWrapper::DeviceID(), "<Undifined>");
    // The placeholder id may differ from call to call, so the range is sampled twenty times. The
    // lower bound 1000 is included and the upper bound 9999 is not.
    for (int i = 0; i < 20; ++i) {
        std::int64_t id = StatsWrapper::SessionID();
        EXPECT_GE(id, 1000);
        EXPECT_LT(id, 9999);
    }
    // The calls made before the component exists must also stay silent, leaving no warning in the
    // log.
    EXPECT_TRUE(lines.empty());
    Start();
    EXPECT_EQ(StatsWrapper::DeviceID(), hub->ProductStats().DeviceId());
    EXPECT_EQ(StatsWrapper::SessionID(), hub->ProductStats().SessionId());
}

TEST_F(StatsWrapperTest, AfterTheComponentIsGoneTrackingStaysSafe) {
    MakeHub();
    StatsWrapper* stats = Start();
    world->DestroyImmediate(stats->GetGameObject());
    EXPECT_EQ(StatsWrapper::Current(), nullptr);
    // Tracking is static and reaches the hub's services directly once they have been started, so
    // the event is still queued without a component.
    StatsWrapper::Track(TrackId::LevelStart, "level", 3);
    EXPECT_EQ(LastGameEvent()["event_id"], "LevelStart:level3");
    // The social service completes after the component died: nothing reaches it.
    hub->Update(0.0);
    EXPECT_FALSE(Logged("IsLoggedIn="));
}

TEST_F(StatsWrapperTest, SocialInitCompletesOnTheNextUpdate) {
    MakeHub();
    Start();
    EXPECT_FALSE(Logged("IsLoggedIn="));
    // Social start-up is asynchronous: the result arrives in the hub's update, not in Start, and a
    // zero-length step is enough to deliver it.
    hub->Update(0.0);
    EXPECT_TRUE(Logged("[StatsWrapper] IsLoggedIn='False' IsInitialized='True', AppID='<None>'"));
}

TEST_F(StatsWrapperTest, CustomDimensionsAndVirtualCurrency) {
    MakeHub();
    Start();
    StatsWrapper::SetCustomDimension("gold", 1);
    EXPECT_EQ(hub->GameStats().CustomDimension(1), "gold");
    // Dimension 1 is accepted above, but 4 is outside the available ones and is reported as such.
    StatsWrapper::SetCustomDimension("x", 4);
    EXPECT_TRUE(Logged("[StatsWrapper] Dimension `4` not available!"));
    EXPECT_TRUE(Logged("[StatsWrapper] Set value `x` to `4` dimension."));
    StatsWrapper::TrackVirtualCurrency("Hat", 5, "coins");
    EXPECT_TRUE(Logged("TrackCurrency for Amplitude not implemented yet!"));
    EXPECT_TRUE(Logged("TrackCurrence for GameAnalytics not implemented yet!"));
    EXPECT_TRUE(Logged("[StatsWrapper] TrackCurrency: <b>Hat</b>, cost: 5."));
}

TEST_F(StatsWrapperTest, NoConfiguredKeyAppearsInAnyLogLineOrQueueFile) {
    const std::string gameKey = "GAMEKEY0123456789abcdef";
    const std::string secretKey = "SECRETfedcba9876543210";
    const std::string apiKey = "APIKEY5555aaaa";
    const std::string fieldKey = "FIELDKEY7777bbbb";
    const std::string clientToken = "TOKEN31415926";
    // Written before the hub is made, so the keys are there for it to load. Each one is distinct,
    // so a failed search names the key that leaked.
    std::ofstream(folder.Path() / "services.json") << nlohmann::json{
        {"gameAnalytics", {{"gameKey", gameKey}, {"secretKey", secretKey}}},
        {"productAnalytics", {{"apiKey", apiKey}}},
        {"social", {{"appId", "1234"}, {"clientToken", clientToken}}}}.dump();
    MakeHub({.noAnalytics = false, .dryRun = false, .verbose = true});
    Add<StatsWrapper>("Stats", [&](StatsWrapper& s) {
        s.debugLog = true;
        // A second product key set on the component, so the field is covered as well as the file.
        s.apiKey = fieldKey;
    });
    hub->Update(0.0);
    StatsWrapper::Track(TrackId::LevelStart, "level", 1);
    // Closing the hub first ends its work on the queue files before they are read back.
    hub->Close();
    std::string everything;
    for (const auto& line : lines) everything += line + "\n";
    // The settings file is left out because it holds the keys by design; everything else under the
    // data folder is searched.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        if (entry.is_regular_file() && entry.path().filename() != "services.json") everything += ServiceTest::ReadFile(entry.path());
    // These two checks prove that the collected text really contains queue and log output. Without
    // them the search for keys would also pass on an empty string.
    EXPECT_NE(everything.find("LevelStart:level1"), std::string::npos);
    EXPECT_NE(everything.find("AppID='1234'"), std::string::npos);
    for (const std::string& key : {gameKey, secretKey, apiKey, fieldKey, clientToken})
        EXPECT_EQ(everything.find(key), std::string::npos) << key;
}

TEST_F(StatsWrapperTest, WithoutServiceClientsOnlyTheDebugLineIsWritten) {
    // No hub was made, so there is no current service client. Tracking must manage without one and
    // still write its debug line.
    Start();
    StatsWrapper::Track(TrackId::GameStarted);
    EXPECT_TRUE(Logged("No analytics clients in this run"));
    EXPECT_TRUE(Logged("[StatsWrapper] Event: <b>GameStarted</b>."));
}

} // namespace
