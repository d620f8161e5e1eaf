#pragma once
// Line and column (both from 1) of a byte offset in a text, for messages about a file.
#include <cstddef>
#include <string_view>
#include <utility>

namespace Engine {

inline std::pair<int, int> LineAndColumn(std::string_view aText, std::size_t aOffset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < aText.size() && i < aOffset; ++i) {
        if (aText[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

} // namespace Engine
