/*
 * Loads the service settings, builds the service clients from them and drives those clients
 * through the run. The constructor reads the settings file, lets the command line options override
 * it, then hands each client its part; problems in the file become warnings and do not stop the
 * run. After that, Update, SetPaused and Close pass the application's events on to the clients.
 * The current hub is a plain pointer that components reach through Services.
 */
#include "engine/services/ServiceHub.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/TextPosition.h"

namespace Engine {
namespace {

// Not owned. SetCurrent sets it, and the destructor of the hub it points to clears it.
ServiceHub* currentHub = nullptr;

// Copies one optional key into aOut. A missing key is no problem and leaves the default. The
// conversion throws before the assignment, so a value of the wrong type leaves the default too and
// adds one problem naming the section, the key and the type found.
template <class T>
void Read(const nlohmann::json& aObject, const char* aKey, T& aOut, const std::string& aWhere, std::vector<std::string>& aProblems) {
    auto it = aObject.find(aKey);
    if (it == aObject.end()) return;
    try {
        aOut = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        aProblems.push_back(fmt::format("{}.{}: wrong type ({})", aWhere, aKey, it->type_name()));
    }
}

} // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& aPath, std::vector<std::string>& aProblems) {
    ServiceSettings settings;
    std::ifstream in(aPath, std::ios::binary);
    if (!in) return settings;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and LineAndColumn takes an offset from 0. For an
        // unexpected x at byte 5, after an opening brace, a newline and two spaces, the offset is
        // 4 and the message says 2:3. The check keeps a byte of 0 from wrapping round.
        auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        aProblems.push_back(fmt::format("{}:{}:{}: not valid JSON; using the default service settings", aPath.string(), line, column));
        return settings;
    }
    if (!document.is_object()) {
        aProblems.push_back(aPath.string() + ": expected an object; using the default service settings");
        return settings;
    }
    const std::string file = aPath.string() + ": ";
    if (auto game = document.find("gameAnalytics"); game != document.end() && game->is_object()) {
        Read(*game, "enabled", settings.gameStats.enabled, file + "gameAnalytics", aProblems);
        Read(*game, "gameKey", settings.gameStats.gameKey, file + "gameAnalytics", aProblems);
        Read(*game, "secretKey", settings.gameStats.secretKey, file + "gameAnalytics", aProblems);
        Read(*game, "dryRun", settings.gameStats.dryRun, file + "gameAnalytics", aProblems);
        Read(*game, "verbose", settings.gameStats.verboseLog, file + "gameAnalytics", aProblems);
        std::vector<std::vector<std::string>> values;
        Read(*game, "dimensionValues", values, file + "gameAnalytics", aProblems);
        // Stops at the shorter of the two: lists beyond the last dimension are dropped, and
        // dimensions the file does not reach keep their defaults.
        for (std::size_t i = 0; i < values.size() && i < settings.gameStats.dimensionValues.size(); ++i)
            settings.gameStats.dimensionValues[i] = values[i];
    }
    if (auto product = document.find("productAnalytics"); product != document.end() && product->is_object()) {
        Read(*product, "enabled", settings.productStats.enabled, file + "productAnalytics", aProblems);
        Read(*product, "apiKey", settings.productStats.apiKey, file + "productAnalytics", aProblems);
        Read(*product, "dryRun", settings.productStats.dryRun, file + "productAnalytics", aProblems);
    }
    if (auto social = document.find("social"); social != document.end() && social->is_object()) {
        Read(*social, "appId", settings.social.appId, file + "social", aProblems);
        Read(*social, "clientToken", settings.social.clientToken, file + "social", aProblems);
    }
    // Catches a misspelt section name, which would otherwise leave its defaults in place without a
    // word.
    for (const auto& [key, value] : document.items())
        if (key != "gameAnalytics" && key != "productAnalytics" && key != "social")
            aProblems.push_back(fmt::format("{}unknown section '{}' ignored", file, key));
    return settings;
}

ServiceHub::ServiceHub(std::filesystem::path aDataFolder, ServiceOptions aOptions, ServiceClock aClock)
    : _dataFolder(std::move(aDataFolder)), _options(std::move(aOptions)), _clock(std::move(aClock)) {
    std::vector<std::string> problems;
    ServiceSettings settings = ServiceSettings::Load(_dataFolder / ServiceSettings::kFileName, problems);
    for (const std::string& problem : problems) Log::Warning(problem);
    // The options are applied after loading, so they win over the file, and before the clients are
    // made, since those receive the settings in their constructors. They work one way only:
    // noAnalytics can turn the analytics off, but leaving it out does not turn on what the file
    // disabled.
    if (_options.noAnalytics) settings.gameStats.enabled = settings.productStats.enabled = false;
    if (_options.dryRun) settings.gameStats.dryRun = settings.productStats.dryRun = true;
    if (_options.verbose) settings.gameStats.verboseLog = true;
    DeviceInfo device = DeviceInfo::Current(_options.build);
    _gameStats = std::make_unique<GameStatsClient>(GameStatsFolder(_dataFolder), settings.gameStats, _clock, device);
    _productStats = std::make_unique<ProductStatsClient>(ProductStatsFolder(_dataFolder), settings.productStats, _clock, device);
    _social = std::make_unique<SocialClient>(settings.social);
    _remoteConfigs = std::make_unique<RemoteConfigStore>(RemoteConfigFile(_dataFolder), RemoteConfigCache(_dataFolder));
    _remoteConfigs->Start();
    if (_options.noAnalytics) Log::Info("Analytics off: events are not queued");
    else if (_options.dryRun) Log::Info("Analytics dry run: events are checked and logged, not queued");
}

ServiceHub::~ServiceHub() {
    // Closes the clients while they still exist; the members are destroyed after this body.
    Close();
    // Another hub may have become the current one meanwhile, and it must stay so.
    if (currentHub == this) currentHub = nullptr;
}

void ServiceHub::Update(double aRealDeltaSeconds) {
    _social->Update();
    _remoteConfigs->Update(aRealDeltaSeconds);
    _sinceFlush += aRealDeltaSeconds;
    // Flushes at most once per update, however long the frame. With steps of 0.4 seconds the sum
    // reaches 1.2 on the third update, flushes and starts again from 0; the extra 0.2 is not
    // carried over.
    if (_sinceFlush >= 1.0) {
        _sinceFlush = 0.0;
        _gameStats->Flush();
        _productStats->Flush();
    }
}

void ServiceHub::SetPaused(bool aPaused) {
    _gameStats->SetPaused(aPaused);
    _productStats->SetPaused(aPaused);
    _social->SetPaused(aPaused);
    // Only a resume refreshes the remote configs.
    if (!aPaused) _remoteConfigs->Refresh();
}

// The destructor calls this as well, so after an explicit Close each analytics client is closed
// twice and has to accept that.
void ServiceHub::Close() {
    _gameStats->Close();
    _productStats->Close();
}

void Services::SetCurrent(ServiceHub* aHub) {
    currentHub = aHub;
}

// Null before a hub is set and after the current one is destroyed, so callers check it.
ServiceHub* Services::Current() {
    return currentHub;
}

} // namespace Engine
