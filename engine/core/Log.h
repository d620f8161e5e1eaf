#pragma once
// The engine log: severity, text and an optional context object, fanned out to sinks
// (the console and a log file by default; tests add their own).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogSeverity { Info, Warning, Error };

struct LogEntry {
    LogSeverity severity = LogSeverity::Info;
    std::string_view text;
    const Object* context = nullptr;  // may be null
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Write(LogSeverity aSeverity, std::string_view aText, const Object* aContext = nullptr);
    static void Info(std::string_view aText, const Object* aContext = nullptr) { Write(LogSeverity::Info, aText, aContext); }
    static void Warning(std::string_view aText, const Object* aContext = nullptr) { Write(LogSeverity::Warning, aText, aContext); }
    static void Error(std::string_view aText, const Object* aContext = nullptr) { Write(LogSeverity::Error, aText, aContext); }

    // Sinks are called in the order added; the returned id removes one.
    static int AddSink(Sink aSink);
    static void RemoveSink(int aId);
    // Console output on or off (tests keep the console quiet).
    static void SetConsoleEnabled(bool aEnabled);
    // Appends every entry to this file from now on (an empty path closes it).
    static bool OpenFile(const std::string& aPath);

    // Asks an attached debugger to pause; returns at once when none is attached.
    static void DebugBreak();

    // Appends a context object's text ("name (Type)") to an entry's line. The core sets it, so
    // the log needs nothing from Object; without one, context is left out.
    using ContextFormatterFunction = void (*)(const Object*, std::string&);
    static void SetContextFormatter(ContextFormatterFunction aFormatter);
    static ContextFormatterFunction ContextFormatter();

    // The line the console shows for an entry: severity prefix, text with its rich-text tags
    // (<color=#rrggbb>, <b>, <size=N>) rendered as ANSI colour and bold, or stripped when aColour is
    // false, then the context. The console passes whether its stream is a colour terminal.
    static std::string ConsoleLine(const LogEntry& aEntry, bool aColour);
};

} // namespace Engine
