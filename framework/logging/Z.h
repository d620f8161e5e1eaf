#pragma once
// Z: the one logging facade of the framework and the game. It filters messages by verbosity,
// lays them out with rich-text colour, size and bold tags (optionally stripped again for plain
// logs) and hands them to the engine log at the severity of their kind. Static members only.
//
// Messages and senders may be of any type (see LogText); a sender is usually a class name such
// as "LevelManager" or the calling component itself. The context object goes to the engine log
// so the console can point at it. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/logging/LogText.h"

namespace Zelkit::Core {

// Filter level: which unforced messages pass.
enum class Verbosity : std::int32_t {
    None = 0,               // none
    Verbose = 1,            // all, verbose ones included
    Normal = 2,             // all except verbose ones
    ErrorsAndWarnings = 3,  // warnings and errors only
    Errors = 4,             // errors only
};

class Z {
public:
    enum class LogKind : std::int32_t { Normal = 0, Warning = 1, Error = 2 };

    // Whether a message passed the filters, and its composed text. The text lives in the shared
    // buffer and stays valid until the next message is composed.
    struct LogResult {
        bool success = false;
        std::string_view message;
    };

    // Filter level of ordinary messages and of the Editor channel.
    static inline Verbosity verbosity = Verbosity::Normal;
    static inline Verbosity editorVerbosity = Verbosity::Normal;
    // Master switch: false silences everything, forced messages and assertions included.
    static inline bool enabled = true;
    // Removes every rich-text tag from the composed text, for plain-text logs.
    static inline bool stripHtmlTags = false;

    Z() = delete;

    // Ordinary channel. A colour is "#rrggbb" or "rrggbb"; empty means none.
    static void Log(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr,
                    std::string_view aHexColor = {}) {
        if (Passes(false, LogKind::Normal, false, false))
            Emit(-1, false, LogKind::Normal, aSender, aMessage, false, aHexColor, false, aContext);
    }
    static void LogForce(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr,
                         std::string_view aHexColor = {}) {
        if (Passes(false, LogKind::Normal, false, true))
            Emit(-1, false, LogKind::Normal, aSender, aMessage, false, aHexColor, true, aContext);
    }
    static void Verbose(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr) {
        if (Passes(false, LogKind::Normal, true, false))
            Emit(-1, false, LogKind::Normal, aSender, aMessage, true, {}, false, aContext);
    }
    static void Warning(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr) {
        if (Passes(false, LogKind::Warning, false, false))
            Emit(-1, false, LogKind::Warning, aSender, aMessage, false, {}, false, aContext);
    }
    static void Error(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr) {
        if (Passes(false, LogKind::Error, false, false))
            Emit(-1, false, LogKind::Error, aSender, aMessage, false, {}, false, aContext);
    }

    // Editor channel: prefixed "[Editor] " and filtered by editorVerbosity.
    class Editor {
    public:
        Editor() = delete;
        static void Log(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr,
                        std::string_view aHexColor = {}) {
            if (Passes(true, LogKind::Normal, false, false))
                Emit(-1, true, LogKind::Normal, aSender, aMessage, false, aHexColor, false, aContext);
        }
        static void LogForce(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr,
                             std::string_view aHexColor = {}) {
            if (Passes(true, LogKind::Normal, false, true))
                Emit(-1, true, LogKind::Normal, aSender, aMessage, false, aHexColor, true, aContext);
        }
        // The colour is accepted and ignored: verbose messages are always grey.
        static void Verbose(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr,
                            std::string_view aHexColor = {}) {
            if (Passes(true, LogKind::Normal, true, false))
                Emit(-1, true, LogKind::Normal, aSender, aMessage, true, aHexColor, false, aContext);
        }
        static void Warning(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr) {
            if (Passes(true, LogKind::Warning, false, false))
                Emit(-1, true, LogKind::Warning, aSender, aMessage, false, {}, false, aContext);
        }
        static void Error(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr) {
            if (Passes(true, LogKind::Error, false, false))
                Emit(-1, true, LogKind::Error, aSender, aMessage, false, {}, false, aContext);
        }
    };

    // Important (bold) and high (bold and large) messages, headed by a star.
    class Important {
    public:
        Important() = delete;
        static void Log(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr,
                        std::string_view aHexColor = {}) {
            if (Passes(false, LogKind::Normal, false, false))
                Emit(1, false, LogKind::Normal, aSender, aMessage, false, aHexColor, false, aContext);
        }
        static void LogForce(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr,
                             std::string_view aHexColor = {}) {
            if (Passes(false, LogKind::Normal, false, true))
                Emit(1, false, LogKind::Normal, aSender, aMessage, false, aHexColor, true, aContext);
        }
        static void High(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr,
                         std::string_view aHexColor = {}) {
            if (Passes(false, LogKind::Normal, false, false))
                Emit(0, false, LogKind::Normal, aSender, aMessage, false, aHexColor, false, aContext);
        }
        static void HighForce(LogText aMessage, LogText aSender = nullptr, const Engine::Object* aContext = nullptr,
                              std::string_view aHexColor = {}) {
            if (Passes(false, LogKind::Normal, false, true))
                Emit(0, false, LogKind::Normal, aSender, aMessage, false, aHexColor, true, aContext);
        }
    };

    // Fires when aCondition is TRUE: callers pass the failure condition. A firing assertion writes
    // its text at error severity, whatever the verbosity, and with aBreak asks an attached
    // debugger to pause. It never throws and always returns to the caller.
    static void Assert(bool aCondition, LogText aMessage, LogText aSender = nullptr,
                       const Engine::Object* aContext = nullptr, bool aBreak = true);

    // Filters and lays out one message. Importance: negative ordinary, 1 important, other values
    // of 0 or more high.
    static LogResult CompileMessage(int aImportance, bool aIsEditor, LogKind aLogKind, LogText aSender,
                                    LogText aMessage, bool aIsVerbose, std::string_view aHexColor, bool aForce);

    // A message formatted with fmt only when it passes the filters:
    // Z::Verbose(Z::Format("{0} of {1} loaded", done, total), "LevelManager").
    template <typename... TArgs>
    static LogFormat<TArgs...> Format(fmt::format_string<const TArgs&...> aFormat, const TArgs&... aArgs) {
        return LogFormat<TArgs...>(aFormat, aArgs...);
    }

private:
    // Whether a message passes the filters; inline, so a dropped message costs a load and a branch
    // or two and no call. The verbosity is tested first: for a given call site the compiler folds it
    // to one comparison, and the master switch is read only for what the verbosity lets through.
    static bool Passes(bool aIsEditor, LogKind aLogKind, bool aIsVerbose, bool aForce) {
        bool passes = true;
        switch (aIsEditor ? editorVerbosity : verbosity) {
        case Verbosity::None: passes = aForce; break;
        case Verbosity::Normal: passes = !aIsVerbose; break;  // even when forced
        case Verbosity::ErrorsAndWarnings: passes = aForce || aLogKind != LogKind::Normal; break;
        case Verbosity::Errors: passes = aForce || aLogKind == LogKind::Error; break;
        case Verbosity::Verbose: passes = true; break;
        }
        return passes && enabled;
    }
    static std::string_view Compose(std::string& aBuffer, int aImportance, bool aIsEditor, LogText aSender,
                                    LogText aMessage, bool aIsVerbose, std::string_view aHexColor);
    // Composes and writes a message that passed the filters.
    static void Emit(int aImportance, bool aIsEditor, LogKind aLogKind, LogText aSender, LogText aMessage,
                     bool aIsVerbose, std::string_view aHexColor, bool aForce, const Engine::Object* aContext);
    // The shared buffer, or aNested when a sink logs through Z while the shared one is being written.
    static std::string& BufferForNextMessage(std::string& aNested);
    static void WriteToEngineLog(LogKind aLogKind, std::string_view aText, const Engine::Object* aContext);

    // Every message is assembled here; its capacity is kept from one message to the next.
    static inline std::string _stringBuilder;
    // True while a composed message is being handed to the engine log.
    static inline bool _isWriting = false;
};

} // namespace Zelkit::Core
