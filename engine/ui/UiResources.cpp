/*
 * Fills the UI atlas and the two fonts in two steps: Load builds whatever is still null, and
 * UploadTextures later gives each loaded page its texture.
 */
#include "engine/ui/UiResources.h"

#include "engine/core/Log.h"

namespace Engine {

std::vector<std::string> UiResources::Load(const std::string& aAtlasDescriptionPath,
                                          const std::filesystem::path& aCacheFolder) {
    std::vector<std::string> errors;
    if (!_atlas) {
        _atlas = SpriteAtlas::Build(aAtlasDescriptionPath, errors);
        // Only the atlas has added errors by now, so the font messages appended below are returned
        // without being logged here.
        for (const std::string& error : errors) Log::Error(error);
    }
    if (!_font) {
        // The font logs its own error, with the reason.
        _font = Font::LoadDefault(aCacheFolder);
        if (!_font) errors.push_back("Font '" + Font::DefaultPath() + "' could not be loaded");
    }
    if (!_boldFont) {
        _boldFont = Font::LoadBold(aCacheFolder);
        if (!_boldFont) errors.push_back("Font '" + Font::BoldPath() + "' could not be loaded");
    }
    return errors;
}

void UiResources::UploadTextures(const TextureUpload& aUpload) {
    // Texture id 0 means not uploaded yet, so repeated calls upload no page twice.
    if (_atlas && _atlas->Texture() == 0) _atlas->SetTexture(aUpload(_atlas->Page()));
    if (_font && _font->Texture() == 0) _font->SetTexture(aUpload(_font->Page()));
    if (_boldFont && _boldFont->Texture() == 0) _boldFont->SetTexture(aUpload(_boldFont->Page()));
}

} // namespace Engine
