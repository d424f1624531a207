// Prepared-page compression beside zlib's one-call routines: the object
// streams of a 1,000-page report (80 text objects a page) compressed with
// CompressStream at qmzcFastest against compress2 at level 1, and inflated
// with DecompressStream against uncompress, on the same bytes in the same
// run. Goals: compressing within 1.1 times, counted in instructions (the
// time of either moves by a tenth with the machine's load), inflating
// within 2.5 times.
// And crafted files (a page inflating to 200 MB; 33 MB of random bytes and
// pages of zeros) opened by a report that keeps its pages compressed within
// a second in under 200 MB of memory; a page's objects made and freed in
// linear time, and a reopened report saved in linear time.
#include <zlib.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "doubling.h"
#include "goals.h"
#include "gui_bench_main.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_utils.h"
#include "report/core/qm_zlibex.h"
#include "side_by_side.h"

namespace {

constexpr int kPages = 1000;
constexpr int kObjectsPerPage = 80;

// The prepared records of one page's text objects.
std::string PageObjects(int page) {
    std::unique_ptr<TQmMemoView> memo(TQmMemoView::Create());
    memo->InPreparedPage = true;
    TStringStream out("");
    for (int i = 0; i < kObjectsPerPage; ++i) {
        memo->SetName("Memo" + std::to_string(i + 1));
        memo->SetspBounds(10 + i % 4 * 180, 10 + i / 4 * 50, 170, 40);
        memo->Memo1->SetText("顾客 " + std::to_string(page * kObjectsPerPage + i) + " 手机维修 " +
                             std::to_string(page % 97 * 13.75));
        WriteByte(&out, 0);
        memo->SaveToStream(&out);
    }
    return out.DataString();
}

const std::vector<std::string>& RawPages() {
    static const std::vector<std::string> pages = [] {
        std::vector<std::string> made;
        for (int p = 0; p < kPages; ++p) made.push_back(PageObjects(p));
        return made;
    }();
    return pages;
}

// A page's stream as the prepared pages hold it.
std::unique_ptr<TMemoryStream> PageStream(const std::string& bytes) {
    std::unique_ptr<TMemoryStream> stream(TMemoryStream::Create());
    stream->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    return stream;
}

Int64 OurCompression(TMemoryStream* page) {
    TMemoryStream out;
    CompressStream(page, &out, zcFastest);
    return out.Size();
}

std::string ZlibCompression(const std::string& raw) {
    uLongf size = compressBound(raw.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 1);
    out.resize(size);
    return out;
}

// The benchmark's own name, by which a run of it counts one side.
constexpr char kCompressGauge[] = "Compress";

void Compress(benchmark::State& state) {
    const auto& pages = RawPages();
    std::vector<std::unique_ptr<TMemoryStream>> streams;
    for (const std::string& page : pages) streams.push_back(PageStream(page));
    std::size_t ours = 0, theirs = 0;
    const auto compressStream = [&] {
        ours = 0;
        for (const auto& page : streams) ours += static_cast<std::size_t>(OurCompression(page.get()));
    };
    const auto zlib = [&] {
        theirs = 0;
        for (const std::string& page : pages) theirs += ZlibCompression(page).size();
    };
    if (CountedSideRun(state, kCompressGauge, compressStream, zlib)) return;
    const double timed = TimeSideBySide(state, compressStream, zlib);
    std::size_t raw = 0;
    for (const std::string& page : pages) raw += page.size();
    state.counters["raw_bytes"] = double(raw);
    state.counters["platform_bytes"] = double(ours);
    state.counters["reference_bytes"] = double(theirs);
    JudgeCountedSideBySide(state, kCompressGauge, "compressing / compress2", timed, 1.1);
}

void Decompress(benchmark::State& state) {
    std::vector<std::string> packed;
    std::vector<std::unique_ptr<TMemoryStream>> streams;
    for (const std::string& page : RawPages()) {
        packed.push_back(ZlibCompression(page));
        streams.push_back(PageStream(packed.back()));
    }
    const double ratio = TimeSideBySide(
        state,
        [&] {
            for (const auto& page : streams) {
                TMemoryStream out;
                DecompressStream(page.get(), &out);
            }
        },
        [&] {
            std::string out;
            for (std::size_t i = 0; i < packed.size(); ++i) {
                uLongf size = RawPages()[i].size();
                out.resize(size);
                uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                           reinterpret_cast<const Bytef*>(packed[i].data()), packed[i].size());
            }
        });
    ReportGoal("inflating / uncompress", ratio, Bound::AtMost, 2.5);
}

// A prepared-report file of one page whose compressed objects (one text
// object's records over and over) inflate to `inflated` bytes: a hundredth
// of that on disk.
std::string InflatingFile(Int64 inflated) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->SetCompressLevel(qmzcMax);
    report->EndPages()->TakeCompression();
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    TQmEndPage* page = report->EndPages()->AddPage(report->Pages()->AddReportPage());
    std::string piece;
    while (piece.size() < (1u << 20)) piece += PageObjects(0);
    {
        TZCompressionStream packer(page->Stream(), zcMax);
        for (Int64 written = 0; written < inflated; written += Int64(piece.size()))
            packer.WriteBuffer(piece.data(), static_cast<Integer>(piece.size()));
    }
    page->Compressed = true;
    TMemoryStream out;
    report->EndPages()->SaveToStream(&out);
    return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// The most memory the process has held since it was last told to forget.
double PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
}
void ForgetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A prepared-report file of one page of random bytes, `noise` long, and
// `zeroPages` pages each inflating to 60 MB of zeros: large on disk, so
// that a bound of a multiple of its size lets much through.
std::string PaddedZerosFile(std::size_t noise, int zeroPages) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->SetCompressLevel(qmzcMax);
    report->EndPages()->TakeCompression();
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    const auto add = [&](const std::string& raw) {
        TQmEndPage* page = report->EndPages()->AddPage(report->Pages()->AddReportPage());
        TStringStream in(raw);
        CompressStream(&in, page->Stream(), zcMax);
        page->Compressed = true;
    };
    std::string bytes(noise, '\0');
    std::uint64_t state = 88172645463325252u;
    for (char& c : bytes) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        c = static_cast<char>(state);
    }
    add(bytes);
    bytes.assign(std::size_t(60) << 20, '\0');
    for (int i = 0; i < zeroPages; ++i) add(bytes);
    TMemoryStream out;
    report->EndPages()->SaveToStream(&out);
    return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// A crafted file opened by a report that keeps its pages compressed: the
// seconds and the peak memory it took. (One that keeps its pages raw holds
// what the pages inflate to, as it does for the pages it builds, within
// the memory the machine can spare.)
void OpenCraftedFile(benchmark::State& state, const std::string& file, const std::string& what) {
    double seconds = 0, peak = 0;
    for (auto _ : state) {
        std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
        report->SetCompressLevel(qmzcFastest);
        report->EndPages()->TakeCompression();
        ForgetPeakResident();
        const double start = ThreadMicroseconds();
        TStringStream in(file);
        report->EndPages()->LoadFromStream(&in);
        seconds = (ThreadMicroseconds() - start) / 1e6;
        peak = PeakResidentBytes();
        state.SetIterationTime(seconds);
    }
    state.counters["file_KB"] = double(file.size()) / 1e3;
    state.counters["peak_MB"] = peak / 1e6;
    if (!ShortBenchmarkRun()) {
        ReportGoal(what + " (seconds)", seconds, Bound::AtMost, 1);
        ReportGoal(what + " (peak MB)", peak / 1e6, Bound::AtMost, 200);
    }
}

// A file of 2 MB that inflates a page to 200 MB. Goals: opened within a
// second, the process never holding 200 MB.
void InflatingFileOpens(benchmark::State& state) {
    OpenCraftedFile(state, InflatingFile(Int64(200) << 20), "opening a file that inflates to 200 MB");
}

// A file of 33 MB (a 31 MB page of random bytes and 15 pages of 60 MB of
// zeros). Goals: within a second and 200 MB.
void PaddedCraftedFile(benchmark::State& state) {
    static const std::string file = PaddedZerosFile(std::size_t(31) << 20, 15);
    OpenCraftedFile(state, file, "opening a 33 MB crafted file");
}

// A page of n text objects rebuilt from its stream and freed, n from 12,500
// to 50,000, the most a page may hold (fewer fit the processor's caches and
// cost less per object, while the instructions per object stay the same):
// every doubling at most 2.3 times the one before, counted in instructions
// (its time sat near the bound with the machine's load).
const char kPageObjectsMadeAndFreed[] = "making and freeing a page's objects";

void PageObjectsMadeAndFreed(benchmark::State& state) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->SetCompressLevel(qmzcNone);
    report->EndPages()->TakeCompression();
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    TQmReportPage* templatePage = report->Pages()->AddReportPage();
    const std::string records = PageObjects(0);
    TQmEndPage* page = nullptr;
    MeasureDoubling(state, DoublingCase{
                               .what = kPageObjectsMadeAndFreed,
                               .sizes = {12500, 25000, 50000},
                               .prepare =
                                   [&](long objects) {
                                       report->EndPages()->Clear();
                                       page = report->EndPages()->AddPage(templatePage);
                                       for (long made = 0; made < objects; made += kObjectsPerPage)
                                           page->Stream()->WriteBuffer(records.data(),
                                                                       static_cast<Integer>(records.size()));
                                   },
                               .run =
                                   [&](long) {
                                       page->CreateObjects(report.get(), false);
                                       page->FreeObjects();
                                   },
                               .counted = true,
                           });
}

// A report of n pages (80 text objects each, compressed as a build does)
// saved, opened again and saved again, n from 500 to 2,000: the second
// save writes each page's stored bytes, so every doubling costs at most
// 2.3 times the one before.
void ReopenedReportSaved(benchmark::State& state) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->SetCompressLevel(qmzcFastest);
    report->EndPages()->TakeCompression();
    TQmReportPage* templatePage = report->Pages()->AddReportPage();
    MeasureDoubling(state, DoublingCase{
                               .what = "saving a reopened report",
                               .sizes = {500, 1000, 2000},
                               .prepare =
                                   [&](long pages) {
                                       report->EndPages()->Clear();
                                       report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
                                       for (long p = 0; p < pages; ++p) {
                                           const std::string& raw = RawPages()[std::size_t(p) % RawPages().size()];
                                           report->EndPages()->AddPage(templatePage)->Stream()->WriteBuffer(
                                               raw.data(), static_cast<Integer>(raw.size()));
                                       }
                                       report->EndPages()->GetPage(int(pages) - 1)->Compress();
                                       TMemoryStream built;
                                       report->EndPages()->SaveToStream(&built);
                                       built.SetPosition(0);
                                       report->EndPages()->LoadFromStream(&built);
                                       report->EndPages()->ReadFromFile = true;
                                   },
                               .run =
                                   [&](long) {
                                       TMemoryStream out;
                                       report->EndPages()->SaveToStream(&out);
                                   },
                               .steadyHeap = true,
                           });
}

}  // namespace

BENCHMARK(ReopenedReportSaved)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InflatingFileOpens)->Iterations(BenchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PaddedCraftedFile)->Iterations(BenchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Compress)->Iterations(BenchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Decompress)->Iterations(BenchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    RegisterCountedCase(kPageObjectsMadeAndFreed, PageObjectsMadeAndFreed);
    return RunGuiBenchmarks(argc, argv);
}
