/*
 * Turns a JSON index and its PNG sheets into named sprites, and fills the shared inline icon slots
 * that texts refer to by number. Load builds everything into one process-wide state, the lookups
 * read that state, and Unload empties it together with the inline slots it filled. Without a
 * drawing renderer the sprites still get their sizes and uv rectangles, but no icon pixels are
 * kept. LoadImage stands apart: it makes a single sprite from a file and keeps no record of it.
 */
#include "game/ui/UiArt.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"

namespace sh::game {

namespace {

struct ArtState {
    std::map<std::string, SpriteRef, std::less<>> sprites;
    std::map<std::string, int, std::less<>> inlineIndex;
    std::map<std::string, std::shared_ptr<const TextIcon>, std::less<>> iconPixels;
    std::vector<int> registered;  // inline slots this art filled
    bool loaded = false;
};

ArtState& State() {
    static ArtState s;
    return s;
}

// A missing key or a value that is not an integer, such as 12.5, gives the fallback. Load passes
// -1 for positions and 0 for sizes, so an incomplete rectangle fails its range check.
int IntField(const nlohmann::json& j, const char* key, int fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

}  // namespace

// Unloading first means that a failure below leaves no art rather than the old art. Bad sheets and
// sprites are skipped singly, and the result is true when at least one sprite was made.
bool UiArt::Load(Renderer* renderer) {
    Unload();
    ArtState& st = State();
    auto index = Resources::Load("ui/sprites");
    if (!index) {
        Log::Warning("UiArt: \"ui/sprites\" is missing; interface art not loaded");
        return false;
    }
    // Exceptions are switched off here, so broken JSON comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(index->text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("sheets") || !doc["sheets"].is_array()) {
        Log::Error("UiArt: \"ui/sprites\" is not a sprite index");
        return false;
    }
    for (const nlohmann::json& sheet : doc["sheets"]) {
        if (!sheet.is_object() || !sheet.contains("file") || !sheet["file"].is_string()) {
            Log::Error("UiArt: a sheet without a file is skipped");
            continue;
        }
        const std::string file = sheet["file"].get<std::string>();
        const std::string path = Resources::Resolve("ui/" + file);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        // A headless run (no renderer, or one that draws nothing) needs only the sheet's size.
        const bool pixels = renderer && !renderer->IsHeadless();
        const bool read = !path.empty() && (pixels ? ReadPng(path, w, h, rgba) : ReadPngSize(path, w, h));
        if (!read || w <= 0 || h <= 0) {
            Log::Error("UiArt: cannot read sheet \"", file, "\"; its sprites are skipped");
            continue;
        }
        TextureHandle texture;
        if (renderer) {
            TextureDesc desc;
            desc.width = w;
            desc.height = h;
            texture = renderer->CreateTexture(desc, pixels ? rgba.data() : nullptr);
        }
        if (!sheet.contains("sprites") || !sheet["sprites"].is_array()) continue;
        for (const nlohmann::json& s : sheet["sprites"]) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
            const int x = IntField(s, "x", -1), y = IntField(s, "y", -1);
            const int sw = IntField(s, "w", 0), sh = IntField(s, "h", 0);
            // Keeps the pixel copy below inside the sheet: on a sheet 256 wide, x 240 with w 32
            // ends at 272 and is skipped.
            if (x < 0 || y < 0 || sw <= 0 || sh <= 0 || x + sw > w || y + sh > h) {
                Log::Warning("UiArt: sprite \"", s["name"].get<std::string>(), "\" lies outside \"", file,
                             "\"; skipped");
                continue;
            }
            auto sprite = std::make_shared<Sprite>();
            sprite->name = s["name"].get<std::string>();
            sprite->texture = texture;
            // Fractions of the sheet: x 64 with w 32 on a width of 256 spans u 0.25 to 0.375.
            sprite->uvMin = {static_cast<float>(x) / w, static_cast<float>(y) / h};
            sprite->uvMax = {static_cast<float>(x + sw) / w, static_cast<float>(y + sh) / h};
            sprite->size = {static_cast<float>(sw), static_cast<float>(sh)};
            const float b = static_cast<float>(IntField(s, "border", 0));
            sprite->border = {b, b, b, b};
            const int inlineAt = IntField(s, "inline", -1);
            if (inlineAt >= 0 && !rgba.empty()) {
                // World texts paint their icons from these pixels (only when they are drawn).
                auto icon = std::make_shared<TextIcon>();
                icon->width = sw;
                icon->height = sh;
                // Four bytes a pixel, copied row by row because the sheet's rows may be longer
                // than the icon's: on a sheet 256 wide, x 64 and y 2 start at byte (2 * 256 + 64)
                // * 4 = 2304.
                icon->rgba.resize(size_t(sw) * sh * 4);
                for (int row = 0; row < sh; ++row)
                    std::copy_n(&rgba[(size_t(y + row) * w + x) * 4], size_t(sw) * 4,
                                &icon->rgba[size_t(row) * sw * 4]);
                st.iconPixels[sprite->name] = std::move(icon);
            }
            if (inlineAt >= 0) {
                SpriteSheet::Default().Set(inlineAt, sprite);
                st.inlineIndex[sprite->name] = inlineAt;
                st.registered.push_back(inlineAt);
            }
            // The name can still serve as the key, as the move empties the pointer only when the
            // assignment runs. A repeated name replaces the earlier sprite.
            st.sprites[sprite->name] = std::move(sprite);
        }
    }
    st.loaded = !st.sprites.empty();
    return st.loaded;
}

bool UiArt::IsLoaded() {
    return State().loaded;
}

SpriteRef UiArt::Get(std::string_view name) {
    auto& m = State().sprites;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

int UiArt::InlineIndex(std::string_view name) {
    auto& m = State().inlineIndex;
    auto it = m.find(name);
    return it == m.end() ? -1 : it->second;
}

// Also null for a known icon after a load without drawn pixels, and for a sprite that has no
// inline slot.
std::shared_ptr<const TextIcon> UiArt::IconPixels(std::string_view name) {
    auto& m = State().iconPixels;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

std::string UiArt::Tag(std::string_view name) {
    int i = InlineIndex(name);
    if (i < 0) return {};
    std::string tag = "<sprite=";
    tag.append(std::to_string(i)).append(">");
    return tag;
}

// Checks the file and takes its size at once, so layout can use the sprite before its pixels
// exist. The deferred load keeps the plain renderer pointer, so the renderer must still exist when
// the image is first shown.
SpriteRef UiArt::LoadImage(std::string_view resourcePath, Renderer* renderer) {
    const std::string path = Resources::Resolve(resourcePath);
    int w = 0, h = 0;
    if (path.empty() || !ReadPngSize(path, w, h) || w <= 0 || h <= 0) {
        Log::Warning("UiArt: cannot read image \"", resourcePath, "\"");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(resourcePath);
    sprite->size = {static_cast<float>(w), static_cast<float>(h)};
    if (!renderer) return sprite;
    TextureDesc desc;
    desc.width = w;
    desc.height = h;
    if (renderer->IsHeadless()) {
        sprite->texture = renderer->CreateTexture(desc, nullptr);
        return sprite;
    }
    // Decoded and uploaded when first shown: most cards sit in shops that may never open.
    sprite->load = [renderer, path, desc, name = sprite->name] {
        int pw = 0, ph = 0;
        std::vector<uint8_t> rgba;
        // The descriptor was fixed when the sprite was made, so a file whose size has changed
        // since is refused and an empty handle returned.
        if (!ReadPng(path, pw, ph, rgba) || pw != desc.width || ph != desc.height) {
            Log::Warning("UiArt: cannot read image \"", name, "\"");
            return TextureHandle{};
        }
        return renderer->CreateTexture(desc, rgba.data());
    };
    return sprite;
}

void UiArt::Unload() {
    ArtState& st = State();
    // The slots are cleared before the state is replaced, since the list of them goes with it.
    for (int i : st.registered) SpriteSheet::Default().Set(i, nullptr);
    st = ArtState{};
}

}  // namespace sh::game
