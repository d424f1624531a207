// The template stream of a report: its header (signature, version, the
// offset of the pages part, description, print options, printer, script)
// around the pages part, and "ReportData", the template inside a form
// description.
#include "report/core/qm_class.h"

#include "platform/rtl/classregistry.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "report/core/qm_customprinter.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_utils.h"

namespace {

// SaveToStream always writes this version, while ReadHeader also accepts older ones and skips the
// fields they lack.
constexpr Word kTemplateVersion = 62;
// Versions from which the header holds the pages offset and flag word, and
// the Null switch.
constexpr Word kOffsetVersion = 52;
constexpr Word kConvertNullsVersion = 57;
// A stream this short holds no template.
constexpr Int64 kShortestTemplate = 9;

// The signature is followed by character 26, and ReadHeader compares the whole string.
AnsiString SignatureText() { return AnsiString(TQmReport::Signature) + char(26); }

void ShowError(const AnsiString& text) {
    Application->MessageBox(text, LoadReportString(qmsErrorCaption), MB_ICONERROR);
}

}  // namespace

// The write order must match ReadHeader field for field.
void TQmReport::SaveToStream(TStream* stream) {
    WriteString(stream, SignatureText());
    WriteWord(stream, kTemplateVersion);
    WriteWord(stream, 0);
    const Int64 offsetAt = stream->Position();
    // This zero is a placeholder, overwritten below with the position where the pages part starts.
    WriteInteger(stream, 0);
    for (const AnsiString& info : ReportInfo) WriteString(stream, info);
    WriteBoolean(stream, ColorPrint);
    WriteInteger(stream, PrintOffsetTop);
    WriteInteger(stream, PrintOffsetLeft);
    WriteByte(stream, PageOrder);
    WriteBoolean(stream, Taoda);
    WriteBoolean(stream, DoublePass);
    const int index = PrinterIndexOf(printerName_);
    // A printer index of 0 or less is saved as "Default Printer" and index 1 as "Virtual Printer";
    // any other printer keeps its own name.
    WriteString(stream, index <= 0 ? AnsiString("Default Printer") : index == 1 ? AnsiString("Virtual Printer") : printerName_);
    WriteStringList(stream, script_.get());
    WriteWord(stream, ReportFlags);
    WriteBoolean(stream, ConvertNulls());
    const Int64 pagesAt = stream->Position();
    stream->SetPosition(offsetAt);
    // The offset is stored as an Integer, which limits where the pages part can start.
    WriteInteger(stream, static_cast<Integer>(pagesAt));
    // The stream goes back to its end after the patch, so the pages follow the header.
    stream->Seek(0, soEnd);
    pages_->SaveToStream(stream);
}

bool TQmReport::ReadHeader(TStream* stream, Word& version) {
    AnsiString signature;
    ReadString(stream, signature);
    if (signature != SignatureText()) return false;
    version = ReadWord(stream);
    Integer pagesAt = 0;
    if (version >= kOffsetVersion) {
        ReadWord(stream);
        pagesAt = ReadInteger(stream);
    }
    for (AnsiString& info : ReportInfo) ReadString(stream, info);
    ColorPrint = ReadBoolean(stream);
    // The saved offsets are read and discarded.
    ReadInteger(stream);
    ReadInteger(stream);
    // The saved print settings bring the offsets back.
    PrintOffsetTop = PrintOffsetLeft = 0;
    PageOrder = ReadByte(stream);
    Taoda = ReadBoolean(stream);
    DoublePass = ReadBoolean(stream);
    AnsiString printer;
    ReadString(stream, printer);
    SetPrinterName(printer);
    ReadStringList(stream, script_.get());
    ReportFlags = 0;
    // Before version 52, no offset is stored, the pages follow the script directly and ReportFlags
    // stays 0. From 52 on, the stream jumps to the stored offset, which skips any header fields
    // this reader does not know. Versions 52 to 56 leave ConvertNulls as the caller set it.
    if (version >= kOffsetVersion) {
        ReportFlags = ReadWord(stream);
        if (version >= kConvertNullsVersion) SetConvertNulls(ReadBoolean(stream));
        stream->SetPosition(pagesAt);
    }
    return true;
}

void TQmReport::LoadFromStream(TStream* stream) {
    Clear();
    SetConvertNulls(true);
    // With nine bytes or fewer left, the report stays cleared and no error is raised.
    if (stream->Size() - stream->Position() <= kShortestTemplate) return;
    Word version = 0;
    // A wrong signature sets the error flag, shows a message and leaves a single empty report
    // page.
    if (!ReadHeader(stream, version)) {
        ErrorFlag = true;
        ErrorText = LoadReportString(qmsNotReportFileError);
        ShowError(LoadReportString(qmsNotReportFile));
        pages_->Clear();
        pages_->AddReportPage();
        return;
    }
    try {
        pages_->LoadFromStream(version, stream);
    } catch (const EClassNotFound& e) {
        ShowError(LoadReportString(qmsNonPluggedComponents) + e.Message() + LoadReportString(qmsUseAppropriateComponent));
    }
    // The page the objects were read into is no page of a build.
    CurrentPage = nullptr;
    saveReportOptions_->LoadReportSetting(this, {});
}

// ---- "ReportData" ----------------------------------------------------------------

void TQmReport::DefineProperties(TFiler* filer) {
    TQmCustomReport::DefineProperties(filer);
    // The template is kept as a binary property named ReportData inside the form description.
    filer->DefineBinaryProperty(
        "ReportData", [this](TStream* s) { ReadReportData(s); }, [this](TStream* s) { WriteReportData(s); }, true);
}

void TQmReport::ReadReportData(TStream* stream) {
    if (!storeInDFM_) return;
    // The template is size-prefixed, and its bytes are held in reportData_ until Loaded turns them
    // into the report.
    const Integer size = ReadInteger(stream);
    if (!reportData_) reportData_.reset(TMemoryStream::Create());
    reportData_->Clear();
    if (size > 0) reportData_->CopyFrom(stream, size);
}

void TQmReport::WriteReportData(TStream* stream) {
    if (!storeInDFM_) return;
    std::unique_ptr<TMemoryStream> bytes(TMemoryStream::Create());
    SaveToStream(bytes.get());
    // The Integer size comes before the bytes, as ReadReportData expects.
    WriteInteger(stream, static_cast<Integer>(bytes->Size()));
    bytes->SetPosition(0);
    stream->CopyFrom(bytes.get(), bytes->Size());
}

void TQmReport::Loaded() {
    TQmCustomReport::Loaded();
    // The held bytes are loaded once and then freed, so a later Loaded without new data does
    // nothing.
    if (!storeInDFM_ || !reportData_) return;
    reportData_->SetPosition(0);
    LoadFromStream(reportData_.get());
    reportData_.reset();
}
