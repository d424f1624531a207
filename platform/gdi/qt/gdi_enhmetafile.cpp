// Enhanced metafiles kept in memory: the recording DC (a memory DC over a
// white raster, with the text records it collects), the metafile's bytes
// and the records handed out in order.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gdi/handles.h"
#include "platform/gdi/metafileplayback.h"
#include "platform/gdi/qt/gdi_internal.h"
#include "platform/gdi/wingdi_emf.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/programlong.h"

namespace gdi {

// Owned by Recordings() from CreateEnhMetaFile until CloseEnhMetaFile; the DC points to it.
// `raster` is the 32-bit DIB the DC draws on, `bits` are its pixels and `oldBitmap` is selected
// back before deletion. `frame` is in hundredths of a millimetre, and `textRecords` are finished
// EMR_EXTTEXTOUTW records.
struct MetafileRecording {
    HBITMAP raster = 0;
    HGDIOBJ oldBitmap = 0;
    void* bits = nullptr;
    int width = 0, height = 0;
    RECTL frame;
    std::u16string description;
    std::vector<std::string> textRecords;
};

namespace {

// The complete serialized metafile, from the header through EMR_EOF.
struct Metafile {
    std::string bytes;
};

// Like the other handle tables, kept through the whole of exit.
HandleTable<Metafile>& Metafiles() {
    static ProgramLong<HandleTable<Metafile>> table(HandleKind::EnhMetaFile);
    return *table;
}

// Guards Recordings(), which CreateEnhMetaFile and CloseEnhMetaFile change.
std::mutex recordingsMutex;
std::vector<std::unique_ptr<MetafileRecording>>& Recordings() {
    static std::vector<std::unique_ptr<MetafileRecording>> recordings;
    return recordings;
}

// Appends the object's raw bytes in host order.
template <class T>
void Append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Pads with zero bytes up to a multiple of 4: a size of 6 becomes 8, and 8 stays 8.
void PadToDword(std::string& out) { out.resize((out.size() + 3) & ~std::size_t(3), '\0'); }

// Returns a zero value instead of reading past the end, so truncated data reads as 0.
template <class T>
T At(const std::string& bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A single EMR_STRETCHDIBITS copies the whole raster one to one. The record is followed by its
// BITMAPINFOHEADER and then the pixels, top-down through the negative height. For a 10x5 raster
// the pixels take 200 bytes, and nSize is the record plus the header plus 200.
std::string RasterRecord(const MetafileRecording& r) {
    EMRSTRETCHDIBITS record;
    record.emr.iType = EMR_STRETCHDIBITS;
    record.rclBounds = RECTL{0, 0, r.width - 1, r.height - 1};
    record.cxSrc = record.cxDest = r.width;
    record.cySrc = record.cyDest = r.height;
    BITMAPINFOHEADER info;
    info.biWidth = r.width;
    info.biHeight = -r.height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const std::size_t pixels = std::size_t(r.width) * std::size_t(r.height) * 4;
    record.offBmiSrc = sizeof record;
    record.cbBmiSrc = sizeof info;
    record.offBitsSrc = record.offBmiSrc + record.cbBmiSrc;
    record.cbBitsSrc = DWORD(pixels);
    record.iUsageSrc = DIB_RGB_COLORS;
    record.dwRop = SRCCOPY;
    record.emr.nSize = DWORD(record.offBitsSrc + pixels);
    std::string out;
    Append(out, record);
    Append(out, info);
    out.append(static_cast<const char*>(r.bits), pixels);
    return out;
}

// A record of the given type whose fields are 32-bit values.
std::string Record(DWORD type, std::initializer_list<std::int32_t> fields) {
    std::string out;
    Append(out, EMR{type, DWORD(8 + 4 * fields.size())});
    for (std::int32_t field : fields) Append(out, field);
    return out;
}

// Lays out the header, its extension and the padded description, then the body: the raster record,
// the optional text group and EMR_EOF.
std::string Bytes(const MetafileRecording& r) {
    std::vector<std::string> body{RasterRecord(r)};
    if (!r.textRecords.empty()) {
        // The raster shows the text already: its records are clipped away
        // when the metafile is played, and stay for those who read them.
        body.push_back(Record(EMR_SAVEDC, {}));
        body.push_back(Record(EMR_INTERSECTCLIPRECT, {0, 0, 0, 0}));
        body.insert(body.end(), r.textRecords.begin(), r.textRecords.end());
        // Level -1 returns to the state saved just before the empty clip, so drawing after the
        // text is no longer clipped away.
        body.push_back(Record(EMR_RESTOREDC, {-1}));
    }
    // EMR_EOF with no palette: nPalEntries 0, offPalEntries 16, and nSizeLast repeating the
    // record's own 20 bytes.
    EMR end{EMR_EOF, 20};
    std::string eof;
    Append(eof, end);
    Append(eof, DWORD(0));  // no palette entries
    Append(eof, DWORD(16));
    Append(eof, DWORD(20));
    body.push_back(eof);

    ENHMETAHEADER header;
    header.rclBounds = RECTL{0, 0, r.width - 1, r.height - 1};
    header.rclFrame = r.frame;
    header.nDescription = DWORD(r.description.size());
    header.szlDevice = SIZEL{r.width, r.height};
    // Whole millimetres at 96 pixels per inch, truncated: 960 pixels give 254 mm.
    header.szlMillimeters = SIZEL{r.width * 254 / 960, r.height * 254 / 960};
    // The header's extension: no pixel format, no OpenGL, the size of the
    // device in micrometres (which whole millimetres cannot give exactly).
    std::string extension;
    // The same size in micrometres: 960 pixels give 254000.
    for (DWORD field : {0u, 0u, 0u, DWORD(r.width * 25400 / 96), DWORD(r.height * 25400 / 96)}) Append(extension, field);
    std::string description(reinterpret_cast<const char*>(r.description.data()), r.description.size() * 2);
    PadToDword(description);
    // The description comes right after the header and its extension, with an offset of 0 when
    // there is none.
    header.offDescription = r.description.empty() ? 0 : DWORD(sizeof header + extension.size());
    header.nSize = DWORD(sizeof header + extension.size() + description.size());
    // The count adds one for the header record itself.
    header.nRecords = DWORD(body.size() + 1);
    std::size_t total = header.nSize;
    for (const std::string& record : body) total += record.size();
    header.nBytes = DWORD(total);
    std::string out;
    Append(out, header);
    out += extension;
    out += description;
    for (const std::string& record : body) out += record;
    return out;
}

}  // namespace

// Converts the ANSI text to UTF-16 and gives each glyph's advance to its first unit, so the second
// unit of a surrogate pair gets 0. A pair followed by 'a' with advances {12,7} gives dx {12,0,7}.
// Units left over once the advances run out also stay 0.
void RecordText(MetafileRecording& recording, const RECT& bounds, POINT reference, UINT options, const RECT* rect,
                std::string_view text, const std::vector<int>& advances) {
    const WideString wide = AnsiToWide(text);
    // One advance per UTF-16 unit: a character's whole advance on its first unit.
    std::vector<DWORD> dx(wide.size(), 0);
    for (std::size_t unit = 0, glyph = 0; unit < wide.size() && glyph < advances.size(); ++glyph) {
        dx[unit] = DWORD(advances[glyph]);
        unit += (wide[unit] >= 0xD800 && wide[unit] < 0xDC00) ? 2 : 1;
    }
    EMREXTTEXTOUTW record;
    record.emr.iType = EMR_EXTTEXTOUTW;
    record.rclBounds = RECTL{bounds.left, bounds.top, bounds.right, bounds.bottom};
    record.emrtext.ptlReference = POINTL{reference.x, reference.y};
    record.emrtext.nChars = DWORD(wide.size());
    record.emrtext.fOptions = options;
    // The option rectangle is stored only when a rect is given.
    if (rect) record.emrtext.rcl = RECTL{rect->left, rect->top, rect->right, rect->bottom};
    std::string string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    PadToDword(string);
    // The UTF-16 string follows the record directly; the advances follow the string after padding
    // to a DWORD boundary.
    record.emrtext.offString = sizeof record;
    record.emrtext.offDx = DWORD(sizeof record + string.size());
    record.emr.nSize = DWORD(record.emrtext.offDx + dx.size() * sizeof(DWORD));
    std::string out;
    Append(out, record);
    out += string;
    for (DWORD d : dx) Append(out, d);
    recording.textRecords.push_back(std::move(out));
}

std::size_t LiveMetafileCount() { return Metafiles().Count(); }

}  // namespace gdi

using namespace gdi;

// Metafiles exist only in memory, so a file name returns 0. Without a frame, the reference DC's
// resolution is converted at 96 pixels per inch: 1920 pixels become 50800. With no reference, the
// frame is 26 units wide.
HDC CreateEnhMetaFile(HDC reference, const char* fileName, const RECT* frame, const char* description) {
    if (fileName) return 0;
    auto recording = std::make_unique<MetafileRecording>();
    if (frame) {
        recording->frame = RECTL{frame->left, frame->top, frame->right, frame->bottom};
    } else {
        const int width = reference ? GetDeviceCaps(reference, HORZRES) : 1;
        const int height = reference ? GetDeviceCaps(reference, VERTRES) : 1;
        recording->frame = RECTL{0, 0, width * 2540 / 96, height * 2540 / 96};
    }
    // The raster's size comes from the frame at 96 dpi, at least 1 pixel per side: a frame 2540
    // wide gives 96 pixels.
    recording->width = std::max<int>(1, int(std::lround((recording->frame.right - recording->frame.left) * 96 / 2540.0)));
    recording->height = std::max<int>(1, int(std::lround((recording->frame.bottom - recording->frame.top) * 96 / 2540.0)));
    if (description) {
        // The creator and the title, each ending in a zero, and one more zero.
        const char* title = description + std::strlen(description) + 1;
        recording->description = AnsiToWide(description) + u'\0' + AnsiToWide(title) + u'\0' + u'\0';
    }
    BITMAPINFO info{};
    info.bmiHeader.biWidth = recording->width;
    info.bmiHeader.biHeight = -recording->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // A top-down 32-bit DIB whose pixel pointer the raster record later copies from.
    recording->raster = CreateDIBSection(0, &info, DIB_RGB_COLORS, &recording->bits, 0, 0);
    const HDC dc = CreateCompatibleDC(0);
    // On failure, whichever of the two objects was made is deleted again before returning 0.
    if (!recording->raster || !dc) {
        DeleteDC(dc);
        DeleteObject(recording->raster);
        return 0;
    }
    recording->oldBitmap = SelectObject(dc, recording->raster);
    // The raster record covers the whole frame, so anything left undrawn shows as white.
    PatBlt(dc, 0, 0, recording->width, recording->height, WHITENESS);
    // This is how CloseEnhMetaFile recognises a recording DC and finds its recording in
    // Recordings().
    FindDC(dc)->recording = recording.get();
    std::lock_guard lock(recordingsMutex);
    Recordings().push_back(std::move(recording));
    return dc;
}

// Returns 0 for a DC that is not recording. The recording is taken out of the shared list under
// the lock, and GdiFlush runs before the raster bits are serialized. The DC and its raster are
// then deleted, so `dc` is gone once this returns.
HENHMETAFILE CloseEnhMetaFile(HDC dc) {
    DeviceContext* context = FindDC(dc);
    if (!context || !context->recording) return 0;
    std::unique_ptr<MetafileRecording> recording;
    {
        std::lock_guard lock(recordingsMutex);
        auto& all = Recordings();
        const auto at = std::find_if(all.begin(), all.end(), [&](const auto& r) { return r.get() == context->recording; });
        recording = std::move(*at);
        all.erase(at);
    }
    context->recording = nullptr;
    GdiFlush();
    auto metafile = std::make_unique<Metafile>();
    metafile->bytes = Bytes(*recording);
    SelectObject(dc, recording->oldBitmap);
    DeleteDC(dc);
    DeleteObject(recording->raster);
    return Metafiles().Add(std::move(metafile));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) { return Metafiles().Remove(metafile) != nullptr; }

// Walks the records by the size stored 4 bytes into each one. It stops with FALSE on a size below
// an EMR header, on a record running past the end, or when the callback returns 0. The clip
// rectangle is ignored.
BOOL EnumEnhMetaFile(HDC dc, HENHMETAFILE metafile, ENHMFENUMPROC proc, void* data, const RECT*) {
    const Metafile* found = Metafiles().Find(metafile);
    if (!found || !proc) return FALSE;
    const std::string& bytes = found->bytes;
    HANDLETABLE table;
    for (std::size_t offset = 0; offset + sizeof(EMR) <= bytes.size();) {
        const auto size = At<DWORD>(bytes, offset + 4);
        if (size < sizeof(EMR) || offset + size > bytes.size()) return FALSE;
        // Records start on DWORD boundaries in the string's own storage.
        const auto* record = reinterpret_cast<const ENHMETARECORD*>(bytes.data() + offset);
        if (!proc(dc, &table, record, 1, std::intptr_t(data))) return FALSE;
        offset += size;
    }
    return TRUE;
}

// A null buffer asks for the full size. Otherwise up to `size` bytes are copied and the count
// copied is returned.
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer) {
    const Metafile* found = Metafiles().Find(metafile);
    if (!found) return 0;
    if (!buffer) return UINT(found->bytes.size());
    const UINT copied = std::min<UINT>(size, UINT(found->bytes.size()));
    std::memcpy(buffer, found->bytes.data(), copied);
    return copied;
}

// The data is copied. Only the first DWORD (EMR_HEADER) and the signature at offset 40 of the
// header are checked.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
    if (!data || size < sizeof(ENHMETAHEADER)) return 0;
    auto metafile = std::make_unique<Metafile>();
    metafile->bytes.assign(reinterpret_cast<const char*>(data), size);
    if (At<DWORD>(metafile->bytes, 0) != EMR_HEADER || At<DWORD>(metafile->bytes, 40) != ENHMETA_SIGNATURE) return 0;
    return Metafiles().Add(std::move(metafile));
}

// A null header asks for the header's size. Otherwise the leading bytes are copied, up to `size`.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header) {
    const Metafile* found = Metafiles().Find(metafile);
    if (!found) return 0;
    if (!header) return sizeof(ENHMETAHEADER);
    const UINT copied = std::min<UINT>(size, sizeof(ENHMETAHEADER));
    std::memcpy(static_cast<void*>(header), found->bytes.data(), copied);
    return copied;
}

// FALSE without a rectangle. Playback works from the stored bytes.
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
    const Metafile* found = Metafiles().Find(metafile);
    return found && rect && PlayEnhancedMetafileRecords(dc, found->bytes, *rect) ? TRUE : FALSE;
}
