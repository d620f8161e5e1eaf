#pragma once
// Where a run keeps its data (preferences, queues), its logs and what it can rebuild (caches),
// never inside the source tree: $XDG_DATA_HOME/<app>, $XDG_STATE_HOME/<app> and
// $XDG_CACHE_HOME/<app> by default, or one folder given by the user.
#include <filesystem>
#include <string>

namespace Engine {

struct DataFolders {
    std::filesystem::path data;
    std::filesystem::path logs;
    std::filesystem::path cache;

    // aOverride non-empty: data there, logs in its "logs" folder and caches in its "cache" folder.
    static DataFolders Resolve(const std::string& aAppName, const std::string& aOverride);
};

} // namespace Engine
