#pragma once
// Remote configuration read from a local file standing in for the service:
//   { "configs": { "BoardSpeed": "fast", "CoinValue": 10, "Shop": {"enabled": true} },
//     "abTest": { "id": "speed_test", "variant": "fast" } }
// Values are text to the game: strings as they are, numbers and booleans as their JSON text,
// objects and arrays as compact JSON. The file is polled (size and time) twice a second of real
// time; a good new content replaces the old, is cached beside the queues and raises the update
// notification; a broken one is reported with its line and column and the last good content is
// kept. Without the file the cache of an earlier run serves; with neither, the store is not
// ready. The first notification comes at the first update, not at Start. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class RemoteConfigStore {
public:
    using UpdateDelegate = std::function<void()>;
    enum class Source { None, File, Cache };

    struct Content {
        std::map<std::string, std::string, std::less<>> configs;
        std::string abTestId;
        std::string abVariantId;
    };

    static constexpr std::size_t kMaxFileBytes = 256 * 1024;
    static constexpr std::size_t kMaxKeys = 1000;
    static constexpr double kPollSeconds = 0.5;

    RemoteConfigStore(std::filesystem::path aFile, std::filesystem::path aCacheFile);

    // Reads the file, or else the cache.
    void Start();
    // Once a frame: delivers a pending notification and polls the file when due.
    void Update(double aRealDeltaSeconds);
    // Checks the file now (on resume).
    void Refresh();

    bool IsReady() const { return _source != Source::None; }
    Source GetSource() const { return _source; }
    std::string GetValue(std::string_view aKey, std::string_view aFallback) const;
    // The whole content as compact JSON with sorted keys.
    std::string ContentText() const { return ToText(_content); }
    const Content& GetContent() const { return _content; }

    int AddUpdateListener(UpdateDelegate aListener);
    void RemoveUpdateListener(int aId);

    // Reads a content; false with the problem ("<label>:<line>:<column>: ...") when it cannot be
    // used. Warnings are for parts that are ignored (unknown keys).
    static bool Parse(std::string_view aText, const std::string& aLabel, Content& aOut, std::string& aProblem,
                      std::vector<std::string>& aWarnings);
    static std::string ToText(const Content& aContent);
    // Writes a content to a file atomically (the tool's edits, the cache).
    static bool Save(const std::filesystem::path& aPath, const Content& aContent, std::string& aError);

private:
    bool ReadFile(const std::filesystem::path& aPath, Source aSource);
    void Notify();

    std::filesystem::path _file;
    std::filesystem::path _cacheFile;
    Content _content;
    Source _source = Source::None;
    std::filesystem::file_time_type _seenTime{};
    std::uintmax_t _seenSize = 0;
    bool _seenExists = false;
    double _sincePoll = 0.0;
    bool _notifyPending = false;
    std::vector<std::pair<int, UpdateDelegate>> _listeners;
    int _nextListener = 1;
};

} // namespace Engine
