/*
 * Declares a capsule collider that keeps its unscaled measurements, together with the axis type
 * and the names that go with its values.
 */
#pragma once
// A capsule along a local axis: `height` end to end (caps included), `radius`, centred at `center`.
#include "engine/physics/Collider.h"
#include "engine/scene/FieldCodec.h"

namespace Engine {

enum class CapsuleDirection { X, Y, Z };

// Pairs each axis with its text name. A new enumerator needs an entry here and a larger array
// size.
template <>
struct EnumNames<CapsuleDirection> {
    static constexpr std::array<std::pair<CapsuleDirection, std::string_view>, 3> entries{
        {{CapsuleDirection::X, "X"}, {CapsuleDirection::Y, "Y"}, {CapsuleDirection::Z, "Z"}}};
};

class CapsuleCollider : public Collider {
public:
    static void Fields(FieldList<CapsuleCollider>& aFields);

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 aCenter);
    float Radius() const { return _radius; }
    void SetRadius(float aRadius);
    float Height() const { return _height; }
    void SetHeight(float aHeight);
    CapsuleDirection Direction() const { return _direction; }
    void SetDirection(CapsuleDirection aDirection);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 aScale) override;
    // The centre is reported separately because CreateShape builds the capsule around its own
    // origin.
    Vector3 LocalCenter() const override { return _center; }

private:
    Vector3 _center;
    float _radius = 0.5f;
    // With the default radius of 0.5 this leaves a straight part of 1 between the caps.
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

} // namespace Engine
