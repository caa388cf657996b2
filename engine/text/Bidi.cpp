#include "engine/text/Bidi.h"

#include <algorithm>

#include "engine/text/Unicode.h"

namespace sh {

BidiLevels ResolveBidi(std::u32string_view text, TextDirection direction) {
    const size_t n = text.size();
    std::vector<BidiClass> cls(n);
    for (size_t i = 0; i < n; ++i) cls[i] = BidiClassOf(text[i]);

    BidiLevels out;
    if (direction == TextDirection::Auto) {
        for (BidiClass c : cls) {
            if (c == BidiClass::L || c == BidiClass::R) {
                out.paragraphLevel = c == BidiClass::R ? 1 : 0;
                break;
            }
        }
    } else {
        out.paragraphLevel = direction == TextDirection::RightToLeft ? 1 : 0;
    }
    const BidiClass embedding = out.paragraphLevel ? BidiClass::R : BidiClass::L;

    // Marks take the class of what they sit on.
    for (size_t i = 0; i < n; ++i) {
        if (cls[i] == BidiClass::Mark) cls[i] = i > 0 ? cls[i - 1] : BidiClass::Neutral;
    }
    // A separator between two digits ("12.5", "1,000") and a sign or unit next to digits
    // ("50%", "$3") belong to the number.
    auto separator = [](char32_t c) { return c == '.' || c == ',' || c == ':' || c == '/' || c == 0x00A0; };
    auto terminator = [](char32_t c) {
        return c == '%' || c == '$' || c == '#' || c == 0x00B0 || c == 0x2030 ||
               (c >= 0x00A2 && c <= 0x00A5) || (c >= 0x20A0 && c <= 0x20CF);
    };
    for (size_t i = 1; i + 1 < n; ++i) {
        if (cls[i] == BidiClass::Neutral && cls[i - 1] == BidiClass::Number &&
            cls[i + 1] == BidiClass::Number && (separator(text[i]) || text[i] == '+' || text[i] == '-')) {
            cls[i] = BidiClass::Number;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (cls[i] != BidiClass::Neutral || !terminator(text[i])) continue;
        size_t end = i;
        while (end < n && cls[end] == BidiClass::Neutral && terminator(text[end])) ++end;
        const bool touches =
            (i > 0 && cls[i - 1] == BidiClass::Number) || (end < n && cls[end] == BidiClass::Number);
        if (touches) {
            for (size_t k = i; k < end; ++k) cls[k] = BidiClass::Number;
        }
        i = end;
    }
    // Numbers after left-to-right text are simply left-to-right text.
    BidiClass lastStrong = embedding;
    for (size_t i = 0; i < n; ++i) {
        if (cls[i] == BidiClass::L || cls[i] == BidiClass::R) lastStrong = cls[i];
        if (cls[i] == BidiClass::Number && lastStrong == BidiClass::L) cls[i] = BidiClass::L;
    }
    // Neutrals between two like directions take it (numbers count as right-to-left here),
    // otherwise the paragraph's.
    auto strength = [](BidiClass c) { return c == BidiClass::Number ? BidiClass::R : c; };
    for (size_t i = 0; i < n;) {
        if (cls[i] != BidiClass::Neutral) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && cls[end] == BidiClass::Neutral) ++end;
        const BidiClass before = i > 0 ? strength(cls[i - 1]) : embedding;
        const BidiClass after = end < n ? strength(cls[end]) : embedding;
        const BidiClass resolved = before == after ? before : embedding;
        for (size_t k = i; k < end; ++k) cls[k] = resolved;
        i = end;
    }

    out.levels.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const BidiClass c = cls[i];
        if (out.paragraphLevel == 0) {
            out.levels[i] = c == BidiClass::L ? 0 : (c == BidiClass::R ? 1 : 2);
        } else {
            out.levels[i] = c == BidiClass::R ? 1 : 2;
        }
    }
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
