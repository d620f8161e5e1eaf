/*
 * Turns a JSON description into one atlas page: Build parses the file, SpriteReader checks each
 * sprite and converts it into a SpriteDescription, then the sprites are packed, drawn and given
 * frames. Faults are added to the caller's error list rather than thrown, and checking goes on
 * after most of them, so one run can report many. No pixel is allocated until every sprite has
 * been read without error and the packed height is known to fit. Find, Names and Page then serve
 * the finished frames and pixels.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numeric>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/ui/SpriteShapes.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

constexpr int kDefaultPageWidth = 1024;
// Caps both the page width given in the file and the height that packing arrives at.
constexpr int kMaxPageSide = 4096;
constexpr int kDefaultPadding = 8;

// Accepted for every shape; a key found neither here nor in ShapeFields is reported as unknown.
const std::set<std::string, std::less<>> kCommonFields{"name", "shape", "size", "color", "border"};

// The fields a shape reads besides the common ones.
std::set<std::string, std::less<>> ShapeFields(SpriteShape aShape) {
    // Must stay in step with the switch in ReadSprite: a field read there but not listed here
    // would be refused as unknown, and one listed here but not read would be silently ignored.
    switch (aShape) {
    case SpriteShape::Square: return {};
    case SpriteShape::RoundedRect: return {"radius", "thickness"};
    case SpriteShape::Circle: return {"softness"};
    case SpriteShape::Ring: return {"thickness", "innerAlpha"};
    case SpriteShape::Star: return {"points", "innerRatio"};
    case SpriteShape::Coin: return {"rimColor", "markColor"};
    case SpriteShape::Hand: return {"outline", "outlineColor"};
    }
    return {};
}

// Matches the name exactly, including case; an unknown name gives nullopt, which Shape turns into
// an error listing the choices.
std::optional<SpriteShape> ShapeNamed(std::string_view aName) {
    for (const auto& [shape, name] : kSpriteShapeNames)
        if (name == aName) return shape;
    return std::nullopt;
}

std::string ShapeList() {
    std::string list;
    for (const auto& entry : kSpriteShapeNames) list += (list.empty() ? "" : ", ") + std::string(entry.second);
    return list;
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which ParseColor tests before
// combining two digits.
int HexDigit(char aChar) {
    if (aChar >= '0' && aChar <= '9') return aChar - '0';
    if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
    if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
    return -1;
}

// Accepts either a hex string or an array and gives nullopt for anything else. Alpha starts at 1,
// so it stays opaque when only three channels are given.
std::optional<Color> ParseColor(const Json& aValue) {
    if (aValue.is_string()) {
        std::string text = aValue.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Takes two digits per channel, after the '#'. "#ff8000" is read at i = 1, 3 and 5, giving
        // 255/255, 128/255 and 0. The length check above guarantees that i + 1 is within the text.
        for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            int high = HexDigit(text[i]);
            int low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    if (!aValue.is_array() || aValue.size() < 3 || aValue.size() > 4) return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < aValue.size(); ++i) {
        // Checked as the file's double: a number beyond float's range must not be cast.
        const double channel = aValue[i].is_number() ? aValue[i].get<double>() : -1.0;
        // A non-number was replaced by -1 above, so this one range test refuses wrong types as
        // well.
        if (!(channel >= 0.0 && channel <= 1.0)) return std::nullopt;
        channels[i] = static_cast<float>(channel);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Reads one sprite's fields, collecting every fault under the file's and the sprite's name.
class SpriteReader {
public:
    // Keeps references to the path, the sprite and the error list, so all three must outlive the
    // reader. The label falls back to the sprite's position in the array, counted from 0, when it
    // has no usable name.
    SpriteReader(const std::string& aPath, const Json& aSprite, std::size_t aIndex, std::vector<std::string>& aErrors)
        : _path(aPath), _sprite(aSprite), _errors(aErrors) {
        _label = fmt::format("sprite #{}", aIndex);
        // The contains test has to come first: indexing a const JSON object with a missing key is
        // undefined behaviour.
        if (aSprite.contains("name") && aSprite["name"].is_string() && !aSprite["name"].get<std::string>().empty())
            _label = fmt::format("sprite '{}'", aSprite["name"].get<std::string>());
    }

    // Records the fault and lets reading continue; the caller asks Failed once at the end. The
    // getters return a default or empty value after a failure, which must not be used.
    void Fail(std::string_view aField, std::string_view aProblem) {
        _errors.push_back(fmt::format("{}: {}: {}: {}", _path, _label, aField, aProblem));
        _failed = true;
    }
    bool Failed() const { return _failed; }

    std::string Name() {
        const Json* value = Find("name");
        if (value == nullptr || !value->is_string() || value->get<std::string>().empty()) {
            Fail("name", "expected a non-empty string");
            return {};
        }
        return value->get<std::string>();
    }

    std::optional<SpriteShape> Shape() {
        const Json* value = Find("shape");
        std::optional<SpriteShape> shape;
        if (value != nullptr && value->is_string()) shape = ShapeNamed(value->get<std::string>());
        if (!shape) Fail("shape", "expected one of " + ShapeList());
        return shape;
    }

    // Whole numbers from 1 to aMaxWidth and aMaxHeight.
    void Size(int aMaxWidth, int aMaxHeight, int& aWidth, int& aHeight) {
        // On failure aWidth and aHeight are left untouched, which ReadSprite relies on when it
        // tests for a zero width.
        const Json* value = Find("size");
        if (value == nullptr || !value->is_array() || value->size() != 2 || !(*value)[0].is_number_integer() ||
            !(*value)[1].is_number_integer()) {
            Fail("size", "expected [width, height] in whole pixels");
            return;
        }
        // Compared as 64-bit values before narrowing, so a number too large for int is reported
        // instead of wrapping into range.
        long long width = (*value)[0].get<long long>();
        long long height = (*value)[1].get<long long>();
        if (width < 1 || width > aMaxWidth || height < 1 || height > aMaxHeight) {
            Fail("size", fmt::format("expected a width from 1 to {} and a height from 1 to {}, got [{}, {}]",
                                     aMaxWidth, aMaxHeight, width, height));
            return;
        }
        aWidth = static_cast<int>(width);
        aHeight = static_cast<int>(height);
    }

    // A missing field gives aDefault, and is an error only when aRequired is set. Both limits are
    // included.
    float Number(std::string_view aField, float aMin, float aMax, float aDefault, bool aRequired = false) {
        const Json* value = Find(aField);
        if (value == nullptr) {
            if (aRequired) Fail(aField, fmt::format("missing; expected a number from {} to {}", aMin, aMax));
            return aDefault;
        }
        // Anything but a number becomes NaN, for which both comparisons below are false, so the
        // negated test refuses it together with values out of range.
        const double number = value->is_number() ? value->get<double>() : std::nan("");
        if (!(number >= aMin && number <= aMax)) {
            Fail(aField, fmt::format("expected a number from {} to {}, got {}", aMin, aMax, value->dump()));
            return aDefault;
        }
        return static_cast<float>(number);
    }

    int Integer(std::string_view aField, int aMin, int aMax, int aDefault) {
        const Json* value = Find(aField);
        if (value == nullptr) return aDefault;
        // A value that is not an integer becomes one less than the minimum and so fails the range
        // test. The long long literal keeps that subtraction from overflowing int. A number
        // written as 5.0 is refused too, since the parser stores it as floating point.
        long long number = value->is_number_integer() ? value->get<long long>() : aMin - 1LL;
        if (number < aMin || number > aMax) {
            Fail(aField, fmt::format("expected a whole number from {} to {}, got {}", aMin, aMax, value->dump()));
            return aDefault;
        }
        return static_cast<int>(number);
    }

    Color ColorField(std::string_view aField, Color aDefault) {
        const Json* value = Find(aField);
        if (value == nullptr) return aDefault;
        std::optional<Color> color = ParseColor(*value);
        if (!color) {
            Fail(aField, "expected [r, g, b] or [r, g, b, a] with channels from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\"");
            return aDefault;
        }
        return *color;
    }

    // Four borders that leave the sprite's middle a size of zero or more.
    Vector4 Border(int aWidth, int aHeight) {
        const Json* value = Find("border");
        if (value == nullptr) return {};
        float sides[4] = {};
        bool valid = value->is_array() && value->size() == 4;
        for (std::size_t i = 0; valid && i < 4; ++i) {
            const double side = (*value)[i].is_number() ? (*value)[i].get<double>() : -1.0;
            // The upper limit keeps the cast to float defined. The first bad side clears valid and
            // ends the loop.
            valid = side >= 0.0 && side <= static_cast<double>(std::numeric_limits<float>::max());
            if (valid) sides[i] = static_cast<float>(side);
        }
        if (!valid) {
            Fail("border", "expected [left, bottom, right, top], each 0 or more pixels");
            return {};
        }
        // The order is left, bottom, right, top, so 0 and 2 share the width and 1 and 3 the
        // height. For a width of 32, borders of 16 and 16 pass with an empty middle, while 17 and
        // 16 fail.
        if (sides[0] + sides[2] > static_cast<float>(aWidth) || sides[1] + sides[3] > static_cast<float>(aHeight)) {
            Fail("border", fmt::format("left + right must fit in the width {} and bottom + top in the height {}",
                                       aWidth, aHeight));
            return {};
        }
        return {sides[0], sides[1], sides[2], sides[3]};
    }

    // Needs the shape to be known, since a field such as "radius" is right for one shape and
    // unknown for another.
    void RefuseUnknownFields(const std::set<std::string, std::less<>>& aShapeFields) {
        for (auto it = _sprite.begin(); it != _sprite.end(); ++it)
            if (!kCommonFields.contains(it.key()) && !aShapeFields.contains(it.key()))
                Fail(it.key(), "unknown field for this shape");
    }

private:
    // Gives null for an absent field, letting each getter choose between a default and an error.
    // The pointer refers into the parsed document.
    const Json* Find(std::string_view aField) const {
        auto it = _sprite.find(aField);
        return it == _sprite.end() ? nullptr : &*it;
    }

    const std::string& _path;
    const Json& _sprite;
    std::vector<std::string>& _errors;
    std::string _label;
    bool _failed = false;
};

// Returns a sprite only if all its fields are valid; otherwise the reasons have been added to
// aErrors.
std::optional<SpriteDescription> ReadSprite(const std::string& aPath, const Json& aSprite, std::size_t aIndex,
                                            int aMaxWidth, int aMaxHeight, std::vector<std::string>& aErrors) {
    if (!aSprite.is_object()) {
        aErrors.push_back(fmt::format("{}: sprite #{}: expected an object", aPath, aIndex));
        return std::nullopt;
    }
    SpriteReader reader(aPath, aSprite, aIndex, aErrors);
    SpriteDescription sprite;
    sprite.name = reader.Name();
    std::optional<SpriteShape> shape = reader.Shape();
    reader.Size(aMaxWidth, aMaxHeight, sprite.width, sprite.height);
    sprite.color = reader.ColorField("color", Color::White());
    // The checks below depend on both values: borders and radii are limited by the size, and the
    // allowed fields by the shape. Name, size and colour faults have been recorded by now.
    if (!shape || sprite.width == 0) return std::nullopt;
    sprite.shape = *shape;
    sprite.border = reader.Border(sprite.width, sprite.height);
    reader.RefuseUnknownFields(ShapeFields(sprite.shape));

    // Upper limit for radii and thicknesses, in pixels. A 64 by 32 sprite gives 16, so its ring
    // may be up to 16 thick, and a hand's outline up to a quarter of that, 4.
    const float halfSide = static_cast<float>(std::min(sprite.width, sprite.height)) * 0.5f;
    switch (sprite.shape) {
    case SpriteShape::Square:
        break;
    case SpriteShape::RoundedRect:
        sprite.radius = reader.Number("radius", 0.0f, halfSide, 0.0f, true);
        sprite.thickness = reader.Number("thickness", 0.0f, halfSide, 0.0f);
        break;
    case SpriteShape::Circle:
        sprite.softness = reader.Number("softness", 0.0f, 1.0f, 0.0f);
        break;
    case SpriteShape::Ring:
        sprite.thickness = reader.Number("thickness", 0.5f, halfSide, 1.0f, true);
        sprite.innerAlpha = reader.Number("innerAlpha", 0.0f, 1.0f, 0.0f);
        break;
    case SpriteShape::Star:
        sprite.points = reader.Integer("points", 3, 32, 5);
        sprite.innerRatio = reader.Number("innerRatio", 0.05f, 1.0f, 0.5f);
        break;
    case SpriteShape::Coin:
        sprite.rimColor = reader.ColorField("rimColor", Color::White());
        sprite.markColor = reader.ColorField("markColor", Color::White());
        break;
    case SpriteShape::Hand:
        sprite.outline = reader.Number("outline", 0.0f, halfSide * 0.25f, 0.0f);
        sprite.outlineColor = reader.ColorField("outlineColor", Color::Black());
        break;
    }
    // Drops the sprite if any getter failed, so the defaults they substituted never get drawn.
    if (reader.Failed()) return std::nullopt;
    return sprite;
}

// Rounds up to a multiple of aAlignment, for values of zero or more: 26 with 8 gives 33 / 8 * 8 =
// 32, and 24 stays 24.
int AlignUp(int aValue, int aAlignment) { return (aValue + aAlignment - 1) / aAlignment * aAlignment; }

// A power of two has a single bit set, so clearing its lowest one leaves zero: 8 & 7 is 0, but 12
// & 11 is 8.
bool PowerOfTwo(int aValue) { return aValue > 0 && (aValue & (aValue - 1)) == 0; }

// Copies a sprite's outermost pixels aWidth pixels outwards, so that filtering at its edge (and
// in the smaller mipmap levels) reads the sprite's own colour rather than the empty page.
void Extrude(std::vector<Color32>& aPixels, int aPageWidth, int aPageHeight, const Rect& aCell, int aWidth) {
    // Finds the first and last pixel of the cell, both inclusive. The loops cover the cell widened
    // by aWidth on each side, cut off at the page's edges.
    const int x0 = static_cast<int>(aCell.x);
    const int y0 = static_cast<int>(aCell.y);
    const int x1 = x0 + static_cast<int>(aCell.width) - 1;
    const int y1 = y0 + static_cast<int>(aCell.height) - 1;
    for (int y = std::max(y0 - aWidth, 0); y <= std::min(y1 + aWidth, aPageHeight - 1); ++y)
        for (int x = std::max(x0 - aWidth, 0); x <= std::min(x1 + aWidth, aPageWidth - 1); ++x) {
            // The cell's own pixels are the source and stay as drawn; only the surrounding band is
            // written, so no copied pixel is read again.
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) continue;
            // Clamping picks the nearest cell pixel. For a cell spanning columns 8 to 17, column 5
            // reads column 8, and the corners of the band repeat the corner pixels.
            int sourceX = std::clamp(x, x0, x1);
            int sourceY = std::clamp(y, y0, y1);
            aPixels[static_cast<std::size_t>(y) * aPageWidth + x] = aPixels[static_cast<std::size_t>(sourceY) * aPageWidth + sourceX];
        }
}

} // namespace

std::unique_ptr<SpriteAtlas> SpriteAtlas::Build(const std::string& aDescriptionPath, std::vector<std::string>& aErrors) {
    const std::string& path = aDescriptionPath;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        aErrors.push_back(path + ": cannot open the sprite atlas description");
        return nullptr;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, tested next.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        aErrors.push_back(path + ": not a JSON object");
        return nullptr;
    }
    // The caller's list may already hold errors, so only those added from here on make this build
    // fail.
    const std::size_t firstError = aErrors.size();
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "pageWidth" && it.key() != "padding" && it.key() != "sprites")
            aErrors.push_back(fmt::format("{}: {}: unknown field", path, it.key()));

    int pageWidth = kDefaultPageWidth;
    if (doc.contains("pageWidth")) {
        const Json& value = doc["pageWidth"];
        if (!value.is_number_integer() || value.get<long long>() < 64 || value.get<long long>() > kMaxPageSide)
            aErrors.push_back(fmt::format("{}: pageWidth: expected a whole number from 64 to {}", path, kMaxPageSide));
        else pageWidth = value.get<int>();
    }
    int padding = kDefaultPadding;
    if (doc.contains("padding")) {
        const Json& value = doc["padding"];
        // The range test comes first, so the value is known to fit an int when PowerOfTwo gets it.
        if (!value.is_number_integer() || value.get<long long>() < 2 || value.get<long long>() > 16 ||
            !PowerOfTwo(value.get<int>()))
            aErrors.push_back(path + ": padding: expected 2, 4, 8 or 16 pixels");
        else padding = value.get<int>();
    }
    // Rounds the width down to a multiple of the padding, keeping the page aligned like the cells:
    // 1000 with a padding of 16 becomes 992.
    pageWidth = pageWidth / padding * padding;
    if (!doc.contains("sprites") || !doc["sprites"].is_array() || doc["sprites"].empty()) {
        aErrors.push_back(path + ": sprites: expected a non-empty array of sprites");
        return nullptr;
    }

    std::vector<SpriteDescription> sprites;
    std::set<std::string, std::less<>> names;
    // Leaves the padding free on both sides, so a sprite of the largest width still fits on an
    // empty shelf: 1024 with 8 allows 1008.
    const int maxSide = pageWidth - 2 * padding;
    for (std::size_t i = 0; i < doc["sprites"].size(); ++i) {
        std::optional<SpriteDescription> sprite =
            ReadSprite(path, doc["sprites"][i], i, maxSide, maxSide, aErrors);
        if (!sprite) continue;
        if (!names.insert(sprite->name).second) {
            aErrors.push_back(fmt::format("{}: sprite '{}': name: a sprite of this name comes earlier", path, sprite->name));
            continue;
        }
        sprites.push_back(std::move(*sprite));
    }
    if (aErrors.size() != firstError) return nullptr;

    // Shelves, tallest sprites first; every cell starts on a multiple of the padding, so each
    // mipmap level down to a texel of the padding's size keeps sprites apart.
    std::vector<std::size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Tallest first means the sprite that opens a shelf sets its height. The stable sort keeps
    // equal heights in file order, so the same file always gives the same layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sprites[a].height > sprites[b].height; });
    std::vector<Rect> cells(sprites.size());
    int x = padding;
    int y = padding;
    int shelfHeight = 0;
    for (std::size_t index : order) {
        const SpriteDescription& sprite = sprites[index];
        // Starts a new shelf when the sprite and its right padding would cross the edge. For x =
        // 8, a width of 10 and a padding of 8, the next cell starts at AlignUp(26, 8) = 32.
        if (x + sprite.width + padding > pageWidth) {
            x = padding;
            y = AlignUp(y + shelfHeight + padding, padding);
            shelfHeight = 0;
        }
        cells[index] = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(sprite.width),
                            static_cast<float>(sprite.height));
        x = AlignUp(x + sprite.width + padding, padding);
        shelfHeight = std::max(shelfHeight, sprite.height);
    }
    const int pageHeight = AlignUp(y + shelfHeight + padding, padding);
    // Height is checked here because it is known only after packing, and before the page is
    // allocated.
    if (pageHeight > kMaxPageSide) {
        aErrors.push_back(fmt::format("{}: sprites: they need a page {} pixels high, more than {}; make them smaller "
                                      "or the page wider", path, pageHeight, kMaxPageSide));
        return nullptr;
    }

    auto atlas = std::make_unique<SpriteAtlas>();
    atlas->_width = pageWidth;
    atlas->_height = pageHeight;
    // One level for each halving down to the padding: 8 gives log2(8) + 1 = 4 levels, the smallest
    // with texels 8 page pixels wide.
    atlas->_mipLevels = static_cast<int>(std::log2(padding)) + 1;
    atlas->_pixels.assign(static_cast<std::size_t>(pageWidth) * pageHeight, Color32{0, 0, 0, 0});
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Rect& cell = cells[i];
        Color32* topLeft = atlas->_pixels.data() + static_cast<std::size_t>(cell.y) * pageWidth + static_cast<std::size_t>(cell.x);
        DrawSprite(sprites[i], topLeft, pageWidth);
        // Cells are at least one padding apart, so widening each by half of it never reaches a
        // neighbour's band. It must follow DrawSprite, whose edge pixels it copies.
        Extrude(atlas->_pixels, pageWidth, pageHeight, cell, padding / 2);
        Rect uv(cell.x / static_cast<float>(pageWidth), cell.y / static_cast<float>(pageHeight),
                cell.width / static_cast<float>(pageWidth), cell.height / static_cast<float>(pageHeight));
        // Stores the index the frame is about to get, so this has to come before the push_back.
        atlas->_byName.emplace(sprites[i].name, atlas->_frames.size());
        atlas->_frames.push_back({sprites[i].name, cell, uv, sprites[i].border});
    }
    return atlas;
}

// Gives null for an unknown name. The pointer refers to the atlas's own storage and must not
// outlive it.
const SpriteFrame* SpriteAtlas::Find(std::string_view aName) const {
    auto it = _byName.find(aName);
    return it == _byName.end() ? nullptr : &_frames[it->second];
}

// Names come in the order of the description file, not in packing order.
std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    names.reserve(_frames.size());
    for (const SpriteFrame& frame : _frames) names.push_back(frame.name);
    return names;
}

// Hands out a pointer to the atlas's pixels, not a copy, so the atlas must stay alive while the
// page is in use.
UiTexturePage SpriteAtlas::Page() const {
    return {_width, _height, _pixels.data(), UiTextureKind::Image, _mipLevels, 0.0f};
}

} // namespace Engine
