/*
 * Compares, clamps, interpolates and measures numbers and vectors without keeping state. Vector
 * Equal and Lerp apply the scalar form to each component, Remap chains LerpInv into Lerp, and
 * Limit and LerpClamped share the clamp in TrimToRange.
 */
#include "framework/utils/ZelMath.h"

#include <cmath>

namespace Zelkit::Utils {

bool ZelMath::InRange(float aValue, float aLower, float aUpper) { return aLower < aValue && aValue < aUpper; }

float ZelMath::Closest(float aValue, float aOut1, float aOut2) {
    return std::fabs(aValue - aOut2) <= std::fabs(aValue - aOut1) ? aOut2 : aOut1;
}

// aLimit must not be negative, or the two bounds passed on would be the wrong way round.
float ZelMath::Limit(float aValue, float aLimit) { return TrimToRange(aValue, -aLimit, aLimit); }

bool ZelMath::Equal(float aA, float aB, float aDiff) { return std::fabs(aA - aB) <= aDiff; }

bool ZelMath::Equal(Engine::Vector2 aA, Engine::Vector2 aB, float aDiff) {
    // Each axis is held to aDiff on its own, so equal points may be slightly further apart than
    // aDiff in a straight line.
    return Equal(aA.x, aB.x, aDiff) && Equal(aA.y, aB.y, aDiff);
}

bool ZelMath::Equal(Engine::Vector3 aA, Engine::Vector3 aB, float aDiff) {
    return Equal(aA.x, aB.x, aDiff) && Equal(aA.y, aB.y, aDiff) && Equal(aA.z, aB.z, aDiff);
}

float ZelMath::Remap(float aValue, float aLower1, float aUpper1, float aLower2, float aUpper2) {
    // Mapping 5 from 0..10 onto 100..200 gives 0.5, then 150; 15 gives 1.5, then 250, as nothing
    // is clamped.
    return Lerp(aLower2, aUpper2, LerpInv(aLower1, aUpper1, aValue));
}

float ZelMath::TrimToRange(float aValue, float aLower, float aUpper) {
    if (aValue > aUpper) return aUpper;
    if (aValue < aLower) return aLower;
    return aValue;
}

// Weighting both bounds returns aUpper exactly at 1, which adding a scaled difference to aLower
// may miss through rounding.
float ZelMath::Lerp(float aLower, float aUpper, float aValue) { return (1.0f - aValue) * aLower + aValue * aUpper; }

float ZelMath::LerpClamped(float aLower, float aUpper, float aValue) {
    return Lerp(aLower, aUpper, TrimToRange(aValue, 0.0f, 1.0f));
}

// The bounds must differ, since their difference is the divisor.
float ZelMath::LerpInv(float aLower, float aUpper, float aValue) { return (aValue - aLower) / (aUpper - aLower); }

Engine::Vector2 ZelMath::Lerp(Engine::Vector2 aLower, Engine::Vector2 aUpper, float aCoef) {
    return {Lerp(aLower.x, aUpper.x, aCoef), Lerp(aLower.y, aUpper.y, aCoef)};
}

float ZelMath::Distance(float aX, float aY) { return std::sqrt(aX * aX + aY * aY); }

float ZelMath::Distance(Engine::Vector2 aA) { return Distance(aA.x, aA.y); }

float ZelMath::Distance(Engine::Vector2 aA, Engine::Vector2 aB) { return Distance(aB.x - aA.x, aB.y - aA.y); }

float ZelMath::Max(float aA, float aB) { return aA > aB ? aA : aB; }
int ZelMath::Max(int aA, int aB) { return aA > aB ? aA : aB; }
float ZelMath::Min(float aA, float aB) { return aA < aB ? aA : aB; }
int ZelMath::Min(int aA, int aB) { return aA < aB ? aA : aB; }

Engine::Vector2 ZelMath::Resize(float aWidth, float aHeight, float aMaxWidth, float aMaxHeight) {
    // Beyond this test some side overshoots; with positive maxima, the side divided by below is
    // then above zero.
    if (aWidth <= aMaxWidth && aHeight <= aMaxHeight) return {aWidth, aHeight};
    // Fit the side that overshoots by the larger ratio (aWidth / aMaxWidth against
    // aHeight / aMaxHeight, compared without dividing); the other side then fits as well.
    if (aWidth * aMaxHeight >= aHeight * aMaxWidth) return {aMaxWidth, aHeight * aMaxWidth / aWidth};
    // For 400 by 600 within 200 by 200, 80000 is less than 120000, so the height becomes 200 and
    // the width about 133.3.
    return {aWidth * aMaxHeight / aHeight, aMaxHeight};
}

} // namespace Zelkit::Utils
