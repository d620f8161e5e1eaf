/*
 * Keeps a map of config texts in step with a watched JSON file and tells listeners when it is
 * replaced. Start loads once; after that Update adds up time and calls Refresh, which goes on to
 * ReadFile only when the file looks changed. ReadFile parses into a temporary, and only an
 * accepted content replaces the current one and sets the flag that Update turns into a Notify. A
 * content read from the watched file is also written to the cache, which Start falls back on.
 */
#include "engine/services/RemoteConfigStore.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/TextPosition.h"
#include "engine/prefs/AtomicFile.h"

namespace Engine {
namespace {


std::string ValueText(const nlohmann::json& aValue) {
    // dump would put quotes round a string, so strings are taken directly: "fast" gives the four
    // letters alone.
    if (aValue.is_string()) return aValue.get<std::string>();
    return aValue.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

RemoteConfigStore::RemoteConfigStore(std::filesystem::path aFile, std::filesystem::path aCacheFile)
    : _file(std::move(aFile)), _cacheFile(std::move(aCacheFile)) {}

// aOut is assigned only at the very end, so on failure it keeps what it held. Warnings are added
// as keys are met and may be there even when the result is false.
bool RemoteConfigStore::Parse(std::string_view aText, const std::string& aLabel, Content& aOut, std::string& aProblem,
                              std::vector<std::string>& aWarnings) {
    if (aText.size() > kMaxFileBytes) {
        aProblem = fmt::format("{}: larger than {} bytes", aLabel, kMaxFileBytes);
        return false;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(aText);
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1 and may report 0, while LineAndColumn is given an offset
        // from 0: byte 5 becomes offset 4.
        auto [line, column] = LineAndColumn(aText, e.byte > 0 ? e.byte - 1 : 0);
        aProblem = fmt::format("{}:{}:{}: not valid JSON", aLabel, line, column);
        // parse_error derives from this type, so it has to be caught first. What arrives here has
        // no position, such as a number too large for a double.
        return false;
    } catch (const nlohmann::json::exception& e) {
        aProblem = fmt::format("{}: not usable JSON: {}", aLabel, e.what());
        return false;
    }
    if (!document.is_object()) {
        aProblem = aLabel + ": expected an object with \"configs\"";
        return false;
    }
    Content content;
    for (const auto& [key, value] : document.items()) {
        if (key == "configs") {
            if (!value.is_object()) {
                aProblem = aLabel + ": \"configs\" must be an object of key and value";
                return false;
            }
            if (value.size() > kMaxKeys) {
                aProblem = fmt::format("{}: more than {} configs", aLabel, kMaxKeys);
                return false;
            }
            for (const auto& [name, item] : value.items()) {
                // A single null refuses the whole content, not just its key.
                if (item.is_null()) {
                    aProblem = fmt::format("{}: configs.{}: null is not a value", aLabel, name);
                    return false;
                }
                content.configs.emplace(name, ValueText(item));
            }
        } else if (key == "abTest") {
            // The order matters: presence and type are checked before the texts are read. Both ids
            // are set together or not at all, which lets ToText test only the first.
            if (!value.is_object() || !value.contains("id") || !value["id"].is_string() || !value.contains("variant") ||
                !value["variant"].is_string() || value["id"].get<std::string>().empty() ||
                value["variant"].get<std::string>().empty()) {
                aProblem = aLabel + ": \"abTest\" must be {\"id\": text, \"variant\": text}, neither empty";
                return false;
            }
            content.abTestId = value["id"].get<std::string>();
            content.abVariantId = value["variant"].get<std::string>();
        } else {
            aWarnings.push_back(fmt::format("{}: unknown key \"{}\" ignored", aLabel, key));
        }
    }
    aOut = std::move(content);
    return true;
}

std::string RemoteConfigStore::ToText(const Content& aContent) {
    nlohmann::json configs = nlohmann::json::object();
    // Values go out as JSON strings, so a 10 in the file is cached as "10" and reads back as the
    // same text.
    for (const auto& [key, value] : aContent.configs) configs[key] = value;
    nlohmann::json document = {{"configs", configs}};
    if (!aContent.abTestId.empty()) document["abTest"] = {{"id", aContent.abTestId}, {"variant", aContent.abVariantId}};
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool RemoteConfigStore::Save(const std::filesystem::path& aPath, const Content& aContent, std::string& aError) {
    return AtomicFile::Write(aPath, ToText(aContent) + "\n", aError);
}

bool RemoteConfigStore::ReadFile(const std::filesystem::path& aPath, Source aSource) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Content content;
    std::string problem;
    std::vector<std::string> warnings;
    if (!Parse(bytes.str(), aPath.string(), content, problem, warnings)) {
        // _content and _source have not been touched yet, so a bad file changes nothing for the
        // game.
        Log::Warning(problem + (IsReady() ? "; keeping the remote configs read before" : "; no remote configs from it"));
        return false;
    }
    for (const std::string& warning : warnings) Log::Warning(warning);
    _content = std::move(content);
    _source = aSource;
    _notifyPending = true;
    // A content that came from the cache is not written back to it. A failed write only warns, as
    // the new content is already in use.
    if (aSource == Source::File) {
        std::string error;
        if (!Save(_cacheFile, _content, error)) Log::Warning("Remote configs: cannot write the cache: " + error);
    }
    return true;
}

void RemoteConfigStore::Start() {
    Refresh();
    // Also reached when the file exists but was refused, so a broken file at start can still be
    // covered by the cache.
    if (!IsReady() && std::filesystem::exists(_cacheFile)) ReadFile(_cacheFile, Source::Cache);
}

void RemoteConfigStore::Refresh() {
    std::error_code error;
    const bool exists = std::filesystem::is_regular_file(_file, error);
    if (!exists) {
        // Forgetting the file makes it be read again when it returns, even with the same time and
        // size.
        _seenExists = false;  // deleted: the last values stay
        return;
    }
    const auto time = std::filesystem::last_write_time(_file, error);
    const auto size = std::filesystem::file_size(_file, error);
    if (error || (_seenExists && time == _seenTime && size == _seenSize)) return;
    // Noted before reading and whatever the outcome, so a broken file is reported once and not at
    // every poll, until its time or size changes.
    _seenExists = true;
    _seenTime = time;
    _seenSize = size;
    ReadFile(_file, Source::File);
}

void RemoteConfigStore::Update(double aRealDeltaSeconds) {
    _sincePoll += aRealDeltaSeconds;
    if (_sincePoll >= kPollSeconds) {
        // Set to zero rather than reduced, so a frame of 2 seconds causes one poll and not four.
        _sincePoll = 0.0;
        Refresh();
    }
    // Comes after the poll, so a content read in this call is announced in this call.
    if (_notifyPending) Notify();
}

std::string RemoteConfigStore::GetValue(std::string_view aKey, std::string_view aFallback) const {
    // The map's transparent comparison looks the key up without building a string. The result is a
    // copy, so it outlives a later replacement of the content.
    auto it = _content.configs.find(aKey);
    return it == _content.configs.end() ? std::string(aFallback) : it->second;
}

// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
// listener.
int RemoteConfigStore::AddUpdateListener(UpdateDelegate aListener) {
    _listeners.emplace_back(_nextListener, std::move(aListener));
    return _nextListener++;
}

void RemoteConfigStore::RemoveUpdateListener(int aId) {
    std::erase_if(_listeners, [aId](const auto& aEntry) { return aEntry.first == aId; });
}

void RemoteConfigStore::Notify() {
    // Cleared before the calls, so that a listener that calls Refresh and brings in new content
    // leaves the flag set for the next Update.
    _notifyPending = false;
    // A copy: a listener may add or remove listeners.
    std::vector<std::pair<int, UpdateDelegate>> listeners = _listeners;
    for (const auto& entry : listeners) {
        const int id = entry.first;
        // A listener removed by an earlier one in this round is not called, and one added during
        // it waits for the next. An empty delegate is skipped, as calling it would throw.
        bool stillThere = std::any_of(_listeners.begin(), _listeners.end(), [id](const auto& aEntry) { return aEntry.first == id; });
        if (stillThere && entry.second) entry.second();
    }
}

} // namespace Engine
