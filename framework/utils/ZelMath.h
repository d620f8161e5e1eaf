#pragma once
// Scalar and 2D/3D vector maths in single precision. The interpolations are unclamped unless
// their name says otherwise: a coefficient outside [0, 1] extrapolates.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Zelkit::Utils {

class ZelMath {
public:
    ZelMath() = delete;

    static constexpr float DefaultTolerance = 0.00001f;

    // aLower < aValue < aUpper.
    static bool InRange(float aValue, float aLower, float aUpper);
    // Whichever of the two is nearer aValue; aOut2 on a tie.
    static float Closest(float aValue, float aOut1, float aOut2);
    // aValue clamped to [-aLimit, aLimit].
    static float Limit(float aValue, float aLimit);

    static bool Equal(float aA, float aB, float aDiff = DefaultTolerance);
    static bool Equal(Engine::Vector2 aA, Engine::Vector2 aB, float aDiff = DefaultTolerance);
    static bool Equal(Engine::Vector3 aA, Engine::Vector3 aB, float aDiff = DefaultTolerance);

    // Maps aValue from [aLower1, aUpper1] onto [aLower2, aUpper2].
    static float Remap(float aValue, float aLower1, float aUpper1, float aLower2, float aUpper2);
    // aUpper above aUpper, else aLower below aLower, else aValue (the upper bound is tested first).
    static float TrimToRange(float aValue, float aLower, float aUpper);

    static float Lerp(float aLower, float aUpper, float aValue);
    static float LerpClamped(float aLower, float aUpper, float aValue);
    // Where aValue lies between the bounds: 0 at aLower, 1 at aUpper.
    static float LerpInv(float aLower, float aUpper, float aValue);
    static Engine::Vector2 Lerp(Engine::Vector2 aLower, Engine::Vector2 aUpper, float aCoef);

    static float Distance(float aX, float aY);
    static float Distance(Engine::Vector2 aA);
    static float Distance(Engine::Vector2 aA, Engine::Vector2 aB);

    static float Max(float aA, float aB);
    static int Max(int aA, int aB);
    static float Min(float aA, float aB);
    static int Min(int aA, int aB);

    // The size scaled down, keeping its proportions, to fit within the maximum; unchanged when it
    // already fits.
    static Engine::Vector2 Resize(float aWidth, float aHeight, float aMaxWidth, float aMaxHeight);
};

} // namespace Zelkit::Utils
