// The drag-and-drop pieces: reading dropped objects (every read bounded by
// its block), the target's notifications, the source's polling and the
// grid drag's data object.
#include "stringgrid/dragdrop/bqgdd.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/win/userinput.h"

namespace {

// The formats are registered when the unit starts, so that no drag ever
// offers format 0 for them.
CLIPFORMAT RegisteredFormat(const char* name) { return CLIPFORMAT(RegisterClipboardFormat(name)); }
// RegisterClipboardFormat returns the same number for the same name in every process, so source
// and target agree on these formats.
const CLIPFORMAT richTextFormat = RegisteredFormat("Rich Text Format");
const CLIPFORMAT columnFormat = RegisteredFormat("Grid Column");
// This one switch decides whether rich text is offered by the source data object and whether it is
// accepted by the drop target.
bool richTextOn = false;

// The bytes of a medium's block, released afterwards.
std::string TakeBlock(STGMEDIUM medium) {
    std::string bytes;
    if (medium.hGlobal) {
        if (const char* data = static_cast<const char*>(GlobalLock(medium.hGlobal))) {
            // The copy takes the whole GlobalSize, which can be more than the sender wrote.
            // Readers below trim it to a NUL or to the first 4 bytes.
            bytes.assign(data, GlobalSize(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
        }
    }
    ReleaseStgMedium(&medium);
    return bytes;
}

}  // namespace

CLIPFORMAT RichTextDragFormat() { return richTextFormat; }
CLIPFORMAT ColumnDragFormat() { return columnFormat; }
void SetDragDropRichText(bool on) { richTextOn = on; }
bool DragDropRichText() { return richTextOn; }

// ---- TEnumFormats ----------------------------------------------------------------------------

TEnumFormats::TEnumFormats(IDataObject* data) : data_(data) {
    // A data object that gives no format enumerator makes construction throw, so every instance
    // has one.
    if (data_->EnumFormatEtc(DATADIR_GET, formats_) != S_OK || !formats_)
        throw EAssertionFailed("Cannot get the format enumerator");
    Reset();
}

void TEnumFormats::Reset() {
    valid_ = false;
    count_ = 0;
    formats_->Reset();
}

bool TEnumFormats::Next() {
    // count_ counts calls, including the last one that finds no more formats.
    ++count_;
    ULONG fetched = 0;
    valid_ = formats_->Next(1, &current_, &fetched) == S_OK && fetched == 1;
    return valid_;
}

bool TEnumFormats::HasFormat(CLIPFORMAT format) {
    // Enumeration restarts each time and stops on the match. That leaves current_ set to the found
    // format for the GetMedium or GetGlobal call that follows.
    Reset();
    while (Next())
        if (current_.cfFormat == format) return true;
    return false;
}

STGMEDIUM TEnumFormats::GetMedium(DWORD storage) {
    STGMEDIUM medium;
    // The current format must be valid and must support every requested storage bit. A failing
    // GetData yields an empty medium.
    if (!valid_ || (current_.tymed & storage) != storage) return medium;
    FORMATETC format = current_;
    format.tymed = storage;
    if (data_->GetData(&format, &medium) != S_OK) medium = STGMEDIUM{};
    return medium;
}

int TEnumFormats::GetInteger(CLIPFORMAT format) {
    if (!HasFormat(format)) return -1;
    const std::string bytes = TakeBlock(GetGlobal());
    // A missing format or a block shorter than 4 bytes gives -1. Otherwise the first 4 bytes are
    // read in host order, which is the layout GetData writes for a column.
    if (bytes.size() < 4) return -1;
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

AnsiString TEnumFormats::GetText(CLIPFORMAT format) {
    if (!HasFormat(format)) return {};
    const std::string bytes = TakeBlock(GetGlobal());
    // Text stops at the first NUL. When the block has none, find returns npos and the whole block
    // is kept.
    return bytes.substr(0, std::min(bytes.size(), bytes.find('\0')));
}

bool TEnumFormats::GetFiles(TStrings* files) {
    // GetFiles reads the block at current_ without searching for it, so HasFiles must be called
    // first, as DropData does.
    files->Clear();
    for (const std::u16string& name : DropFileNames(TakeBlock(GetGlobal()))) files->Add(WideToAnsi(name));
    return files->Count() > 0;
}

// ---- TBQGDropTarget --------------------------------------------------------------------------

DWORD TBQGDropTarget::DropEffectFromKeys(DWORD keys, DWORD allowed) {
    // Ctrl forces a copy. Otherwise the drop moves when the source allows moving and copies when
    // it does not; for example, a source allowing only copy gets DROPEFFECT_COPY.
    if (keys & MK_CONTROL) return DROPEFFECT_COPY;
    return allowed & DROPEFFECT_MOVE ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

namespace {

// The drag loop that calls a drop target takes nothing but a result: what
// handling the drag raises goes to the application's handler, and the
// loop hears S_OK with the effect refused.
template <class Body>
HRESULT Answered(DWORD* effect, Body&& body) {
    try {
        body();
    } catch (...) {
        if (effect) *effect = DROPEFFECT_NONE;
        if (Application) Application->HandleException(nullptr);
    }
    return S_OK;
}

}  // namespace

HRESULT TBQGDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL, DWORD* effect) {
    return Answered(effect, [&] { Enter(data, keys, effect); });
}

void TBQGDropTarget::Enter(IDataObject* data, DWORD keys, DWORD* effect) {
    TEnumFormats formats(data);
    formats_ = 0;
    if (formats.HasText()) formats_ |= dfText;
    if (formats.HasFiles()) formats_ |= dfFiles;
    if (formats.HasColumn()) formats_ |= dfColumn;
    if (formats.HasRichText()) formats_ |= dfRichText;
    // Dropping is allowed when at least one offered format is accepted. Rich text also needs the
    // global rich-text switch and acceptText_.
    canDrop_ = ((formats_ & dfText) && acceptText_) || ((formats_ & dfFiles) && acceptFiles_) ||
               ((formats_ & dfRichText) && richTextOn && acceptText_) || ((formats_ & dfColumn) && acceptColumns_);
    *effect = canDrop_ ? DropEffectFromKeys(keys, *effect) : DROPEFFECT_NONE;
    DragEnterDone();
}

HRESULT TBQGDropTarget::DragOver(DWORD keys, POINTL point, DWORD* effect) {
    return Answered(effect, [&] {
        *effect = canDrop_ ? DropEffectFromKeys(keys, *effect) : DROPEFFECT_NONE;
        bool allow = *effect != DROPEFFECT_NONE;
        DragOverPoint(POINT{point.x, point.y}, allow, formats_);
        if (!allow) *effect = DROPEFFECT_NONE;
    });
}

HRESULT TBQGDropTarget::DragLeave() {
    return Answered(nullptr, [&] { DoDragLeave(); });
}

HRESULT TBQGDropTarget::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) {
    return Answered(effect, [&] { DropData(data, keys, POINT{point.x, point.y}, effect); });
}

void TBQGDropTarget::DropData(IDataObject* data, DWORD keys, POINT at, DWORD* effect) {
    if (!canDrop_) {
        *effect = DROPEFFECT_NONE;
        return;
    }
    TEnumFormats formats(data);
    // Only one kind of text is dropped, with column first, then rich text, then plain text. Files
    // are handled apart from it and can arrive alongside.
    if (formats.HasColumn())
        DropColumn(at, formats.GetColumn());
    else if (formats.HasRichText() && richTextOn)
        DropRichText(at, formats.GetRichText());
    else if (formats.HasText())
        DropText(at, formats.GetPlainText());
    if (formats.HasFiles() && formats.GetFiles(formats.Files())) DropFiles(at, formats.Files());
    *effect = DropEffectFromKeys(keys, *effect);
}

// ---- TBQGDropSource --------------------------------------------------------------------------

HRESULT TBQGDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keys) {
    // DragPoll runs on every query. Escape cancels the drag, and releasing the left button ends it
    // with a drop.
    DragPoll();
    if (escapePressed) return DRAGDROP_S_CANCEL;
    return keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
}

HRESULT TBQGDropSource::GiveFeedback(DWORD effect) {
    // noEffect_ records whether the latest feedback refused the drop. RunDrag reads it afterwards.
    noEffect_ = effect == DROPEFFECT_NONE;
    EffectChanged(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

namespace {

HRESULT RunDrag(const std::shared_ptr<TBQGDropSource>& source, IDataObjectPtr data, DWORD allowed, DWORD& effect) {
    const HRESULT result = DoDragDrop(std::move(data), source, allowed, &effect);
    // When the last feedback showed no effect, the drag is reported as cancelled whatever
    // DoDragDrop returned.
    return source->NoEffect() ? DRAGDROP_S_CANCEL : result;
}

}  // namespace

HRESULT StartTextDrag(std::shared_ptr<TBQGDropSource> source, const AnsiString& text, const AnsiString& richText,
                      DWORD& effect, DWORD allowedEffects) {
    // Column -1 marks a text drag, so the column format is not offered.
    return RunDrag(source, std::make_shared<TSourceDataObject>(text, -1, richText), allowedEffects, effect);
}

HRESULT StartColumnDrag(std::shared_ptr<TBQGDropSource> source, int column, DWORD allowedEffects, DWORD& effect) {
    // An empty text makes QueryGetData refuse all text formats, so only the column is offered.
    return RunDrag(source, std::make_shared<TSourceDataObject>(AnsiString(), column, AnsiString()), allowedEffects,
                   effect);
}

// ---- TSourceDataObject -----------------------------------------------------------------------

HRESULT TSourceDataObject::QueryGetData(const FORMATETC* format) {
    // Only content in a global memory block is served. The text formats, including rich text, need
    // a non-empty text_.
    if (format->dwAspect != DVASPECT_CONTENT || format->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
    const CLIPFORMAT cf = format->cfFormat;
    if ((cf == CF_TEXT || cf == CF_UNICODETEXT || (cf == richTextFormat && richTextOn)) && !text_.empty()) return S_OK;
    if (cf == columnFormat && column_ >= 0) return S_OK;
    return DV_E_FORMATETC;
}

HRESULT TSourceDataObject::GetData(const FORMATETC* format, STGMEDIUM* medium) {
    *medium = STGMEDIUM{};
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    std::string bytes;
    const CLIPFORMAT cf = format->cfFormat;
    // Each format has its own layout. For example, "ab" becomes 3 bytes as CF_TEXT and 6 bytes as
    // UTF-16 with a two-byte terminator; a column is a 4-byte integer; anything else is the rich
    // text with a NUL.
    if (cf == CF_TEXT) {
        bytes.assign(text_.c_str(), text_.size() + 1);
    } else if (cf == CF_UNICODETEXT) {
        const WideString wide = AnsiToWide(text_);
        bytes.assign(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2);
    } else if (cf == columnFormat && column_ >= 0) {
        const std::int32_t column = column_;
        bytes.assign(reinterpret_cast<const char*>(&column), 4);
    } else {
        bytes.assign(richText_.c_str(), richText_.size() + 1);
    }
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, bytes.size());
    void* data = block ? GlobalLock(block) : nullptr;
    // When allocation or locking fails, the block is freed and the medium stays empty.
    if (!data) {
        if (block) GlobalFree(block);
        return DV_E_FORMATETC;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    return S_OK;
}

HRESULT TSourceDataObject::GetCanonicalFormatEtc(const FORMATETC*, FORMATETC* canonical) {
    // ptd is cleared so the caller finds no device data, while the call reports that it is not
    // implemented.
    canonical->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT TSourceDataObject::EnumFormatEtc(DWORD direction, std::shared_ptr<IEnumFORMATETC>& formats) {
    formats = nullptr;
    // Formats can only be listed for reading; the set direction gets no enumerator.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    formats = std::make_shared<TSourceEnumFormatEtc>(column_ >= 0);
    return S_OK;
}

HRESULT TSourceDataObject::DAdvise(const FORMATETC*, DWORD, std::shared_ptr<IInterface>, DWORD* connection) {
    if (connection) *connection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT TSourceDataObject::EnumDAdvise(std::shared_ptr<IInterface>& advises) {
    advises = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

// ---- TSourceEnumFormatEtc --------------------------------------------------------------------

HRESULT TSourceEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
    const CLIPFORMAT list[] = {CF_TEXT, CF_UNICODETEXT, richTextFormat, columnFormat};
    ULONG given = 0;
    while (given < count && position_ < Count()) formats[given++] = FORMATETC{list[position_++]};
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Skip(ULONG count) {
    position_ += count;
    // A skip past the end clamps the position to Count() and reports S_FALSE.
    if (position_ <= Count()) return S_OK;
    position_ = Count();
    return S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Reset() {
    position_ = 0;
    return S_OK;
}

HRESULT TSourceEnumFormatEtc::Clone(std::shared_ptr<IEnumFORMATETC>& copy) {
    // The copy keeps the current position, so it continues from the same point.
    copy = std::make_shared<TSourceEnumFormatEtc>(column_, position_);
    return S_OK;
}

void InitOleForGrid() {
    const HRESULT result = OleInitialize(nullptr);
    // S_FALSE means OLE was already initialised on this thread and is accepted. Any other failure
    // throws, with the result in hex.
    if (result != S_OK && result != S_FALSE)
        throw EAssertionFailed(Format("OleInitialize failed ($%x)", {static_cast<Cardinal>(result)}));
}
