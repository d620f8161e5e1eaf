#pragma once
// Replaces a file's contents so that a crash or power cut at any moment leaves either the whole old
// file or the whole new one: write a temporary file beside it, sync it, rename it over the old one,
// sync the folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
public:
    // Creates missing folders. On failure returns false and says what failed in aError.
    static bool Write(const std::filesystem::path& aPath, std::string_view aBytes, std::string& aError);
};

} // namespace Engine
