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

// The eased progress at aProgress (0 at the start, 1 at the end).
float Evaluate(Ease aEase, float aProgress);

} // namespace Engine
