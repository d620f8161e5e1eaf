#pragma once
// Remote values and A/B decisions. Each config item is authored on the component: a plain value
// (kind Config) or an A/B test (kind ABTest) whose decisions pair a key with a Decision component.
// Queries take an id of any type (its IdText names the item) and read the service's value when
// its remote configs are ready, else debug overrides and the item's default. The component
// passes the service's update notification on. Static queries are safe at any time: with no live
// component they report "[RemoteConfig] Not initialized yet!" and answer nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldList.h"
#include "framework/core/Event.h"
#include "framework/utils/IdText.h"

namespace Velqor {

enum class Kind : std::int32_t { ABTest = 0, Config = 1 };

// Base of the alternatives of an A/B test; the caller runs the selected one.
class Decision : public Engine::Behaviour {
public:
    virtual void Execute() {}
};

struct DecisionItem {
    std::string key;
    Engine::ObjectRef<Decision> decision;

    static void Fields(Engine::FieldList<DecisionItem>& f) {
        f.Add("key", &DecisionItem::key).Add("decision", &DecisionItem::decision);
    }
};

struct ConfigItem {
    Kind kind = Kind::ABTest;
    std::string name;
    std::string defaultValue;
    bool isOpened = false;
    std::vector<DecisionItem> decisions;

    static void Fields(Engine::FieldList<ConfigItem>& f) {
        f.Add("kind", &ConfigItem::kind)
            .Add("name", &ConfigItem::name)
            .Add("defaultValue", &ConfigItem::defaultValue)
            .Add("isOpened", &ConfigItem::isOpened)
            .Add("decisions", &ConfigItem::decisions);
    }
};

} // namespace Velqor

namespace Engine {
template <>
struct EnumNames<Velqor::Kind> {
    static constexpr std::array<std::pair<Velqor::Kind, std::string_view>, 2> entries{
        {{Velqor::Kind::ABTest, "ABTest"}, {Velqor::Kind::Config, "Config"}}};
};
} // namespace Engine

namespace Velqor {

class RemoteConfig : public Engine::Behaviour {
public:
    using RemoteConfigDelegate = std::function<void()>;

    bool debugLog = false;
    std::vector<ConfigItem> configs;
    Zelkit::Event<> EventConfigUpdate;

    static void Fields(Engine::FieldList<RemoteConfig>& f) {
        f.Add("debugLog", &RemoteConfig::debugLog).Add("configs", &RemoteConfig::configs);
    }

    // The live component; null (after the error above) when there is none.
    static RemoteConfig* Current();
    static bool IsInitialized() { return Current() != nullptr; }
    static void OnConfigUpdate(RemoteConfigDelegate aCallback);

    template <class T>
    static void SetDebugKey(const T& aConfigId, const std::string& aKey) {
        SetDebugKeyNamed(Zelkit::Utils::IdText(aConfigId), aKey);
    }
    template <class T>
    static ConfigItem GetConfigItem(const T& aConfigId) {
        return GetConfigItemNamed(Zelkit::Utils::IdText(aConfigId));
    }
    template <class T>
    static std::string GetConfig(const T& aConfigId) {
        return GetConfigNamed(Zelkit::Utils::IdText(aConfigId));
    }
    template <class T>
    static std::string GetKey(const T& aConfigId) {
        return GetKeyNamed(Zelkit::Utils::IdText(aConfigId));
    }
    // Empty when not initialized or when there is no such item.
    template <class T>
    static std::vector<std::string> GetKeys(const T& aConfigId) {
        return GetKeysNamed(Zelkit::Utils::IdText(aConfigId));
    }
    // The selected decision, or null: callers must check. A key whose decision is unset or
    // destroyed counts as not matching, so the default decision is tried.
    template <class T>
    static Decision* GetDecision(const T& aConfigId) {
        return GetDecisionNamed(Zelkit::Utils::IdText(aConfigId));
    }

    static void SetDebugKeyNamed(const std::string& aId, const std::string& aKey);
    static ConfigItem GetConfigItemNamed(const std::string& aId);
    static std::string GetConfigNamed(const std::string& aId);
    static std::string GetKeyNamed(const std::string& aId);
    static std::vector<std::string> GetKeysNamed(const std::string& aId);
    static Decision* GetDecisionNamed(const std::string& aId);
    // "[RemoteConfig] " and the text, only with debugLog.
    static void Log(std::string_view aValue);
    // Debug overrides in force (for the overlay and tests).
    static const std::map<std::string, std::string>& DebugKeys() { return _debugKeys; }
    // Back to the state before any start-up: no component, no overrides.
    static void Reset();

    void OnCreate() override;
    void OnDestroy() override;
    int ExecutionOrder() const override { return -1000; }

private:
    static constexpr std::size_t kLongestLoggedContent = 2000;

    void UpdateHandler();
    // The item named aId, or null after the not-found error (also when not initialized).
    static const ConfigItem* FindItem(const std::string& aId);
    static std::optional<std::string> ServiceValue(const std::string& aId, const std::string& aFallback);
    static void WarnKind(const std::string& aId, Kind aKind, const char* aWanted);

    RemoteConfigDelegate _configUpdateCallback;
    int _listenerId = 0;

    static inline std::map<std::string, std::string> _debugKeys;
    static inline Engine::ObjectRef<RemoteConfig> _current;
    static inline bool _isDebugLog = false;
};

} // namespace Velqor
