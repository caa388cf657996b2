/*
 * Returns the shaped glyphs of a run, building the lookup key in the reused key_ and shaping just
 * on a miss.
 */
#include "engine/text/ShapeCache.h"

namespace sh {

const std::vector<ShapedGlyph>& ShapeCache::Shape(int face, std::u32string_view run, ScriptTag script,
                                                  bool rightToLeft, std::string_view language) {
    key_.clear();
    key_.push_back(static_cast<char32_t>(face + 1));
    key_.push_back(static_cast<char32_t>(script));
    key_.push_back(rightToLeft ? 1 : 0);
    for (char c : language) key_.push_back(static_cast<unsigned char>(c));
    // The zero ends the variable-length language, so its last letters cannot be taken for the
    // start of the run.
    key_.push_back(0);
    key_.append(run);
    if (auto it = entries_.find(key_); it != entries_.end()) {
        ++hits_;
        return it->second;
    }
    ++misses_;
    std::vector<ShapedGlyph> glyphs;
    if (face >= 0 && face < fonts_.Size()) {
        glyphs = fonts_.Face(face).Shape(run, 0, run.size(), script, rightToLeft, language);
    }
    // Map elements do not move on a rehash, so references returned earlier survive this insert.
    return entries_.emplace(key_, std::move(glyphs)).first->second;
}

void ShapeCache::Trim() {
    if (entries_.size() > limit_) entries_.clear();
}

}  // namespace sh
