#pragma once
// The full-screen panel the local test ad network shows while a test ad is "playing": what kind
// of ad, its place, a countdown and, for a rewarded ad, the reward line. Drawn from the
// "UI/AdTestPanel/AdTestPanel" template.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UILabel.h"

namespace Velqor {

class AdTestPanel : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/AdTestPanel/AdTestPanel";

    Engine::ObjectRef<Engine::UILabel> title;
    Engine::ObjectRef<Engine::UILabel> place;
    Engine::ObjectRef<Engine::UILabel> countdown;
    Engine::ObjectRef<Engine::UILabel> reward;

    static void Fields(Engine::FieldList<AdTestPanel>& f) {
        f.Add("title", &AdTestPanel::title)
            .Add("place", &AdTestPanel::place)
            .Add("countdown", &AdTestPanel::countdown)
            .Add("reward", &AdTestPanel::reward);
    }

    void Present(const std::string& aKind, const std::string& aPlace);
    void SetRemaining(float aSeconds);
    void SetReward(const std::string& aText);
};

} // namespace Velqor
