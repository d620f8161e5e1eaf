#pragma once
// Where a run keeps its data (preferences, queues) and its logs, never inside the source tree:
// $XDG_DATA_HOME/<app> and $XDG_STATE_HOME/<app> by default, or one folder given by the user.
#include <filesystem>
#include <string>

namespace Engine {

struct DataFolders {
    std::filesystem::path data;
    std::filesystem::path logs;

    // aOverride non-empty: data there and logs in its "logs" folder.
    static DataFolders Resolve(const std::string& aAppName, const std::string& aOverride);
};

} // namespace Engine
