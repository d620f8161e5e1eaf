/*
 * Loads a TrueType font, bakes its glyphs as distance fields onto one page of pixels, and lays
 * text out as rectangles that point into that page. Load reads the font file, then either restores
 * the baked state from a cache file whose key and checksum match, or bakes it and writes a new
 * cache file. Both ways fill the same Impl and index its glyphs, which HasGlyph and Layout need
 * for their lookups. Layout decodes UTF-8, scales bake pixels to the asked size and takes kerning
 * from the font's own tables, so the font file's bytes stay in memory as long as the font.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

namespace Engine {
namespace {

// Glyphs are baked with this many pixels from the font's ascent to its descent...
constexpr float kBakeSize = 48.0f;
// ...with a distance field reaching this many pixels beyond the outline on each side...
constexpr int kSpread = 8;
// Alpha on the outline itself. With 128 / 8 = 16 levels per pixel, alpha falls to 0 exactly
// kSpread pixels outside the outline.
constexpr unsigned char kEdgeValue = 128;
constexpr float kDistanceScale = static_cast<float>(kEdgeValue) / kSpread;  // alpha levels per pixel
// ...onto a page this wide, this many pixels apart.
constexpr int kPageWidth = 1024;
constexpr int kGap = 2;
// 64 MiB; Load checks the size against it before it allocates the buffer.
constexpr std::size_t kMaxFontBytes = 64u << 20;

// Both ends are included. BakeKey hashes this struct as raw bytes, so it must stay free of
// padding, whose content is not fixed.
struct CodepointRange {
    char32_t first;
    char32_t last;
};

// What labels may show: Latin letters, punctuation and the symbols a game screen uses (arrows,
// circular arrows for restart buttons, stars, shapes, hearts, checks). Code points the font lacks are left out.
constexpr CodepointRange kBakedRanges[] = {
    {0x0020, 0x007E}, {0x00A0, 0x017F}, {0x2010, 0x2027}, {0x2030, 0x203A}, {0x20AC, 0x20AC},
    {0x2190, 0x2195}, {0x21BA, 0x21BB}, {0x2212, 0x2212}, {0x25A0, 0x25A1}, {0x25B2, 0x25B2}, {0x25BA, 0x25BA},
    {0x25BC, 0x25BC}, {0x25C4, 0x25C4}, {0x25C6, 0x25C6}, {0x25CB, 0x25CB}, {0x25CF, 0x25CF},
    {0x2605, 0x2606}, {0x2665, 0x2665}, {0x266A, 0x266A}, {0x2713, 0x2718}, {0x2764, 0x2764},
    {0xFFFD, 0xFFFD},
};

// Lies above 0x10FFFF, so it cannot be mistaken for a real code point.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// The next code point of aText at aIndex, which moves past it. A malformed sequence gives
// kMalformed and moves one byte on.
char32_t NextCodepoint(std::string_view aText, std::size_t& aIndex) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(aText[i]); };
    unsigned char lead = byte(aIndex);
    if (lead < 0x80) {
        ++aIndex;
        return lead;
    }
    // Bytes 0x80 to 0xC1 give 0: they are continuation bytes, or leads that could only start an
    // overlong form. The size test comes before any further byte is read, so a sequence cut off by
    // the end of the text stays in bounds.
    int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || aIndex + length > aText.size()) {
        ++aIndex;
        return kMalformed;
    }
    // Keeps the lead byte's payload bits. For E2 82 AC the length is 3 and the mask 0x0F, which
    // leaves 0x2; the loop then makes it 0x82 and finally 0x20AC, the euro sign.
    char32_t codepoint = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(aIndex + i);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is given up, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives kMalformed and then 'A'.
            ++aIndex;
            return kMalformed;
        }
        codepoint = (codepoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are malformed.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by sequence length. E0 80 80 decodes to 0, which is below the 0x800 a
    // three-byte form must reach, so it is refused.
    if (codepoint < kSmallest[length] || (codepoint >= 0xD800 && codepoint <= 0xDFFF) || codepoint > 0x10FFFF) {
        ++aIndex;
        return kMalformed;
    }
    aIndex += static_cast<std::size_t>(length);
    return codepoint;
}

// The bake cache: a file per font file and bake settings, checked whole before it is used.
constexpr std::string_view kCacheMagic = "VQFONTC1";
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;

// Passing an earlier result as aHash continues that hash, as if the two byte runs had been joined.
// BakeKey chains its fields this way.
std::uint64_t Fnv1a(std::span<const unsigned char> aBytes, std::uint64_t aHash = kFnvOffset) {
    for (unsigned char byte : aBytes) aHash = (aHash ^ byte) * 1099511628211ull;
    return aHash;
}

// Views the object's own memory, so the span must not outlive aValue, and T must have no padding
// if equal values are to hash alike.
template <class T>
std::span<const unsigned char> BytesOf(const T& aValue) {
    return {reinterpret_cast<const unsigned char*>(&aValue), sizeof(T)};
}

// The font file's bytes and every setting that shapes the bake: a change to either names another file.
std::uint64_t BakeKey(const std::vector<unsigned char>& aFontData) {
    // The order of the steps is part of the key: moving one changes the result and makes existing
    // cache files count as stale. A new setting that affects the baked pixels or metrics has to be
    // added here, or old bakes would still be accepted.
    std::uint64_t key = Fnv1a(aFontData);
    key = Fnv1a(BytesOf(kBakeSize), key);
    key = Fnv1a(BytesOf(kSpread), key);
    key = Fnv1a(BytesOf(kEdgeValue), key);
    key = Fnv1a(BytesOf(kPageWidth), key);
    key = Fnv1a(BytesOf(kGap), key);
    for (const CodepointRange& range : kBakedRanges) key = Fnv1a(BytesOf(range), key);
    return key;
}

// Writes and reads the cache's fields in one order; a reader that runs short fails.
class CacheWriter {
public:
    // Copies the value's memory as it is, in the machine's byte order, so T must be trivially
    // copyable. Callers cast to fixed-width types to pin down each field's size.
    template <class T>
    void Put(const T& aValue) {
        _bytes.append(reinterpret_cast<const char*>(&aValue), sizeof(T));
    }
    std::string& Bytes() { return _bytes; }

private:
    std::string _bytes;
};

class CacheReader {
public:
    explicit CacheReader(std::string_view aBytes) : _bytes(aBytes) {}
    template <class T>
    bool Get(T& aValue) {
        // _at never passes the end, so the subtraction cannot wrap. A failed read changes neither
        // aValue nor the position.
        if (_bytes.size() - _at < sizeof(T)) return false;
        std::memcpy(&aValue, _bytes.data() + _at, sizeof(T));
        _at += sizeof(T);
        return true;
    }
    std::size_t Left() const { return _bytes.size() - _at; }

private:
    std::string_view _bytes;
    std::size_t _at = 0;
};

// One baked character. A glyph with an empty box, such as a space, still has an advance and moves
// the pen.
struct Glyph {
    char32_t codepoint = 0;
    int index = 0;           // in the font file
    float advance = 0.0f;    // bake pixels
    Rect box;                // bake pixels from the pen on the baseline, y up; empty: nothing to draw
    Rect uv;
};

} // namespace

struct Font::Impl {
    // info keeps a pointer into this buffer, so the vector must not be resized or replaced once
    // stbtt_InitFont has run.
    std::vector<unsigned char> data;  // the font file: stb_truetype reads it for kerning too
    stbtt_fontinfo info{};
    float scale = 0.0f;               // font units to bake pixels
    float ascent = 0.0f;              // bake pixels
    std::vector<Glyph> glyphs;
    // The initial zeros would mean slot 0, not "none"; the array is only meaningful after
    // IndexGlyphs has run.
    std::array<std::int32_t, 128> ascii{};  // glyph slot of each ASCII code point, -1 if none
    std::unordered_map<char32_t, std::int32_t> others;
    int pageHeight = 0;
    std::vector<Color32> pixels;
    // Mutable because the const Layout reports through it. Nothing guards it, so calls to Layout
    // on one font must not overlap between threads.
    mutable std::unordered_set<char32_t> reportedMissing;  // characters already warned about

    // The pointer leads into glyphs and holds only until that vector changes. ASCII is looked up
    // by plain indexing, and only the rest pays for a hash lookup.
    const Glyph* Find(char32_t aCodepoint) const {
        if (aCodepoint < ascii.size()) {
            std::int32_t slot = ascii[aCodepoint];
            return slot < 0 ? nullptr : &glyphs[static_cast<std::size_t>(slot)];
        }
        auto it = others.find(aCodepoint);
        return it == others.end() ? nullptr : &glyphs[static_cast<std::size_t>(it->second)];
    }

    // Appends to glyphs, so it expects them empty. That holds after a failed RestoreFromCache,
    // which leaves the members untouched.
    bool Bake();
    // The baked state as cache bytes (key first, checksum last), and back: false, with nothing
    // kept, for a file of another key, a damaged one or one cut short.
    std::string CacheBytes(std::uint64_t aKey) const;
    bool RestoreFromCache(std::string_view aBytes, std::uint64_t aKey);
    void IndexGlyphs();

    // Text drops a character without a glyph; each one is reported the first time only.
    void ReportMissing(char32_t aCodepoint, std::string_view aCharacter) const {
        if (reportedMissing.insert(aCodepoint).second)
            Log::Warning(fmt::format("Font: no glyph for '{}' (U+{:04X}); it is left out of the text", aCharacter,
                                     static_cast<std::uint32_t>(aCodepoint)));
    }
};

// Renders every baked code point's distance field and packs them on shelves in code point order.
bool Font::Impl::Bake() {
    int ascentUnits = 0, descentUnits = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascentUnits, &descentUnits, &lineGap);
    // The scale is kBakeSize divided by this difference, so a font without height has to be
    // refused first.
    if (ascentUnits - descentUnits <= 0) return false;
    scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    ascent = static_cast<float>(ascentUnits) * scale;

    struct Bitmap {
        unsigned char* pixels;
        int width, height, x, y;
    };
    // The page's height is known only once everything is placed, so the bitmaps are held here and
    // copied afterwards.
    std::vector<Bitmap> bitmaps;
    // The pen starts one gap in, which keeps the gap along the page's left and top edges too.
    int penX = kGap, penY = kGap, shelfHeight = 0;
    for (const CodepointRange& range : kBakedRanges) {
        for (char32_t codepoint = range.first; codepoint <= range.last; ++codepoint) {
            int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
            // Index 0 is the font's "missing glyph". Skipping it leaves the code point out of the
            // index, so that Find returns null for it.
            if (index == 0) continue;
            Glyph glyph;
            glyph.codepoint = codepoint;
            glyph.index = index;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
            glyph.advance = static_cast<float>(advance) * scale;
            Bitmap bitmap{};
            int xOffset = 0, yOffset = 0;
            bitmap.pixels = stbtt_GetGlyphSDF(&info, scale, index, kSpread, kEdgeValue, kDistanceScale, &bitmap.width,
                                              &bitmap.height, &xOffset, &yOffset);
            // stb_truetype returns null for a glyph without an outline. It is still stored below
            // for its advance, with empty box and uv.
            if (bitmap.pixels != nullptr) {
                // Starts a new shelf below the tallest bitmap of this one. At penX 1000 a bitmap
                // 30 wide would need 1032 of 1024 pixels, so with penY 2 and a shelf 60 high it
                // goes to x 2, y 64.
                if (penX + bitmap.width + kGap > kPageWidth) {
                    penX = kGap;
                    penY += shelfHeight + kGap;
                    shelfHeight = 0;
                }
                bitmap.x = penX;
                bitmap.y = penY;
                penX += bitmap.width + kGap;
                shelfHeight = std::max(shelfHeight, bitmap.height);
                // stb_truetype measures yOffset downwards from the baseline to the bitmap's top,
                // while box has y up and starts at its bottom. With yOffset -40 and height 50 the
                // box starts at -10 and reaches up to 40.
                glyph.box = Rect(static_cast<float>(xOffset), static_cast<float>(-yOffset - bitmap.height),
                                 static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
                // Still in page pixels; the last loop of Bake divides it by the page's size.
                glyph.uv = Rect(static_cast<float>(bitmap.x), static_cast<float>(bitmap.y),
                                static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
                bitmaps.push_back(bitmap);
            }
            glyphs.push_back(glyph);
        }
    }
    IndexGlyphs();
    // Adds the closing gap and rounds up to a multiple of 4: 151 rows become 152.
    pageHeight = (penY + shelfHeight + kGap + 3) / 4 * 4;
    // White with zero alpha everywhere: only the alpha channel carries data, which is why the
    // cache stores alpha alone.
    pixels.assign(static_cast<std::size_t>(kPageWidth) * pageHeight, Color32{255, 255, 255, 0});
    for (const Bitmap& bitmap : bitmaps) {
        for (int row = 0; row < bitmap.height; ++row)
            for (int column = 0; column < bitmap.width; ++column)
                pixels[static_cast<std::size_t>(bitmap.y + row) * kPageWidth + bitmap.x + column].a =
                    bitmap.pixels[row * bitmap.width + column];
        stbtt_FreeSDF(bitmap.pixels, nullptr);
    }
    for (Glyph& glyph : glyphs)
        glyph.uv = Rect(glyph.uv.x / kPageWidth, glyph.uv.y / static_cast<float>(pageHeight),
                        glyph.uv.width / kPageWidth, glyph.uv.height / static_cast<float>(pageHeight));
    return true;
}

void Font::Impl::IndexGlyphs() {
    ascii.fill(-1);
    others.clear();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        auto slot = static_cast<std::int32_t>(i);
        char32_t codepoint = glyphs[i].codepoint;
        if (codepoint < ascii.size()) ascii[codepoint] = slot;
        else others.emplace(codepoint, slot);
    }
}

// Layout of the file: magic, key, scale, ascent, page height, glyph count, 44 bytes per glyph, one
// alpha byte per pixel, checksum. RestoreFromCache reads the same order and sizes, so the two must
// change together, along with kCacheMagic.
std::string Font::Impl::CacheBytes(std::uint64_t aKey) const {
    CacheWriter out;
    out.Bytes().append(kCacheMagic);
    out.Put(aKey);
    out.Put(scale);
    out.Put(ascent);
    out.Put(static_cast<std::int32_t>(pageHeight));
    out.Put(static_cast<std::uint32_t>(glyphs.size()));
    for (const Glyph& glyph : glyphs) {
        out.Put(static_cast<std::uint32_t>(glyph.codepoint));
        out.Put(static_cast<std::int32_t>(glyph.index));
        out.Put(glyph.advance);
        for (float value : {glyph.box.x, glyph.box.y, glyph.box.width, glyph.box.height, glyph.uv.x, glyph.uv.y,
                            glyph.uv.width, glyph.uv.height})
            out.Put(value);
    }
    for (const Color32& pixel : pixels) out.Put(pixel.a);
    // The hash is computed before Put appends it, so it covers everything from the magic to the
    // last pixel but not itself.
    out.Put(Fnv1a({reinterpret_cast<const unsigned char*>(out.Bytes().data()), out.Bytes().size()}));
    // Bytes returns a reference to the writer's member, so without the move the whole buffer would
    // be copied.
    return std::move(out.Bytes());
}

bool Font::Impl::RestoreFromCache(std::string_view aBytes, std::uint64_t aKey) {
    constexpr std::size_t kChecksumSize = sizeof(std::uint64_t);
    // Makes sure the checksum can be split off the end without the size wrapping below zero.
    if (aBytes.size() < kCacheMagic.size() + kChecksumSize || !aBytes.starts_with(kCacheMagic)) return false;
    std::string_view body = aBytes.substr(0, aBytes.size() - kChecksumSize);
    std::uint64_t checksum = 0;
    std::memcpy(&checksum, aBytes.data() + body.size(), kChecksumSize);
    if (checksum != Fnv1a({reinterpret_cast<const unsigned char*>(body.data()), body.size()})) return false;

    CacheReader in(body.substr(kCacheMagic.size()));
    std::uint64_t key = 0;
    float cachedScale = 0.0f, cachedAscent = 0.0f;
    std::int32_t cachedPageHeight = 0;
    std::uint32_t glyphCount = 0;
    // The key is compared before any other field is used. The bounds on the height keep the pixel
    // count below positive and at most 1024 * 65536.
    if (!in.Get(key) || key != aKey || !in.Get(cachedScale) || !in.Get(cachedAscent) || !in.Get(cachedPageHeight) ||
        !in.Get(glyphCount) || cachedPageHeight <= 0 || cachedPageHeight > (1 << 16))
        return false;
    constexpr std::size_t kGlyphBytes = 3 * 4 + 8 * sizeof(float);
    const std::size_t pixelCount = static_cast<std::size_t>(kPageWidth) * static_cast<std::size_t>(cachedPageHeight);
    // The remaining size must match exactly. This also vouches for glyphCount before memory is
    // allocated for it, and it is why the reads below need no check of their own.
    if (in.Left() != static_cast<std::size_t>(glyphCount) * kGlyphBytes + pixelCount) return false;
    std::vector<Glyph> cachedGlyphs(glyphCount);
    for (Glyph& glyph : cachedGlyphs) {
        std::uint32_t codepoint = 0;
        std::int32_t index = 0;
        in.Get(codepoint);
        in.Get(index);
        in.Get(glyph.advance);
        for (float* value : {&glyph.box.x, &glyph.box.y, &glyph.box.width, &glyph.box.height, &glyph.uv.x, &glyph.uv.y,
                             &glyph.uv.width, &glyph.uv.height})
            in.Get(*value);
        glyph.codepoint = codepoint;
        glyph.index = index;
    }
    std::vector<Color32> cachedPixels(pixelCount, Color32{255, 255, 255, 0});
    for (Color32& pixel : cachedPixels) in.Get(pixel.a);

    // The members are set only from here on, when nothing can be refused any more, so a rejected
    // file leaves the font ready for Bake.
    scale = cachedScale;
    ascent = cachedAscent;
    pageHeight = cachedPageHeight;
    glyphs = std::move(cachedGlyphs);
    pixels = std::move(cachedPixels);
    IndexGlyphs();
    return true;
}

Font::Font() : _impl(std::make_unique<Impl>()) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::string Font::DefaultPath() {
    // A variable that is set but empty counts as unset.
    const char* setting = std::getenv("VELQOR_FONT");
    return setting != nullptr && *setting != '\0' ? setting : kDefaultPath;
}

std::unique_ptr<Font> Font::LoadDefault(const std::filesystem::path& aCacheFolder) {
    return Load(DefaultPath(), aCacheFolder);
}

std::string Font::BoldPath() {
    const char* setting = std::getenv("VELQOR_BOLD_FONT");
    return setting != nullptr && *setting != '\0' ? setting : kBoldPath;
}

std::unique_ptr<Font> Font::LoadBold(const std::filesystem::path& aCacheFolder) { return Load(BoldPath(), aCacheFolder); }

// The name depends on the font's path alone. The key inside the file tells whether the content
// still fits, so a changed font or bake setting overwrites the old file instead of adding another.
std::filesystem::path Font::CachePath(const std::filesystem::path& aCacheFolder, const std::string& aPath) {
    std::uint64_t pathHash = Fnv1a({reinterpret_cast<const unsigned char*>(aPath.data()), aPath.size()});
    return aCacheFolder / fmt::format("font-{:016x}.bake", pathHash);
}

std::unique_ptr<Font> Font::Load(const std::string& aPath, const std::filesystem::path& aCacheFolder) {
    // Logs the reason and gives nullptr, which turns into the empty unique_ptr that Load returns
    // on failure.
    auto fail = [&](std::string_view aReason) {
        Log::Error(fmt::format("Font '{}' could not be loaded: {}", aPath, aReason));
        return nullptr;
    };
    // Opened at its end, so that tellg gives the size; the seek back to 0 must come before the
    // read.
    std::ifstream in(aPath, std::ios::binary | std::ios::ate);
    if (!in) return fail(std::strerror(errno));
    std::streamoff size = in.tellg();
    // tellg gives -1 on failure. The signed test catches that first, before the cast would make it
    // a huge number.
    if (size < 12 || static_cast<std::size_t>(size) > kMaxFontBytes) return fail("not a font file of a plausible size");
    std::unique_ptr<Font> font(new Font());
    Impl& impl = *font->_impl;
    impl.data.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(impl.data.data()), size)) return fail("the file could not be read whole");
    int offset = stbtt_GetFontOffsetForIndex(impl.data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&impl.info, impl.data.data(), offset) == 0) return fail("not a TrueType font");
    // An empty folder turns the cache off: the font is baked on every load, and nothing is read or
    // written.
    if (aCacheFolder.empty()) {
        if (!impl.Bake()) return fail("the font has no usable vertical metrics");
        return font;
    }
    const std::uint64_t key = BakeKey(impl.data);
    const std::filesystem::path cachePath = CachePath(aCacheFolder, aPath);
    // Stays empty when the file is missing or cannot be opened, which leads to a bake without a
    // message.
    std::string cached;
    if (std::ifstream cacheIn(cachePath, std::ios::binary); cacheIn)
        cached.assign(std::istreambuf_iterator<char>(cacheIn), std::istreambuf_iterator<char>());
    if (!cached.empty() && impl.RestoreFromCache(cached, key)) return font;
    // No cache yet, or one of another font or bake, or a damaged one: bake and replace it.
    if (!impl.Bake()) return fail("the font has no usable vertical metrics");
    std::string error;
    // A cache that cannot be written costs only time at the next load, so it is a warning and the
    // font is still returned.
    if (!AtomicFile::Write(cachePath, impl.CacheBytes(key), error))
        Log::Warning(fmt::format("Font '{}': the baked glyphs could not be cached: {}", aPath, error));
    return font;
}

bool Font::HasGlyph(char32_t aCodepoint) const { return _impl->Find(aCodepoint) != nullptr; }

int Font::PageWidth() const { return kPageWidth; }

int Font::PageHeight() const { return _impl->pageHeight; }

const std::vector<Color32>& Font::Pixels() const { return _impl->pixels; }

UiTexturePage Font::Page() const {
    // The last value is the distance that the full alpha range spans: 255 / 16, about 15.9 bake
    // pixels.
    return {kPageWidth, _impl->pageHeight, _impl->pixels.data(), UiTextureKind::DistanceField, 1, 255.0f / kDistanceScale};
}

// Places the glyphs in one pass, breaking lines at spaces where it can, then shifts the lines for
// the alignment. The text's top is y 0 and lines go down in steps of aFontSize, so y is negative
// below it. An aMaxWidth of 0 or less turns wrapping off.
void Font::Layout(std::string_view aText, float aFontSize, TextAlignment aAlignment, float aMaxWidth,
                  TextLayout& aOut) const {
    aOut.glyphs.clear();
    aOut.lines.clear();
    aOut.width = 0.0f;
    aOut.height = 0.0f;
    // Written as a negation so that a NaN size is refused as well. The result is then empty, with
    // no lines at all.
    if (aText.empty() || !(aFontSize > 0.0f)) return;
    const Impl& impl = *_impl;
    const float k = aFontSize / kBakeSize;  // bake pixels to UI units
    const Glyph* space = impl.Find(U' ');

    float penX = 0.0f;
    float lineEnd = 0.0f;        // pen after the line's last visible character
    int previous = 0;            // glyph before the pen, for kerning; 0 at a line's start
    std::size_t lineFirst = 0;
    bool inWord = false;
    std::size_t wordFirst = 0;   // the current word's first placed glyph
    float wordStart = 0.0f;      // pen where the current word began (after the spaces before it)
    float wordKerning = 0.0f;    // between the space before the word and its first character
    float endBeforeWord = 0.0f;  // the line's end before the current word; 0: the word starts the line
    // Closes the line before glyph aEnd, and the next one starts there, so the lines cover
    // aOut.glyphs without gaps or overlaps.
    auto finishLine = [&](std::size_t aEnd, float aWidth) {
        aOut.lines.push_back({static_cast<std::uint32_t>(lineFirst), static_cast<std::uint32_t>(aEnd - lineFirst), aWidth});
        lineFirst = aEnd;
    };
    auto kerning = [&](int aNext) {
        return previous == 0 ? 0.0f : static_cast<float>(stbtt_GetGlyphKernAdvance(&impl.info, previous, aNext)) * impl.scale * k;
    };

    for (std::size_t i = 0; i < aText.size();) {
        std::size_t start = i;
        char32_t codepoint = NextCodepoint(aText, i);
        if (codepoint == U'\n') {
            // Runs for an empty line too, so consecutive newlines keep their height. With the call
            // after the loop, "a\n" gives two lines.
            finishLine(aOut.glyphs.size(), lineEnd);
            penX = lineEnd = 0.0f;
            previous = 0;
            inWord = false;
            continue;
        }
        // Control characters, tabs among them, vanish without a report and take no width.
        if (codepoint < 0x20 || codepoint == 0x7F || codepoint == kMalformed) continue;
        if (codepoint == U' ') {
            if (space != nullptr) {
                // Only the pen moves, not lineEnd, so spaces at a line's end do not count towards
                // its width and never cause a break themselves.
                penX += kerning(space->index) + space->advance * k;
                previous = space->index;
            }
            inWord = false;
            continue;
        }
        const Glyph* glyph = impl.Find(codepoint);
        if (glyph == nullptr) {
            impl.ReportMissing(codepoint, aText.substr(start, i - start));
            continue;
        }
        // Remembers the state before the word's first character, in case a later character makes
        // the whole word move down.
        if (!inWord) {
            inWord = true;
            wordFirst = aOut.glyphs.size();
            wordStart = penX;
            endBeforeWord = lineEnd;
            wordKerning = kerning(glyph->index);
        }
        float kern = kerning(glyph->index);
        float advance = glyph->advance * k;
        // The penX test keeps a character wider than the whole line where it is at a line's start,
        // as breaking there would only add an empty line.
        if (aMaxWidth > 0.0f && penX > 0.0f && penX + kern + advance > aMaxWidth) {
            if (endBeforeWord > 0.0f) {
                // The word moves down to start a line of its own.
                finishLine(wordFirst, endBeforeWord);
                // Brings the word's first character to the line's start. With a limit of 100, a
                // line ending at 60, a word begun at 70 and no kerning, a character of advance 20
                // at pen 95 would reach 115: the line closes at width 60, the pen becomes 25 and
                // the character ends at 45.
                const float shift = wordStart + wordKerning;
                for (std::size_t g = wordFirst; g < aOut.glyphs.size(); ++g) {
                    aOut.glyphs[g].rect.x -= shift;
                    // The word's earlier glyphs were placed with the old line count, so they go
                    // down one line. The current character reads the new count below.
                    aOut.glyphs[g].rect.y -= aFontSize;
                }
                penX -= shift;
                // The word now starts its line, so if it overflows again it is broken between
                // characters.
                endBeforeWord = 0.0f;
            } else {
                // A word wider than the line alone breaks before this character.
                finishLine(aOut.glyphs.size(), lineEnd);
                penX = 0.0f;
                // Kerning against the character left on the line above would push this one off the
                // line's start.
                kern = 0.0f;
                wordFirst = aOut.glyphs.size();
            }
        }
        // A glyph without a box gets no rectangle, so positions in aOut.glyphs do not match
        // character positions in the text.
        if (glyph->box.width > 0.0f) {
            // aOut.lines holds only finished lines, so its size is the current line's number,
            // counted from 0.
            float baseline = -static_cast<float>(aOut.lines.size()) * aFontSize - impl.ascent * k;
            Rect rect(penX + kern + glyph->box.x * k, baseline + glyph->box.y * k, glyph->box.width * k, glyph->box.height * k);
            aOut.glyphs.push_back({rect, glyph->uv});
        }
        penX += kern + advance;
        lineEnd = penX;
        previous = glyph->index;
    }
    finishLine(aOut.glyphs.size(), lineEnd);

    for (const TextLine& line : aOut.lines) aOut.width = std::max(aOut.width, line.width);
    aOut.height = static_cast<float>(aOut.lines.size()) * aFontSize;
    // Without a maximum width, lines are aligned within the widest one.
    const float box = aMaxWidth > 0.0f ? aMaxWidth : aOut.width;
    const float share = aAlignment == TextAlignment::Center ? 0.5f : aAlignment == TextAlignment::Right ? 1.0f : 0.0f;
    if (share == 0.0f) return;
    for (const TextLine& line : aOut.lines) {
        float shift = (box - line.width) * share;
        for (std::uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) aOut.glyphs[g].rect.x += shift;
    }
}

} // namespace Engine
