#include "framework/logging/RichText.h"

namespace Zelkit::Core {

void StripRichTextTags(std::string& aText) {
    std::size_t read = 0;
    std::size_t write = 0;
    while (read < aText.size()) {
        if (aText[read] == '<') {
            const std::size_t close = aText.find('>', read + 1);
            // No '>' left: no later '<' can open a tag either, so the rest is kept as it is.
            if (close == std::string::npos) break;
            read = close + 1;
            continue;
        }
        aText[write++] = aText[read++];
    }
    while (read < aText.size()) aText[write++] = aText[read++];
    aText.resize(write);
}

} // namespace Zelkit::Core
