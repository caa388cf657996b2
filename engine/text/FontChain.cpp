#include "engine/text/FontChain.h"

#include "engine/core/Log.h"

namespace sh {

namespace {

using Ranges = std::vector<std::pair<char32_t, char32_t>>;

const Ranges kNone;
const Ranges kArmenian = {{0x0530, 0x058F}, {0xFB13, 0xFB17}};
const Ranges kHebrew = {{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}};
const Ranges kArabic = {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}};
const Ranges kDevanagari = {{0x0900, 0x097F}, {0xA8E0, 0xA8FF}};
const Ranges kBengali = {{0x0980, 0x09FF}};
// Hangul jamo, CJK radicals and punctuation, kana, Hangul, ideographs, compatibility and
// half/full-width forms.
const Ranges kCjk = {{0x1100, 0x11FF}, {0x2E80, 0x2FDF}, {0x3000, 0x33FF}, {0x3400, 0x4DBF},
                     {0x4E00, 0x9FFF}, {0xA960, 0xA97F}, {0xAC00, 0xD7FF}, {0xF900, 0xFAFF},
                     {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF}, {0x20000, 0x2FA1F}};

}  // namespace

const Ranges& FontChain::ScriptRanges(const std::string& label) {
    static const std::pair<const char*, const Ranges*> kByLabel[] = {
        {"Armenian", &kArmenian}, {"Hebrew", &kHebrew},   {"Arabic", &kArabic},
        {"Devanagari", &kDevanagari}, {"Bengali", &kBengali}, {"CJK", &kCjk},
    };
    for (const auto& [name, ranges] : kByLabel)
        if (label == name) return *ranges;
    return kNone;
}

FontChain FontChain::Load(const std::vector<FontSource>& sources) {
    FontChain chain;
    for (const FontSource& source : sources) {
        if (auto face = FontFace::Load(source.path, source.faceIndex)) chain.Add(std::move(face));
    }
    if (chain.Empty()) Log::Error("Text: no usable font was found; text will not be drawn");
    return chain;
}

FontChain FontChain::LoadLazily(const std::vector<FontSource>& sources) {
    FontChain chain;
    for (const FontSource& source : sources) {
        const Ranges& ranges = ScriptRanges(source.label);
        // The first face is the primary: its metrics set every line, so it is always open.
        if (ranges.empty() || chain.slots_.empty()) {
            if (auto face = FontFace::Load(source.path, source.faceIndex)) {
                Slot s;
                s.source = source;
                s.face = std::move(face);
                s.opened = true;
                chain.slots_.push_back(std::move(s));
            }
            continue;
        }
        Slot s;
        s.source = source;
        s.ranges = &ranges;
        chain.slots_.push_back(std::move(s));
    }
    if (chain.Empty()) Log::Error("Text: no usable font was found; text will not be drawn");
    return chain;
}

FontChain FontChain::System() {
    return LoadLazily(UiFontSources(FontLocator()));
}

void FontChain::Add(std::unique_ptr<FontFace> face) {
    if (!face) return;
    Slot s;
    s.source = {face->Path(), face->FaceIndex(), face->FamilyName()};
    s.face = std::move(face);
    s.opened = true;
    slots_.push_back(std::move(s));
    firstFace_.clear();
}

bool FontChain::Open(int i) const {
    Slot& s = slots_[i];
    if (!s.opened) {
        s.opened = true;
        s.face = FontFace::Load(s.source.path, s.source.faceIndex);
        if (s.face) Log::Info("Text: opened the ", s.source.label, " font ", s.source.path);
    }
    return s.face != nullptr;
}

FontFace& FontChain::Face(int index) const {
    if (Open(index)) return *slots_[index].face;
    // A waiting face that failed to open never comes out of FaceFor; fall back to the first
    // face that is open.
    for (int i = 0; i < Size(); ++i)
        if (slots_[i].face) return *slots_[i].face;
    return *slots_[index].face;  // no face at all: callers check Empty() first
}

int FontChain::OpenCount() const {
    int n = 0;
    for (const Slot& s : slots_) n += s.face ? 1 : 0;
    return n;
}

FontMetrics FontChain::PrimaryMetrics() const {
    return slots_.empty() || !slots_[0].face ? FontMetrics{} : slots_[0].face->Metrics();
}

bool FontChain::Covers(const Slot& s, char32_t cp) const {
    if (!s.ranges) return true;
    for (const auto& [lo, hi] : *s.ranges)
        if (cp >= lo && cp <= hi) return true;
    return false;
}

int FontChain::FaceFor(char32_t cp, int preferred) const {
    // The preferred face (the one drawing the characters before) is open already.
    if (preferred >= 0 && preferred < Size() && Open(preferred) && slots_[preferred].face->HasGlyph(cp))
        return preferred;
    const auto it = firstFace_.find(cp);
    if (it != firstFace_.end()) return it->second;
    int found = -1;
    // Faces for every character and the script faces of this character's script, in order;
    // then, for what none of them has, the other script faces.
    for (int pass = 0; pass < 2 && found < 0; ++pass) {
        for (int i = 0; i < Size(); ++i) {
            if (Covers(slots_[i], cp) != (pass == 0)) continue;
            if (Open(i) && slots_[i].face->HasGlyph(cp)) {
                found = i;
                break;
            }
        }
    }
    firstFace_.emplace(cp, found);
    return found;
}

}  // namespace sh
