/*
 * Builds log lines with rich-text markup and hands them to the engine log. The setters combine a
 * verbosity level and the enabled switch into pass masks. CompileMessage tests the filter and
 * returns the composed text, Emit composes and writes, and Assert builds a simpler text of its
 * own. Emit and Assert reuse one string buffer; while a text is being written, a busy mark sends
 * nested messages to a separate one.
 */
#include "framework/logging/Z.h"

#include <utility>

#include "engine/core/Log.h"
#include "framework/logging/RichText.h"

namespace Zelkit::Core {
namespace {

constexpr std::string_view kEditorPrefix = "[Editor] ";
constexpr std::string_view kVerboseColor = "<color=#666666>";
constexpr std::string_view kSenderColor = "<color=#6b854a>";
constexpr std::string_view kSenderColorImportant = "<color=#785814>";
constexpr std::string_view kVerboseSenderColor = "<color=#6b854a>";
// The star is U+2605, written as its UTF-8 bytes.
constexpr std::string_view kStarHeader = "<b><color=#f4c560><size=14>\xE2\x98\x85 </size></color></b>";
// Compose picks opener and closer as a pair, and each closer undoes its opener's tags in reverse
// order, so change them together.
constexpr std::string_view kImportantOpener = "<b>";
constexpr std::string_view kImportantCloser = "</b>";
constexpr std::string_view kHighOpener = "<size=14><b>";
constexpr std::string_view kHighCloser = "</b></size>";
// The arrow is U+25BA, written as its UTF-8 bytes, with a space on each side.
constexpr std::string_view kArrow = " \xE2\x96\xBA ";
constexpr std::string_view kColorCloser = "</color>";

Engine::LogSeverity SeverityOf(Z::LogKind aLogKind) {
    switch (aLogKind) {
    case Z::LogKind::Normal: return Engine::LogSeverity::Info;
    case Z::LogKind::Warning: return Engine::LogSeverity::Warning;
    case Z::LogKind::Error: return Engine::LogSeverity::Error;
    }
    return Engine::LogSeverity::Info;
}

// Marks the shared buffer busy while its text is handed on; restores the mark even if a sink throws.
class WritingScope {
public:
    explicit WritingScope(bool& aIsWriting) : _isWriting(aIsWriting), _wasWriting(std::exchange(aIsWriting, true)) {}
    // Puts back the earlier mark rather than false: when a nested write ends, the outer one is
    // still using the shared buffer.
    ~WritingScope() { _isWriting = _wasWriting; }
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;

private:
    bool& _isWriting;
    bool _wasWriting;
};

} // namespace

void Z::SetVerbosity(Verbosity aLevel) {
    _verbosity = aLevel;
    _passMask = PassMask(_verbosity, _enabled);
}

void Z::SetEditorVerbosity(Verbosity aLevel) {
    _editorVerbosity = aLevel;
    _editorPassMask = PassMask(_editorVerbosity, _enabled);
}

void Z::SetEnabled(bool aEnabled) {
    // Both masks depend on the switch, so both are rebuilt, each from the level last set for it.
    _enabled = aEnabled;
    _passMask = PassMask(_verbosity, _enabled);
    _editorPassMask = PassMask(_editorVerbosity, _enabled);
}

void Z::Assert(bool aCondition, LogText aMessage, LogText aSender, const Engine::Object* aContext, bool aBreak) {
    // Only the enabled switch is checked, so the verbosity levels do not hold back a failed
    // assertion.
    if (!aCondition || !_enabled) return;
    std::string nested;
    std::string& buffer = BufferForNextMessage(nested);
    buffer.clear();
    if (aSender.IsGiven()) {
        buffer += "<b>";
        aSender.AppendTo(buffer);
        buffer += "</b>";
        buffer += kArrow;
    }
    aMessage.AppendTo(buffer);
    if (stripHtmlTags) StripRichTextTags(buffer);
    WriteToEngineLog(LogKind::Error, buffer, aContext);
    // Breaks after the write, so the message has already been handed to the log when execution
    // stops.
    if (aBreak) Engine::Log::DebugBreak();
}

Z::LogResult Z::CompileMessage(int aImportance, bool aIsEditor, LogKind aLogKind, LogText aSender, LogText aMessage,
                               bool aIsVerbose, std::string_view aHexColor, bool aForce) {
    // Leaving before Compose means that a dropped message has none of its text formatted.
    if (!Passes(aIsEditor, aLogKind, aIsVerbose, aForce)) return {};
    return {true, Compose(_stringBuilder, aImportance, aIsEditor, aSender, aMessage, aIsVerbose, aHexColor)};
}

std::string_view Z::Compose(std::string& aBuffer, int aImportance, bool aIsEditor, LogText aSender, LogText aMessage,
                            bool aIsVerbose, std::string_view aHexColor) {
    aBuffer.clear();
    const bool isImportant = aImportance >= 0;
    std::string_view importanceCloser;
    if (isImportant) {
        // Importance 1 is only bold; 0 and values from 2 up also get the larger size. Negative
        // values never come here.
        const bool isHigh = aImportance != 1;
        aBuffer += kStarHeader;
        aBuffer += isHigh ? kHighOpener : kImportantOpener;
        importanceCloser = isHigh ? kHighCloser : kImportantCloser;
    }

    bool isColorOpen = false;
    if (aIsVerbose) {
        aBuffer += kVerboseColor;
        isColorOpen = true;
    } else if (!aHexColor.empty()) {
        aBuffer += "<color=";
        if (aHexColor.front() != '#') aBuffer += '#';
        aBuffer += aHexColor;
        aBuffer += '>';
        isColorOpen = true;
    }

    if (aIsEditor) aBuffer += kEditorPrefix;

    if (aSender.IsGiven()) {
        if (aIsVerbose) aBuffer += kVerboseSenderColor;
        else aBuffer += isImportant ? kSenderColorImportant : kSenderColor;
        aSender.AppendTo(aBuffer);
        aBuffer += kColorCloser;
        aBuffer += kArrow;
    }

    aMessage.AppendTo(aBuffer);

    // Tags close in the reverse of the order they were opened: the text colour first, the
    // importance tags last.
    if (isColorOpen) aBuffer += kColorCloser;
    aBuffer += importanceCloser;

    // Runs on the finished text, so tags inside the sender or message go as well. Importance 1
    // with sender "Net" and message "up" leaves "★ Net ► up".
    if (stripHtmlTags) StripRichTextTags(aBuffer);
    // The view is taken after stripping, which can shorten the text, and it holds only until
    // aBuffer next changes.
    return aBuffer;
}

void Z::Emit(int aImportance, bool aIsEditor, LogKind aLogKind, LogText aSender, LogText aMessage, bool aIsVerbose,
             std::string_view aHexColor, bool aForce, const Engine::Object* aContext) {
    // Declared here so that a nested message's buffer outlives the write below.
    std::string nested;
    std::string& buffer = BufferForNextMessage(nested);
    WriteToEngineLog(aLogKind, Compose(buffer, aImportance, aIsEditor, aSender, aMessage, aIsVerbose, aHexColor),
                     aContext);
}

// During a write the shared buffer may hold the very text being written, and composing a nested
// message there would overwrite it.
std::string& Z::BufferForNextMessage(std::string& aNested) { return _isWriting ? aNested : _stringBuilder; }

void Z::WriteToEngineLog(LogKind aLogKind, std::string_view aText, const Engine::Object* aContext) {
    WritingScope scope(_isWriting);
    Engine::Log::Write(SeverityOf(aLogKind), aText, aContext);
}

} // namespace Zelkit::Core
