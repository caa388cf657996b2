#include "engine/text/FontChain.h"

#include "engine/core/Log.h"

namespace sh {

FontChain FontChain::Load(const std::vector<FontSource>& sources) {
    FontChain chain;
    for (const FontSource& source : sources) {
        if (auto face = FontFace::Load(source.path, source.faceIndex)) chain.Add(std::move(face));
    }
    if (chain.Empty()) Log::Error("Text: no usable font was found; text will not be drawn");
    return chain;
}

FontChain FontChain::System() {
    return Load(UiFontSources(FontLocator()));
}

void FontChain::Add(std::unique_ptr<FontFace> face) {
    if (!face) return;
    faces_.push_back(std::move(face));
    firstFace_.clear();
}

FontMetrics FontChain::PrimaryMetrics() const {
    return faces_.empty() ? FontMetrics{} : faces_[0]->Metrics();
}

int FontChain::FaceFor(char32_t cp, int preferred) const {
    if (preferred >= 0 && preferred < Size() && faces_[preferred]->HasGlyph(cp)) return preferred;
    const auto it = firstFace_.find(cp);
    if (it != firstFace_.end()) return it->second;
    int found = -1;
    for (int i = 0; i < Size(); ++i) {
        if (faces_[i]->HasGlyph(cp)) {
            found = i;
            break;
        }
    }
    firstFace_.emplace(cp, found);
    return found;
}

}  // namespace sh
