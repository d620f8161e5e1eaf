#pragma once
// The service clients of one run, made by the application once the data folder exists and
// closed after the loop: the two analytics clients, the social client and their settings from
// "<data>/services.json", and the remote configs of "<data>/remote-configs.json". The application forwards pause and resume and calls Update once a
// frame (social completion, queue flushes). Services is the static access for components, as
// Prefs is for the preferences.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/GameStatsClient.h"
#include "engine/services/ProductStatsClient.h"
#include "engine/services/RemoteConfigStore.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/SocialClient.h"

namespace Engine {

// How this run treats the services, from the command line.
struct ServiceOptions {
    bool noAnalytics = false;  // events are logged by the game, never queued
    bool dryRun = false;       // events are checked and logged, never queued
    bool verbose = false;      // the clients log every event's JSON
    bool testAds = false;      // the game connects its ads to a local test network
    std::string build = "dev";
};

// The settings file's content; any missing part keeps its default.
struct ServiceSettings {
    GameStatsSettings gameStats;
    ProductStatsSettings productStats;
    SocialSettings social;

    static constexpr const char* kFileName = "services.json";
    // Reads aPath; a missing file gives the defaults. Problems (with file and line) go to aProblems.
    static ServiceSettings Load(const std::filesystem::path& aPath, std::vector<std::string>& aProblems);
};

class ServiceHub {
public:
    ServiceHub(std::filesystem::path aDataFolder, ServiceOptions aOptions, ServiceClock aClock = ServiceClock::System());
    ~ServiceHub();
    ServiceHub(const ServiceHub&) = delete;
    ServiceHub& operator=(const ServiceHub&) = delete;

    static std::filesystem::path GameStatsFolder(const std::filesystem::path& aData) { return aData / "analytics" / "game"; }
    static std::filesystem::path ProductStatsFolder(const std::filesystem::path& aData) { return aData / "analytics" / "product"; }
    static std::filesystem::path RemoteConfigFile(const std::filesystem::path& aData) { return aData / "remote-configs.json"; }
    static std::filesystem::path RemoteConfigCache(const std::filesystem::path& aData) {
        return aData / "services" / "remote-configs.cache.json";
    }

    GameStatsClient& GameStats() { return *_gameStats; }
    ProductStatsClient& ProductStats() { return *_productStats; }
    SocialClient& Social() { return *_social; }
    RemoteConfigStore& RemoteConfigs() { return *_remoteConfigs; }
    const ServiceOptions& Options() const { return _options; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

    // Once a frame, with the frame's real seconds.
    void Update(double aRealDeltaSeconds);
    void SetPaused(bool aPaused);
    // Ends the sessions and makes the queues durable. Idempotent.
    void Close();

private:
    std::filesystem::path _dataFolder;
    ServiceOptions _options;
    ServiceClock _clock;
    std::unique_ptr<GameStatsClient> _gameStats;
    std::unique_ptr<ProductStatsClient> _productStats;
    std::unique_ptr<SocialClient> _social;
    std::unique_ptr<RemoteConfigStore> _remoteConfigs;
    double _sinceFlush = 0.0;
};

class Services {
public:
    // Not owned; the hub must outlive its time as the current one. Null: no services.
    static void SetCurrent(ServiceHub* aHub);
    static ServiceHub* Current();
};

} // namespace Engine
