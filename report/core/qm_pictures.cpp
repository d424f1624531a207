// Picture records and turned fonts.
#include "report/core/qm_pictures.h"

#include <memory>
#include <string_view>

#include "platform/gdi/bmpfile.h"
#include "platform/rtl/streams.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/metafile.h"
#include "platform/ui/picturealpha.h"
#include "report/core/qm_utils.h"

namespace {

enum PictureKind : Byte { pkNone = 0, pkBitmap = 1, pkMetafile = 2, pkIcon = 3, pkJpeg = 4 };

// A bitmap record may hold a PNG file: a screenshot is kept in a page as
// the file it came in, not as the bitmap of ten times its bytes it draws.
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1A\n", 8);

// Moves the stream to a record's end however the reading ends.
class SeekOnExit {
public:
    SeekOnExit(TStream* stream, Int64 position) : stream_(stream), position_(position) {}
    ~SeekOnExit() { stream_->SetPosition(position_); }
    SeekOnExit(const SeekOnExit&) = delete;
    SeekOnExit& operator=(const SeekOnExit&) = delete;

private:
    TStream* stream_;
    Int64 position_;
};

// A graphic of another class as a bitmap; one whose pixels carry their
// opacity keeps it, so its clear parts stay clear where it is read back.
std::unique_ptr<TBitmap> AsBitmap(TGraphic* graphic) {
    std::unique_ptr<TBitmap> bitmap(TBitmap::Create());
    if (GraphicHasAlpha(graphic)) {
        // Decoded from a copy read back from the graphic's own bytes: the
        // graphic asked for its handle is decoded in place and saves
        // without its opacity from then on, so its next record came out
        // black where it is clear.
        TStringStream saved;
        graphic->SaveToStream(&saved);
        saved.SetPosition(0);
        const std::unique_ptr<TGraphic> copy(static_cast<TGraphicClass>(graphic->ClassType())->Create());
        copy->LoadFromStream(&saved);
        TStringStream file(WriteAlphaBmp(static_cast<TBitmap*>(copy.get())->Handle()));
        bitmap->LoadFromStream(&file);
        return bitmap;
    }
    bitmap->SetSize(graphic->Width(), graphic->Height());
    bitmap->Canvas()->Draw(0, 0, graphic);
    return bitmap;
}

}  // namespace

void LoadPicture(TStream* stream, TPicture* picture) {
    const Byte kind = ReadByte(stream);
    const Integer end = ReadInteger(stream);
    const Int64 dataStart = stream->Position();
    // An end before the data or past the stream would read outside the record.
    if (end < dataStart || end > stream->Size()) throw EReadError("Stream read error");
    SeekOnExit atEnd(stream, end);
    std::unique_ptr<TGraphic> graphic = CreatePictureGraphic(kind);
    if (graphic) {
        // Read into room of the record's size: copied in blocks, a photo's
        // bytes would take up to three times theirs while the room grows.
        TMemoryStream data;
        data.SetSize(end - dataStart);
        if (end > dataStart) stream->ReadBuffer(data.Memory(), static_cast<Integer>(end - dataStart));
        if (kind == pkBitmap && std::string_view(static_cast<const char*>(data.Memory()), std::size_t(data.Size()))
                                    .starts_with(kPngSignature))
            graphic.reset(TPngImage::Create());
        graphic->LoadFromStream(&data);
    }
    picture->SetGraphic(graphic.get());
}

void SavePicture(TStream* stream, TPicture* picture) {
    TGraphic* graphic = picture->Graphic();
    std::unique_ptr<TBitmap> drawn;
    Byte kind = pkNone;
    if (graphic && !graphic->Empty()) {
        const TClass cls = graphic->ClassType();
        if (cls == TMetafile::StaticClass()) {
            kind = pkMetafile;
        } else if (cls == TIcon::StaticClass()) {
            kind = pkIcon;
        } else if (cls == TJPEGImage::StaticClass()) {
            kind = pkJpeg;
        } else {
            kind = pkBitmap;
            if (cls != TBitmap::StaticClass() && cls != TPngImage::StaticClass()) {
                drawn = AsBitmap(graphic);
                graphic = drawn.get();
            }
        }
    }
    WriteByte(stream, kind);
    const Int64 endField = stream->Position();
    WriteInteger(stream, 0);
    if (kind != pkNone) graphic->SaveToStream(stream);
    const Int64 end = stream->Position();
    stream->SetPosition(endField);
    WriteInteger(stream, static_cast<Integer>(end));
    stream->SetPosition(end);
}

std::unique_ptr<TGraphic> CreatePictureGraphic(Byte kind) {
    switch (kind) {
    case pkBitmap: return std::unique_ptr<TGraphic>(TBitmap::Create());
    case pkMetafile: return std::unique_ptr<TGraphic>(TMetafile::Create());
    case pkIcon: return std::unique_ptr<TGraphic>(TIcon::Create());
    case pkJpeg: return std::unique_ptr<TGraphic>(TJPEGImage::Create());
    default: return nullptr;
    }
}

HFONT CreateAngleFont(TFont* font, int angle, int width) {
    LOGFONTA logFont{};
    GetObject(font->Handle(), sizeof logFont, &logFont);
    logFont.lfEscapement = logFont.lfOrientation = angle * 10;
    if (width > 0) logFont.lfWidth = width;
    return CreateFontIndirect(&logFont);
}
