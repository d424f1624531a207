// Reading workbooks from outside into the string grid. First the two
// costly shapes a hostile or odd file may have, each imported whole: a
// sheet with cells at A1 and IV65536 only, and a sheet of a few bytes whose
// DIMENSIONS claim all of a sheet (goals: each under a second and under
// 100 MB of peak memory growth). Then doubling runs (bench/doubling.h) of
// every shape whose reading once grew with the square of its size: texts
// one per CONTINUE record, many sheets naming one offset, many cell and
// number formats, a string grid import of 8,000 to 64,000 rows (a sheet
// holds 65,536), and the sparse sheet from 8,192 to 65,536 rows.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "doubling.h"
#include "gui_bench_main.h"
#include "platform/rtl/biffreader.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "stringgrid/BavGrid.h"
#include "tests/support/biff_stream.h"
#include "tests/support/compound_file.h"

namespace {

std::string TempFolder() {
    char pattern[] = "/tmp/workbook-import-bench-XXXXXX";
    return std::string(mkdtemp(pattern)) + "/";
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// An .xls file of one sheet holding `records`.
std::string WriteWorkbook(const std::string& folder, const std::string& name, const std::string& records,
                          const std::string& globals = "") {
    const std::string file = folder + name;
    WriteTestCompoundFile(file, {{"Workbook", BiffWorkbookStream({{u"Sheet1", records}}, globals)}});
    return file;
}

// A grid on a form, as the program places one.
struct ImportGrid {
    ImportGrid() {
        if (!Application) Application = TApplication::Create(nullptr);
        form = TForm::Create(Application, 0);
        grid = new TBavStringGrid(form);
        grid->SetParent(form);
    }
    ~ImportGrid() { delete form; }
    TForm* form = nullptr;
    TBavStringGrid* grid = nullptr;
};

std::string SparseSheet(int rows) { return BiffNumber(0, 0, 1) + BiffNumber(unsigned(rows - 1), 255, 2); }

std::string WholeSheetClaim() { return BiffRecord(0x0200, TestBytes().U32(0).U32(65536).U16(0).U16(256).U16(0)); }

// One import of a costly workbook, timed, with the growth of the peak
// memory it caused.
void ImportCostly(benchmark::State& state, const std::string& what, const std::string& records) {
    const std::string folder = TempFolder();
    const std::string file = WriteWorkbook(folder, "costly.xls", records);
    double seconds = 0;
    long growth = 0;
    for (auto _ : state) {
        ImportGrid target;
        const long before = PeakKilobytes();
        const auto start = std::chrono::steady_clock::now();
        target.grid->ImportExcelSheet(file.c_str(), "");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        growth = PeakKilobytes() - before;
        state.SetIterationTime(seconds);
        state.counters["cols"] = target.grid->ColCount();
        state.counters["rows"] = target.grid->RowCount();
    }
    state.counters["seconds"] = seconds;
    state.counters["peak_growth_MB"] = double(growth) / 1024;
    ReportGoal(what + ": seconds", seconds, Bound::AtMost, 1);
    ReportGoal(what + ": peak memory growth MB", double(growth) / 1024, Bound::AtMost, 100);
    std::system(("rm -rf " + folder).c_str());
}

void ImportSparseSheet(benchmark::State& state) {
    ImportCostly(state, "importing a sheet with cells at A1 and IV65536", SparseSheet(65536));
}
BENCHMARK(ImportSparseSheet)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void ImportWholeSheetClaim(benchmark::State& state) {
    ImportCostly(state, "importing a sheet whose DIMENSIONS claim a whole sheet", WholeSheetClaim());
}
BENCHMARK(ImportWholeSheetClaim)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- doubling runs ----

// A shared-string table of n texts, each in a CONTINUE record of its own.
std::string OneTextPerContinue(long n) {
    std::string sst = BiffRecord(0x00FC, TestBytes().U32(std::uint32_t(n)).U32(std::uint32_t(n)));
    for (long i = 0; i < n; ++i) sst += BiffRecord(0x003C, TestBytes().String16(u"型号" + std::u16string(1, u'0' + i % 10)));
    return BiffWorkbookStream({{u"S", BiffLabelSst(0, 0, 0)}}, sst);
}

// n sheets that all name the same place in the stream.
std::string SheetsNamingOneOffset(long n) {
    const auto boundSheet = [](std::uint32_t offset) {
        return BiffRecord(0x0085, TestBytes().U32(offset).U8(0).U8(0).U8(1).U8(0).Raw("S"));
    };
    const std::size_t globals = BiffBof(5).size() + std::size_t(n) * boundSheet(0).size() + BiffEof().size();
    std::string stream = BiffBof(5);
    for (long i = 0; i < n; ++i) stream += boundSheet(std::uint32_t(globals));
    std::string cells;
    for (long i = 0; i < n; ++i) cells += BiffNumber(unsigned(i % 65536), unsigned(i / 65536), double(i));
    return stream + BiffEof() + BiffBof(0x10) + cells + BiffEof();
}

// n number formats (half of them dates) and n cell formats using them.
std::string ManyFormats(long n) {
    std::string globals;
    for (long i = 0; i < n; ++i)
        globals += BiffRecord(0x041E, TestBytes().U16(unsigned(164 + i)).String16(i % 2 ? u"yyyy-mm-dd" : u"0.00"));
    for (long i = 0; i < n; ++i) globals += BiffRecord(0x00E0, TestBytes().U16(0).U16(unsigned(164 + i)).Raw(std::string(16, '\0')));
    return BiffWorkbookStream({{u"S", BiffNumber(0, 0, 1)}}, globals);
}

void ReadStream(const std::string& stream) {
    try {
        benchmark::DoNotOptimize(ReadBiffWorkbookStream(stream));
    } catch (const EReadError&) {
        // A stream the reader refuses costs its reading all the same.
    }
}

void ReadingDoubles(benchmark::State& state, const char* what, std::string (*make)(long), std::vector<long> sizes,
                    bool counted = false) {
    std::string stream;
    MeasureDoubling(state, DoublingCase{.what = what,
                                        .sizes = std::move(sizes),
                                        .prepare = [&](long n) { stream = make(n); },
                                        .run = [&](long) { ReadStream(stream); },
                                        .counted = counted});
}

void TextsOnePerContinue(benchmark::State& state) {
    ReadingDoubles(state, "reading texts one per CONTINUE", OneTextPerContinue, {4000, 8000, 16000, 32000});
}
BENCHMARK(TextsOnePerContinue)->Iterations(1)->Unit(benchmark::kMillisecond);

void SheetsAtOneOffset(benchmark::State& state) {
    ReadingDoubles(state, "reading sheets that name one offset", SheetsNamingOneOffset, {2000, 4000, 8000, 16000});
}
BENCHMARK(SheetsAtOneOffset)->Iterations(1)->Unit(benchmark::kMillisecond);

// Counted; their benchmarks are named after them (doubling.h). Their time
// sat near the bound with the machine's load.
const char kManyFormats[] = "reading cell and number formats";
const char kImportRows[] = "importing rows into the string grid";
const char kImportSparse[] = "importing the sparse sheet";

void DateFormats(benchmark::State& state) {
    ReadingDoubles(state, kManyFormats, ManyFormats, {4000, 8000, 16000, 32000}, true);
}

// Rows of ten cells: a text, a date and eight numbers (each size more than
// one call of the import's values).
std::string Rows(long n) {
    std::string cells;
    for (long r = 0; r < n; ++r) {
        cells += BiffRecord(0x0204, TestBytes().U16(unsigned(r)).U16(0).U16(15).String16(u"客户" + std::u16string(1, char16_t(u'0' + r % 10)))) +
                 BiffRecord(0x0203, TestBytes().U16(unsigned(r)).U16(1).U16(0).F64(46000 + double(r % 300)));
        for (unsigned c = 2; c < 10; ++c) cells += BiffNumber(unsigned(r), c, double(r) * 1.5 + c);
    }
    // Cell format 0 shows a date.
    return BiffWorkbookStream({{u"Sheet1", cells}}, BiffRecord(0x00E0, TestBytes().U16(0).U16(14).Raw(std::string(16, '\0'))));
}

void ImportDoubles(benchmark::State& state, const char* what, std::string (*make)(long), std::vector<long> sizes) {
    const std::string folder = TempFolder();
    std::string file;
    std::unique_ptr<ImportGrid> target;
    MeasureDoubling(state, DoublingCase{.what = what,
                                        .sizes = std::move(sizes),
                                        .prepare =
                                            [&](long n) {
                                                file = folder + "rows" + std::to_string(n) + ".xls";
                                                WriteTestCompoundFile(file, {{"Workbook", make(n)}});
                                                target = std::make_unique<ImportGrid>();
                                            },
                                        .run = [&](long) { target->grid->ImportExcelSheet(file.c_str(), ""); },
                                        .steadyHeap = true,
                                        .counted = true});
    target.reset();
    std::system(("rm -rf " + folder).c_str());
}

void ImportRows(benchmark::State& state) {
    // A sheet holds 65,536 rows at most.
    ImportDoubles(state, kImportRows, Rows, {8000, 16000, 32000, 64000});
}

std::string SparseStream(long rows) { return BiffWorkbookStream({{u"Sheet1", SparseSheet(int(rows))}}, ""); }

void ImportSparse(benchmark::State& state) {
    ImportDoubles(state, kImportSparse, SparseStream, {8192, 16384, 32768, 65536});
}

}  // namespace

int main(int argc, char** argv) {
    RegisterCountedCase(kManyFormats, DateFormats);
    RegisterCountedCase(kImportRows, ImportRows);
    RegisterCountedCase(kImportSparse, ImportSparse);
    return RunGuiBenchmarks(argc, argv);
}
