#pragma once
// Easing curves for tweens: the standard Penner forms, each mapping progress 0..1 to 0..1
// (back overshoots on the way).
namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCircular,
    OutCircular,
    InOutCircular,
    InBack,
    OutBack,
    InOutBack,
};

// What a tween uses until SetEase changes it.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Maps progress (0 at the start, 1 at the end) to eased progress.
using EaseFunction = float (*)(float aProgress);

// The function of an ease (linear for a value outside the enumeration).
EaseFunction FunctionOf(Ease aEase);

// The eased progress at aProgress.
float Evaluate(Ease aEase, float aProgress);

} // namespace Engine
