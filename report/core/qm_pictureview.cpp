// Picture objects: their record, where the picture lands in the object,
// pictures from files and from data fields.
#include "report/core/qm_pictureview.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/picturework.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/metafile.h"
#include "platform/ui/shownpicture.h"
#include "report/core/qm_design.h"
#include "report/core/qm_pictures.h"
#include "report/core/qm_utils.h"
#include "script/qm_kpinterpreter_values.h"

SERVIORA_REGISTER_CLASS(TQmPictureView);

namespace {

// Written by SaveToStream. LoadFromStream reads the blob type and format only from records of
// version 1 or later.
constexpr Word kPictureRecordVersion = 1;

// Reads two bytes at `at` as a little-endian value, low byte first. The caller must make sure at +
// 1 lies within data.
Word Word16(const std::string& data, std::size_t at) {
    return static_cast<Word>(static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8);
}

// Two little-endian 16-bit words, the first being the low half. It reads four bytes from `at`.
Cardinal Word32(const std::string& data, std::size_t at) { return Word16(data, at) | Cardinal(Word16(data, at + 2)) << 16; }

// False for data shorter than the byte list, so short data never matches a signature.
bool StartsWith(const std::string& data, std::initializer_list<unsigned char> bytes) {
    if (data.size() < bytes.size()) return false;
    std::size_t i = 0;
    for (unsigned char b : bytes)
        if (static_cast<unsigned char>(data[i++]) != b) return false;
    return true;
}

}  // namespace

int RecognizePictureKind(const std::string& data) {
    // Only the first ten bytes are tested for most marks. The end-marker and " EMF" tests read the
    // full data.
    const std::string head = data.substr(0, 10);
    // Data starting with any of these two-letter marks is reported as 0, the same kind as
    // unrecognised data.
    for (const char* mark : {"BM", "BA", "CI", "CP", "IC", "PT"})
        if (head.compare(0, 2, mark) == 0) return 0;
    if (head.compare(0, 3, "GIF") == 0) return 0;
    if (StartsWith(head, {0xFF, 0xD8}))
        return data.size() > 4 && Word16(data, 0) == 0xD8FF && Word16(data, data.size() - 2) == 0xD9FF ? 3 : 0;
    if (StartsWith(head, {0x00, 0x00, 0x01, 0x00})) return 2;
    if (StartsWith(head, {0xD7, 0xCD, 0xC6, 0x9A})) return 1;
    // An enhanced metafile's header record, of whatever length its writer
    // chose, carries the signature " EMF" at offset 40.
    if (StartsWith(head, {0x01, 0x00, 0x00, 0x00}) && data.size() >= 44 && data.compare(40, 4, " EMF") == 0) return 1;
    return 0;
}

std::string StripOleHeader(const std::string& data) {
    // Data of 9 bytes or less, or without the two-byte mark, is returned unchanged.
    if (data.size() <= 9 || !StartsWith(data, {0x15, 0x1C})) return data;
    // For example, a header size of 20 with class name "DIB" puts the name at offset 32. The
    // native data then starts at 20 + 25 + 3 = 48, and its 32-bit size is read from offsets 44 to
    // 47.
    const std::size_t headerSize = Word16(data, 2);
    const std::size_t nameAt = headerSize + 12;
    if (data.size() < 20 || nameAt >= data.size()) return data;
    const std::size_t nameEnd = data.find('\0', nameAt);
    // A class name with no terminating zero byte leaves the data unchanged.
    if (nameEnd == std::string::npos) return data;
    const std::string className = data.substr(nameAt, nameEnd - nameAt);
    const std::size_t nativeAt = headerSize + 25 + className.size();
    // Because nativeAt is at least 25 and no more than the data size, the size field at nativeAt -
    // 4 lies within the data. The subtraction on the next line cannot wrap.
    if (nativeAt > data.size()) return data;
    const std::size_t nativeSize = Word32(data, nativeAt - 4);
    if (nativeSize > data.size() - nativeAt) return data;
    std::string native = data.substr(nativeAt, nativeSize);
    // A 14-byte header is put before the native data: "BM", the total size in four little-endian
    // bytes, then eight zero bytes. For example, 1000 native bytes give a total of 1014.
    if (Word32(data, 4) == 3 && className == "DIB") {
        const Cardinal total = static_cast<Cardinal>(native.size() + 14);
        std::string fileHeader = "BM";
        for (int shift = 0; shift < 32; shift += 8) fileHeader += static_cast<char>((total >> shift) & 0xFF);
        fileHeader += std::string(8, '\0');
        native = fileHeader + native;
    } else if (Word32(data, 4) == 3 && className == "METAFILEPICT" && native.size() >= 8) {
        // Mapping mode, extents in hundredths of a millimetre and a handle
        // before the Windows-metafile bits.
        native = PlaceableMetafileOf(native.substr(8), Word16(native, 2), Word16(native, 4));
    }
    // Native data that starts with these four bytes and has "BM" at offset 8 loses its first eight
    // bytes, so it begins with the "BM".
    if (native.size() > 10 && StartsWith(native, {0x01, 0x00, 0x00, 0x01}) && native.compare(8, 2, "BM") == 0)
        native.erase(0, 8);
    return native;
}

// Stretched and ratio are on from the start, matching the true defaults that Published declares
// for them.
TQmPictureView::TQmPictureView() : picture_(TPicture::Create()) {
    TypeCode = 1;
    BaseName = "Picture";
    SetFlag(QmPictureFlag::PictureStretched | QmPictureFlag::PictureRatio, true);
}

TQmPictureView::~TQmPictureView() = default;

// The path is compared without regard to case. Any other path is answered by TQmReportView.
bool TQmPictureView::GetPropValue(TObject* object, const AnsiString& path, Variant& value,
                                  const std::vector<Variant>& arguments) {
    if (UpperCase(path) == "PICTURE") {
        value = ObjectToVariant(picture_.get());
        return true;
    }
    return TQmReportView::GetPropValue(object, path, value, arguments);
}

// Resetting refused_ makes a cleared object draw its placeholder rather than the frame of a
// refused picture.
void TQmPictureView::Clear() {
    picture_->SetGraphic(nullptr);
    refused_ = false;
    TQmReportView::Clear();
}

AnsiString TQmPictureView::GetDescription() const { return "[Picture]"; }

// The fields are read in the order SaveToStream writes them.
void TQmPictureView::LoadFromStream(TStream* stream) {
    TQmReportView::LoadFromStream(stream);
    const Word version = ReadWord(stream);
    PictureSource = TQmPictureSource(ReadByte(stream));
    // A picture on a prepared page that is refused (damaged, or claiming
    // more than may be) leaves its own object a frame, not the page blank:
    // its record is passed over whole.
    const auto blank = [this] {
        // The lambda runs only inside the catch handlers below, so `throw;` rethrows the caught
        // error. Outside a prepared page, a bad picture still fails the load.
        if (!InPreparedPage) throw;
        picture_->SetGraphic(nullptr);
        refused_ = true;
    };
    // This is reset before each load, so a refusal from an earlier record does not carry over.
    refused_ = false;
    try {
        LoadPicture(stream, picture_.get());
    } catch (const EInvalidGraphic&) {
        blank();
    } catch (const EOutOfResources&) {
        blank();
    }
    // LoadPicture leaves the stream at the picture record's end even when it is refused, so these
    // bytes are read from the right place. Version 0 records get qmbtAuto and qmpfVelmorth.
    BlobType = version >= 1 ? TQmBlobType(ReadByte(stream)) : qmbtAuto;
    PictureFormat = version >= 1 ? TQmPictureFormat(ReadByte(stream)) : qmpfVelmorth;
}

void TQmPictureView::SaveToStream(TStream* stream) {
    TQmReportView::SaveToStream(stream);
    WriteWord(stream, kPictureRecordVersion);
    WriteByte(stream, Byte(PictureSource));
    SavePicture(stream, picture_.get());
    WriteByte(stream, Byte(BlobType));
    WriteByte(stream, Byte(PictureFormat));
}

// Unstretched, the picture keeps its pixel size times the scale, so 100x50 at ScaleX 2 and ScaleY
// 2 becomes 200x100. Stretched with ratio in a 300x100 object, kx is 3 and ky is 2, so w becomes
// 200 and h stays 100. Centring then shifts it by (300 - 200) / 2 = 50.
TRect TQmPictureView::PictureRect(int pictureWidth, int pictureHeight) const {
    const int left = GetspBound(0), top = GetspBound(1), width = GetspBound(2), height = GetspBound(3);
    int w = width, h = height;
    if (!Flag(QmPictureFlag::PictureStretched)) {
        w = static_cast<int>(Round(pictureWidth * ScaleX));
        h = static_cast<int>(Round(pictureHeight * ScaleY));
    } else if (Flag(QmPictureFlag::PictureRatio) && pictureWidth > 0 && pictureHeight > 0) {
        const double kx = static_cast<double>(width) / pictureWidth, ky = static_cast<double>(height) / pictureHeight;
        if (kx >= ky)
            w = static_cast<int>(Round(pictureWidth * ky));
        else
            h = static_cast<int>(Round(pictureHeight * kx));
    }
    TRect r(left, top, left + w, top + h);
    if (Flag(QmPictureFlag::PictureCenter)) {
        const int dx = (width - w) / 2, dy = (height - h) / 2;
        r = TRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
    }
    return r;
}

void TQmPictureView::DrawPlaceholder(TCanvas* canvas) {
    SelectDesignFont(canvas, DEFAULT_CHARSET);
    canvas->Brush()->SetStyle(bsClear);
    // The text starts 20 pixels in, leaving room for the 16-pixel sign drawn at the left.
    canvas->TextOut(DrawRect.left + 20, DrawRect.top + 3, GetDescription());
    // The empty-picture sign: a small framed landscape, drawn in place of
    // a bitmap resource.
    const int x = DrawRect.left + 1, y = DrawRect.top + 2;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->Pen()->SetColor(clGray);
    canvas->Rectangle(x, y, x + 16, y + 14);
    canvas->Pen()->SetColor(clGreen);
    canvas->MoveTo(x + 2, y + 11);
    canvas->LineTo(x + 6, y + 6);
    canvas->LineTo(x + 9, y + 9);
    canvas->LineTo(x + 13, y + 4);
}

AnsiString TQmPictureView::PictureName() const {
    // The memo's first line is used as written, before any expression in it is expanded.
    if (PictureSource == qmpsFileName && Memo->Count() > 0 && !Memo->Strings(0).empty()) return Memo->Strings(0);
    return Name();
}

void TQmPictureView::WriteMissingPictureName(TCanvas* canvas, const TRect& rect) {
    // The rectangle is put in order first, so an inverted rectangle still gives an inside area
    // with left < right.
    const TRect frame(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                      std::max(rect.top, rect.bottom));
    SelectDesignFont(canvas, DEFAULT_CHARSET);
    // 8 points of the page, however the page is drawn.
    canvas->Font()->SetHeight(-std::max(1, static_cast<int>(Round(8.0 * 96 / 72 * ScaleY))));
    canvas->Font()->SetColor(clGray);
    canvas->Brush()->SetStyle(bsClear);
    TRect inside(frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2);
    canvas->TextRect(inside, inside.left, inside.top, PictureName());
}

void TQmPictureView::Draw(TCanvas* canvas) {
    AlignToBand();
    BeginDraw(canvas);
    HDC dc = canvas->Handle();
    // The clip set below is undone by RestoreDC on both the normal and the error path. BeginDraw
    // is matched by EndDraw on both paths too.
    const int saved = SaveDC(dc);
    try {
        IntersectClipRect(dc, DrawRect.left, DrawRect.top, DrawRect.right, DrawRect.bottom);
        const bool inverted = DrawRect.right < DrawRect.left || DrawRect.bottom < DrawRect.top;
        TGraphic* graphic = picture_->Graphic();
        if (!inverted) {
            DrawBackground();
            // The placeholder is drawn only when GetDrawMode() returns 0.
            if ((!graphic || graphic->Empty()) && GetDrawMode() == 0) DrawPlaceholder(canvas);
            if (refused_ && (!graphic || graphic->Empty())) {
                DrawPictureFrame(canvas, DrawRect);
                WriteMissingPictureName(canvas, DrawRect);
            }
            if (graphic && !graphic->Empty()) {
                const TCopyMode mode = canvas->CopyMode();
                // A transparent picture is combined with the background by cmSrcAnd. The previous
                // copy mode is restored after drawing.
                canvas->SetCopyMode(Flag(QmFlag::Transparent) ? cmSrcAnd : cmSrcCopy);
                const TRect rect = PictureRect(graphic->Width(), graphic->Height());
                const std::uint64_t frames = PicturesDrawnAsFrames();
                DrawGraphic(canvas, rect, graphic, Flag(QmFlag::Transparent), Flag(QmPictureFlag::DirectDraw),
                            IsPrinting);
                canvas->SetCopyMode(mode);
                // A change in the count shows that DrawGraphic drew this picture as a frame, so
                // its name is written inside the picture's rectangle.
                if (PicturesDrawnAsFrames() != frames) WriteMissingPictureName(canvas, rect);
            }
        }
    } catch (...) {
        RestoreDC(dc, saved);
        EndDraw();
        // ShowFrame runs only when drawing succeeds.
        throw;
    }
    RestoreDC(dc, saved);
    ShowFrame();
    EndDraw();
}

void TQmPictureView::Print(TStream* stream) {
    AlignToBand();
    // The before-print handlers receive the copy Memo1, and the file name is read from that copy.
    Memo1->Assign(Memo.get());
    if (ParentReport) ParentReport->DoBeforePrint(Memo1.get(), this);
    if (!Visible) return;
    if (PictureSource == qmpsFileName && Memo1->Count() > 0) {
        const AnsiString fileName = ExpandExpressions(Memo1->Strings(0));
        // The graphic is cleared first, so a missing file prints an empty picture rather than the
        // previous one.
        picture_->SetGraphic(nullptr);
        if (FileExists(fileName)) picture_->LoadFromFile(fileName);
    }
    WriteObject(stream);
}

void TQmPictureView::GetBlob() {
    // Append blanking, no dataset or a null field each leave the picture empty.
    if ((ParentReport && ParentReport->AppendBlanking) || !Dataset || Dataset->FieldIsNull(DataFieldName)) {
        picture_->SetGraphic(nullptr);
        return;
    }
    // Bitmaps of plain fields load through the field (which knows the
    // picture-blob header); everything else from the field's bytes.
    const bool throughField = PictureFormat == qmpfVelmorth;
    // Only a bitmap blob of the qmpfVelmorth format skips reading the bytes. Its kind is 0, and it
    // loads straight through the field.
    const bool examined = !(throughField && BlobType == qmbtBitmap);
    std::string data;
    if (examined) {
        TStringStream field;
        Dataset->AssignBlobTo(DataFieldName, &field);
        data = field.DataString();
        if (!throughField) data = StripOleHeader(data);
    }
    TStringStream bytes(data);
    const int kind =
        !examined ? 0 : BlobType == qmbtAuto ? RecognizePictureKind(data) : static_cast<int>(BlobType);
    auto load = [&](int graphicKind) {
        std::unique_ptr<TGraphic> graphic = CreatePictureGraphic(static_cast<Byte>(graphicKind + 1));
        // A kind with no graphic raises here, and the handler below retries it like any other
        // failed load.
        if (!graphic) throw EInvalidGraphic("No graphic of that kind");
        // With qmpfVelmorth, a kind 0 also loads through the field when it was recognised from the
        // bytes, including on the retry below.
        if (graphicKind == 0 && throughField) {
            Dataset->AssignBlobTo(DataFieldName, graphic.get());
        } else {
            // The stream is rewound because a failed first attempt may have moved it.
            bytes.SetPosition(0);
            graphic->LoadFromStream(&bytes);
        }
        picture_->SetGraphic(graphic.get());
    };
    try {
        load(kind);
    } catch (const Exception&) {
        // A failed load of any kind other than 0 is tried once more as a bitmap. A failure of kind
        // 0 propagates.
        if (kind == 0) throw;
        load(0);
    }
}

void TQmPictureView::Published(TPublished<TQmPictureView>& p) {
    using V = TQmPictureView;
    p.Property("Picture", &V::Picture, &V::SetPicture);
    p.Property("PictureSource", [](const V* v) { return v->PictureSource; },
               [](V* v, TQmPictureSource s) { v->PictureSource = s; })
        .Default(qmpsPicture);
    p.Property("BlobType", [](const V* v) { return v->BlobType; }, [](V* v, TQmBlobType t) { v->BlobType = t; })
        .Default(qmbtAuto);
    p.Property("PictureFormat", [](const V* v) { return v->PictureFormat; },
               [](V* v, TQmPictureFormat f) { v->PictureFormat = f; })
        .Default(qmpfVelmorth);
    PublishFlag(p, "PictureCenter", QmPictureFlag::PictureCenter, false);
    PublishFlag(p, "PictureRatio", QmPictureFlag::PictureRatio, true);
    PublishFlag(p, "PictureStretched", QmPictureFlag::PictureStretched, true);
    PublishFlag(p, "DirectDraw", QmPictureFlag::DirectDraw, false);
    PublishFlag(p, "Transparent", QmFlag::Transparent, false);
    PublishFlag(p, "ReprintOnOverFlow", QmFlag::ReprintOnOverFlow, false);
    // DataField is the memo's first line, which also serves as the file name when PictureSource is
    // qmpsFileName. Setting it replaces the whole memo text.
    p.Property("DataField", [](const V* v) { return v->Memo->Count() > 0 ? v->Memo->Strings(0) : AnsiString(); },
               [](V* v, const AnsiString& field) { v->Memo->SetText(field); });
    p.Property("ShiftWith", &V::ShiftWith, &V::SetShiftWith);
    p.Property("FillColor", [](const V* v) { return v->FillColor; }, [](V* v, TColor c) { v->FillColor = c; })
        .TypeName("TColor");
    p.Property("Url", [](const V* v) { return v->Url; }, [](V* v, const AnsiString& url) { v->Url = url; });
}
