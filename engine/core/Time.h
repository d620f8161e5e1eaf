#pragma once
// Game clocks. The main loop advances them once a frame; physics steps run in scaled time.
#include <algorithm>
#include <chrono>
#include <cstdint>

namespace Engine {

class Time {
public:
    static constexpr float kDefaultFixedStep = 1.0f / 60.0f;
    static constexpr float kDefaultMaximumDelta = 1.0f / 3.0f;

    // Starts a new frame that lasted aRealSeconds of real time (clamped to the maximum step).
    void BeginFrame(double aRealSeconds) {
        float real = static_cast<float>(std::clamp(aRealSeconds, 0.0, static_cast<double>(_maximumDeltaTime)));
        _unscaledDeltaTime = real;
        _deltaTime = real * _timeScale;
        // The real clock counts all of the time, also what the clamp left out of the step.
        _realtime += std::max(aRealSeconds, 0.0);
        _time += _deltaTime;
        _fixedAccumulator += _deltaTime;
        ++_frameCount;
    }
    // Accounts one physics step of scaled time; returns false when no further step is due this frame.
    bool ConsumeFixedStep() {
        // A small tolerance keeps a frame of exactly one step from drifting into zero steps.
        if (_fixedAccumulator + 1e-7 < _fixedDeltaTime) return false;
        _fixedAccumulator -= _fixedDeltaTime;
        _fixedTime += _fixedDeltaTime;
        return true;
    }

    // Scaled length of this frame; inside a physics step, the fixed step.
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float aSeconds);
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float aScale);                            // negative values are taken as 0
    double TimeSinceStart() const { return _time; }             // scaled
    double RealtimeSinceStart() const { return _realtime; }     // unscaled and unclamped
    double FixedTime() const { return _fixedTime; }             // scaled time at the current physics step
    std::int64_t FrameCount() const { return _frameCount; }
    int TargetFrameRate() const { return _targetFrameRate; }    // <= 0: as fast as possible
    void SetTargetFrameRate(int aFramesPerSecond) { _targetFrameRate = aFramesPerSecond; }
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float aSeconds) { _maximumDeltaTime = aSeconds; }
    bool InFixedStep() const { return _inFixedStep; }
    void SetInFixedStep(bool aInside) { _inFixedStep = aInside; }

    // Static facade over the current world's clocks.
    static Time& Current();

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime = kDefaultFixedStep;
    float _timeScale = 1.0f;
    float _maximumDeltaTime = kDefaultMaximumDelta;
    double _time = 0.0;
    double _realtime = 0.0;
    double _fixedTime = 0.0;
    double _fixedAccumulator = 0.0;
    std::int64_t _frameCount = 0;
    int _targetFrameRate = -1;
    bool _inFixedStep = false;
};

// Measures elapsed real time.
class Stopwatch {
public:
    void Restart() { _start = Clock::now(); _running = true; _accumulated = {}; }
    void Stop() { if (_running) { _accumulated += Clock::now() - _start; _running = false; } }
    void Reset() { _running = false; _accumulated = {}; }
    long long ElapsedMilliseconds() const {
        auto total = _accumulated + (_running ? Clock::now() - _start : Clock::duration{});
        return std::chrono::duration_cast<std::chrono::milliseconds>(total).count();
    }
    bool IsRunning() const { return _running; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _start{};
    Clock::duration _accumulated{};
    bool _running = false;
};

} // namespace Engine
