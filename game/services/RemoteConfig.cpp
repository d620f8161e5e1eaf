/*
 * Answers value and decision queries by combining three sources: the service's remote value, a
 * debug override and the item's authored default. The static queries find their item through the
 * live component, while the overrides are static and outlast it. The component listens to the
 * service from OnCreate to OnDestroy, and each update raises the event first and then a single
 * waiting callback.
 */
#include "game/services/RemoteConfig.h"

#include <fmt/format.h>

#include "engine/services/ServiceHub.h"
#include "framework/logging/Z.h"

namespace Velqor {
namespace {

using Zelkit::Core::Z;

const std::string& KindName(Kind aKind) {
    static const std::string abTest = "ABTest";
    static const std::string config = "Config";
    return aKind == Kind::Config ? config : abTest;
}

} // namespace

RemoteConfig* RemoteConfig::Current() {
    RemoteConfig* current = _current.Get();
    if (current == nullptr) Z::Error("[RemoteConfig] Not initialized yet!");
    return current;
}

// There is one slot, so a second registration replaces the first. With no live component the
// callback is dropped after the error.
void RemoteConfig::OnConfigUpdate(RemoteConfigDelegate aCallback) {
    if (RemoteConfig* current = Current()) current->_configUpdateCallback = std::move(aCallback);
}

void RemoteConfig::Log(std::string_view aValue) {
    if (_isDebugLog) Z::Log("[RemoteConfig] " + std::string(aValue));
}

void RemoteConfig::Reset() {
    _current = nullptr;
    _debugKeys.clear();
    _isDebugLog = false;
}

void RemoteConfig::OnCreate() {
    _isDebugLog = debugLog;
    // Must run before the assignment below, which would lose the name of the component being
    // replaced.
    if (_current && _current.Get() != this)
        Z::Warning("[RemoteConfig] A second RemoteConfig starts; it replaces the one on `" + _current->GetGameObject().Name() + "`.");
    _current = this;
    Log("Remote Config Initialize!");
    if (Engine::ServiceHub* hub = Engine::Services::Current()) {
        // The listener holds a reference it can test rather than a bare this, so a notification
        // after destruction does nothing.
        Engine::ObjectRef<RemoteConfig> self(this);
        _listenerId = hub->RemoteConfigs().AddUpdateListener([self] {
            if (RemoteConfig* config = self.Get()) config->UpdateHandler();
        });
    }
}

void RemoteConfig::OnDestroy() {
    // An id of 0 means no listener was added, as when start-up found no hub.
    if (Engine::ServiceHub* hub = Engine::Services::Current(); hub && _listenerId != 0)
        hub->RemoteConfigs().RemoveUpdateListener(_listenerId);
    _listenerId = 0;
    // A newer component may already have taken over, and its registration must stay.
    if (_current.Get() == this) _current = nullptr;
}

void RemoteConfig::UpdateHandler() {
    Log("Got configuration from GA.");
    std::string content;
    if (Engine::ServiceHub* hub = Engine::Services::Current()) content = hub->RemoteConfigs().ContentText();
    // Content of 5000 characters is logged as its first 2000 followed by "... (5000 characters in
    // all)".
    if (content.size() > kLongestLoggedContent)
        content = fmt::format("{}... ({} characters in all)", content.substr(0, kLongestLoggedContent), content.size());
    Log("JSON: " + content);
    EventConfigUpdate.Invoke();
    // The callback fires once. It is moved out and the slot cleared before the call, so a callback
    // that registers another one does not have it wiped.
    RemoteConfigDelegate callback = std::move(_configUpdateCallback);
    _configUpdateCallback = nullptr;
    if (callback) callback();
}

void RemoteConfig::SetDebugKeyNamed(const std::string& aId, const std::string& aKey) {
    _debugKeys[aId] = aKey;
    Log(fmt::format("Set debug key `{}` for `{}` test.", aKey, aId));
}

// The first item wins when names repeat. The pointer leads into the component's own list, so use
// it at once and do not keep it across changes to configs.
const ConfigItem* RemoteConfig::FindItem(const std::string& aId) {
    RemoteConfig* current = Current();
    if (current == nullptr) return nullptr;
    for (const ConfigItem& item : current->configs)
        if (item.name == aId) return &item;
    Z::Error(fmt::format("[RemoteConfig] Can't find `{}` test! ({})", aId, -1));
    return nullptr;
}

// Returns a copy. A missing item gives a default one: kind ABTest with empty texts and no
// decisions.
ConfigItem RemoteConfig::GetConfigItemNamed(const std::string& aId) {
    const ConfigItem* item = FindItem(aId);
    return item ? *item : ConfigItem{};
}

// No value means the service could not be asked, which callers must keep apart from an empty text
// it returned.
std::optional<std::string> RemoteConfig::ServiceValue(const std::string& aId, const std::string& aFallback) {
    Engine::ServiceHub* hub = Engine::Services::Current();
    if (hub == nullptr || !hub->RemoteConfigs().IsReady()) return std::nullopt;
    return hub->RemoteConfigs().GetValue(aId, aFallback);
}

void RemoteConfig::WarnKind(const std::string& aId, Kind aKind, const char* aWanted) {
    Z::Warning(fmt::format("[RemoteConfig] Requesting `{}` as {} value but it's a `{}` value.", aId, aWanted, KindName(aKind)));
}

// The service's value comes first, then the debug key, then the default. A wrong kind only warns
// and the lookup goes on; a missing item warns too, as its default kind is ABTest.
std::string RemoteConfig::GetConfigNamed(const std::string& aId) {
    ConfigItem item = GetConfigItemNamed(aId);
    if (item.kind != Kind::Config) WarnKind(aId, item.kind, "config");
    if (std::optional<std::string> value = ServiceValue(aId, item.defaultValue)) return *value;
    auto debugKey = _debugKeys.find(aId);
    return debugKey != _debugKeys.end() ? debugKey->second : item.defaultValue;
}

// Here the debug key beats even a ready service, unlike in GetConfigNamed: with service value "b"
// and debug key "c", this gives "c".
std::string RemoteConfig::GetKeyNamed(const std::string& aId) {
    ConfigItem item = GetConfigItemNamed(aId);
    std::string value = ServiceValue(aId, item.defaultValue).value_or(item.defaultValue);
    auto debugKey = _debugKeys.find(aId);
    return debugKey != _debugKeys.end() ? debugKey->second : value;
}

std::vector<std::string> RemoteConfig::GetKeysNamed(const std::string& aId) {
    std::vector<std::string> keys;
    if (_current.Get() == nullptr) {
        Current();  // reports
        return keys;
    }
    if (const ConfigItem* item = FindItem(aId))
        for (const DecisionItem& decision : item->decisions) keys.push_back(decision.key);
    return keys;
}

Decision* RemoteConfig::GetDecisionNamed(const std::string& aId) {
    if (_current.Get() == nullptr) {
        Current();  // reports
        return nullptr;
    }
    const ConfigItem* item = FindItem(aId);
    if (item == nullptr) return nullptr;  // reported; an absent item has no decisions
    if (item->kind != Kind::ABTest) {
        WarnKind(aId, item->kind, "ABTest");
        return nullptr;
    }
    // Picks the key in the same order as GetKeyNamed. If that gives "b" but no live decision is
    // paired with "b", the item's default key, say "a", is tried below.
    std::string selected = ServiceValue(aId, item->defaultValue).value_or(item->defaultValue);
    if (auto debugKey = _debugKeys.find(aId); debugKey != _debugKeys.end()) {
        selected = debugKey->second;
        Log("Select decision `" + selected + "` by debug key.");
    } else {
        Log("Select decision `" + selected + "`.");
    }
    for (const DecisionItem& decision : item->decisions) {
        if (decision.key != selected) continue;
        if (Decision* chosen = decision.decision.Get()) return chosen;
        Z::Warning("[RemoteConfig] The decision of `" + selected + "` in `" + aId + "` is not set or was destroyed.");
        // Stops at the first entry with this key; later duplicates are not tried before the
        // default.
        break;
    }
    Z::Warning("[RemoteConfig] Can't find `" + selected + "` decision! Try to select default decision.");
    for (const DecisionItem& decision : item->decisions) {
        if (decision.key != item->defaultValue) continue;
        if (Decision* fallback = decision.decision.Get()) {
            Log("Selected default `" + item->defaultValue + "` decision.");
            return fallback;
        }
    }
    return nullptr;
}

} // namespace Velqor
