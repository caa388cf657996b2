/*
 * Puts the layouter behind two levels of reuse: LayoutCached remembers results by text and
 * settings, and TextLabel keeps its own last result. Both compare a stored revision with
 * TextSystem::Revision, which moves with the atlas generation and with language or font changes.
 * Each records the revision after laying out, because the layout itself may change the atlas.
 */
#include "engine/text/TextSystem.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/text/RichText.h"

namespace sh {

namespace {
// Copies the raw bytes of the value, so T must be trivially copyable.
template <typename T>
void AppendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

// Fields are added one by one, since the struct's raw bytes would include padding and the string's
// pointer. The fixed part is 15 floats and 5 single bytes, 65 bytes in all, so it needs no
// separators. A new layout setting must be added here and in SameLayoutParams, or a change to it
// returns an old layout.
void AppendParams(std::string& key, const TextLayoutParams& p) {
    for (float f : {p.width, p.height, p.fontSize, p.lineSpacing, p.minSize, p.maxSize, p.outlineWidth,
                    p.color.r, p.color.g, p.color.b, p.color.a, p.outlineColor.r, p.outlineColor.g,
                    p.outlineColor.b, p.outlineColor.a}) {
        AppendBytes(key, f);
    }
    for (uint8_t b :
         {static_cast<uint8_t>(p.wrap), static_cast<uint8_t>(p.hAlign), static_cast<uint8_t>(p.vAlign),
          static_cast<uint8_t>(p.autoSize), static_cast<uint8_t>(p.direction)}) {
        AppendBytes(key, b);
    }
    key.append(p.language);
}
}  // namespace

// The later members hold references to fonts_ and atlas_, so those two must stay declared ahead of
// them in the class.
TextSystem::TextSystem(FontChain fonts, TextSystemConfig config)
    : fonts_(std::move(fonts)),
      config_(config),
      atlas_(config.atlasWidth, config.atlasInitialHeight, config.atlasMaxHeight),
      shapes_(fonts_),
      glyphs_(fonts_, atlas_),
      layouter_(fonts_, shapes_, glyphs_, atlas_) {}

std::string_view CapText(std::string_view text) {
    if (text.size() <= kMaxLayoutBytes) return text;
    // Steps back over UTF-8 continuation bytes: if a three-byte character starts at 4095, the cut
    // moves from 4096 to 4095 and drops it whole.
    size_t cut = kMaxLayoutBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return text.substr(0, cut);
}

TextLayoutResult TextSystem::Layout(std::string_view richText, const TextLayoutParams& params) {
    if (richText.size() > kMaxLayoutBytes) {
        // A text this long fits no screen; laying all of it out every frame stalls the game.
        if (!warnedLong_) Log::Warning("text: a text of ", richText.size(), " bytes is cut to ", kMaxLayoutBytes);
        warnedLong_ = true;
        richText = CapText(richText);
    }
    // The system's language only fills a gap; a language named in params wins.
    if (params.language.empty() && !language_.empty()) {
        TextLayoutParams withLanguage = params;
        withLanguage.language = language_;
        return layouter_.Layout(ParseRichText(richText), withLanguage);
    }
    return layouter_.Layout(ParseRichText(richText), params);
}

void TextSystem::SetLanguage(std::string_view bcp47) {
    if (bcp47 == language_) return;
    language_ = std::string(bcp47);
    ++languageChanges_;
}

// Zero and negative zero count as different here, which costs at most one extra layout.
bool SameLayoutParams(const TextLayoutParams& a, const TextLayoutParams& b) {
    // Bitwise on floats, so that two identical NaNs compare equal.
    auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof(float)) == 0; };
    auto sameColor = [&](const Color& x, const Color& y) {
        return same(x.r, y.r) && same(x.g, y.g) && same(x.b, y.b) && same(x.a, y.a);
    };
    return same(a.width, b.width) && same(a.height, b.height) && same(a.fontSize, b.fontSize) &&
           a.wrap == b.wrap && a.hAlign == b.hAlign && a.vAlign == b.vAlign &&
           same(a.lineSpacing, b.lineSpacing) && a.autoSize == b.autoSize && same(a.minSize, b.minSize) &&
           same(a.maxSize, b.maxSize) && sameColor(a.color, b.color) &&
           same(a.outlineWidth, b.outlineWidth) && sameColor(a.outlineColor, b.outlineColor) &&
           a.direction == b.direction && a.language == b.language;
}

std::shared_ptr<const TextLayoutResult> TextSystem::LayoutCached(std::string_view richText,
                                                                 const TextLayoutParams& params) {
    key_.clear();
    AppendParams(key_, params);
    // Separates the language from the text, so that "ja" with "b" and "j" with "ab" give different
    // keys.
    key_.push_back('\0');
    key_.append(richText);
    if (auto it = layouts_.find(key_); it != layouts_.end() && it->second.revision == Revision()) {
        return it->second.result;
    }
    // Drops everything at once instead of tracking age. Callers still holding a result keep it
    // alive through their shared_ptr.
    if (layouts_.size() >= config_.layoutCacheLimit) layouts_.clear();
    auto result = std::make_shared<const TextLayoutResult>(Layout(richText, params));
    // Recorded after laying out: a layout that itself grew or cleared the atlas is still valid.
    layouts_[key_] = {result, Revision()};
    return result;
}

void TextSystem::AddFont(std::unique_ptr<FontFace> face) {
    if (!face) return;
    fonts_.Add(std::move(face));
    ClearCaches();
    ++languageChanges_;  // a new revision: remembered layouts are stale
}

void TextSystem::ClearCaches() {
    shapes_.Clear();
    layouts_.clear();
}

void TextLabel::SetText(std::string_view text) {
    if (text == text_) return;
    text_ = std::string(text);
    dirty_ = true;
}

void TextLabel::SetParams(const TextLayoutParams& params) {
    if (SameLayoutParams(params, params_)) return;
    params_ = params;
    dirty_ = true;
}

// The returned reference points at the label's own result, whose contents are replaced by the next
// layout that is redone.
const TextLayoutResult& TextLabel::Layout(TextSystem& system) {
    if (dirty_ || revision_ != system.Revision()) {
        result_ = system.Layout(text_, params_);
        // Read after the layout, not before: if the layout moved the revision, an earlier value
        // would force another one on the next call.
        revision_ = system.Revision();
        dirty_ = false;
        ++layouts_;
    }
    return result_;
}

}  // namespace sh
