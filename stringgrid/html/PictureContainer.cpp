// THTMLPicture keeps the picture's file bytes and decodes them on each load,
// frame change and copy; a GIF is cut at its frame markers so that the
// platform's reader, which shows the first frame, shows the one wanted.
#include "stringgrid/html/PictureContainer.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/graphics.h"
#include "platform/win/resources.h"
#include "platform/ui/resourcestream.h"
#include "stringgrid/html/BavGDIP.h"

namespace {

// Reads a little-endian 16-bit value, the byte order GIF uses for its header and descriptor
// fields; the caller must make sure at + 1 lies inside the data.
Word ReadWord(const std::string& data, std::size_t at) {
    return Word(Byte(data[at]) | (Byte(data[at + 1]) << 8));
}

// Writes the low byte first, matching ReadWord; only the low 16 bits of value are kept, so 70000
// is stored as 4464.
void WriteWord(std::string& data, std::size_t at, int value) {
    data[at] = char(value & 0xFF);
    data[at + 1] = char((value >> 8) & 0xFF);
}

// A graphic control extension of block size 4 directly followed by an image
// descriptor, accepted only when the descriptor lies wholly in the data.
bool IsFrameMarker(const std::string& data, std::size_t p) {
    // Inside a marker the image descriptor starts 8 bytes in, so its left, top, width and height
    // are the words at p + 9, 11, 13 and 15; needing p + 17 bytes keeps all of those reads in
    // range.
    return p + 17 <= data.size() && Byte(data[p]) == 0x21 && Byte(data[p + 1]) == 0xF9 &&
           Byte(data[p + 2]) == 0x04 && Byte(data[p + 8]) == 0x2C;
}

int CountFrameMarkers(const std::string& data) {
    int count = 0;
    // Scans the whole data on each call; FrameCount keeps the result so the scan is not repeated.
    for (std::size_t p = 0; p < data.size(); ++p) count += IsFrameMarker(data, p);
    return count;
}

bool StartsWithText(const AnsiString& s, const AnsiString& prefix) {
    return SameText(s.substr(0, prefix.size()), prefix);
}

}  // namespace

// ---- THTMLPicture ----------------------------------------------------------------------------

THTMLPicture::THTMLPicture() = default;
THTMLPicture::~THTMLPicture() = default;

void THTMLPicture::Published(TPublished<THTMLPicture>& p) {
    p.Property("Stretch", &THTMLPicture::Stretch, &THTMLPicture::SetStretch).Default(false);
    p.Property("Frame", &THTMLPicture::Frame, &THTMLPicture::SetFrame).Default(1);
    p.Property("OnFrameChange", &THTMLPicture::OnFrameChange, &THTMLPicture::SetOnFrameChange);
    p.Property("OnDownLoadError", &THTMLPicture::OnDownLoadError, &THTMLPicture::SetOnDownLoadError);
    p.Property("OnDownLoadComplete", &THTMLPicture::OnDownLoadComplete, &THTMLPicture::SetOnDownLoadComplete);
    p.Property("OnDownLoadCancel", &THTMLPicture::OnDownLoadCancel, &THTMLPicture::SetOnDownLoadCancel);
    p.Property("OnDownLoadProgress", &THTMLPicture::OnDownLoadProgress, &THTMLPicture::SetOnDownLoadProgress);
}

int THTMLPicture::Width() const { return picture_ ? picture_->Width() : 0; }
int THTMLPicture::Height() const { return picture_ ? picture_->Height() : 0; }
// For a GIF with frame markers LoadPicture sets the screen size from the header, so the maximum is
// the whole animation's area; otherwise it is the decoded picture's own size.
int THTMLPicture::GetMaxWidth() const { return screenWidth_ ? screenWidth_ : Width(); }
int THTMLPicture::GetMaxHeight() const { return screenHeight_ ? screenHeight_ : Height(); }

// Needs the signature "GIF8" and at least five bytes.
bool THTMLPicture::IsGIFFile() const { return data_.size() >= 5 && data_.compare(0, 4, "GIF8") == 0; }

int THTMLPicture::FrameCount() {
    // The count is cached after the first scan and Decode sets it back to -1 so new data is
    // counted again; data that is not a GIF gives -1 without caching.
    if (frameCount_ >= 0) return frameCount_;
    if (!IsGIFFile()) return -1;
    return frameCount_ = CountFrameMarkers(data_);
}

void THTMLPicture::LoadPicture() {
    // Frame and screen fields are cleared first, so a picture that is not a GIF, or has no
    // markers, decodes with an all-zero crop and reports its own size.
    frameLeft_ = frameTop_ = frameWidth_ = frameHeight_ = 0;
    screenWidth_ = screenHeight_ = 0;
    std::string bytes;
    const std::string* source = &data_;
    if (IsGIFFile() && CountFrameMarkers(data_) > 0) {
        screenWidth_ = ReadWord(data_, 6);
        screenHeight_ = ReadWord(data_, 8);
        // The header and global colour table before the first marker are
        // always kept; the frames before the wanted one are left out.
        int counter = 1;
        bool copying = true;
        // counter is the number of the next marker to meet. With frame_ = 3 the header is copied,
        // frames 1 and 2 are skipped, frame 3's rectangle is recorded and everything from its
        // marker on is copied. A frame_ of 1 or less copies everything; one past the last marker
        // keeps only the header bytes and records no rectangle.
        for (std::size_t p = 0; p < data_.size(); ++p) {
            if (IsFrameMarker(data_, p)) {
                if (frame_ == counter) {
                    frameLeft_ = ReadWord(data_, p + 9);
                    frameTop_ = ReadWord(data_, p + 11);
                    frameWidth_ = ReadWord(data_, p + 13);
                    frameHeight_ = ReadWord(data_, p + 15);
                }
                ++counter;
                copying = frame_ < counter;
            }
            if (copying) bytes.push_back(data_[p]);
        }
        // The reader paints the frame on the whole screen the header
        // declares, which a few bytes can make hundreds of megabytes; a
        // screen that ends where the frame ends holds the same pixels there.
        if (frameWidth_ > 0 && frameHeight_ > 0 && bytes.size() >= 10) {
            // Example: a header declaring 60000 by 60000 with the frame at (10, 20) sized 30 by 40
            // is rewritten to 40 by 60. Skipped when no frame rectangle was recorded.
            WriteWord(bytes, 6, std::min<int>(screenWidth_, frameLeft_ + frameWidth_));
            WriteWord(bytes, 8, std::min<int>(screenHeight_, frameTop_ + frameHeight_));
        }
        source = &bytes;
    }
    const PictureCrop crop{frameLeft_, frameTop_, frameWidth_, frameHeight_};
    // The crop carries the wanted frame's rectangle, or zeros when none was recorded; a failed
    // decode throws with the frame and screen fields left as just set.
    picture_ = DecodePictureBitmap(*source, &crop);
    if (!picture_) throw EInvalidGraphic("Could not load image. Invalid format");
}

void THTMLPicture::SetFrame(int value) {
    // The frame number is kept even without data so a later load uses it; the change event fires
    // only after a load that did not throw.
    frame_ = value;
    if (data_.empty()) return;
    LoadPicture();
    if (onFrameChange_) onFrameChange_(this);
}

void THTMLPicture::Decode() {
    // The cached frame count is dropped before the current bytes are decoded again at the current
    // frame.
    frameCount_ = -1;
    LoadPicture();
}

void THTMLPicture::LoadFromURL(const AnsiString& url) {
    id_ = url;
    if (StartsWithText(url, "RES://")) {
        LoadFromResourceName(HInstance, url.substr(6));
    } else if (StartsWithText(url, "FILE://")) {
        LoadFromFile(url.substr(7));
    } else {
        url_ = url;
    }
}

void THTMLPicture::LoadFromResourceName(HINSTANCE instance, const AnsiString& name) {
    // A missing resource leaves the picture as it was, without an error.
    if (!FindEmbeddedResource(RT_RCDATA, name.c_str())) return;
    TResourceStream stream(instance, name, RT_RCDATA);
    LoadFromStream(&stream);
}

void THTMLPicture::Assign(TPersistent* source) {
    // The picture is emptied and set back to frame 1 before new bytes arrive; a null source also
    // drops the kept bytes, and a source that is not a THTMLPicture changes nothing further.
    empty_ = true;
    picture_.reset();
    frameCount_ = -1;
    SetFrame(1);
    if (!source) {
        data_.clear();
        picture_.reset();
    } else if (auto* other = dynamic_cast<THTMLPicture*>(source)) {
        TakeData(other->data_);
        Changed();
    }
}

void THTMLPicture::Draw(TCanvas* canvas, const TRect& rect) {
    // Nothing is drawn while empty_ is set or nothing was decoded; Stretch fills the rectangle,
    // otherwise NaturalPictureRect gives the rectangle from the picture's width and height.
    if (empty_ || !picture_) return;
    canvas->StretchDraw(stretch_ ? rect : NaturalPictureRect(canvas, rect, Width(), Height()), picture_.get());
}

// ---- THTMLPictureCache -----------------------------------------------------------------------

THTMLPicture* THTMLPictureCache::AddPicture() {
    // The cache owns each picture; the returned pointer stays valid while the cache keeps it,
    // since growing the vector moves only the owning pointers.
    pictures_.push_back(std::make_unique<THTMLPicture>());
    return pictures_.back().get();
}

THTMLPicture* THTMLPictureCache::FindPicture(const AnsiString& id) const {
    // Linear search: the first exact ID match wins, nullptr when none matches.
    for (const auto& picture : pictures_)
        if (picture->ID() == id) return picture.get();
    return nullptr;
}

// ---- TPictureItem, TPictureContainer ---------------------------------------------------------

TPictureItem::TPictureItem(TCollection* collection)
    : TCollectionItem(collection), picture_(std::make_unique<THTMLPicture>()) {}
TPictureItem::~TPictureItem() = default;

void TPictureItem::Published(TPublished<TPictureItem>& p) {
    p.Property("Picture", &TPictureItem::Picture, &TPictureItem::SetPicture);
    p.Property("Name", &TPictureItem::Name, &TPictureItem::SetName);
    p.Property("Tag", &TPictureItem::Tag, &TPictureItem::SetTag).Default(0);
}

void TPictureItem::Assign(TPersistent* source) {
    // Name, tag and the picture's contents are copied into this item's own picture; other sources
    // go to the collection item's Assign.
    if (auto* item = dynamic_cast<TPictureItem*>(source)) {
        name_ = item->name_;
        tag_ = item->tag_;
        picture_->Assign(item->picture_.get());
        return;
    }
    TCollectionItem::Assign(source);
}

TPictureContainer::TPictureContainer(TComponent* owner)
    : TComponent(owner), items_(std::make_unique<TPictureCollection>(this)) {}
TPictureContainer::~TPictureContainer() = default;

void TPictureContainer::Published(TPublished<TPictureContainer>& p) {
    p.Property("Items", &TPictureContainer::Items, &TPictureContainer::SetItems);
    p.Property("Version", &TPictureContainer::Version, &TPictureContainer::SetVersion);
}

THTMLPicture* TPictureContainer::FindPicture(const AnsiString& name) const {
    // Both names are upper-cased so case is ignored; the first item with the name wins, nullptr
    // when none has it.
    const AnsiString wanted = AnsiUpperCase(name);
    for (int i = 0; i < items_->Count(); ++i)
        if (AnsiUpperCase(items_->Items(i)->Name()) == wanted) return items_->Items(i)->Picture();
    return nullptr;
}
