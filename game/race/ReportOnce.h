#pragma once
// Reports a setup problem (a missing reference, an empty list) the first time it is met, so a
// per-frame path that skips the broken part does not log every frame.
#include <string>
#include <string_view>
#include <vector>

#include "framework/logging/Z.h"

class ReportOnce {
public:
    // Warns "aWhat" once per key; always returns false so callers can `return Report(...)`.
    bool Warn(std::string_view aKey, const std::string& aWhat, const Engine::Object* aContext) {
        for (const std::string& key : _reported)
            if (key == aKey) return false;
        _reported.emplace_back(aKey);
        Zelkit::Core::Z::Warning(aWhat, "Race", aContext);
        return false;
    }

private:
    std::vector<std::string> _reported;
};
