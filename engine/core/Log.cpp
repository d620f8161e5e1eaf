#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace Engine {
namespace {

struct SinkSlot {
    int id;
    Log::Sink sink;
    bool removed = false;
};

// A terminal colour escape, kept without a heap string: "\x1b[38;2;255;255;255m" at most.
struct ColourEscapeText {
    char text[24] = {};
    std::size_t size = 0;
    std::string_view View() const { return {text, size}; }
};

struct LogState {
    // Recursive, so that a sink may add or remove sinks, or log, while the entry is dispatched.
    std::recursive_mutex mutex;
    std::vector<std::shared_ptr<SinkSlot>> sinks;
    int nextSinkId = 1;
    bool consoleEnabled = true;
    int fileDescriptor = -1;
    Log::ContextFormatterFunction contextFormatter = nullptr;
    // Reused from entry to entry, so that writing one allocates nothing once they have grown.
    std::string line;
    std::vector<ColourEscapeText> colours;
    // One copy of the sink list per nesting level of Write (a sink may log).
    std::vector<std::vector<std::shared_ptr<SinkSlot>>> sinkCopies;
    std::size_t dispatchDepth = 0;
};

LogState& State() {
    // Never destroyed, so that code running while the process exits can still log.
    static LogState* const state = new LogState;
    return *state;
}

constexpr std::string_view kResetAll = "\x1b[0m";
constexpr std::string_view kBoldOn = "\x1b[1m";
constexpr std::string_view kBoldOff = "\x1b[22m";
constexpr std::string_view kDefaultColour = "\x1b[39m";

int HexDigit(char aChar) {
    if (aChar >= '0' && aChar <= '9') return aChar - '0';
    if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
    if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
    return -1;
}

// "#rrggbb" as a 24-bit foreground colour escape; nothing for any other value.
std::optional<ColourEscapeText> ColourEscape(std::string_view aValue) {
    if (aValue.size() != 7 || aValue[0] != '#') return std::nullopt;
    int channels[3];
    for (int channel = 0; channel < 3; ++channel) {
        const int high = HexDigit(aValue[1 + channel * 2]);
        const int low = HexDigit(aValue[2 + channel * 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[channel] = high * 16 + low;
    }
    ColourEscapeText escape;
    escape.size = fmt::format_to_n(escape.text, sizeof escape.text, "\x1b[38;2;{};{};{}m", channels[0], channels[1],
                                   channels[2])
                      .size;
    return escape;
}

// Renders the rich-text tags of one text, either as ANSI escapes or by leaving them out.
// Anything between '<' and '>' that is not one of the tags stays as written.
class RichTextRenderer {
public:
    // aColours holds the open colour tags' escapes while a text renders; its storage is reused.
    RichTextRenderer(std::string& aOut, bool aColour, std::vector<ColourEscapeText>& aColours)
        : _out(aOut), _colour(aColour), _colours(aColours) {}

    void Render(std::string_view aText) {
        _colours.clear();
        std::size_t index = 0;
        while (index < aText.size()) {
            if (aText[index] == '<') {
                const std::size_t close = aText.find('>', index + 1);
                if (close != std::string_view::npos && Apply(aText.substr(index + 1, close - index - 1))) {
                    index = close + 1;
                    continue;
                }
            }
            _out += aText[index];
            ++index;
        }
        // An unclosed tag must not colour whatever the terminal shows next.
        if (_colour && (_boldDepth > 0 || !_colours.empty())) _out += kResetAll;
    }

private:
    bool Apply(std::string_view aTag) {
        if (aTag == "b") {
            if (_boldDepth++ == 0) Emit(kBoldOn);
            return true;
        }
        if (aTag == "/b") {
            if (_boldDepth > 0 && --_boldDepth == 0) Emit(kBoldOff);
            return true;
        }
        if (aTag.starts_with("color=")) {
            // A value we cannot show keeps the current colour, so its closing tag still pairs up.
            const std::optional<ColourEscapeText> escape = ColourEscape(aTag.substr(6));
            _colours.push_back(escape ? *escape : CurrentColour());
            if (escape) Emit(escape->View());
            return true;
        }
        if (aTag == "/color") {
            if (!_colours.empty()) _colours.pop_back();
            Emit(CurrentColour().View());
            return true;
        }
        return aTag.starts_with("size=") || aTag == "/size";  // the console has one text size
    }

    ColourEscapeText CurrentColour() const {
        if (!_colours.empty()) return _colours.back();
        ColourEscapeText escape;
        std::memcpy(escape.text, kDefaultColour.data(), kDefaultColour.size());
        escape.size = kDefaultColour.size();
        return escape;
    }

    void Emit(std::string_view aEscape) {
        if (_colour) _out += aEscape;
    }

    std::string& _out;
    bool _colour;
    int _boldDepth = 0;
    std::vector<ColourEscapeText>& _colours;  // escapes of the open colour tags, innermost last
};

void AppendContextSuffix(const LogEntry& aEntry, std::string& aOut) {
    const Log::ContextFormatterFunction formatter = State().contextFormatter;
    if (aEntry.context == nullptr || formatter == nullptr) return;
    aOut += " [";
    formatter(aEntry.context, aOut);
    aOut += ']';
}

void AppendConsoleLine(const LogEntry& aEntry, bool aColour, std::string& aOut) {
    switch (aEntry.severity) {
    case LogSeverity::Info: aOut += "info: "; break;
    case LogSeverity::Warning: aOut += aColour ? "\x1b[1;33mwarning:\x1b[0m " : "warning: "; break;
    case LogSeverity::Error: aOut += aColour ? "\x1b[1;31merror:\x1b[0m " : "error: "; break;
    }
    RichTextRenderer(aOut, aColour, State().colours).Render(aEntry.text);
    AppendContextSuffix(aEntry, aOut);
}

bool IsColourTerminal(std::FILE* aStream) {
    if (::isatty(::fileno(aStream)) == 0) return false;
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") return false;
    return std::getenv("NO_COLOR") == nullptr;
}

void WriteToConsole(const LogEntry& aEntry) {
    std::FILE* stream = aEntry.severity == LogSeverity::Info ? stdout : stderr;
    std::string& line = State().line;
    line.clear();
    AppendConsoleLine(aEntry, IsColourTerminal(stream), line);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);  // keeps stdout and stderr lines in the order they were written
}

void AppendTimestamp(std::string& aOut) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::size_t size = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    size += static_cast<std::size_t>(
        fmt::format_to_n(text + size, sizeof text - size, ".{:03}", static_cast<int>(milliseconds)).size);
    aOut.append(text, std::min(size, sizeof text));
}

std::string_view LevelName(LogSeverity aSeverity) {
    switch (aSeverity) {
    case LogSeverity::Info: return "INFO";
    case LogSeverity::Warning: return "WARNING";
    case LogSeverity::Error: return "ERROR";
    }
    return "INFO";
}

// One write call per line and no buffer of our own: a crash right after keeps the line.
void WriteToFile(int aFileDescriptor, const LogEntry& aEntry) {
    LogState& state = State();
    std::string& line = state.line;
    line.clear();
    AppendTimestamp(line);
    line += ' ';
    line += LevelName(aEntry.severity);
    line += ' ';
    RichTextRenderer(line, false, state.colours).Render(aEntry.text);
    AppendContextSuffix(aEntry, line);
    line += '\n';
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t result = ::write(aFileDescriptor, line.data() + written, line.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return;  // a full disk must not stop the game; the console still has the entry
        written += static_cast<std::size_t>(result);
    }
}

bool IsTraced() {
    std::ifstream status("/proc/self/status");
    std::string line;
    constexpr std::string_view kField = "TracerPid:";
    while (std::getline(status, line)) {
        if (line.starts_with(kField)) return std::atoi(line.c_str() + kField.size()) != 0;
    }
    return false;
}

} // namespace

void Log::Write(LogSeverity aSeverity, std::string_view aText, const Object* aContext) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const LogEntry entry{aSeverity, aText, aContext};
    if (state.consoleEnabled) WriteToConsole(entry);
    if (state.fileDescriptor >= 0) WriteToFile(state.fileDescriptor, entry);
    // A copy, because a sink may add or remove sinks: the ones added now hear the next entry,
    // the ones removed now that have not run yet are skipped, and the running one stays alive.
    // The copy is kept per nesting level of Write (a sink may log), so a steady log reuses its storage.
    if (state.sinks.empty()) return;
    const std::size_t level = state.dispatchDepth++;
    if (state.sinkCopies.size() <= level) state.sinkCopies.resize(level + 1);
    state.sinkCopies[level] = state.sinks;
    struct LevelScope {
        LogState& state;
        std::size_t level;
        ~LevelScope() {
            state.sinkCopies[level].clear();
            --state.dispatchDepth;
        }
    } levelScope{state, level};
    // Reached through its level each time: a nested Write may grow the list of copies.
    for (std::size_t i = 0; i < state.sinkCopies[level].size(); ++i) {
        const std::shared_ptr<SinkSlot> slot = state.sinkCopies[level][i];
        if (!slot->removed) slot->sink(entry);
    }
}

int Log::AddSink(Sink aSink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextSinkId++;
    state.sinks.push_back(std::make_shared<SinkSlot>(SinkSlot{id, std::move(aSink)}));
    return id;
}

void Log::RemoveSink(int aId) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    for (auto it = state.sinks.begin(); it != state.sinks.end(); ++it) {
        if ((*it)->id == aId) {
            (*it)->removed = true;
            state.sinks.erase(it);
            return;
        }
    }
}

void Log::SetConsoleEnabled(bool aEnabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = aEnabled;
}

bool Log::OpenFile(const std::string& aPath) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.fileDescriptor >= 0) {
        ::close(state.fileDescriptor);
        state.fileDescriptor = -1;
    }
    if (aPath.empty()) return true;

    const std::filesystem::path path(aPath);
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        Error(fmt::format("Cannot create the folder of the log file '{}': {}", aPath, error.message()));
        return false;
    }
    const int fileDescriptor = ::open(aPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fileDescriptor < 0) {
        Error(fmt::format("Cannot open the log file '{}': {}", aPath, std::strerror(errno)));
        return false;
    }
    state.fileDescriptor = fileDescriptor;
    return true;
}

void Log::DebugBreak() {
    // SIGTRAP without a debugger would end the process.
    if (IsTraced()) std::raise(SIGTRAP);
}

void Log::SetContextFormatter(ContextFormatterFunction aFormatter) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.contextFormatter = aFormatter;
}

Log::ContextFormatterFunction Log::ContextFormatter() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.contextFormatter;
}

std::string Log::ConsoleLine(const LogEntry& aEntry, bool aColour) {
    std::lock_guard lock(State().mutex);
    std::string line;
    AppendConsoleLine(aEntry, aColour, line);
    return line;
}

} // namespace Engine
