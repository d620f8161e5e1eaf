#pragma once
// A data asset describing a state machine: its states (each with the template of its state
// object), the allowed transitions between them and named parameters kept for the states' use.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Template.h"

namespace Zelkit::Fsm {

class ZelFsmPreset : public Engine::DataAsset {
public:
    struct StateItem {
        std::string name;                           // given to the state's object
        Engine::AssetRef<Engine::Template> prefab;  // holds the state's ZelFsmState behaviour
        Engine::Vector2 position;                   // place in an editor's graph view only
        bool isDefault = false;                     // entered when the machine starts

        static void Fields(Engine::FieldList<StateItem>& f) {
            f.Add("name", &StateItem::name)
                .Add("prefab", &StateItem::prefab)
                .Add("position", &StateItem::position)
                .Add("isDefault", &StateItem::isDefault);
        }
    };

    struct TransitionItem {
        int fromStateIndex = 0;  // indices into states
        int toStateIndex = 0;

        static void Fields(Engine::FieldList<TransitionItem>& f) {
            f.Add("fromStateIndex", &TransitionItem::fromStateIndex).Add("toStateIndex", &TransitionItem::toStateIndex);
        }
    };

    enum class PropKind : std::int32_t { Bool = 0, Int = 1, Float = 2, Trigger = 3 };

    struct PropItem {
        std::string name;
        PropKind kind = PropKind::Bool;
        bool boolValue = false;
        int intValue = 0;
        float floatValue = 0.0f;

        static void Fields(Engine::FieldList<PropItem>& f);  // below, once the kind's names are known
    };

    std::vector<StateItem> states;
    std::vector<TransitionItem> transitions;
    std::vector<PropItem> properties;  // stored for the states; the agent does not read them

    static void Fields(Engine::FieldList<ZelFsmPreset>& f) {
        f.Add("states", &ZelFsmPreset::states)
            .Add("transitions", &ZelFsmPreset::transitions)
            .Add("properties", &ZelFsmPreset::properties);
    }
};

} // namespace Zelkit::Fsm

template <>
struct Engine::EnumNames<Zelkit::Fsm::ZelFsmPreset::PropKind> {
    using Kind = Zelkit::Fsm::ZelFsmPreset::PropKind;
    static constexpr std::array<std::pair<Kind, std::string_view>, 4> entries{
        {{Kind::Bool, "Bool"}, {Kind::Int, "Int"}, {Kind::Float, "Float"}, {Kind::Trigger, "Trigger"}}};
};

namespace Zelkit::Fsm {

inline void ZelFsmPreset::PropItem::Fields(Engine::FieldList<PropItem>& f) {
    f.Add("name", &PropItem::name)
        .Add("kind", &PropItem::kind)
        .Add("boolValue", &PropItem::boolValue)
        .Add("intValue", &PropItem::intValue)
        .Add("floatValue", &PropItem::floatValue);
}

} // namespace Zelkit::Fsm
