// Text costs: rasterising new Chinese glyphs into an empty atlas, and laying out
// a mixed Chinese/ASCII string whose glyphs are all cached (the per-change UI cost).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace {

using namespace engine;

constexpr const char* kFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

void BM_AtlasFill500ChineseGlyphsAt32px(benchmark::State& state) {
    auto font = Font::Load(kFontPath, 2);
    // A machine without the font reports the benchmark as skipped, since there would be no glyphs
    // to measure.
    if (!font) {
        state.SkipWithError("Noto Sans CJK is not installed");
        return;
    }
    std::unique_ptr<GlyphAtlas> atlas;
    // Every iteration needs a new atlas: with a reused one, all passes after the first would only
    // find glyphs that are already there.
    for (auto _ : state) {
        state.PauseTiming();
        atlas.reset(); // freeing the previous pages is not part of the fill
        atlas = std::make_unique<GlyphAtlas>(*font);
        state.ResumeTiming();
        for (char32_t c = 0x4E00; c < 0x4E00 + 500; ++c) benchmark::DoNotOptimize(atlas->Get(c, 32));
    }
    // Counts glyphs, not passes, so the reported rate is glyphs per second.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_AtlasFill500ChineseGlyphsAt32px)->Unit(benchmark::kMillisecond);

void BM_Layout100MixedCharactersCached(benchmark::State& state) {
    auto font = Font::Load(kFontPath, 2);
    if (!font) {
        state.SkipWithError("Noto Sans CJK is not installed");
        return;
    }
    std::string text;
    while (Utf8::Decode(text).size() < 100) text += "巡航时速: 72公里/小时，钻石数量不足! Level 12 ";
    // Cut by code points, because cutting the UTF-8 bytes could split a Chinese character. The
    // phrase has 31 code points, so the loop stops after four copies at 124, and the resize leaves
    // exactly 100 to encode again.
    std::u32string cps = Utf8::Decode(text);
    cps.resize(100);
    text.clear();
    for (char32_t c : cps) text += Utf8::Encode(c);

    TextSettings settings;
    settings.fontSize = 28;
    settings.anchor = TextAnchor::MiddleCenter;
    // Built once before timing so that first-use work stays out of the loop. It also supplies the
    // line count shown beside the time.
    TextLayout warm = TextLayout::Build(font.get(), text, 600, 400, settings);
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Build(font.get(), text, 600, 400, settings));
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["lines"] = warm.LineCount();
}
BENCHMARK(BM_Layout100MixedCharactersCached)->Unit(benchmark::kMicrosecond);

} // namespace
