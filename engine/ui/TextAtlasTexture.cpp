/*
 * Mirrors the glyph atlas into one Alpha8 texture, rebuilding it when the atlas changes size and
 * otherwise sending just the dirty rectangle.
 */
#include "engine/ui/TextAtlasTexture.h"

#include "engine/render/Renderer.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/UiSystem.h"

namespace sh {

TextAtlasTexture::~TextAtlasTexture() {
    // Clears the shared handle only if it still names this texture, so one registered since by
    // another owner stays.
    if (UiSystem::TextAtlasTexture() == texture_) UiSystem::SetTextAtlasTexture({});
    if (texture_.Valid()) renderer_.DestroyTexture(texture_);
}

bool TextAtlasTexture::Upload() {
    const AtlasUpdate update = text_.TakeAtlasUpdate();
    const GlyphAtlas& atlas = text_.Atlas();
    const TextureDesc* current = texture_.Valid() ? renderer_.FindTexture(texture_) : nullptr;
    // Also covers a handle the renderer no longer finds. The full upload already carries whatever
    // `update` marked dirty.
    if (!current || update.resized || current->height != atlas.Height()) {
        if (texture_.Valid()) renderer_.DestroyTexture(texture_);
        TextureDesc desc;
        desc.width = atlas.Width();
        desc.height = atlas.Height();
        desc.format = TextureFormat::Alpha8;
        texture_ = renderer_.CreateTexture(desc, atlas.Pixels().data());
        UiSystem::SetTextAtlasTexture(texture_);
        return true;
    }
    if (update.dirty.Empty()) return false;
    const std::vector<uint8_t> region = atlas.CopyRegion(update.dirty);
    renderer_.UpdateTexture(texture_, update.dirty.x, update.dirty.y, update.dirty.w, update.dirty.h, region.data());
    return true;
}

}  // namespace sh
