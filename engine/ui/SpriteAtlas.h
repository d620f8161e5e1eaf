#pragma once
// The game's sprites on one atlas page, drawn procedurally at start from a data file that names
// each sprite and its shape; no image files.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

struct SpriteFrame {
    std::string name;
    Rect pixels;        // on the atlas page, origin top-left
    Rect uv;            // 0..1 on the page, origin top-left (see UiQuadUvs)
    Vector4 border;     // slicing borders in pixels: left, bottom, right, top
};

// The description file is a JSON object:
//   "pageWidth" (pixels, default 1024), "padding" (pixels between sprites, a power of two from
//   2 to 16, default 8; it also bounds the mipmap levels), and "sprites", an array of objects with
//   "name", "shape" (square, roundedRect, circle, ring, star, coin, hand), "size" [w, h], and
//   optionally "color" ([r, g, b(, a)] or "#rrggbb(aa)", default white), "border" [l, b, r, t],
//   and the shape's own fields: roundedRect "radius", "thickness"; circle "softness"; ring
//   "thickness", "innerAlpha"; star "points", "innerRatio"; coin "rimColor", "markColor";
//   hand "outline", "outlineColor".
class SpriteAtlas {
public:
    // Reads the atlas description and draws every sprite; null with errors naming the file, the
    // sprite and the field when the description is wrong.
    static std::unique_ptr<SpriteAtlas> Build(const std::string& aDescriptionPath, std::vector<std::string>& aErrors);

    const SpriteFrame* Find(std::string_view aName) const;
    std::vector<std::string> Names() const;
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<Color32>& Pixels() const { return _pixels; }  // rows top-down, straight alpha
    UiTexturePage Page() const;
    UiTextureId Texture() const { return _texture; }
    void SetTexture(UiTextureId aTexture) { _texture = aTexture; }

private:
    int _width = 0;
    int _height = 0;
    int _mipLevels = 1;
    std::vector<Color32> _pixels;
    std::vector<SpriteFrame> _frames;
    // Looks names up without making a string of them.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view aName) const { return std::hash<std::string_view>{}(aName); }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> _byName;
    UiTextureId _texture = 0;
};

} // namespace Engine
