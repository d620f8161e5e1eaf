/*
 * Turns a series of frame boundaries into timing and allocation figures. Boundary takes
 * differences between successive clock and counter readings and appends one entry per measured
 * frame to three parallel vectors. Compute sorts and sums those without changing them, and Table
 * and Json format the result. Boundaries must arrive in order, since each one closes the frame the
 * previous one opened.
 */
#include "game/runs/BenchmarkReport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

// Both vectors must run in parallel, as Boundary fills them. Allocations 0, 4, 2 with kinds Race,
// Other, Race give for Race: 2 frames, 1.0 per frame, at most 2 in one, 1 allocating.
BenchmarkReport::Allocations BenchmarkReport::Group(const std::vector<std::size_t>& aAllocations,
                                                   const std::vector<FrameKind>& aKinds, FrameKind aWanted) {
    Allocations group;
    std::size_t total = 0;
    for (std::size_t i = 0; i < aAllocations.size(); ++i) {
        if (aKinds[i] != aWanted) continue;
        ++group.frames;
        total += aAllocations[i];
        group.mostInAFrame = std::max(group.mostInAFrame, aAllocations[i]);
        if (aAllocations[i] > 0) ++group.framesAllocating;
    }
    // An empty group keeps perFrame at 0 instead of dividing by zero.
    if (group.frames > 0) group.perFrame = static_cast<double>(total) / static_cast<double>(group.frames);
    return group;
}

// With a warm-up of 2, boundaries 1 and 2 only refresh the last readings, boundary 3 sets the
// starting point, and boundary 4 adds the first measured frame.
void BenchmarkReport::Boundary(double aWallSeconds, std::size_t aAllocations, double aGameSeconds, GameState aState) {
    ++_boundaries;
    // Boundary n closes frame n - 1; frames up to the warm-up count are not measured.
    if (_boundaries == _warmUpFrames + 1) {
        _firstWall = aWallSeconds;
        _firstGame = aGameSeconds;
    } else if (_boundaries > _warmUpFrames + 1) {
        _frameMs.push_back((aWallSeconds - _lastWall) * 1000.0);
        // Both are running totals, so the count passed in must never go down: the unsigned
        // difference would wrap to a huge number.
        _frameAllocations.push_back(aAllocations - _lastAllocations);
        // Scene work at either end of the frame makes it Other; a race that merely stops during
        // the frame still leaves it a race frame.
        const bool race = _frameBeganInRace && !aState.sceneWork;
        // The first race's end is noted below, so here it still says how the frame began.
        _frameKind.push_back(!race ? FrameKind::Other : _firstRaceOver ? FrameKind::Race : FrameKind::FirstRace);
    }
    // Updated during warm-up too, so that the first measured frame has a valid predecessor.
    _lastWall = aWallSeconds;
    _lastAllocations = aAllocations;
    _lastGame = aGameSeconds;
    // Tracked from the very first boundary, so a first race that ends within the warm-up leaves
    // the FirstRace group empty and later races count as Race.
    if (aState.raceRunning) _raceSeen = true;
    else if (_raceSeen) _firstRaceOver = true;
    _frameBeganInRace = aState.raceRunning && !aState.sceneWork;
}

BenchmarkReport::Figures BenchmarkReport::Compute() const {
    Figures figures;
    rusage usage{};
    // Read before the early return below, so peak memory is reported even when no frame was
    // measured. Linux gives ru_maxrss in KiB already.
    if (::getrusage(RUSAGE_SELF, &usage) == 0) figures.peakMemoryKiB = usage.ru_maxrss;
    if (_frameMs.empty()) return figures;

    // A sorted copy, because _frameMs must keep its order alongside the other two vectors.
    std::vector<double> sorted = _frameMs;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double aFraction) {
        // Nearest-rank pick without interpolation: with 250 frames, 0.5 takes index 125 and 0.99
        // takes index 247. The min keeps the index inside the vector.
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(aFraction * static_cast<double>(sorted.size())))];
    };
    figures.frames = static_cast<std::int64_t>(sorted.size());
    figures.medianMs = at(0.5);
    figures.p99Ms = at(0.99);
    // With 250 frames the mean covers the last 2 entries; below 200 frames it is just the single
    // slowest one, and never zero entries. A mean of 25 ms then reads as 40 fps.
    std::size_t slowest = std::max<std::size_t>(1, sorted.size() / 100);
    figures.onePercentLowMs = std::accumulate(sorted.end() - static_cast<std::ptrdiff_t>(slowest), sorted.end(), 0.0) /
                              static_cast<double>(slowest);
    figures.onePercentLowFps = figures.onePercentLowMs > 0.0 ? 1000.0 / figures.onePercentLowMs : 0.0;
    // Runs from the end of warm-up to the last boundary, the same span the measured frames cover.
    // 60 game seconds in 20 wall seconds give 3.
    double wall = _lastWall - _firstWall;
    figures.gameSecondsPerWallSecond = wall > 0.0 ? (_lastGame - _firstGame) / wall : 0.0;
    std::size_t allocations = std::accumulate(_frameAllocations.begin(), _frameAllocations.end(), std::size_t{0});
    // Not empty here: Boundary fills it together with _frameMs, which was checked above.
    figures.allocationsPerFrame = static_cast<double>(allocations) / static_cast<double>(_frameAllocations.size());
    figures.mostAllocationsInAFrame = *std::max_element(_frameAllocations.begin(), _frameAllocations.end());
    figures.raceFrames = Group(_frameAllocations, _frameKind, FrameKind::Race);
    figures.firstRaceFrames = Group(_frameAllocations, _frameKind, FrameKind::FirstRace);
    figures.otherFrames = Group(_frameAllocations, _frameKind, FrameKind::Other);
    return figures;
}

namespace {

std::string StartLine(const char* aCase, const std::optional<double>& aSeconds) {
    char line[160];
    if (aSeconds) std::snprintf(line, sizeof line, "  start, %-19s%10.3f s to the first frame\n", aCase, *aSeconds);
    else std::snprintf(line, sizeof line, "  start, %-19s     not measured (the run failed: see the log)\n", aCase);
    return line;
}

// Keeps the key in the JSON with a null, so a start that was not measured differs from one of 0
// seconds.
nlohmann::json SecondsOrNull(const std::optional<double>& aSeconds) {
    return aSeconds ? nlohmann::json(*aSeconds) : nlohmann::json(nullptr);
}

} // namespace

std::string BenchmarkReport::Table(const Figures& aFigures, int aLevels) {
    auto group = [](const char* aName, const Allocations& aGroup) {
        char line[160];
        std::snprintf(line, sizeof line, "    %-24s%10.2f (%lld frames, %lld allocating, most in one: %zu)\n", aName,
                      aGroup.perFrame, static_cast<long long>(aGroup.frames), static_cast<long long>(aGroup.framesAllocating),
                      aGroup.mostInAFrame);
        return std::string(line);
    };
    char head[640];
    std::snprintf(head, sizeof head,
                  "benchmark: %d levels, %lld frames measured after warm-up\n"
                  "  frame time median         %10.3f ms\n"
                  "  frame time p99            %10.3f ms\n"
                  "  1 %% low                   %10.3f ms (%.1f fps)\n"
                  "  game s per wall s         %10.2f\n"
                  "  allocations per frame     %10.2f (most in one frame: %zu)\n",
                  aLevels, static_cast<long long>(aFigures.frames), aFigures.medianMs, aFigures.p99Ms, aFigures.onePercentLowMs,
                  aFigures.onePercentLowFps, aFigures.gameSecondsPerWallSecond, aFigures.allocationsPerFrame,
                  aFigures.mostAllocationsInAFrame);
    char memory[80];
    // KiB to MiB: 524288 prints as 512.0.
    std::snprintf(memory, sizeof memory, "  peak memory               %10.1f MiB\n", static_cast<double>(aFigures.peakMemoryKiB) / 1024.0);
    return head + group("race frames", aFigures.raceFrames) + group("first race's frames", aFigures.firstRaceFrames) +
           group("load and other frames", aFigures.otherFrames) + memory + StartLine("headless", aFigures.headlessStartSeconds) +
           StartLine("windowed", aFigures.windowedStartSeconds);
}

nlohmann::json BenchmarkReport::Json(const Figures& aFigures, int aLevels) {
    auto group = [](const Allocations& aGroup) {
        return nlohmann::json{{"frames", aGroup.frames},
                              {"allocationsPerFrame", aGroup.perFrame},
                              {"mostAllocationsInAFrame", aGroup.mostInAFrame},
                              {"framesAllocating", aGroup.framesAllocating}};
    };
    return {{"levels", aLevels},
            {"frames", aFigures.frames},
            {"frameTimeMedianMs", aFigures.medianMs},
            {"frameTimeP99Ms", aFigures.p99Ms},
            {"onePercentLowMs", aFigures.onePercentLowMs},
            {"onePercentLowFps", aFigures.onePercentLowFps},
            {"gameSecondsPerWallSecond", aFigures.gameSecondsPerWallSecond},
            {"allocationsPerFrame", aFigures.allocationsPerFrame},
            {"mostAllocationsInAFrame", aFigures.mostAllocationsInAFrame},
            {"raceFrames", group(aFigures.raceFrames)},
            {"firstRaceFrames", group(aFigures.firstRaceFrames)},
            {"loadAndOtherFrames", group(aFigures.otherFrames)},
            {"peakMemoryKiB", aFigures.peakMemoryKiB},
            {"startHeadlessSeconds", SecondsOrNull(aFigures.headlessStartSeconds)},
            {"startWindowedSeconds", SecondsOrNull(aFigures.windowedStartSeconds)}};
}
