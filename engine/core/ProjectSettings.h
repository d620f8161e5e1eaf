#pragma once
// Tags, layers and the layer collision matrix of the project.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ProjectSettings {
public:
    static constexpr int kLayerCount = 32;

    ProjectSettings();

    // Reads the settings file; on any error nothing changes and the error text is returned.
    std::string LoadFromFile(const std::string& aPath);

    bool HasTag(std::string_view aTag) const;
    const std::vector<std::string>& Tags() const { return _tags; }
    void AddTag(std::string aTag);

    // -1 when no layer has that name.
    int NameToLayer(std::string_view aName) const;
    const std::string& LayerToName(int aLayer) const;
    void SetLayerName(int aLayer, std::string aName);

    bool LayersCollide(int aLayerA, int aLayerB) const;
    void SetLayersCollide(int aLayerA, int aLayerB, bool aCollide);
    std::uint32_t CollisionMask(int aLayer) const { return _collisionMasks[Index(aLayer)]; }

private:
    static std::size_t Index(int aLayer) { return static_cast<std::size_t>(aLayer & (kLayerCount - 1)); }

    std::vector<std::string> _tags;
    std::array<std::string, kLayerCount> _layerNames;
    std::array<std::uint32_t, kLayerCount> _collisionMasks;
};

} // namespace Engine
