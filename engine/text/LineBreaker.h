#pragma once
// Greedy line breaking of one paragraph at its break opportunities; a word wider than the box
// is broken between clusters.

#include <vector>

#include "engine/text/TextItemizer.h"

namespace sh {

struct LineSpan {
    int begin = 0;  // paragraph characters [begin, end)
    int end = 0;
    int contentEnd = 0;  // end without trailing spaces
    bool brokeWord = false;
};

// `widths` are per-character advances in pixels; maxWidth <= 0 means no wrapping.
std::vector<LineSpan> BreakLines(const TextParagraph& paragraph, const std::vector<float>& widths,
                                 float maxWidth);

}  // namespace sh
