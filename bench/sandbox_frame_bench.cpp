// The sandbox scene run headless for a fixed number of frames, counting the heap allocations of
// every whole frame (input, physics with its trigger events and their log lines, hooks, tweens,
// scene work) through the global operator new of bench/support/AllocationCounter.h. After the
// warm-up no frame may allocate; the program says how many did and fails if any did. Bullet
// allocates through its own hooks, not operator new: those are counted apart and reported.
// Run: sandbox_frame_bench [frames] (default 1200, of which the first 120 are warm-up).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "game/shell/GameTypes.h"
#include "bench/support/AllocationCounter.h"

namespace {

std::size_t gBulletAllocations = 0;
void* CountedBulletAlloc(std::size_t aSize) {
    ++gBulletAllocations;
    return std::malloc(aSize);
}
void CountedBulletFree(void* aMemory) { std::free(aMemory); }

} // namespace

int main(int aArgc, char** aArgv) {
    // Before Bullet allocates anything: its frees must go to the matching hook.
    btAlignedAllocSetCustom(CountedBulletAlloc, CountedBulletFree);
    const long long frames = aArgc > 1 ? std::max(200LL, std::atoll(aArgv[1])) : 1200;
    constexpr long long kWarmUp = 120;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("sandbox_frame_bench_" + std::to_string(::getpid()));

    Engine::AppOptions options;
    options.appName = "velqor";
    options.assetsDir = VELQOR_ASSETS_DIR;
    options.scene = "Sandbox";
    options.headless = true;
    options.frames = frames;
    options.seed = 7;
    options.dataDir = dataDir.string();

    // The frame delegate runs at the start of each frame: the count since the last call is the
    // whole of the frame before.
    long long frame = 0;
    std::size_t last = 0;
    long long framesAllocating = 0;
    std::size_t allocations = 0;
    std::size_t worst = 0;
    std::size_t lastBullet = 0;
    std::size_t bulletAllocations = 0;
    long long framesBulletAllocating = 0;
    Velqor::RegisterGameTypes();
    Engine::Application app(options);
    app.SetBeforeFrame([&](Engine::World&) {
        const std::size_t now = gAllocations.load();
        if (frame > kWarmUp) {
            const std::size_t inFrame = now - last;
            allocations += inFrame;
            worst = std::max(worst, inFrame);
            if (inFrame != 0) ++framesAllocating;
            bulletAllocations += gBulletAllocations - lastBullet;
            if (gBulletAllocations != lastBullet) ++framesBulletAllocating;
        }
        last = now;
        lastBullet = gBulletAllocations;
        ++frame;
    });
    Engine::Log::SetConsoleEnabled(false);
    const int result = app.Run();
    std::filesystem::remove_all(dataDir);
    if (result != 0) {
        std::printf("the sandbox did not run (exit %d)\n", result);
        return 1;
    }
    const long long counted = frame - kWarmUp - 1;
    std::printf("sandbox frames after warm-up: %lld, allocating: %lld, allocations: %zu (%.3f per frame), worst frame: %zu\n",
                counted, framesAllocating, allocations,
                counted > 0 ? static_cast<double>(allocations) / static_cast<double>(counted) : 0.0, worst);
    std::printf("Bullet's own allocator after warm-up: %zu allocations in %lld frames\n", bulletAllocations,
                framesBulletAllocating);
    if (framesAllocating != 0) {
        std::printf("GOAL MISSED: frames allocated after warm-up (goal: none)\n");
        return 1;
    }
    std::printf("goal met: no frame allocated after warm-up\n");
    return 0;
}
