#pragma once
// Static access to the current preferences store, for code that has no store handed to it.
// With no store set, reads give their fallbacks and writes are dropped (with one warning).
#include <string>
#include <string_view>

namespace Engine {

class Preferences;

class Prefs {
public:
    // Not owned; the store must outlive its time as the current one.
    static void SetStore(Preferences* aStore);
    static Preferences* Store();

    static int GetInt(std::string_view aKey, int aFallback = 0);
    static void SetInt(std::string_view aKey, int aValue);
    static float GetFloat(std::string_view aKey, float aFallback = 0.0f);
    static void SetFloat(std::string_view aKey, float aValue);
    static std::string GetString(std::string_view aKey, std::string_view aFallback = {});
    static void SetString(std::string_view aKey, std::string_view aValue);
    static bool HasKey(std::string_view aKey);
    static void DeleteKey(std::string_view aKey);
    static void DeleteAll();
    static bool Save();

private:
    // The store for a write, or null after warning (once while no store is set).
    static Preferences* StoreForWrite(std::string_view aOperation);
};

} // namespace Engine
