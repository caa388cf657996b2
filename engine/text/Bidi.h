#pragma once
// A small bidirectional algorithm: the paragraph's direction comes from its first strong
// character; right-to-left letters get odd levels, numbers keep left-to-right order inside
// them, and neutrals between two like directions take that direction. No explicit embeddings.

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

// The visual order (left to right) of items with these levels, as indices into `levels`.
std::vector<int> VisualOrder(const std::vector<uint8_t>& levels);

}  // namespace sh
