// A graphic frees the objects it made for its type; pictures and lists
// given to it by the application stay the application's.
#include "stringgrid/BavGridGraphic.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/stringlist.h"
#include "platform/ui/graphic.h"
#include "stringgrid/BavObj.h"

// Registers the persisted properties by name with their getters and setters. CellValue and
// CellText have no default, and the content slot, extra slot and tag get no property here.
void TCellGraphic::Published(TPublished<TCellGraphic>& p) {
    p.Property("CellType", &TCellGraphic::CellType, &TCellGraphic::SetCellType).Default(ctNone);
    p.Property("CellVAlign", &TCellGraphic::CellVAlign, &TCellGraphic::SetCellVAlign).Default(vaTop);
    p.Property("CellHAlign", &TCellGraphic::CellHAlign, &TCellGraphic::SetCellHAlign).Default(haLeft);
    p.Property("CellIndex", &TCellGraphic::CellIndex, &TCellGraphic::SetCellIndex).Default(0);
    p.Property("CellTransparent", &TCellGraphic::CellTransparent, &TCellGraphic::SetCellTransparent).Default(false);
    p.Property("CellCreated", &TCellGraphic::CellCreated, &TCellGraphic::SetCellCreated).Default(false);
    p.Property("CellBoolean", &TCellGraphic::CellBoolean, &TCellGraphic::SetCellBoolean).Default(false);
    p.Property("CellAngle", &TCellGraphic::CellAngle, &TCellGraphic::SetCellAngle).Default(0);
    p.Property("CellValue", &TCellGraphic::CellValue, &TCellGraphic::SetCellValue);
    p.Property("CellErrFrom", &TCellGraphic::CellErrFrom, &TCellGraphic::SetCellErrFrom).Default(0);
    p.Property("CellErrLen", &TCellGraphic::CellErrLen, &TCellGraphic::SetCellErrLen).Default(0);
    p.Property("CellText", &TCellGraphic::CellText, &TCellGraphic::SetCellText);
}

// What is freed depends on the type at destruction time. For ctImages the content object is always
// deleted, whether or not the graphic made it. For ctIcon only a made extra object is deleted. For
// ctBitmap, ctRadio, ctPicture, ctFilePicture and ctBitButton only a made content object is
// deleted. Every other type frees nothing.
TCellGraphic::~TCellGraphic() {
    switch (cellType_) {
    case ctBitmap:
    case ctRadio:
    case ctPicture:
    case ctFilePicture:
    case ctBitButton:
        if (created_) delete CellContent();
        break;
    case ctImages:
        delete CellContent();
        break;
    case ctIcon:
        if (created_) delete CellExtra();
        break;
    default:
        break;
    }
}

void TCellGraphic::Assign(TPersistent* source) {
    // A source of another class is handed to TPersistent::Assign. For a graphic source the two
    // slots and the tag stay the target's own.
    auto* other = dynamic_cast<TCellGraphic*>(source);
    if (!other) return TPersistent::Assign(source);
    cellType_ = other->cellType_;
    vAlign_ = other->vAlign_;
    hAlign_ = other->hAlign_;
    index_ = other->index_;
    transparent_ = other->transparent_;
    value_ = other->value_;
    angle_ = other->angle_;
    boolean_ = other->boolean_;
    errFrom_ = other->errFrom_;
    errLen_ = other->errLen_;
    text_ = other->text_;
    created_ = other->created_;
}

// The natural size comes from the TPicture or TFilePicture in the content slot, or 0 by 0 when the
// slot is empty. CellIndex is a margin taken off the width and height, and the low byte of
// CellAngle picks the stretch mode.
TSize TCellGraphic::GetPictureSize(int width, int height) const {
    int naturalWidth, naturalHeight;
    if (cellType_ == ctPicture) {
        auto* picture = static_cast<TPicture*>(CellContent());
        naturalWidth = picture ? picture->Width() : 0;
        naturalHeight = picture ? picture->Height() : 0;
    } else if (cellType_ == ctFilePicture) {
        auto* picture = static_cast<TFilePicture*>(CellContent());
        naturalWidth = picture ? picture->Width() : 0;
        naturalHeight = picture ? picture->Height() : 0;
    } else {
        return {0, 0};
    }
    width -= index_;
    height -= index_;
    const bool fits = naturalWidth <= width && naturalHeight <= height;
    // Scales by the smaller of the two space-to-natural ratios, which keeps the aspect; a zero
    // natural side counts as ratio 1. Uncapped, the limiting side gets exactly the space: a 200 by
    // 100 picture in 300 by 120 gives ratios 1.5 and 1.2, so 240 by 120.
    auto aspect = [&](bool capped) -> TSize {
        double rw = naturalWidth > 0 ? double(width) / naturalWidth : 1;
        double rh = naturalHeight > 0 ? double(height) / naturalHeight : 1;
        // Capped, a ratio above 1 is held at 1, so the picture can shrink but never grows.
        if (capped) {
            rw = std::min(rw, 1.0);
            rh = std::min(rh, 1.0);
        }
        if (rw >= rh) return {int(std::lround(naturalWidth * rh)), capped ? int(std::lround(naturalHeight * rh)) : height};
        return {capped ? int(std::lround(naturalWidth * rw)) : width, int(std::lround(naturalHeight * rw))};
    };
    // A byte value outside the five modes falls to the default branch and draws at natural size,
    // the same as psNone.
    switch (TCellPictureStretch(angle_ & 0xFF)) {
    case psStretch: return {width, height};
    case psStretchAspect: return aspect(false);
    // A picture that does not fit is stretched to the whole space, whatever its aspect.
    case psShrink: return fits ? TSize{naturalWidth, naturalHeight} : TSize{width, height};
    case psShrinkAspect: return fits ? TSize{naturalWidth, naturalHeight} : aspect(true);
    default: return {naturalWidth, naturalHeight};
    }
}

// With duplicate items the first one wins, and a null list gives -1 just as no match does.
int RadioItemOf(const TStrings* items, const AnsiString& text) {
    for (int i = 0; items && i < items->Count(); ++i)
        if (items->Strings(i) == text) return i;
    return -1;
}
