#pragma once
// The Unicode bidirectional algorithm, through GNU FriBidi: a paragraph's direction (from its
// first strong character unless one is asked for) and each character's embedding level,
// with explicit embeddings, isolates, numbers and paired brackets resolved as the standard
// says. Reordering a line by those levels is VisualOrder's job.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sh {

enum class TextDirection : uint8_t { Auto, LeftToRight, RightToLeft };

struct BidiLevels {
    uint8_t paragraphLevel = 0;   // 0 left-to-right, 1 right-to-left
    std::vector<uint8_t> levels;  // one per character; odd = right-to-left
};

BidiLevels ResolveBidi(std::u32string_view text, TextDirection direction = TextDirection::Auto);

// The visual order (left to right) of items with these levels, as indices into `levels`:
// from the highest level down to the lowest odd one, every run at or above it is reversed.
std::vector<int> VisualOrder(const std::vector<uint8_t>& levels);

}  // namespace sh
