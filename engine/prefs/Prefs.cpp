/*
 * Passes static preference calls on to whichever store is current, held in one file-local pointer
 * that SetStore replaces. Reads test the pointer themselves and answer with the caller's fallback
 * when it is null. Calls that change or save go through StoreForWrite instead, which warns about
 * the first one dropped.
 */
#include "engine/prefs/Prefs.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace Engine {
namespace {

Preferences* currentStore = nullptr;
// Limits the warning to one per SetStore call: with a null store, SetInt followed by Save logs
// SetInt alone.
bool droppedWriteReported = false;

} // namespace

void Prefs::SetStore(Preferences* aStore) {
    currentStore = aStore;
    // Rearms the warning, even when null replaces null.
    droppedWriteReported = false;
}

Preferences* Prefs::Store() {
    return currentStore;
}

Preferences* Prefs::StoreForWrite(std::string_view aOperation) {
    if (currentStore == nullptr && !droppedWriteReported) {
        droppedWriteReported = true;
        Log::Warning(fmt::format("Prefs::{} called with no preferences store set; this and later writes are dropped",
                                 aOperation));
    }
    return currentStore;
}

int Prefs::GetInt(std::string_view aKey, int aFallback) {
    return currentStore ? currentStore->GetInt(aKey, aFallback) : aFallback;
}

void Prefs::SetInt(std::string_view aKey, int aValue) {
    if (Preferences* store = StoreForWrite("SetInt")) store->SetInt(aKey, aValue);
}

float Prefs::GetFloat(std::string_view aKey, float aFallback) {
    return currentStore ? currentStore->GetFloat(aKey, aFallback) : aFallback;
}

void Prefs::SetFloat(std::string_view aKey, float aValue) {
    if (Preferences* store = StoreForWrite("SetFloat")) store->SetFloat(aKey, aValue);
}

std::string Prefs::GetString(std::string_view aKey, std::string_view aFallback) {
    // The fallback is copied into a string of its own, so the result does not depend on the buffer
    // behind aFallback.
    return currentStore ? currentStore->GetString(aKey, aFallback) : std::string(aFallback);
}

void Prefs::SetString(std::string_view aKey, std::string_view aValue) {
    if (Preferences* store = StoreForWrite("SetString")) store->SetString(aKey, aValue);
}

bool Prefs::HasKey(std::string_view aKey) {
    return currentStore && currentStore->HasKey(aKey);
}

void Prefs::DeleteKey(std::string_view aKey) {
    if (Preferences* store = StoreForWrite("DeleteKey")) store->DeleteKey(aKey);
}

void Prefs::DeleteAll() {
    if (Preferences* store = StoreForWrite("DeleteAll")) store->DeleteAll();
}

bool Prefs::Save() {
    Preferences* store = StoreForWrite("Save");
    // False both when no store is set and when the store's own Save returns false.
    return store && store->Save();
}

} // namespace Engine
