#pragma once
// The world's UI atlas and fonts (the regular and the bold face), loaded once and shared by every
// widget.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"

namespace Engine {

class UiResources final : public WorldModule {
public:
    // The atlas description under the resources folder.
    static constexpr const char* kAtlasResource = "UI/Atlas.json";

    // Loads the atlas description and the two fonts, each once: a part that loaded is kept
    // by later calls, a part that failed is tried again. Errors are returned and logged. The
    // fonts' bakes are cached in aCacheFolder when one is given.
    std::vector<std::string> Load(const std::string& aAtlasDescriptionPath,
                                  const std::filesystem::path& aCacheFolder = {});

    const SpriteAtlas* Atlas() const { return _atlas.get(); }
    const Font* DefaultFont() const { return _font.get(); }
    const Font* BoldFont() const { return _boldFont.get(); }
    // The font of a face; null when it is not loaded.
    const Font* FontOf(FontFace aFace) const { return aFace == FontFace::Bold ? BoldFont() : DefaultFont(); }

    // Hands each page without a texture to aUpload, which returns its texture id (0 when it
    // failed: the page is offered again next time). The widget renderer calls this before the
    // frame's draw list is filled.
    using TextureUpload = std::function<UiTextureId(const UiTexturePage&)>;
    void UploadTextures(const TextureUpload& aUpload);

private:
    std::unique_ptr<SpriteAtlas> _atlas;
    std::unique_ptr<Font> _font;
    std::unique_ptr<Font> _boldFont;
};

} // namespace Engine
