#pragma once
// The levels of a texture's mipmap chain, filtered on the CPU. A software GL driver takes far
// longer for glGenerateMipmap (about 0.2 s for the UI atlas) than this takes for the same box filter.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/IntSize.h"

namespace Engine {

// The size of the next level: each side halved, rounded down, at least one pixel.
IntSize HalvedSize(IntSize aSize);

// The next level of an image of aSize (rows in order, aSize.width * aSize.height pixels): each
// pixel the rounded mean of the two-by-two block it covers. On an odd side the last row or column
// is left out, and a side of one pixel stays one. Premultiplied pixels filter without dark fringes.
std::vector<Color32> HalveImage(const Color32* aPixels, IntSize aSize);

} // namespace Engine
