#pragma once
// The text service the interface uses: one font chain, one glyph atlas, and caches so that a
// label whose text and settings do not change costs nothing per frame.
//
//   sh::TextSystem text(sh::FontChain::System());
//   sh::TextLabel label;
//   label.SetText("+ <sprite=0>120");
//   label.SetParams(params);
//   const sh::TextLayoutResult& r = label.Layout(text);   // quads, outline quads, links
//   sh::AtlasUpdate up = text.TakeAtlasUpdate();          // upload text.Atlas() where dirty

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/FontChain.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/ShapeCache.h"
#include "engine/text/TextLayoutTypes.h"
#include "engine/text/TextLayouter.h"

namespace sh {

struct TextSystemConfig {
    int atlasWidth = 1024;
    int atlasInitialHeight = 256;
    int atlasMaxHeight = 2048;
    size_t layoutCacheLimit = 1024;  // remembered layouts before the cache starts over
};

// Texts are laid out up to this many bytes (cut at a whole character): no screen shows more,
// and a 20,000-character text laid out and drawn every frame would stall the game.
constexpr size_t kMaxLayoutBytes = 4096;
std::string_view CapText(std::string_view text);

class TextSystem {
public:
    explicit TextSystem(FontChain fonts, TextSystemConfig config = {});
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    // Parses and lays out; shaped runs are reused from the shape cache.
    TextLayoutResult Layout(std::string_view richText, const TextLayoutParams& params);
    // As Layout, but remembers the result by (text, params) for immediate-mode callers.
    std::shared_ptr<const TextLayoutResult> LayoutCached(std::string_view richText,
                                                         const TextLayoutParams& params);

    // The shaper's language for params that name none (so Chinese gets Chinese glyph forms from
    // the CJK face); set it when the player picks a language. Labels lay out again.
    void SetLanguage(std::string_view bcp47);
    const std::string& Language() const { return language_; }
    // Changes whenever earlier results may be stale (atlas rebuilt or resized, language changed).
    uint64_t Revision() const { return atlas_.Generation() + languageChanges_; }

    const FontChain& Fonts() const { return fonts_; }
    // A face that arrived after start (the browser downloads the CJK one when it is needed):
    // it joins the end of the chain, and every label lays out again.
    void AddFont(std::unique_ptr<FontFace> face);
    const GlyphAtlas& Atlas() const { return atlas_; }
    AtlasUpdate TakeAtlasUpdate() { return atlas_.TakeUpdate(); }
    // Forgets shaped runs and remembered layouts (the atlas keeps its glyphs).
    void ClearCaches();
    const ShapeCache& Shapes() const { return shapes_; }

private:
    FontChain fonts_;
    TextSystemConfig config_;
    GlyphAtlas atlas_;
    ShapeCache shapes_;
    GlyphCache glyphs_;
    TextLayouter layouter_;
    std::string language_;
    uint64_t languageChanges_ = 0;
    bool warnedLong_ = false;
    struct CachedLayout {
        std::shared_ptr<const TextLayoutResult> result;
        uint64_t revision = 0;
    };
    std::unordered_map<std::string, CachedLayout> layouts_;
    std::string key_;
};

// Equality that also holds for identical NaNs, so a bad value does not mark a label changed every frame.
bool SameLayoutParams(const TextLayoutParams& a, const TextLayoutParams& b);

// A label's text and settings with its laid-out result, redone only when something changed.
class TextLabel {
public:
    void SetText(std::string_view text);
    void SetParams(const TextLayoutParams& params);
    const std::string& Text() const { return text_; }
    const TextLayoutParams& Params() const { return params_; }

    // The current layout; lays out again only after a change or when the system's revision moved.
    const TextLayoutResult& Layout(TextSystem& system);
    int LayoutCount() const { return layouts_; }

private:
    std::string text_;
    TextLayoutParams params_;
    TextLayoutResult result_;
    uint64_t revision_ = 0;
    bool dirty_ = true;
    int layouts_ = 0;
};

}  // namespace sh
