/*
 * Turns text into embedding levels, and levels into drawing order, in two steps that share no
 * state. ResolveBidi runs FriBidi over a whole paragraph in logical order and hands back one level
 * per character. VisualOrder needs nothing but levels and answers with indices, so the items
 * themselves stay where they are.
 */
#include "engine/text/Bidi.h"

#include <algorithm>

#include <fribidi.h>

namespace sh {

BidiLevels ResolveBidi(std::u32string_view text, TextDirection direction) {
    BidiLevels out;
    out.paragraphLevel = direction == TextDirection::RightToLeft ? 1 : 0;
    const size_t n = text.size();
    if (n == 0) return out;
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    const auto length = static_cast<FriBidiStrIndex>(n);
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    fribidi_get_bidi_types(chars, length, types.data());
    fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
    // FRIBIDI_PAR_ON leaves the direction open. FriBidi writes the one it settled on back into
    // base, so paragraphLevel is read from there afterwards.
    FriBidiParType base = direction == TextDirection::LeftToRight    ? FRIBIDI_PAR_LTR
                          : direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                    : FRIBIDI_PAR_ON;
    // The result is the highest level plus one, so even purely left-to-right text gives 1 and zero
    // can only mean failure.
    const FriBidiLevel top =
        fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data());
    out.levels.assign(n, out.paragraphLevel);
    if (top == 0) return out;  // out of memory inside FriBidi: keep the paragraph's direction
    out.paragraphLevel = FRIBIDI_IS_RTL(base) ? 1 : 0;
    for (size_t i = 0; i < n; ++i) out.levels[i] = static_cast<uint8_t>(levels[i]);
    return out;
}

std::vector<int> VisualOrder(const std::vector<uint8_t>& levels) {
    std::vector<int> order(levels.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    if (levels.empty()) return order;
    const uint8_t highest = *std::max_element(levels.begin(), levels.end());
    uint8_t lowestOdd = 255;
    for (uint8_t l : levels) {
        if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
    }
    if (lowestOdd == 255) return order;
    // From the highest level down to the lowest odd one, reverse every run at or above it.
    for (int level = highest; level >= lowestOdd; --level) {
        for (size_t i = 0; i < order.size();) {
            // Levels are looked up through order because earlier passes have already moved items.
            // Levels 0 1 2 2 1 become 0 1 3 2 4 after level 2, then 0 4 2 3 1 after level 1.
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < order.size() && levels[order[end]] >= level) ++end;
            std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(end));
            i = end;
        }
    }
    return order;
}

}  // namespace sh
