#pragma once
// A leaf of the JSON document: one value, written bare when it is a canonical integer and as a
// quoted string otherwise; its binary form keeps the narrowest type that reproduces the text.
#include <string>
#include <string_view>

#include "framework/json/ZelJSONItem.h"

namespace Zelkit::Json {

class ZelJSONData final : public ZelJSONItem {
public:
    explicit ZelJSONData(std::string aValue);
    explicit ZelJSONData(const char* aValue);
    explicit ZelJSONData(int aValue);
    explicit ZelJSONData(float aValue);
    explicit ZelJSONData(double aValue);
    explicit ZelJSONData(bool aValue);
    explicit ZelJSONData(Engine::Vector2 aValue);
    explicit ZelJSONData(Engine::Vector3 aValue);
    explicit ZelJSONData(Engine::Quaternion aValue);
    explicit ZelJSONData(Engine::Color aValue);

    std::string ToString() const override;
    std::string Export(std::string_view aPrefix) const override;
    void Serialize(ZelBinaryWriter& aWriter) const override;
};

} // namespace Zelkit::Json
