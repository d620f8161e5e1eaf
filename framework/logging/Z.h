#pragma once
// Z: the one logging facade of the framework and the game. It filters messages by verbosity,
// lays them out with rich-text colour, size and bold tags (optionally stripped again for plain
// logs) and hands them to the engine log at the severity of their kind. Static members only.
//
// Messages and senders may be of any type (see LogText); a sender is usually a class name such
// as "LevelManager" or the calling component itself. The channels take them as they are and make
// their LogText only once the message passed the filters. The context object goes to the engine log
// so the console can point at it. Main thread only.
#include <cstddef>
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

    // Filter level of ordinary messages and of the Editor channel, and the master switch (false
    // silences everything, forced messages and assertions included). The setters work out again
    // which calls of the channel pass, so a dropped call tests one bit.
    static Verbosity GetVerbosity() { return _verbosity; }
    static void SetVerbosity(Verbosity aLevel);
    static Verbosity GetEditorVerbosity() { return _editorVerbosity; }
    static void SetEditorVerbosity(Verbosity aLevel);
    static bool IsEnabled() { return _enabled; }
    static void SetEnabled(bool aEnabled);
    // Removes every rich-text tag from the composed text, for plain-text logs.
    static inline bool stripHtmlTags = false;

    Z() = delete;

    // Ordinary channel. A colour is "#rrggbb" or "rrggbb"; empty means none.
    template <class TMessage, class TSender = std::nullptr_t>
    static void Log(const TMessage& aMessage, const TSender& aSender = nullptr,
                    const Engine::Object* aContext = nullptr, std::string_view aHexColor = {}) {
        if (Passes(false, LogKind::Normal, false, false))
            Emit(-1, false, LogKind::Normal, Written(aSender), Written(aMessage), false, aHexColor, false, aContext);
    }
    template <class TMessage, class TSender = std::nullptr_t>
    static void LogForce(const TMessage& aMessage, const TSender& aSender = nullptr,
                         const Engine::Object* aContext = nullptr, std::string_view aHexColor = {}) {
        if (Passes(false, LogKind::Normal, false, true))
            Emit(-1, false, LogKind::Normal, Written(aSender), Written(aMessage), false, aHexColor, true, aContext);
    }
    template <class TMessage, class TSender = std::nullptr_t>
    static void Verbose(const TMessage& aMessage, const TSender& aSender = nullptr,
                        const Engine::Object* aContext = nullptr) {
        if (Passes(false, LogKind::Normal, true, false))
            Emit(-1, false, LogKind::Normal, Written(aSender), Written(aMessage), true, {}, false, aContext);
    }
    template <class TMessage, class TSender = std::nullptr_t>
    static void Warning(const TMessage& aMessage, const TSender& aSender = nullptr,
                        const Engine::Object* aContext = nullptr) {
        if (Passes(false, LogKind::Warning, false, false))
            Emit(-1, false, LogKind::Warning, Written(aSender), Written(aMessage), false, {}, false, aContext);
    }
    template <class TMessage, class TSender = std::nullptr_t>
    static void Error(const TMessage& aMessage, const TSender& aSender = nullptr,
                      const Engine::Object* aContext = nullptr) {
        if (Passes(false, LogKind::Error, false, false))
            Emit(-1, false, LogKind::Error, Written(aSender), Written(aMessage), false, {}, false, aContext);
    }

    // Editor channel: prefixed "[Editor] " and filtered by editorVerbosity.
    class Editor {
    public:
        Editor() = delete;
        template <class TMessage, class TSender = std::nullptr_t>
        static void Log(const TMessage& aMessage, const TSender& aSender = nullptr,
                        const Engine::Object* aContext = nullptr, std::string_view aHexColor = {}) {
            if (Passes(true, LogKind::Normal, false, false))
                Emit(-1, true, LogKind::Normal, Written(aSender), Written(aMessage), false, aHexColor, false, aContext);
        }
        template <class TMessage, class TSender = std::nullptr_t>
        static void LogForce(const TMessage& aMessage, const TSender& aSender = nullptr,
                             const Engine::Object* aContext = nullptr, std::string_view aHexColor = {}) {
            if (Passes(true, LogKind::Normal, false, true))
                Emit(-1, true, LogKind::Normal, Written(aSender), Written(aMessage), false, aHexColor, true, aContext);
        }
        // The colour is accepted and ignored: verbose messages are always grey.
        template <class TMessage, class TSender = std::nullptr_t>
        static void Verbose(const TMessage& aMessage, const TSender& aSender = nullptr,
                            const Engine::Object* aContext = nullptr, std::string_view aHexColor = {}) {
            if (Passes(true, LogKind::Normal, true, false))
                Emit(-1, true, LogKind::Normal, Written(aSender), Written(aMessage), true, aHexColor, false, aContext);
        }
        template <class TMessage, class TSender = std::nullptr_t>
        static void Warning(const TMessage& aMessage, const TSender& aSender = nullptr,
                            const Engine::Object* aContext = nullptr) {
            if (Passes(true, LogKind::Warning, false, false))
                Emit(-1, true, LogKind::Warning, Written(aSender), Written(aMessage), false, {}, false, aContext);
        }
        template <class TMessage, class TSender = std::nullptr_t>
        static void Error(const TMessage& aMessage, const TSender& aSender = nullptr,
                          const Engine::Object* aContext = nullptr) {
            if (Passes(true, LogKind::Error, false, false))
                Emit(-1, true, LogKind::Error, Written(aSender), Written(aMessage), false, {}, false, aContext);
        }
    };

    // Important (bold) and high (bold and large) messages, headed by a star.
    class Important {
    public:
        Important() = delete;
        template <class TMessage, class TSender = std::nullptr_t>
        static void Log(const TMessage& aMessage, const TSender& aSender = nullptr,
                        const Engine::Object* aContext = nullptr, std::string_view aHexColor = {}) {
            if (Passes(false, LogKind::Normal, false, false))
                Emit(1, false, LogKind::Normal, Written(aSender), Written(aMessage), false, aHexColor, false, aContext);
        }
        template <class TMessage, class TSender = std::nullptr_t>
        static void LogForce(const TMessage& aMessage, const TSender& aSender = nullptr,
                             const Engine::Object* aContext = nullptr, std::string_view aHexColor = {}) {
            if (Passes(false, LogKind::Normal, false, true))
                Emit(1, false, LogKind::Normal, Written(aSender), Written(aMessage), false, aHexColor, true, aContext);
        }
        template <class TMessage, class TSender = std::nullptr_t>
        static void High(const TMessage& aMessage, const TSender& aSender = nullptr,
                         const Engine::Object* aContext = nullptr, std::string_view aHexColor = {}) {
            if (Passes(false, LogKind::Normal, false, false))
                Emit(0, false, LogKind::Normal, Written(aSender), Written(aMessage), false, aHexColor, false, aContext);
        }
        template <class TMessage, class TSender = std::nullptr_t>
        static void HighForce(const TMessage& aMessage, const TSender& aSender = nullptr,
                              const Engine::Object* aContext = nullptr, std::string_view aHexColor = {}) {
            if (Passes(false, LogKind::Normal, false, true))
                Emit(0, false, LogKind::Normal, Written(aSender), Written(aMessage), false, aHexColor, true, aContext);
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
    // What a channel hands on for a message that passed. A Format result is copied here, inside
    // the branch that writes it, so the caller's temporary never has its address taken and a
    // dropped call builds nothing in memory; anything else is passed on as it is.
    template <class T>
    static const T& Written(const T& aValue) {
        return aValue;
    }
    template <class... TArgs>
    static LogFormat<TArgs...> Written(const LogFormat<TArgs...>& aFormat) {
        return aFormat;
    }
    // The bit of a call in a channel's pass mask.
    static constexpr unsigned PassBit(LogKind aLogKind, bool aIsVerbose, bool aForce) {
        return static_cast<unsigned>(aLogKind) * 4u + (aIsVerbose ? 2u : 0u) + (aForce ? 1u : 0u);
    }
    // Which calls a level lets through, the master switch included: one bit per kind, verbose flag
    // and forced flag. A value outside the five levels lets everything through.
    static constexpr std::uint16_t PassMask(Verbosity aLevel, bool aEnabled) {
        std::uint16_t mask = 0;
        for (LogKind kind : {LogKind::Normal, LogKind::Warning, LogKind::Error})
            for (bool verbose : {false, true})
                for (bool force : {false, true}) {
                    bool passes = true;
                    switch (aLevel) {
                    case Verbosity::None: passes = force; break;
                    case Verbosity::Normal: passes = !verbose; break;  // even when forced
                    case Verbosity::ErrorsAndWarnings: passes = force || kind != LogKind::Normal; break;
                    case Verbosity::Errors: passes = force || kind == LogKind::Error; break;
                    case Verbosity::Verbose: passes = true; break;
                    }
                    if (passes && aEnabled) mask |= static_cast<std::uint16_t>(1u << PassBit(kind, verbose, force));
                }
        return mask;
    }
    // Whether a message passes the filters; inline, so that a dropped call is one load and one test
    // of a constant bit, and no call.
    static bool Passes(bool aIsEditor, LogKind aLogKind, bool aIsVerbose, bool aForce) {
        return (((aIsEditor ? _editorPassMask : _passMask) >> PassBit(aLogKind, aIsVerbose, aForce)) & 1u) != 0;
    }
    static std::string_view Compose(std::string& aBuffer, int aImportance, bool aIsEditor, LogText aSender,
                                    LogText aMessage, bool aIsVerbose, std::string_view aHexColor);
    // Composes and writes a message that passed the filters.
    static void Emit(int aImportance, bool aIsEditor, LogKind aLogKind, LogText aSender, LogText aMessage,
                     bool aIsVerbose, std::string_view aHexColor, bool aForce, const Engine::Object* aContext);
    // The shared buffer, or aNested when a sink logs through Z while the shared one is being written.
    static std::string& BufferForNextMessage(std::string& aNested);
    static void WriteToEngineLog(LogKind aLogKind, std::string_view aText, const Engine::Object* aContext);

    static inline Verbosity _verbosity = Verbosity::Normal;
    static inline Verbosity _editorVerbosity = Verbosity::Normal;
    static inline bool _enabled = true;
    // What _verbosity, _editorVerbosity and _enabled let through, kept by their setters.
    static std::uint16_t _passMask;
    static std::uint16_t _editorPassMask;

    // Every message is assembled here; its capacity is kept from one message to the next.
    static inline std::string _stringBuilder;
    // True while a composed message is being handed to the engine log.
    static inline bool _isWriting = false;
};

inline constinit std::uint16_t Z::_passMask = Z::PassMask(Verbosity::Normal, true);
inline constinit std::uint16_t Z::_editorPassMask = Z::PassMask(Verbosity::Normal, true);

} // namespace Zelkit::Core
