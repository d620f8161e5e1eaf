#pragma once
// Persistent preferences: integer, float and string values under string keys, kept in one file.
// Values are written to disk only by Save, which a crash at any moment cannot tear. A damaged file
// is set aside as "<file>.damaged-<time>" and reported; the store then starts empty.
// A value keeps its type: reading it as another type gives the fallback. Not thread-safe.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PreferencesFormat.h"

namespace Engine {

class Preferences {
public:
    // Loads aPath; a missing file is an empty store.
    explicit Preferences(std::filesystem::path aPath);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    int GetInt(std::string_view aKey, int aFallback = 0) const;
    void SetInt(std::string_view aKey, int aValue);
    float GetFloat(std::string_view aKey, float aFallback = 0.0f) const;
    void SetFloat(std::string_view aKey, float aValue);
    std::string GetString(std::string_view aKey, std::string_view aFallback = {}) const;
    // Keys and strings must be UTF-8; anything else is refused with a warning.
    void SetString(std::string_view aKey, std::string_view aValue);
    bool HasKey(std::string_view aKey) const;
    void DeleteKey(std::string_view aKey);
    void DeleteAll();

    // Writes every value to the file; false (and an error in the log) when that failed, in which
    // case the file still holds what the last successful save wrote.
    bool Save();

private:
    void Load();
    void SetAsideDamagedFile(const std::string& aProblem);
    void Set(std::string_view aKey, PreferenceValue aValue);
    template <typename T>
    const T* Find(std::string_view aKey) const;

    std::filesystem::path _path;
    PreferenceValues _values;
};

} // namespace Engine
