#pragma once
// Shaped runs by (face, script, direction, language, text). Shaping is in font units, so one
// entry serves every size a label is drawn at, and auto-size's retries cost no shaping.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/FontChain.h"

namespace sh {

class ShapeCache {
public:
    explicit ShapeCache(const FontChain& fonts, size_t limit = 8192) : fonts_(fonts), limit_(limit) {}

    // The reference stays valid until Trim() or Clear().
    const std::vector<ShapedGlyph>& Shape(int face, std::u32string_view run, ScriptTag script,
                                          bool rightToLeft, std::string_view language);
    // Drops everything once over the limit; call between layouts, never during one.
    void Trim();
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }
    size_t Hits() const { return hits_; }
    size_t Misses() const { return misses_; }

private:
    const FontChain& fonts_;
    size_t limit_;
    std::unordered_map<std::u32string, std::vector<ShapedGlyph>> entries_;
    std::u32string key_;
    size_t hits_ = 0;
    size_t misses_ = 0;
};

}  // namespace sh
