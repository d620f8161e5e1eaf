/*
 * Gives the service tests a folder of their own on disk and a clock under their control.
 * TempFolder ties the folder's life to a scope, and ManualClock hands out ServiceClock objects
 * that share its time and id counter.
 */
#pragma once
// A temporary data folder and fixed clocks for the service client tests.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/services/ServiceClock.h"

namespace ServiceTest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velqor-services-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the path is taken from `pattern` after
        // the call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        _path = pattern;
    }
    ~TempFolder() {
        // The error code overload is used because an exception leaving a destructor would end the
        // program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Clocks that only move when told; ids numbered in order.
struct ManualClock {
    std::shared_ptr<std::int64_t> unixMs = std::make_shared<std::int64_t>(1'700'000'000'000);
    std::shared_ptr<double> seconds = std::make_shared<double>(100.0);
    std::shared_ptr<int> ids = std::make_shared<int>(0);

    Engine::ServiceClock Clock() const {
        Engine::ServiceClock clock;
        // The lambdas share ownership of the values, so a clock sees later Advance calls and may
        // outlive the ManualClock.
        clock.unixMilliseconds = [ms = unixMs] { return *ms; };
        clock.monotonicSeconds = [s = seconds] { return *s; };
        clock.newUuid = [n = ids] {
            // The counter's last digit keeps the text at 36 characters, so ids repeat after ten.
            const std::string text = "00000000-0000-4000-8000-" + std::string(11, '0') + std::to_string((*n)++ % 10);
            Engine::Uuid id;
            std::copy(text.begin(), text.end(), id.text.begin());
            return id;
        };
        return clock;
    }
    void Advance(double aSeconds) const {
        *seconds += aSeconds;
        *unixMs += static_cast<std::int64_t>(aSeconds * 1000.0);
    }
};

inline std::string ReadFile(const std::filesystem::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace ServiceTest
