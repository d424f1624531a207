// Long lines of text: cut with an ellipsis into a narrow cell, wrapped
// across a long run of spaces, and scrolled sideways through a narrow
// window. Each costs in proportion to the line (the ellipsis and the wrap
// measure about as much text as fits, not a growing prefix per character;
// a line's glyphs are laid out only where they can be seen), and the
// text-mask cache holds what can be seen of a line, not the line, so its
// memory stays within its budget however long the lines. Lines added one by
// one to a wrapping multi-line edit cost the lines added, not the text
// before them laid out again at each, and so do a memo's lines added and read
// back one at a time.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "doubling.h"
#include "gui_bench_main.h"
#include "platform/gdi/wingdi.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/win/commctrl.h"
#include "platform/win/userdraw.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

// n characters, hanzi and ASCII mixed, in the program's code page.
std::string LongLine(long n) {
    std::string line;
    for (long i = 0; i < n; ++i) line += i % 3 == 2 ? std::string("a") : std::string("\xCA\xD6");  // 手
    return line;
}

// DrawText of a text made for each size of 4,000 to 32,000 characters into
// a narrow cell.
void DrawTextDoubling(benchmark::State& state, const std::string& what, const std::function<std::string(long)>& make,
                      RECT cell, UINT format) {
    MemoryDC surface(200, 40);
    std::string text;
    DoublingCase c;
    c.what = what;
    c.sizes = {4000, 8000, 16000, 32000};
    c.prepare = [&](long n) { text = make(n); };
    // A drawing of a long line grows the heap, which the allocator trims back
    // once it is freed: timed with the heap kept, the kernel's first touch of
    // those pages, which a busy machine lengthens, is not paid anew each
    // drawing (counted in instructions every doubling is 1.8 to 2.0).
    c.steadyHeap = true;
    // Drawn several times, so a size's time is not a few microseconds a
    // busy machine can double.
    c.run = [&](long) {
        for (int drawing = 0; drawing < 20; ++drawing) {
            RECT box = cell;
            DrawText(HDC(surface), text.c_str(), int(text.size()), &box, format);
        }
    };
    MeasureDoubling(state, c);
}

void EndEllipsisOfALongLine(benchmark::State& state) {
    DrawTextDoubling(state, "DT_END_ELLIPSIS", LongLine, RECT{0, 0, 100, 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
}
BENCHMARK(EndEllipsisOfALongLine)->Iterations(1)->Unit(benchmark::kMillisecond);

// A word, then n spaces, then a word, wrapped into a narrow cell: spaces
// never start a line, so the run stays on the first line however long.
void WordWrapOverALongRunOfSpaces(benchmark::State& state) {
    DrawTextDoubling(
        state, "DT_WORDBREAK over a run of spaces",
        [](long n) { return "\xCA\xD6\xBB\xFA" + std::string(std::size_t(n), ' ') + "repair"; }, RECT{0, 0, 100, 40},
        DT_WORDBREAK);
}
BENCHMARK(WordWrapOverALongRunOfSpaces)->Iterations(1)->Unit(benchmark::kMillisecond);

// A line drawn at `drawings` offsets one pixel apart, as a sideways scroll
// repaints it: the time grows with the line only by a pass over its bytes
// (only the glyphs that can be seen are laid out and rasterised) and the
// resident memory stays within the cache's budget.
void ScrollingALongLineSideways(benchmark::State& state) {
    constexpr int drawings = 2000;
    constexpr double budgetMegabytes = 8;
    MemoryDC surface(200, 40);
    std::string line;
    double worstGrowth = 0;
    DoublingCase c;
    c.what = "long line scrolled sideways";
    c.sizes = {1250, 2500, 5000, 10000, 20000};
    c.repeats = 1;
    // Drawn once first, so the fonts' own caches are filled before the
    // memory is watched.
    c.prepare = [&](long n) {
        line = LongLine(n);
        TextOut(HDC(surface), 0, 10, line.c_str(), int(line.size()));
    };
    c.run = [&](long) {
        const double before = ResidentBytes();
        for (int x = 0; x < drawings; ++x) TextOut(HDC(surface), -x, 10, line.c_str(), int(line.size()));
        worstGrowth = std::max(worstGrowth, (ResidentBytes() - before) / 1e6);
    };
    MeasureDoubling(state, c);
    state.counters["resident_growth_MB"] = worstGrowth;
    if (!ShortBenchmarkRun())
        ReportGoal("long line scrolled sideways, resident growth MB", worstGrowth, Bound::AtMost, 2 * budgetMegabytes);
}
BENCHMARK(ScrollingALongLineSideways)->Iterations(1)->Unit(benchmark::kMillisecond);

// Counted; its benchmark is named after it (doubling.h).
const char kLinesAddedToAWrappingEdit[] = "lines added to a wrapping edit";

// n lines added to the end of a wrapping multi-line edit, one at a time, as
// a program fills a memo or a clerk types line after line. Counted in
// instructions: its milliseconds move with the caches and the machine's
// load.
void LinesAddedToAWrappingEdit(benchmark::State& state) {
    const HWND edit = CreateWindowEx(0, "Edit", "", WS_POPUP | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 0, 0, 300,
                                     200, 0, 0, 0, nullptr);
    DoublingCase c;
    c.what = kLinesAddedToAWrappingEdit;
    c.sizes = {1000, 2000, 4000, 8000};
    c.checkedInShortRun = true;
    c.counted = true;
    // The text and its lines grow past the allocator's threshold for fresh
    // mappings, whose first touch a busy machine lengthens.
    c.steadyHeap = true;
    c.prepare = [&](long) { SetWindowText(edit, ""); };
    c.run = [&](long n) {
        SetWindowText(edit, "");
        std::size_t end = 0;
        for (long i = 0; i < n; ++i) {
            const std::string line = "\xCE\xAC\xD0\xDE repair line " + std::to_string(i) + " screen \r\n";
            SendMessage(edit, EM_SETSEL, end, end);
            SendMessage(edit, EM_REPLACESEL, FALSE, LPARAM(line.c_str()));
            end += line.size();
        }
    };
    MeasureDoubling(state, c);
    DestroyWindow(edit);
}

// n lines added to a memo on a form one at a time, as a script fills a memo
// with a report, then every line read back with the count: each line costs
// about itself, not a pass over the text before it (counted in instructions,
// since the run allocates as the text grows).
void MemoLinesAddedAndReadOneAtATime(benchmark::State& state) {
    if (!Application) Application = TApplication::Create(nullptr);
    TForm* form = TForm::Create(Application, 0);
    form->SetBounds(0, 0, 400, 300);
    TMemo* memo = TMemo::Create(form);
    memo->SetParent(form);
    memo->SetBounds(0, 0, 300, 200);
    form->Show();
    DoublingCase c;
    // The benchmark's own name: the counted run of a size is filtered by it.
    c.what = "MemoLinesAddedAndReadOneAtATime";
    c.sizes = {4000, 8000, 16000, 32000};
    c.counted = true;
    c.prepare = [&](long) { memo->Lines()->Clear(); };
    c.run = [&](long n) {
        memo->Lines()->Clear();
        for (long i = 0; i < n; ++i)
            memo->Lines()->Add("\xCE\xAC\xD0\xDE repair line " + std::to_string(i) + " screen");
        std::size_t bytes = 0;
        for (int i = 0; i < memo->Lines()->Count(); ++i) bytes += memo->Lines()->Strings(i).size();
        benchmark::DoNotOptimize(bytes);
    };
    MeasureDoubling(state, c);
    delete form;
}
BENCHMARK(MemoLinesAddedAndReadOneAtATime)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RegisterCountedCase(kLinesAddedToAWrappingEdit, LinesAddedToAWrappingEdit);
    return RunGuiBenchmarks(argc, argv);
}
