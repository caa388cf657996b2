#pragma once
// One text system over the system fonts, shared by the tests of a binary (loading is the slow part).

#include "engine/text/TextSystem.h"

namespace sh::testing {

inline TextSystem& SystemText() {
    static TextSystem system(FontChain::System());
    return system;
}

inline TextLayoutParams Params(float fontSize = 32.0f, float width = 0.0f, float height = 0.0f) {
    TextLayoutParams p;
    p.fontSize = fontSize;
    p.width = width;
    p.height = height;
    return p;
}

// Quads of one character, by its index in the parsed text.
inline std::vector<TextQuad> QuadsOf(const TextLayoutResult& r, int charIndex) {
    std::vector<TextQuad> out;
    for (const TextQuad& q : r.quads) {
        if (q.charIndex == charIndex) out.push_back(q);
    }
    return out;
}

inline float CentreX(const TextLayoutResult& r, int charIndex) {
    float lo = 1e9f, hi = -1e9f;
    for (const TextQuad& q : QuadsOf(r, charIndex)) {
        lo = std::min(lo, q.position.x);
        hi = std::max(hi, q.position.x + q.size.x);
    }
    return 0.5f * (lo + hi);
}

}  // namespace sh::testing
