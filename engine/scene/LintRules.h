#pragma once
// Content rules for the asset checker that catch authoring traps the loader accepts: a field left
// at a default that is rarely what a scene wants, and a listening component placed where the
// physics never calls it. Each rule reads the scene and template files as written (an entry that
// instances a template is left to the template's own file) and reports
// "file: object/path: field: what is wrong".
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/AssetLint.h"

namespace Engine {

class Component;

// Every component entry of aType that does not set aField (so keeps the type's default) is a
// problem, explained by aWhy. aApplies picks the files the rule covers (all when empty).
AssetLint::ContentRule DefaultFieldRule(std::string aType, std::string aField, std::string aWhy,
                                        std::function<bool(const std::filesystem::path&)> aApplies = {});

// Contacts and triggers reach only the objects of the components that route them (a collider's own
// object and the object of the body it moves with). A component of one of aListenerTypes on an
// object with no component that passes aRoutesCallbacks never hears them.
AssetLint::ContentRule CallbackRouteRule(std::vector<std::string> aListenerTypes,
                                         std::function<bool(const Component&)> aRoutesCallbacks);

} // namespace Engine
