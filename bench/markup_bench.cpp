// Cell markup of many tagged pieces: preparing and laying it out costs in
// proportion to the markup (each piece is read once, never moved again), and
// a cell that is full stops the layout whatever follows.
#include <benchmark/benchmark.h>

#include <string>

#include "doubling.h"
#include "gui_bench_main.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphics.h"
#include "stringgrid/html/BqgHTMLE.h"

namespace {

std::string Repeated(const std::string& piece, long n) {
    std::string markup;
    markup.reserve(piece.size() * std::size_t(n));
    for (long i = 0; i < n; ++i) markup += piece;
    return markup;
}

// Lays `piece` n times into a 200 x 100 cell with word wrap, measuring every
// line or drawing until the cell is full; a counted case is judged on its
// instructions.
void LayOut(benchmark::State& state, const char* what, const std::string& piece, bool measureOnly,
            bool counted = false) {
    TBitmap bitmap;
    bitmap.SetSize(200, 100);
    std::string markup;
    DoublingCase c;
    c.what = what;
    c.sizes = {10000, 20000, 40000, 80000};
    c.prepare = [&](long n) { markup = Repeated(piece, n); };
    c.run = [&](long) {
        THTMLDrawParams params;
        params.Canvas = bitmap.Canvas();
        params.HTMLText = markup;
        params.Rect = Rect(0, 0, 200, 100);
        params.WordWrap = true;
        params.MeasureOnly = measureOnly;
        THTMLDrawResult result;
        DrawHTMLText(params, result);
        if (result.TotalHeight <= 0) state.SkipWithError("nothing was laid out");
    };
    c.steadyHeap = true;
    c.checkedInShortRun = true;
    c.counted = counted;
    MeasureDoubling(state, c);
}

void FontPieces(benchmark::State& state) {
    LayOut(state, "markup FONT pieces drawn", "<FONT color=\"red\">a</FONT>", false);
}
BENCHMARK(FontPieces)->Iterations(1)->Unit(benchmark::kMillisecond);

// Counted: its time, a few milliseconds a size, sat near the bound on a
// loaded machine. The benchmark is named after its case (doubling.h).
const char kWrappedWords[] = "markup words measured";
void WrappedWords(benchmark::State& state) { LayOut(state, kWrappedWords, "a ", true, true); }

void FieldMarks(benchmark::State& state) { LayOut(state, "markup field marks drawn", "<#f>x &amp;amp; ", false); }
BENCHMARK(FieldMarks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RegisterCountedCase(kWrappedWords, WrappedWords);
    return RunGuiBenchmarks(argc, argv);
}
