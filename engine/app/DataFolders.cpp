/*
 * Chooses where data, logs and cache live: under one root when an override is given, otherwise in
 * per-application folders from the XDG variables, with fallbacks below the home folder.
 */
#include "engine/app/DataFolders.h"

#include <cstdlib>

namespace Engine {

namespace {
std::filesystem::path FromEnvironment(const char* aVariable, const char* aHomeFallback) {
    // An unset, empty or relative value is ignored; without HOME the temporary folder is the base.
    if (const char* value = std::getenv(aVariable); value && *value && std::filesystem::path(value).is_absolute())
        return value;
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / aHomeFallback;
}
} // namespace

DataFolders DataFolders::Resolve(const std::string& aAppName, const std::string& aOverride) {
    if (!aOverride.empty()) {
        std::filesystem::path root = std::filesystem::absolute(aOverride);
        // The application name isn't appended here: "/tmp/run" gives "/tmp/run", "/tmp/run/logs"
        // and "/tmp/run/cache".
        return {root, root / "logs", root / "cache"};
    }
    return {FromEnvironment("XDG_DATA_HOME", ".local/share") / aAppName,
            FromEnvironment("XDG_STATE_HOME", ".local/state") / aAppName,
            FromEnvironment("XDG_CACHE_HOME", ".cache") / aAppName};
}

} // namespace Engine
