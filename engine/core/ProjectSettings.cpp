/*
 * Holds a project's tags, 32 layer names and a collision bit mask per layer, and fills them from a
 * JSON file. LoadFromFile builds a second settings object through the same setters that callers
 * use, and moves it over this one only after every section has been accepted. Layers are read
 * before ignored pairs because the pairs name their layers. Layer numbers pass through Index,
 * which keeps the low five bits, so an out-of-range number wraps instead of failing.
 */
#include "engine/core/ProjectSettings.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace Engine {

ProjectSettings::ProjectSettings() {
    _tags = {"Untagged", "MainCamera"};
    _layerNames[0] = "Default";
    // With all bits set, each pair of layers collides until it is switched off.
    _collisionMasks.fill(0xFFFFFFFFu);
}

bool ProjectSettings::HasTag(std::string_view aTag) const {
    return std::find(_tags.begin(), _tags.end(), aTag) != _tags.end();
}

void ProjectSettings::AddTag(std::string aTag) {
    if (!HasTag(aTag)) _tags.push_back(std::move(aTag));
}

int ProjectSettings::NameToLayer(std::string_view aName) const {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (aName.empty()) return -1;
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (_layerNames[static_cast<std::size_t>(i)] == aName) return i;
    return -1;
}

// Index wraps the number: 32 reads layer 0 and -1 reads layer 31.
const std::string& ProjectSettings::LayerToName(int aLayer) const { return _layerNames[Index(aLayer)]; }

void ProjectSettings::SetLayerName(int aLayer, std::string aName) { _layerNames[Index(aLayer)] = std::move(aName); }

bool ProjectSettings::LayersCollide(int aLayerA, int aLayerB) const {
    // Row A is shifted so that B's bit comes last: mask 0xFFFFFFFB with B = 2 gives 0x3FFFFFFE,
    // whose low bit is 0, so the two do not collide.
    return (_collisionMasks[Index(aLayerA)] >> Index(aLayerB)) & 1u;
}

// Writes both rows to keep the matrix symmetric, since LayersCollide reads only the row of its
// first argument. For layers 1 and 3, bit 3 of mask 1 and bit 1 of mask 3 change.
void ProjectSettings::SetLayersCollide(int aLayerA, int aLayerB, bool aCollide) {
    auto set = [](std::uint32_t& mask, std::size_t bit, bool on) {
        if (on) mask |= (1u << bit);
        else mask &= ~(1u << bit);
    };
    set(_collisionMasks[Index(aLayerA)], Index(aLayerB), aCollide);
    set(_collisionMasks[Index(aLayerB)], Index(aLayerA), aCollide);
}

std::string ProjectSettings::LoadFromFile(const std::string& aPath) {
    std::ifstream in(aPath);
    if (!in) return aPath + ": cannot open the project settings";
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return aPath + ": not a JSON object";

    // Starts from the constructor's defaults, so a section absent from the file resets to them
    // rather than keeping its earlier values.
    ProjectSettings next;
    if (doc.contains("tags")) {
        if (!doc["tags"].is_array()) return aPath + ": tags: expected an array of names";
        for (const auto& t : doc["tags"]) {
            if (!t.is_string() || t.get<std::string>().empty()) return aPath + ": tags: every tag is a non-empty string";
            next.AddTag(t.get<std::string>());
        }
    }
    if (doc.contains("layers")) {
        if (!doc["layers"].is_object()) return aPath + ": layers: expected an object of index to name";
        for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
            int index = -1;
            try {
                index = std::stoi(it.key());
            } catch (...) {
            }
            // Printing the number back rejects keys that stoi accepts loosely: "07" parses as 7
            // and "3x" as 3, but neither prints the same. A key that does not parse leaves -1.
            if (index < 0 || index >= kLayerCount || std::to_string(index) != it.key())
                return aPath + ": layers: \"" + it.key() + "\" is not a layer index 0..31";
            if (!it->is_string() || it->get<std::string>().empty())
                return aPath + ": layers: " + it.key() + ": expected a name";
            next.SetLayerName(index, it->get<std::string>());
        }
    }
    if (doc.contains("ignoreCollisions")) {
        if (!doc["ignoreCollisions"].is_array()) return aPath + ": ignoreCollisions: expected an array of layer pairs";
        for (const auto& pair : doc["ignoreCollisions"]) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                return aPath + ": ignoreCollisions: each entry is a pair of layer names";
            int a = next.NameToLayer(pair[0].get<std::string>());
            int b = next.NameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0)
                return aPath + ": ignoreCollisions: unknown layer in [" + pair[0].get<std::string>() + ", " +
                       pair[1].get<std::string>() + "]";
            next.SetLayersCollide(a, b, false);
        }
    }
    *this = std::move(next);
    return {};
}

} // namespace Engine
