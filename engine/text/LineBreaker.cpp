/*
 * Wraps a paragraph in one walk over its characters, remembering the latest permitted break and
 * closing a line when the next cluster would overflow. Prefix sums give the width of a span by one
 * subtraction. Spans follow each other without gaps, and an empty paragraph still yields one line.
 */
#include "engine/text/LineBreaker.h"

#include "engine/text/Unicode.h"

namespace sh {

namespace {
// Slack for rounding, so a text measured to fit exactly is not wrapped.
constexpr float kEpsilon = 0.01f;
}  // namespace

std::vector<LineSpan> BreakLines(const TextParagraph& paragraph, const std::vector<float>& widths,
                                 float maxWidth) {
    const std::u32string& text = paragraph.text;
    const int n = static_cast<int>(text.size());
    std::vector<LineSpan> lines;
    auto push = [&](int begin, int end, bool brokeWord) {
        int contentEnd = end;
        while (contentEnd > begin && IsBreakingSpace(text[contentEnd - 1])) --contentEnd;
        lines.push_back({begin, end, contentEnd, brokeWord});
    };
    if (maxWidth <= 0.0f) {
        push(0, n, false);
        return lines;
    }
    std::vector<float> prefix(n + 1, 0.0f);
    for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + widths[i];
    auto width = [&](int a, int b) { return prefix[b] - prefix[a]; };

    int start = 0;
    int lastBreak = -1;
    for (int i = 0; i < n; ++i) {
        if (i > start && paragraph.canBreakBefore[i]) lastBreak = i;
        // Spaces do not trigger a wrap, so they may hang past the edge. A line's first cluster
        // stays even if too wide, so the walk keeps moving forward.
        if (i == start || !paragraph.clusterStart[i] || IsBreakingSpace(text[i])) continue;
        // Width up to the end of the cluster that starts here.
        int clusterEnd = i + 1;
        while (clusterEnd < n && !paragraph.clusterStart[clusterEnd]) ++clusterEnd;
        if (width(start, clusterEnd) <= maxWidth + kEpsilon) continue;
        // "abc defg" at 10 px per character in a 50 px box overflows at 'e', so the line ends
        // before 'd' and its contentEnd drops the space.
        if (lastBreak > start) {
            push(start, lastBreak, false);
            start = lastBreak;
            lastBreak = -1;
            if (i == start || width(start, clusterEnd) <= maxWidth + kEpsilon) continue;
        }
        // No break point helps here, so the word is cut before this cluster.
        push(start, i, true);
        start = i;
        lastBreak = -1;
    }
    push(start, n, false);
    return lines;
}

}  // namespace sh
