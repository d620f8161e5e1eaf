/*
 * Keeps typed values in a map in memory and exchanges them with one file. The constructor loads
 * the file; from then on getters and setters touch only the map, until Save encodes all of it and
 * hands the text to AtomicFile. PreferencesFormat defines the text and judges whether it is
 * intact. Loading problems are logged rather than returned, so a caller gets a usable, possibly
 * empty, store.
 */
#include "engine/prefs/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

namespace Engine {
namespace {

// Missing is separate from Failed because Load passes over an absent file silently but logs one it
// cannot read.
enum class ReadOutcome { Read, Missing, Failed };

// Appends to aBytes as it reads, so after Failed the buffer may hold the first part of the file;
// Load then ignores it.
ReadOutcome ReadWholeFile(const std::filesystem::path& aPath, std::string& aBytes, std::string& aError) {
    const int fileDescriptor = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fileDescriptor < 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;
        aError = std::strerror(errno);
        return ReadOutcome::Failed;
    }
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(fileDescriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            aError = std::strerror(errno);
            ::close(fileDescriptor);
            return ReadOutcome::Failed;
        }
        // Only a count of zero marks the end of the file; a read that fills less than the buffer
        // does not.
        if (count == 0) break;
        aBytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fileDescriptor);
    return ReadOutcome::Read;
}

std::string CompactTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    // Digits and a "T" only, so the text fits in a file name; its 15 characters leave ample room
    // in the buffer.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

} // namespace

Preferences::Preferences(std::filesystem::path aPath) : _path(std::move(aPath)) {
    Load();
}

// Gives null for a missing key and also for a value of another type, which is how the getters
// reach their fallback: after SetInt("volume", 3), GetFloat("volume", 1.0f) returns 1.0. The
// pointer leads into the map, so the getters copy the value at once.
template <typename T>
const T* Preferences::Find(std::string_view aKey) const {
    const auto found = _values.find(aKey);
    return found == _values.end() ? nullptr : std::get_if<T>(&found->second);
}

int Preferences::GetInt(std::string_view aKey, int aFallback) const {
    const int* value = Find<int>(aKey);
    return value ? *value : aFallback;
}

void Preferences::SetInt(std::string_view aKey, int aValue) {
    Set(aKey, aValue);
}

float Preferences::GetFloat(std::string_view aKey, float aFallback) const {
    const float* value = Find<float>(aKey);
    return value ? *value : aFallback;
}

void Preferences::SetFloat(std::string_view aKey, float aValue) {
    Set(aKey, aValue);
}

std::string Preferences::GetString(std::string_view aKey, std::string_view aFallback) const {
    const std::string* value = Find<std::string>(aKey);
    return value ? *value : std::string(aFallback);
}

void Preferences::SetString(std::string_view aKey, std::string_view aValue) {
    // The JSON writer throws on invalid UTF-8, so one bad string let in here would make a later
    // Save throw. Set checks keys for the same reason.
    if (!PreferencesFormat::IsValidUtf8(aValue)) {
        Log::Warning(fmt::format("Preferences '{}': the string for key '{}' is not valid UTF-8 and was not stored",
                                 _path.string(), aKey));
        return;
    }
    Set(aKey, std::string(aValue));
}

bool Preferences::HasKey(std::string_view aKey) const {
    return _values.find(aKey) != _values.end();
}

void Preferences::DeleteKey(std::string_view aKey) {
    const auto found = _values.find(aKey);
    if (found != _values.end()) _values.erase(found);
}

void Preferences::DeleteAll() {
    // The file keeps its old values until the next Save.
    _values.clear();
}

bool Preferences::Save() {
    std::string error;
    if (AtomicFile::Write(_path, PreferencesFormat::Encode(_values), error)) return true;
    Log::Error(fmt::format("Cannot save the preferences file '{}': {}", _path.string(), error));
    return false;
}

// Every setter ends here. The new value replaces the old one together with its type, so a key
// holds one value and never an int and a string side by side.
void Preferences::Set(std::string_view aKey, PreferenceValue aValue) {
    if (!PreferencesFormat::IsValidUtf8(aKey)) {
        Log::Warning(fmt::format("Preferences '{}': a key that is not valid UTF-8 was refused", _path.string()));
        return;
    }
    const auto found = _values.find(aKey);
    if (found != _values.end()) found->second = std::move(aValue);
    else _values.emplace(std::string(aKey), std::move(aValue));
}

void Preferences::Load() {
    std::string bytes;
    std::string error;
    switch (ReadWholeFile(_path, bytes, error)) {
    case ReadOutcome::Missing:
        return;
    case ReadOutcome::Failed:
        Log::Warning(fmt::format("Cannot read the preferences file '{}' ({}); starting from defaults",
                                 _path.string(), error));
        return;
    case ReadOutcome::Read:
        break;
    }
    // Decode assigns _values only when the whole file is good, so after a failure the store is
    // still empty.
    if (!PreferencesFormat::Decode(bytes, _values, error)) SetAsideDamagedFile(error);
}

// Keeps the damaged file for inspection, out of the way of the next save.
void Preferences::SetAsideDamagedFile(const std::string& aProblem) {
    const std::string stem = _path.string() + ".damaged-" + CompactTimestamp();
    std::filesystem::path backup = stem;
    std::error_code lookupError;
    // The time has a resolution of one second, and rename would replace an existing backup. A
    // taken name is therefore followed by "-2", then "-3" and so on. If the lookup itself fails,
    // exists returns false and the loop ends.
    for (int number = 2; std::filesystem::exists(backup, lookupError); ++number) {
        backup = stem + "-" + std::to_string(number);
    }

    std::error_code renameError;
    std::filesystem::rename(_path, backup, renameError);
    if (renameError) {
        // The damaged file is still at _path in this case, which is why the message announces its
        // replacement.
        Log::Warning(fmt::format("The preferences file '{}' is damaged: {}. It could not be kept aside ({}) and "
                                 "will be replaced at the next save; starting from defaults",
                                 _path.string(), aProblem, renameError.message()));
        return;
    }
    Log::Warning(fmt::format("The preferences file '{}' is damaged: {}. Kept it as '{}'; starting from defaults",
                             _path.string(), aProblem, backup.string()));
}

} // namespace Engine
