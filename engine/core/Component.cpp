#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace Engine {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
World& Component::GetWorld() const { return _gameObject->GetWorld(); }
const std::string& Component::Tag() const { return _gameObject->Tag(); }
bool Component::CompareTag(std::string_view aTag) const { return _gameObject->CompareTag(aTag); }

} // namespace Engine
