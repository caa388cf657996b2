#pragma once
// An ordered list of faces: a character is drawn with the first face that has a glyph for it.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/text/FontFace.h"
#include "engine/text/FontLocator.h"

namespace sh {

class FontChain {
public:
    FontChain() = default;
    FontChain(FontChain&&) = default;
    FontChain& operator=(FontChain&&) = default;

    // Loads every source that opens; failures are logged and skipped.
    static FontChain Load(const std::vector<FontSource>& sources);
    // The interface chain from the system's font folders.
    static FontChain System();

    void Add(std::unique_ptr<FontFace> face);
    int Size() const { return static_cast<int>(faces_.size()); }
    bool Empty() const { return faces_.empty(); }
    FontFace& Face(int index) const { return *faces_[index]; }
    // Line metrics come from the primary face so that fallback faces do not make lines uneven.
    FontMetrics PrimaryMetrics() const;

    // The face for `cp`: `preferred` when it has the glyph, else the first face that does,
    // or -1 when no face has it.
    int FaceFor(char32_t cp, int preferred = -1) const;

private:
    std::vector<std::unique_ptr<FontFace>> faces_;
    mutable std::unordered_map<char32_t, int> firstFace_;
};

}  // namespace sh
