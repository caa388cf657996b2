// Frame cost of interface text: a screenful of labels, about 2,000 glyphs, laid out each frame
// with nothing cached, with shaped runs cached, and as static labels.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/text/TextSystem.h"

namespace {

using namespace sh;

TextSystem& Text() {
    static TextSystem system(FontChain::System());
    return system;
}

const char* const kLabels[] = {
    "LEVEL 12",
    "+ <sprite=0>1,250",
    "Swallow every weapon before the timer runs out!",
    "<size=90>+2</size> <sprite=0>",
    "Watch a video to multiply your reward <sprite=1>",
    "Bien joué ! Récompense ×3",
    "बहुत बढ़िया! क्षमता बढ़ाएँ",
    "よくできました、ゲームを始めましょう",
    "כל הכבוד! קיבלת 120 מטבעות",
    "Отлично! Ещё раз через 5 минут",
    "잘했어요! 무료 회전",
    "做得好，继续前进",
    "<color=#FFD700>BONUS LEVEL</color>",
    "Read our <link=\"privacy\">Privacy Policy</link>",
    "দারুণ হয়েছে, আবার খেলুন",
    "Շնորհավորում եմ, նոր զենք",
};
constexpr int kLabelCount = sizeof(kLabels) / sizeof(kLabels[0]);

TextLayoutParams LabelParams(int i) {
    TextLayoutParams p;
    p.fontSize = 28.0f + static_cast<float>(i % 4) * 6.0f;
    p.width = 520.0f;
    p.hAlign = static_cast<HAlign>(i % 3);
    p.outlineWidth = 2.0f;
    return p;
}

// How many times the label set is repeated to make about 2,000 glyphs.
int Repeats() {
    static int repeats = [] {
        size_t glyphs = 0;
        for (int i = 0; i < kLabelCount; ++i)
            glyphs += Text().Layout(kLabels[i], LabelParams(i)).quads.size();
        return static_cast<int>((2000 + glyphs - 1) / glyphs);
    }();
    return repeats;
}

size_t GlyphsPerFrame() {
    size_t glyphs = 0;
    for (int r = 0; r < Repeats(); ++r) {
        for (int i = 0; i < kLabelCount; ++i)
            glyphs += Text().Layout(kLabels[i], LabelParams(i)).quads.size();
    }
    return glyphs;
}

void Report(benchmark::State& state, size_t glyphs) {
    state.counters["glyphs/frame"] = static_cast<double>(glyphs);
    state.counters["glyphs/s"] =
        benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsIterationInvariantRate);
}

// Every label parsed, itemised, shaped and laid out from scratch (the atlas keeps its glyphs).
void BM_FrameUncached(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    const size_t glyphs = GlyphsPerFrame();
    for (auto _ : state) {
        Text().ClearCaches();
        for (int r = 0; r < Repeats(); ++r) {
            for (int i = 0; i < kLabelCount; ++i)
                benchmark::DoNotOptimize(Text().Layout(kLabels[i], LabelParams(i)));
        }
    }
    Report(state, glyphs);
}
BENCHMARK(BM_FrameUncached)->Unit(benchmark::kMicrosecond);

// Text that changes every frame but whose runs were shaped before (counters, timers).
void BM_FrameShapeCached(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    const size_t glyphs = GlyphsPerFrame();
    for (auto _ : state) {
        for (int r = 0; r < Repeats(); ++r) {
            for (int i = 0; i < kLabelCount; ++i)
                benchmark::DoNotOptimize(Text().Layout(kLabels[i], LabelParams(i)));
        }
    }
    Report(state, glyphs);
}
BENCHMARK(BM_FrameShapeCached)->Unit(benchmark::kMicrosecond);

// Immediate-mode callers asking for the same texts every frame.
void BM_FrameLayoutCached(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    const size_t glyphs = GlyphsPerFrame();
    for (auto _ : state) {
        for (int r = 0; r < Repeats(); ++r) {
            for (int i = 0; i < kLabelCount; ++i) {
                benchmark::DoNotOptimize(Text().LayoutCached(kLabels[i], LabelParams(i)));
            }
        }
    }
    Report(state, glyphs);
}
BENCHMARK(BM_FrameLayoutCached)->Unit(benchmark::kMicrosecond);

// Retained labels that did not change: the common case for a panel on screen.
void BM_FrameStaticLabels(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    std::vector<TextLabel> labels(static_cast<size_t>(Repeats() * kLabelCount));
    size_t glyphs = 0;
    for (size_t k = 0; k < labels.size(); ++k) {
        const int i = static_cast<int>(k % kLabelCount);
        labels[k].SetText(kLabels[i]);
        labels[k].SetParams(LabelParams(i));
        glyphs += labels[k].Layout(Text()).quads.size();
    }
    for (auto _ : state) {
        for (TextLabel& label : labels) benchmark::DoNotOptimize(&label.Layout(Text()));
    }
    Report(state, glyphs);
}
BENCHMARK(BM_FrameStaticLabels)->Unit(benchmark::kMicrosecond);

// One auto-sized label (the search lays out repeatedly at trial sizes; shaping is reused).
void BM_AutoSizeLabel(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    TextLayoutParams p;
    p.fontSize = 60.0f;
    p.width = 300.0f;
    p.height = 120.0f;
    p.autoSize = true;
    p.minSize = 12.0f;
    p.maxSize = 60.0f;
    const char* text = "Watch a video to multiply your reward and unlock a new weapon skin";
    for (auto _ : state) benchmark::DoNotOptimize(Text().Layout(text, p));
}
BENCHMARK(BM_AutoSizeLabel)->Unit(benchmark::kMicrosecond);

// Rasterising into a fresh atlas: the cost of the first frame a new size or script appears.
void BM_RasteriseGlyphs(benchmark::State& state) {
    const FontChain& fonts = Text().Fonts();
    const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const auto glyphs =
        fonts.Face(0).Shape(letters, 0, letters.size(), MakeScriptTag('L', 'a', 't', 'n'), false, "");
    for (auto _ : state) {
        GlyphAtlas atlas;
        GlyphCache cache(fonts, atlas);
        for (const ShapedGlyph& g : glyphs) benchmark::DoNotOptimize(cache.Get(0, g.glyph, 32, 0.0f));
    }
    state.counters["glyphs/s"] =
        benchmark::Counter(static_cast<double>(glyphs.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RasteriseGlyphs)->Unit(benchmark::kMicrosecond);

}  // namespace
