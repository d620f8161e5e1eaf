/*
 * Checks how a remote value is chosen among a debug override, the service's answer and the
 * configured default, and what is logged when a lookup goes wrong. Each test makes a hub and calls
 * Start, which sets up an A/B test with two decision components and a plain value. Service answers
 * are played by writing a JSON file into the hub's data folder. Most lookups go through static
 * methods that work on the current component, so its lifetime is tested too.
 */
#include <fstream>

#include "tests/game/services/ServicesFixture.h"

using namespace Velqor;

namespace {

// A decision with no effect of its own, so two distinct instances can be told apart by address.
class CountingDecision : public Decision {
public:
    int runs = 0;
    void Execute() override { ++runs; }
};

enum class Item { Speed, Colors };

} // namespace

namespace Engine {
// Lets an enum value stand in for a config name: Item::Speed looks up "Speed". The specialization
// must be visible before the first call that uses the enum.
template <>
struct EnumNames<Item> {
    static constexpr std::array<std::pair<Item, std::string_view>, 2> entries{{{Item::Speed, "Speed"}, {Item::Colors, "Colors"}}};
};
} // namespace Engine

namespace {

class RemoteConfigTest : public ServicesFixture {
protected:
    // "Speed": an A/B test with keys slow (default) and fast; "Coins": a config value.
    RemoteConfig* Start() {
        // The decisions are made first because the config entries below store pointers to them.
        slow = Add<CountingDecision>("Slow");
        fast = Add<CountingDecision>("Fast");
        return Add<RemoteConfig>("Remote", [this](RemoteConfig& r) {
            r.debugLog = true;
            r.configs = {ConfigItem{Kind::ABTest, "Speed", "slow", false, {{"slow", slow}, {"fast", fast}}},
                         ConfigItem{Kind::Config, "Coins", "10", false, {}}};
        });
    }
    // Replaces the whole file, then refreshes and updates the hub so the new values are delivered
    // at once. The zero step means no simulated time passes.
    void ServiceSays(const std::string& aJson) {
        std::ofstream(folder.Path() / "remote-configs.json", std::ios::trunc) << aJson;
        hub->RemoteConfigs().Refresh();
        hub->Update(0.0);
    }
    CountingDecision* slow = nullptr;
    CountingDecision* fast = nullptr;
};

TEST_F(RemoteConfigTest, PrecedenceOfOverrideServiceAndDefault) {
    MakeHub();
    Start();
    EXPECT_EQ(RemoteConfig::GetConfig("Coins"), "10");
    EXPECT_EQ(RemoteConfig::GetKey(Item::Speed), "slow");
    EXPECT_EQ(RemoteConfig::GetDecision(Item::Speed), slow);

    RemoteConfig::SetDebugKey(Item::Speed, "fast");
    RemoteConfig::SetDebugKey("Coins", "99");
    EXPECT_TRUE(Logged("[RemoteConfig] Set debug key `fast` for `Speed` test."));
    EXPECT_EQ(RemoteConfig::GetConfig("Coins"), "99");  // the service is not ready: the override serves
    EXPECT_EQ(RemoteConfig::GetDecision(Item::Speed), fast);
    EXPECT_TRUE(Logged("Select decision `fast` by debug key."));

    // Both items now have an override and a service value, and the order differs by kind: the
    // plain value takes the service's 25 over 99, while the A/B key keeps the override "fast".
    ServiceSays(R"({"configs": {"Coins": 25, "Speed": "slow"}})");
    EXPECT_EQ(RemoteConfig::GetConfig("Coins"), "25");          // service wins for a value
    EXPECT_EQ(RemoteConfig::GetKey(Item::Speed), "fast");       // the override wins for a key
    EXPECT_EQ(RemoteConfig::GetDecision(Item::Speed), fast);
}

TEST_F(RemoteConfigTest, AnUnknownOrDeadDecisionFallsBackToTheDefault) {
    MakeHub();
    Start();
    ServiceSays(R"({"configs": {"Speed": "medium"}})");
    EXPECT_EQ(RemoteConfig::GetDecision(Item::Speed), slow);
    EXPECT_TRUE(Logged("[RemoteConfig] Can't find `medium` decision! Try to select default decision."));
    EXPECT_TRUE(Logged("[RemoteConfig] Selected default `slow` decision."));

    ServiceSays(R"({"configs": {"Speed": "fast"}})");
    // The configured key is still valid, but its component is gone. The lookup must notice that
    // and fall back to the default, not return a dangling pointer.
    world->DestroyImmediate(fast->GetGameObject());
    EXPECT_EQ(RemoteConfig::GetDecision(Item::Speed), slow);
    EXPECT_TRUE(Logged("The decision of `fast` in `Speed` is not set or was destroyed."));

    // With the default destroyed as well there is nothing left to fall back to, so the result is
    // null.
    world->DestroyImmediate(slow->GetGameObject());
    EXPECT_EQ(RemoteConfig::GetDecision(Item::Speed), nullptr);
}

TEST_F(RemoteConfigTest, WrongKindsAndMissingItems) {
    MakeHub();
    Start();
    // Asking for the wrong kind is logged but still answered with the key; the opposite mistake, a
    // decision from a plain value, yields null.
    EXPECT_EQ(RemoteConfig::GetConfig(Item::Speed), "slow");
    EXPECT_TRUE(Logged("[RemoteConfig] Requesting `Speed` as config value but it's a `ABTest` value."));
    EXPECT_EQ(RemoteConfig::GetDecision("Coins"), nullptr);
    EXPECT_TRUE(Logged("[RemoteConfig] Requesting `Coins` as ABTest value but it's a `Config` value."));

    lines.clear();
    // A missing name gives an empty string and two messages: the failed search with index -1, then
    // the kind mismatch.
    EXPECT_EQ(RemoteConfig::GetConfig("Missing"), "");
    EXPECT_TRUE(Logged("[RemoteConfig] Can't find `Missing` test! (-1)"));
    EXPECT_TRUE(Logged("as config value but it's a `ABTest` value."));
    lines.clear();
    EXPECT_TRUE(RemoteConfig::GetKeys("Missing").empty());
    EXPECT_EQ(RemoteConfig::GetDecision("Missing"), nullptr);
    EXPECT_EQ(CountLogged("[RemoteConfig]"), 2);  // the two not-found errors and nothing more
    EXPECT_EQ(RemoteConfig::GetKeys(Item::Speed), (std::vector<std::string>{"slow", "fast"}));
}

TEST_F(RemoteConfigTest, UpdatesRaiseTheEventAndOnlyTheLastOneShotCallback) {
    MakeHub();
    RemoteConfig* remote = Start();
    int events = 0;
    int first = 0;
    int second = 0;
    remote->EventConfigUpdate.Add([&] { ++events; });
    RemoteConfig::OnConfigUpdate([&] { ++first; });
    // There is one callback slot, so this replaces the first function. It is used up by the first
    // update, while the event listener hears both.
    RemoteConfig::OnConfigUpdate([&] { ++second; });
    ServiceSays(R"({"configs": {"Coins": 1}})");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(Logged("[RemoteConfig] Got configuration from GA."));
    // The number 1 in the file comes out as the string "1": values are held as text.
    EXPECT_TRUE(Logged(R"([RemoteConfig] JSON: {"configs":{"Coins":"1"}})"));
    ServiceSays(R"({"configs": {"Coins": 2}})");
    EXPECT_EQ(events, 2);
    EXPECT_EQ(second, 1);
}

TEST_F(RemoteConfigTest, ADestroyedComponentIsNoLongerCurrent) {
    MakeHub();
    RemoteConfig* remote = Start();
    EXPECT_TRUE(RemoteConfig::IsInitialized());
    world->DestroyImmediate(remote->GetGameObject());
    lines.clear();
    EXPECT_EQ(RemoteConfig::GetConfig("Coins"), "");
    EXPECT_TRUE(Logged("[RemoteConfig] Not initialized yet!"));
    ServiceSays(R"({"configs": {"Coins": 3}})");  // its listener is gone
    EXPECT_FALSE(Logged("Got configuration"));
}

TEST_F(RemoteConfigTest, AValueSetInTheFileReachesTheGameWithinASecond) {
    MakeHub();
    Start();
    std::ofstream(folder.Path() / "remote-configs.json") << R"({"configs": {"Coins": 42}})";
    double waited = 0.0;
    // Refresh is not called here; the hub has to pick up the file on its own while the frames add
    // up to one second.
    while (RemoteConfig::GetConfig("Coins") != "42" && waited < 1.0) {
        hub->Update(1.0 / 60.0);
        waited += 1.0 / 60.0;
    }
    EXPECT_EQ(RemoteConfig::GetConfig("Coins"), "42");
    EXPECT_LE(waited, 1.0);
}

} // namespace
