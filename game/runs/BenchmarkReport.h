#pragma once
// The benchmark mode's figures, gathered frame by frame while the game runs: each frame's wall
// time and heap allocations (from one frame boundary to the next), the game time it simulated, and
// the process's peak resident memory at the end. Frames before the warm-up count are left out, so
// start-up and the first level load do not weigh on a race's figures. Allocations are also told
// apart for race frames (the race running, no scene loading or unloading) and the others (level
// loads and switches, the screens between races), so the figure says whether a race frame
// allocates; the first race's frames are the warm-up of that figure (every pool, list and queue
// meets its first use there) and have a group of their own. Start-up has figures of its own, from runs of one frame that the caller times.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class BenchmarkReport {
public:
    explicit BenchmarkReport(std::int64_t aWarmUpFrames) : _warmUpFrames(aWarmUpFrames) {}

    // The game as it stands at a frame boundary.
    struct GameState {
        bool raceRunning = false;  // the race is under way (state Run)
        bool sceneWork = false;    // a scene load or unload is queued or under way
    };

    // Called at every frame boundary with the wall clock, the allocations made so far, the game
    // seconds simulated so far (unscaled) and the game's state. The frame that ends here was a race
    // frame when it began with the race running and no scene work, and ends with no scene work.
    void Boundary(double aWallSeconds, std::size_t aAllocations, double aGameSeconds, GameState aState);

    // Allocations over a group of measured frames.
    struct Allocations {
        std::int64_t frames = 0;
        double perFrame = 0.0;
        std::size_t mostInAFrame = 0;
        std::int64_t framesAllocating = 0;  // frames with at least one
    };

    struct Figures {
        std::int64_t frames = 0;          // measured frames (after warm-up)
        double medianMs = 0.0;
        double p99Ms = 0.0;
        double onePercentLowMs = 0.0;     // mean of the slowest 1 % of frames
        double onePercentLowFps = 0.0;
        double gameSecondsPerWallSecond = 0.0;
        double allocationsPerFrame = 0.0;  // over every measured frame
        std::size_t mostAllocationsInAFrame = 0;
        Allocations raceFrames;            // the race running, no scene work, after the first race
        Allocations firstRaceFrames;       // the same in the first race
        Allocations otherFrames;           // level loads and switches, screens between races
        long peakMemoryKiB = 0;           // the process's peak resident set
        // Seconds from the start of a run to the end of its first frame (drawn when windowed), set
        // by the caller; null when not measured.
        std::optional<double> headlessStartSeconds;
        std::optional<double> windowedStartSeconds;
    };
    // The figures so far; peak memory is read from the process now.
    Figures Compute() const;

    static std::string Table(const Figures& aFigures, int aLevels);
    static nlohmann::json Json(const Figures& aFigures, int aLevels);

private:
    enum class FrameKind : unsigned char { FirstRace, Race, Other };
    static Allocations Group(const std::vector<std::size_t>& aAllocations, const std::vector<FrameKind>& aKinds,
                             FrameKind aWanted);

    std::int64_t _warmUpFrames;
    std::int64_t _boundaries = 0;
    double _lastWall = 0.0;
    std::size_t _lastAllocations = 0;
    double _firstWall = 0.0, _firstGame = 0.0;  // at the end of warm-up
    double _lastGame = 0.0;
    bool _frameBeganInRace = false;  // the frame under way began with the race running and no scene work
    bool _raceSeen = false;
    bool _firstRaceOver = false;     // a race ran, then the game left it
    std::vector<double> _frameMs;
    std::vector<std::size_t> _frameAllocations;
    std::vector<FrameKind> _frameKind;  // per measured frame
};
