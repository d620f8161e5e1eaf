/*
 * Describes the device, words a secret's state for display, and loads and saves JSON state files.
 * Failures here do not throw on purpose: an unknown device gets fallback texts, a bad state file
 * becomes an empty object, and a failed save returns false after a warning.
 */
#include "engine/services/ServiceTypes.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

namespace Engine {

DeviceInfo DeviceInfo::Current(std::string aBuild) {
    DeviceInfo info;
    info.build = std::move(aBuild);
    utsname names{};
    if (::uname(&names) == 0) {
        info.osVersion = fmt::format("linux {}", names.release);
        info.device = names.machine;
    } else {
        info.osVersion = "linux";
        info.device = "unknown";
    }
    return info;
}

std::string SecretState(std::string_view aSecret) {
    if (aSecret.empty()) return "not set";
    return fmt::format("set ({} characters)", aSecret.size());
}

nlohmann::json LoadStateFile(const std::filesystem::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) return nlohmann::json::object();
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, bad syntax gives a discarded value, which is not an object. An empty
    // file, broken JSON and a valid array such as [1] therefore all take the branch below.
    nlohmann::json state = nlohmann::json::parse(text.str(), nullptr, false);
    if (!state.is_object()) {
        Log::Warning(fmt::format("The state file '{}' is unreadable; starting it afresh", aPath.string()));
        return nlohmann::json::object();
    }
    return state;
}

bool SaveStateFile(const std::filesystem::path& aPath, const nlohmann::json& aState) {
    std::string error;
    if (AtomicFile::Write(aPath, aState.dump(2), error)) return true;
    Log::Warning(fmt::format("Cannot save '{}': {}", aPath.string(), error));
    return false;
}

} // namespace Engine
