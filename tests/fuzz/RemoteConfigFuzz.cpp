// Fuzz target for the remote-config file: any bytes are either refused with a problem or read
// into a content whose text form reads back to the same content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/services/RemoteConfigStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    const std::string text(reinterpret_cast<const char*>(aData), aSize);
    Engine::RemoteConfigStore::Content content;
    std::string problem;
    std::vector<std::string> warnings;
    if (!Engine::RemoteConfigStore::Parse(text, "fuzz.json", content, problem, warnings)) {
        if (problem.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string written = Engine::RemoteConfigStore::ToText(content);
    Engine::RemoteConfigStore::Content again;
    if (!Engine::RemoteConfigStore::Parse(written, "again.json", again, problem, warnings)) std::abort();
    if (again.configs != content.configs || again.abTestId != content.abTestId || again.abVariantId != content.abVariantId)
        std::abort();
    return 0;
}
