#pragma once
// An ordered list of faces: a character is drawn with the first face that has a glyph for it.
// A face for one script (Hebrew, Arabic, CJK, ...) may wait unopened until a character of
// that script is first looked up; which face draws a character does not depend on what has
// been opened so far.

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/text/FontFace.h"
#include "engine/text/FontLocator.h"

namespace sh {

class FontChain {
public:
    FontChain() = default;
    FontChain(FontChain&&) = default;
    FontChain& operator=(FontChain&&) = default;

    // Opens every source now; failures are logged and skipped.
    static FontChain Load(const std::vector<FontSource>& sources);
    // Opens the sources for no particular script now (the first, the catch-alls) and those
    // whose label names a script (ScriptRanges) when a character of it is first looked up.
    static FontChain LoadLazily(const std::vector<FontSource>& sources);
    // The interface chain from the system's font folders, script faces opened lazily.
    static FontChain System();

    // Opened now, for every character.
    void Add(std::unique_ptr<FontFace> face);
    int Size() const { return static_cast<int>(slots_.size()); }
    bool Empty() const { return slots_.empty(); }
    // The face at `index`, opened if it was waiting (an index FaceFor gave is always open).
    FontFace& Face(int index) const;
    // How many faces are open; the rest wait for their script.
    int OpenCount() const;
    // Line metrics come from the primary face so that fallback faces do not make lines uneven.
    FontMetrics PrimaryMetrics() const;

    // The face for `cp`: `preferred` when it has the glyph, else the first face that does,
    // or -1 when no face has it. A script's face is asked in its place only about its own
    // script's characters; about any other character only after every face that serves all.
    int FaceFor(char32_t cp, int preferred = -1) const;

    // The code point ranges a source labelled `label` is for; empty for any other label.
    static const std::vector<std::pair<char32_t, char32_t>>& ScriptRanges(const std::string& label);

private:
    struct Slot {
        FontSource source;
        std::unique_ptr<FontFace> face;
        const std::vector<std::pair<char32_t, char32_t>>* ranges = nullptr;  // null: every character
        bool opened = false;  // tried to open (face is null when that failed)
    };
    // Opens slot `i` if it waits; false when it has no face.
    bool Open(int i) const;
    bool Covers(const Slot& s, char32_t cp) const;

    mutable std::vector<Slot> slots_;
    mutable std::unordered_map<char32_t, int> firstFace_;
};

}  // namespace sh
