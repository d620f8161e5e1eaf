#pragma once
// A TrueType font rasterised into a glyph atlas page, and text layout in UI units. The glyphs are
// baked once, large, as distance fields: the widget renderer draws their edges sharp at any size.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

enum class TextAlignment { Left, Center, Right };

// The typefaces the UI offers: labels pick one by name.
enum class FontFace { Regular, Bold };

// One glyph placed by a layout: its rectangle relative to the text's origin (the top-left of the
// first line, y growing upwards as everywhere in the UI) and its uv rectangle on the font's page
// (x, y its top-left: see UiQuadUvs).
struct PlacedGlyph {
    Rect rect;
    Rect uv;
};

// A line of a layout: its glyphs in TextLayout::glyphs and its width (up to its last visible
// character; spaces at a wrap do not count).
struct TextLine {
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    float width = 0.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0.0f;   // of the widest line
    float height = 0.0f;  // of all lines: the number of lines times the font size
};

class Font {
public:
    // The system's DejaVu Sans at its standard path, or the file named by the environment
    // variable VELQOR_FONT; null with an error (logged) naming the path when it cannot be read.
    // With a cache folder, the bake is kept there, keyed by the font file and the bake settings,
    // and read back on later loads; a cache of another font or bake, or a damaged one, is baked
    // again and replaced. A cache that cannot be written costs only a warning.
    static std::unique_ptr<Font> LoadDefault(const std::filesystem::path& aCacheFolder = {});
    static std::unique_ptr<Font> Load(const std::string& aPath, const std::filesystem::path& aCacheFolder = {});
    // The cache file Load uses for the font at aPath.
    static std::filesystem::path CachePath(const std::filesystem::path& aCacheFolder, const std::string& aPath);
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The file LoadDefault reads.
    static std::string DefaultPath();
    // The bold face of the same family, or the file named by VELQOR_BOLD_FONT.
    static std::unique_ptr<Font> LoadBold(const std::filesystem::path& aCacheFolder = {});
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static std::string BoldPath();

    // Lays out UTF-8 text at aFontSize UI units per line; lines break at '\n', and at spaces
    // when aMaxWidth > 0 (a word wider than aMaxWidth alone breaks between its characters).
    // Alignment works per line within the widest line, or within aMaxWidth when that is > 0.
    // Characters the font has no glyph for are skipped (each reported once, as a warning), and so
    // are malformed UTF-8 bytes.
    // aOut's storage is reused.
    void Layout(std::string_view aText, float aFontSize, TextAlignment aAlignment, float aMaxWidth,
                TextLayout& aOut) const;
    bool HasGlyph(char32_t aCodepoint) const;

    int PageWidth() const;
    int PageHeight() const;
    // Rows top-down, white, with the glyphs' distance field in alpha (0.5 on the outline).
    const std::vector<Color32>& Pixels() const;
    UiTexturePage Page() const;
    UiTextureId Texture() const { return _texture; }
    void SetTexture(UiTextureId aTexture) { _texture = aTexture; }
    ~Font();

private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> _impl;
    UiTextureId _texture = 0;
};

} // namespace Engine
