// The prepared-report file (".qmp"): version 62 written, versions 53 to 62
// read, page streams converted to the report's compression on load.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/rtl/format.h"
#include "platform/ui/dialogs.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_failurewords.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_pictures.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_utils.h"
#include "script/qm_kpinterpreter_fm.h"

namespace {

// The fewest bytes a background picture (place and an empty picture) and
// a prepared page (its fields without objects) take in the file.
constexpr Int64 kBkPictureMinBytes = 4 * 4 + 5;
constexpr Int64 kPageMinBytes = 4 + 2 + 4 + 4 + 1 + 4 + 4 * 4 + 1;

AnsiString FileSignature() { return AnsiString(TQmEndPages::Signature) + '\x1a'; }

// A page's end is held in 32 bits, so past 2 GB of file it wraps: it is
// the first position at or after `from` whose low 32 bits were written.
Int64 PageEndAfter(Int64 from, Integer written) {
    return from + static_cast<std::uint32_t>(static_cast<std::uint32_t>(written) - static_cast<std::uint32_t>(from));
}

// The level a page's zlib stream says it was deflated at, in the four
// classes deflate writes into the header's second byte: 0 the fastest, 1
// fast, 2 the default, 3 the smallest.
int HeaderLevel(TMemoryStream* stream) {
    return stream->Size() >= 2 ? static_cast<const Byte*>(stream->Memory())[1] >> 6 : -1;
}
int HeaderLevelOf(TZCompressionLevel level) {
    switch (level) {
    case zcDefault: return 2;
    case zcMax: return 3;
    default: return 0;
    }
}

// A damaged file refused in the clerk's words, which stay as they are.
class EDamagedFileError : public EReadError {
public:
    using EReadError::EReadError;
    [[noreturn]] void ThrowCopy() const override { throw *this; }
};

// Turns the report's CompressThread off for a write and back afterwards.
class CompressThreadOff {
public:
    explicit CompressThreadOff(TQmReport* report) : report_(report), saved_(report->CompressThread()) {
        report_->SetCompressThread(false);
    }
    ~CompressThreadOff() { report_->SetCompressThread(saved_); }

private:
    TQmReport* report_;
    bool saved_;
};

}  // namespace

void TQmEndPages::SaveToStream(TStream* stream) {
    if (!stream) return;
    WriteString(stream, FileSignature());
    WriteByte(stream, Version);
    WriteBoolean(stream, Compressed);
    WriteByte(stream, CompressionMarker);
    WriteInteger(stream, BkPictureCount());
    for (const auto& picture : bkPictures_) {
        for (Integer value : {picture->Left, picture->Top, picture->Width, picture->Height}) WriteInteger(stream, value);
        SavePicture(stream, picture->Picture());
    }
    WriteString(stream, report_->PrinterName());
    for (const AnsiString& info : report_->ReportInfo) WriteString(stream, info);
    WriteInteger(stream, 0);
    WriteStringList(stream, report_->Script());
    WriteStringList(stream, outline_.get());

    for (const auto& page : pages_) page->WaitReady();
    CompressThreadOff threadOff(report_);
    WriteInteger(stream, GetCount());
    // Each page goes out in two pieces, its fields with its end, known
    // beforehand, and its objects: a file of any size is written straight
    // through with no more than a page held.
    const auto put = [&](TMemoryStream& piece) {
        const auto* bytes = static_cast<const Byte*>(piece.Memory());
        for (Int64 done = 0; done < piece.Size();) {
            const auto count = static_cast<Integer>(std::min<Int64>(piece.Size() - done, 1 << 30));
            stream->WriteBuffer(bytes + done, count);
            done += count;
        }
    };
    for (const auto& page : pages_) {
        // A page read from a file is written as stored when its bytes are
        // what the report's settings make (raw, or deflated at its level):
        // rebuilding it would give them again at the cost of every object.
        const bool atSettings =
            page->Compressed == Compressed &&
            (!Compressed || HeaderLevel(page->Stream()) == HeaderLevelOf(ZLevelOf(report_)));
        if (ReadFromFile && !atSettings) {
            page->CreateObjects(report_, false);
            page->StoreObjects(report_);
            page->FreeObjects();
        }
        // The file marks every page packed or none: a page added since the
        // build (a blank one from the preview), or one a worker failed to
        // pack, is packed now, not written raw under that mark.
        page->Compress();
        TMemoryStream fields;
        WriteInteger(&fields, 0);
        WriteWord(&fields, page->PaperSize);
        WriteInteger(&fields, page->PaperWidth);
        WriteInteger(&fields, page->PaperHeight);
        WriteByte(&fields, page->Orientation);
        WriteInteger(&fields, page->Bin);
        for (Integer margin : page->Margins) WriteInteger(&fields, margin);
        WriteByte(&fields, page->Duplex);
        WriteBoolean(&fields, page->NewPrintJob);
        WriteInteger(&fields, page->BkPictureIndex);
        const Int64 end = stream->Position() + fields.Size() + page->Stream()->Size();
        fields.SetPosition(0);
        WriteInteger(&fields, static_cast<Integer>(end));
        put(fields);
        put(*page->Stream());
    }
}

// A prepared-report file read whole: its pages' streams already in the
// report's compression.
struct TQmPreparedFile {
    struct BkPicture {
        std::array<Integer, 4> place{};
        std::unique_ptr<TPicture> picture;
    };
    std::vector<BkPicture> bkPictures;
    AnsiString printerName;
    std::optional<std::array<AnsiString, 5>> reportInfo;
    std::unique_ptr<TStringList> script;
    std::unique_ptr<TStringList> outline{TStringList::Create()};
    // Background indexes count from the file's first picture.
    std::vector<std::unique_ptr<TQmEndPage>> pages;
};

namespace {

// The files' scripts made the report's in turn and compiled, so that the
// events of their pages can run, before anything shown is let go: a script
// that does not compile refuses the files, and the report's own comes back
// compiled.
void TakeScripts(TQmReport* report, const std::vector<const TQmPreparedFile*>& files) {
    const auto compile = [report](TStrings* script) {
        report->Script()->Assign(script);
        if (Trim(script->Text()).empty()) return;
        report->Interpreter()->SetPas(script);
        report->Interpreter()->Compile();
    };
    const std::unique_ptr<TStringList> own(TStringList::Create());
    own->Assign(report->Script());
    try {
        for (const TQmPreparedFile* file : files)
            if (file->script) compile(file->script.get());
    } catch (...) {
        compile(own.get());
        throw;
    }
}

// An outline line (caption, page index, position and level between
// character 1s) of a file whose pages come after `pagesBefore` others: its
// index names the same page where that page now stands.
AnsiString OutlineLineAfter(const AnsiString& line, Integer pagesBefore) {
    const std::size_t first = line.find('\x01');
    if (pagesBefore == 0 || first == AnsiString::npos) return line;
    const std::size_t second = line.find('\x01', first + 1);
    const std::size_t length = second == AnsiString::npos ? AnsiString::npos : second - first - 1;
    Integer page = 0;
    if (!TryStrToInt(line.substr(first + 1, length), page)) return line;
    return line.substr(0, first + 1) + IntToStr(page + pagesBefore) +
           (second == AnsiString::npos ? AnsiString() : line.substr(second));
}

}  // namespace

void TQmEndPages::LoadFromStream(TStream* stream) { LoadFromStreams({stream}); }

void TQmEndPages::AppendFromStream(TStream* stream) {
    std::unique_ptr<TQmPreparedFile> file = ReadFile(stream);
    if (!file) return;
    TakeScripts(report_, {file.get()});
    TakeFile(*file);
}

void TQmEndPages::LoadFromStreams(const std::vector<TStream*>& streams) {
    std::vector<std::unique_ptr<TQmPreparedFile>> files;
    for (TStream* stream : streams)
        if (std::unique_ptr<TQmPreparedFile> file = ReadFile(stream)) files.push_back(std::move(file));
    if (files.empty()) return;
    std::vector<const TQmPreparedFile*> taken;
    for (const auto& file : files) taken.push_back(file.get());
    TakeScripts(report_, taken);
    Clear();
    for (const auto& file : files) TakeFile(*file);
}

std::unique_ptr<TQmPreparedFile> TQmEndPages::ReadFile(TStream* stream) {
    if (!stream) return nullptr;
    AnsiString signature;
    try {
        ReadString(stream, signature);
    } catch (const EReadError&) {
        signature.clear();
    }
    if (signature != FileSignature()) {
        MessageBox(0, LoadReportString(qmsNotPreparedFile).c_str(), LoadReportString(qmsErrorCaption).c_str(),
                   MB_ICONERROR);
        return nullptr;
    }
    auto file = std::make_unique<TQmPreparedFile>();
    // The page being read, from 1; 0 while the file's head is read.
    Integer reading = 0;
    try {
        ReadFileAfterSignature(stream, *file, reading);
    } catch (const EDamagedFileError&) {
        throw;
    } catch (const EOutOfMemory&) {
        throw;
    } catch (const Exception&) {
        // A field or a picture cut short or damaged fails in the words of
        // whatever read it; the clerk is told the file is damaged, and where.
        throw EDamagedFileError(reading > 0 ? Format("报表文件已损坏：第 %d 页无法读出。", {reading})
                                            : AnsiString("报表文件已损坏：文件头无法读出。"));
    }
    return file;
}

void TQmEndPages::ReadFileAfterSignature(TStream* stream, TQmPreparedFile& file, Integer& reading) {
    const Byte version = ReadByte(stream);
    bool fileCompressed = false;
    if (version >= 54) {
        fileCompressed = ReadBoolean(stream);
        ReadByte(stream);  // the marker: the report's own is kept
    }
    const Integer pictures = ReadInteger(stream);
    RequireBytesLeft(stream, Int64(pictures) * kBkPictureMinBytes);
    for (Integer i = 0; i < pictures; ++i) {
        TQmPreparedFile::BkPicture& picture = file.bkPictures.emplace_back();
        for (Integer& value : picture.place) value = ReadInteger(stream);
        picture.picture.reset(TPicture::Create());
        LoadPicture(stream, picture.picture.get());
    }
    ReadString(stream, file.printerName);
    if (version > 55)
        for (AnsiString& info : file.reportInfo.emplace()) ReadString(stream, info);
    if (version > 56) {
        ReadInteger(stream);
        file.script.reset(TStringList::Create());
        ReadStringList(stream, file.script.get());
        ReadStringList(stream, file.outline.get());
    }

    const Integer count = ReadInteger(stream);
    RequireBytesLeft(stream, Int64(count) * kPageMinBytes);
    // Pages kept compressed cost their bytes here; each is inflated when it
    // is drawn, within a page's bound, and a damaged one is refused then.
    // Pages inflated here (a compressed file opened by a report that keeps
    // its pages raw) are held together: each within a page's bound and all
    // within the memory the machine can spare, counted as they are read.
    const bool inflating = fileCompressed && !ReportCompressed();
    const Int64 pageBound = inflating ? TQmEndPage::MaxStreamBytes() : 0;
    Int64 spare = inflating ? TQmEndPage::SpareMemory() : 0;
    for (Integer i = 0; i < count; ++i) {
        reading = i + 1;
        // The clerk is told which page of the file is damaged.
        const auto damaged = [&](const char* what) {
            return EDamagedFileError(Format("报表文件已损坏：第 %d 页%s", {i + 1, AnsiString(what)}));
        };
        const Integer writtenEnd = ReadInteger(stream);
        auto page = std::make_unique<TQmEndPage>(this);
        page->PaperSize = ReadWord(stream);
        page->PaperWidth = ReadInteger(stream);
        page->PaperHeight = ReadInteger(stream);
        page->Orientation = ReadByte(stream);
        page->Bin = ReadInteger(stream);
        for (Integer& margin : page->Margins) margin = ReadInteger(stream);
        page->Duplex = ReadByte(stream);
        page->NewPrintJob = version >= 55 && ReadBoolean(stream);
        page->BkPictureIndex = static_cast<Byte>(version >= 62 ? ReadInteger(stream) : 0);
        // An end past the data would read outside the page; the file is
        // damaged.
        const Int64 end = PageEndAfter(stream->Position(), writtenEnd);
        if (end > stream->Size()) throw damaged("超出文件末尾。");
        // Read into a stream sized once: one grown piece by piece would hold
        // (and touch) up to twice the page while it grows.
        if (const Int64 length = end - stream->Position(); length > 0) {
            if (length > INT32_MAX) throw damaged("过长。");
            page->Stream()->SetSize(length);
            stream->ReadBuffer(page->Stream()->Memory(), static_cast<Integer>(length));
        }
        page->Compressed = fileCompressed;
        try {
            ConvertCompression(*page, fileCompressed, std::min(pageBound, spare));
        } catch (const EZDecompressionError& e) {
            throw EDamagedFileError(Format("报表文件的第 %d 页无法打开：%s", {i + 1, ClerkReason(e)}));
        }
        if (inflating) spare -= page->Stream()->Size();
        stream->SetPosition(end);
        file.pages.push_back(std::move(page));
    }
}

void TQmEndPages::TakeFile(TQmPreparedFile& file) {
    const int bkBase = BkPictureCount();
    const Integer pagesBefore = GetCount();
    for (const TQmPreparedFile::BkPicture& picture : file.bkPictures)
        AddBkPicture(picture.place[0], picture.place[1], picture.place[2], picture.place[3], picture.picture.get());
    report_->SetPrinterName(file.printerName);
    if (file.reportInfo) report_->ReportInfo = *file.reportInfo;
    for (int i = 0; i < file.outline->Count(); ++i)
        outline_->Add(OutlineLineAfter(file.outline->Strings(i), pagesBefore));
    TQmPrinter* printer = report_->GetPrinter();
    for (std::unique_ptr<TQmEndPage>& page : file.pages) {
        page->BkPictureIndex = static_cast<Byte>(page->BkPictureIndex + bkBase);
        try {
            printer->SetPaper(page->PaperSize, page->PaperWidth, page->PaperHeight, page->Bin, page->Orientation,
                              false);
        } catch (const Exception&) {
            printer->SetPaper(QmCustomPaperCode, page->PaperWidth, page->PaperHeight, -1, page->Orientation, false);
        }
        printer->GetPageInfo(page->PageInfo);
        pages_.push_back(std::move(page));
    }
    file.pages.clear();
    TakeCompression();
}

void TQmEndPages::ConvertCompression(TQmEndPage& page, bool fileCompressed, Int64 limit) {
    if (fileCompressed == ReportCompressed()) return;
    const std::unique_ptr<TMemoryStream> converted(TMemoryStream::Create());
    if (page.Compressed) DecompressStream(page.Stream(), converted.get(), limit);
    else CompressStream(page.Stream(), converted.get(), ZLevelOf(report_));
    // Emptied first: the page would keep room as large as it was.
    page.Stream()->Clear();
    page.Stream()->LoadFromStream(converted.get());
    page.Compressed = !page.Compressed;
}
