#pragma once
// Small pieces the service clients share: what the device reports, how a secret is shown, and a
// JSON object kept in one file.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// What the events say about the device and the build.
struct DeviceInfo {
    std::string platform = "linux";
    std::string osVersion;     // e.g. "linux 6.1.0"
    std::string device;        // machine type, e.g. "x86_64"
    std::string manufacturer = "unknown";
    std::string build;         // the game's version text

    static DeviceInfo Current(std::string aBuild);
};

// How logs and tools show a key: "set (N characters)" or "not set", never the key itself.
std::string SecretState(std::string_view aSecret);

// A JSON object kept in one file, replaced atomically. A missing or unreadable file reads as an
// empty object (an unreadable one with a warning naming it).
nlohmann::json LoadStateFile(const std::filesystem::path& aPath);
bool SaveStateFile(const std::filesystem::path& aPath, const nlohmann::json& aState);

} // namespace Engine
