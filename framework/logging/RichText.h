#pragma once
// Plain text from rich text: removes the markup tags the log console renders.
#include <string>

namespace Zelkit::Core {

// Removes every tag, that is every '<' up to and including the next '>', scanning left to right.
// A '<' with no '>' after it is not a tag and stays, with the rest of the text. Works in place.
void StripRichTextTags(std::string& aText);

} // namespace Zelkit::Core
