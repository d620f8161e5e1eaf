#pragma once
// How one run of the application is set up, as read from the command line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A PNG of one frame of the run: frame 1 is the first.
struct FrameScreenshot {
    long long frame = 0;
    std::string path;
};

// Reads "FRAME:PATH" (a positive frame number, a non-empty path); false with aError naming the fault.
bool ParseFrameScreenshot(std::string_view aText, FrameScreenshot& aOut, std::string& aError);

struct AppOptions {
    std::string appName = "app";       // names the data and log folders
    std::string assetsDir;             // the folder holding scenes/ and resources/
    std::string scene = "Main";        // main scene, under assets/scenes/<scene>.json
    bool headless = false;             // no window: fixed steps, never sleeps
    bool fixedStep = false;            // a window's frames advance the game by fixed steps at the step's
                                       // rate and loads finish on the same frames as headless, so a
                                       // recorded timeline replays headless frame for frame
    long long frames = 0;              // stop after this many frames; 0 runs until quit
    std::optional<std::uint64_t> seed;
    std::string dataDir;               // preferences and queues; empty: the platform default
    bool resetProgress = false;
    std::string screenshot;            // PNG of the last frame
    std::vector<FrameScreenshot> screenshotsAt;  // PNGs of chosen frames, written right after them
    std::string inputScript;           // input timeline file played instead of the devices
    bool noAnalytics = false;          // analytics events are not queued
    bool analyticsDryRun = false;      // analytics events are checked and logged, not queued
    bool analyticsVerbose = false;     // every analytics event's JSON in the log
    bool testAds = false;              // a local test ad network instead of none
    int width = 414;
    int height = 896;
};

} // namespace Engine
