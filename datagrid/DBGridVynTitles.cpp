// Column titles: own values over ColumnDefValues.Title, the sort marker
// cycle and the bookkeeping of sort indexes; and the grid-wide title defaults.
#include <algorithm>

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynLib.h"
#include "platform/data/field.h"
#include "platform/rtl/sysutils.h"
#include "platform/gdi/measuringdc.h"

namespace {
// The room of the sort-marker glyph in a title.
constexpr int kSortMarkerWidth = 16;
}  // namespace

// ---- TColumnTitleVyn ------------------------------------------------------------------

void TColumnTitleVyn::Published(TPublished<TColumnTitleVyn>& p) {
    // Each Stored predicate decides whether its property is written out. ImageIndex, SortIndex and
    // SortMarker are left out only when they equal their fixed defaults (-1, 0, smNoneVyn). Hint
    // has neither Stored nor Default.
    p.Property("Alignment", &TColumnTitleVyn::Alignment, &TColumnTitleVyn::SetAlignment)
        .Stored(&TColumnTitleVyn::AlignmentStored);
    p.Property("Caption", &TColumnTitleVyn::Caption, &TColumnTitleVyn::SetCaption)
        .Stored(&TColumnTitleVyn::CaptionStored);
    p.Property("Color", &TColumnTitleVyn::Color, &TColumnTitleVyn::SetColor)
        .TypeName("TColor")
        .Stored(&TColumnTitleVyn::ColorStored);
    p.Property("EndEllipsis", &TColumnTitleVyn::EndEllipsis, &TColumnTitleVyn::SetEndEllipsis)
        .Stored(&TColumnTitleVyn::EndEllipsisStored);
    p.Property("Font", &TColumnTitleVyn::Font, &TColumnTitleVyn::SetFont).Stored(&TColumnTitleVyn::FontStored);
    p.Property("Hint", &TColumnTitleVyn::Hint, &TColumnTitleVyn::SetHint);
    p.Property("ImageIndex", &TColumnTitleVyn::ImageIndex, &TColumnTitleVyn::SetImageIndex).Default(-1);
    p.Property("Orientation", &TColumnTitleVyn::Orientation, &TColumnTitleVyn::SetOrientation)
        .Stored(&TColumnTitleVyn::OrientationStored);
    p.Property("SortIndex", &TColumnTitleVyn::SortIndex, &TColumnTitleVyn::SetSortIndex).Default(0);
    p.Property("SortMarker", &TColumnTitleVyn::SortMarker, &TColumnTitleVyn::SetSortMarker).Default(smNoneVyn);
    p.Property("TitleButton", &TColumnTitleVyn::TitleButton, &TColumnTitleVyn::SetTitleButton)
        .Stored(&TColumnTitleVyn::TitleButtonStored);
    p.Property("ToolTips", &TColumnTitleVyn::ToolTips, &TColumnTitleVyn::SetToolTips)
        .Stored(&TColumnTitleVyn::ToolTipsStored);
}

// font_ gets FontChanged as its change event and starts out following DefaultFont, so the title
// takes the grid's title font until something changes its own font.
TColumnTitleVyn::TColumnTitleVyn(TColumnVyn* column)
    : column_(column), font_(TNotifyEvent(this, &TColumnTitleVyn::FontChanged)) {
    font_.Follow(DefaultFont());
}

TColumnTitleVyn::~TColumnTitleVyn() = default;

TPersistent* TColumnTitleVyn::GetOwner() const { return column_; }

// The own-value bits live on the column and are shared with the column's other own values;
// ClearOwnValues writes column_->ownValues_ directly.
bool TColumnTitleVyn::Owns(TColumnOwnValue bit) const { return column_->Owns(bit); }
void TColumnTitleVyn::Own(TColumnOwnValue bit) { column_->Own(bit); }

TColumnDefValuesVyn* TColumnTitleVyn::DefValues() const { return column_->DefValues(); }

// DefValues may be null, so each Default* getter has a hard-coded fallback: left alignment,
// clBtnFace, horizontal, and false for the boolean flags.
TAlignment TColumnTitleVyn::DefaultAlignment() const {
    TColumnDefValuesVyn* defaults = DefValues();
    return defaults ? defaults->Title()->Alignment() : taLeftJustify;
}

// With no bound field, the caption falls back to the column's FieldName text.
AnsiString TColumnTitleVyn::DefaultCaption() const {
    TField* field = column_->BoundField();
    return field ? field->DisplayName() : column_->FieldName();
}

TColor TColumnTitleVyn::DefaultColor() const {
    TColumnDefValuesVyn* defaults = DefValues();
    return defaults ? defaults->Title()->Color() : clBtnFace;
}

bool TColumnTitleVyn::DefaultEndEllipsis() const {
    TColumnDefValuesVyn* defaults = DefValues();
    return defaults && defaults->Title()->EndEllipsis();
}

// Inside a grid the default is the grid's TitleFont; a column with no grid falls back to its own
// cell font.
TFont* TColumnTitleVyn::DefaultFont() const {
    TCustomDBGridVyn* grid = column_->OwnerGrid();
    return grid ? grid->TitleFont() : column_->Font();
}

TTextOrientationVyn TColumnTitleVyn::DefaultOrientation() const {
    TColumnDefValuesVyn* defaults = DefValues();
    return defaults ? defaults->Title()->Orientation() : tohHorizontal;
}

bool TColumnTitleVyn::DefaultTitleButton() const {
    TColumnDefValuesVyn* defaults = DefValues();
    return defaults && defaults->Title()->TitleButton();
}

bool TColumnTitleVyn::DefaultToolTips() const {
    TColumnDefValuesVyn* defaults = DefValues();
    return defaults && defaults->Title()->ToolTips();
}

// A value is written only when it is owned and differs from the current default. For example, an
// owned colour equal to DefaultColor is not stored, so after loading that title does not own it
// and follows the default again.
bool TColumnTitleVyn::AlignmentStored() const { return Owns(cvTitleAlignment) && alignment_ != DefaultAlignment(); }
bool TColumnTitleVyn::CaptionStored() const { return Owns(cvTitleCaption) && caption_ != DefaultCaption(); }
bool TColumnTitleVyn::ColorStored() const { return Owns(cvTitleColor) && color_ != DefaultColor(); }
// Font has no comparison with its default: an owned font is always stored.
bool TColumnTitleVyn::FontStored() const { return Owns(cvTitleFont); }
bool TColumnTitleVyn::EndEllipsisStored() const {
    return Owns(cvTitleEndEllipsis) && endEllipsis_ != DefaultEndEllipsis();
}
bool TColumnTitleVyn::OrientationStored() const {
    return Owns(cvTitleOrientation) && orientation_ != DefaultOrientation();
}
bool TColumnTitleVyn::TitleButtonStored() const {
    return Owns(cvTitleButton) && titleButton_ != DefaultTitleButton();
}
bool TColumnTitleVyn::ToolTipsStored() const { return Owns(cvTitleToolTips) && toolTips_ != DefaultToolTips(); }

// Each getter returns the field only while the own bit is set; otherwise it recomputes the
// default, so changes to the defaults show through at once.
TAlignment TColumnTitleVyn::Alignment() const { return Owns(cvTitleAlignment) ? alignment_ : DefaultAlignment(); }

// The early return needs both ownership and equality. Setting a value equal to the default still
// takes ownership, so the title stops following later changes to the default.
void TColumnTitleVyn::SetAlignment(TAlignment v) {
    if (Owns(cvTitleAlignment) && v == alignment_) return;
    alignment_ = v;
    Own(cvTitleAlignment);
    column_->NotifyChanged(false);
}

AnsiString TColumnTitleVyn::Caption() const { return Owns(cvTitleCaption) ? caption_ : DefaultCaption(); }

void TColumnTitleVyn::SetCaption(const AnsiString& v) {
    // For an auto column the caption goes to the field's display label. Nothing is owned or
    // notified, and the title keeps reading it back through DefaultCaption.
    if (column_->IsAutoColumn()) {
        if (TField* field = column_->AutoColumnField()) field->SetDisplayLabel(v);
        return;
    }
    if (Owns(cvTitleCaption) && v == caption_) return;
    caption_ = v;
    Own(cvTitleCaption);
    column_->NotifyChanged(false);
}

TColor TColumnTitleVyn::Color() const { return Owns(cvTitleColor) ? color_ : DefaultColor(); }

void TColumnTitleVyn::SetColor(TColor v) {
    if (Owns(cvTitleColor) && v == color_) return;
    color_ = v;
    Own(cvTitleColor);
    column_->NotifyChanged(false);
}

bool TColumnTitleVyn::EndEllipsis() const { return Owns(cvTitleEndEllipsis) ? endEllipsis_ : DefaultEndEllipsis(); }

void TColumnTitleVyn::SetEndEllipsis(bool v) {
    if (Owns(cvTitleEndEllipsis) && v == endEllipsis_) return;
    endEllipsis_ = v;
    Own(cvTitleEndEllipsis);
    column_->NotifyChanged(false);
}

TTextOrientationVyn TColumnTitleVyn::Orientation() const {
    return Owns(cvTitleOrientation) ? orientation_ : DefaultOrientation();
}

void TColumnTitleVyn::SetOrientation(TTextOrientationVyn v) {
    if (Owns(cvTitleOrientation) && v == orientation_) return;
    orientation_ = v;
    Own(cvTitleOrientation);
    column_->NotifyChanged(false);
}

bool TColumnTitleVyn::TitleButton() const { return Owns(cvTitleButton) ? titleButton_ : DefaultTitleButton(); }

void TColumnTitleVyn::SetTitleButton(bool v) {
    if (Owns(cvTitleButton) && v == titleButton_) return;
    titleButton_ = v;
    Own(cvTitleButton);
    column_->NotifyChanged(false);
}

bool TColumnTitleVyn::ToolTips() const { return Owns(cvTitleToolTips) ? toolTips_ : DefaultToolTips(); }

void TColumnTitleVyn::SetToolTips(bool v) {
    if (Owns(cvTitleToolTips) && v == toolTips_) return;
    toolTips_ = v;
    Own(cvTitleToolTips);
}

// Without ownership, each read re-follows the current DefaultFont, so a change of the grid's
// TitleFont shows up.
TFont* TColumnTitleVyn::Font() const {
    return Owns(cvTitleFont) ? font_.Font() : font_.Follow(DefaultFont());
}

// This setter does not call Own itself; ownership and the column notification come through
// FontChanged, the change event font_ was built with.
void TColumnTitleVyn::SetFont(TFont* v) { font_.Font()->Assign(v); }

// Unlike the other setters, a font change passes true to NotifyChanged.
void TColumnTitleVyn::FontChanged(TObject*) {
    Own(cvTitleFont);
    column_->NotifyChanged(true);
}

// ImageIndex has no own bit, and its change asks the grid for a layout pass rather than notifying
// the column.
void TColumnTitleVyn::SetImageIndex(int v) {
    imageIndex_ = v;
    if (TCustomDBGridVyn* grid = column_->OwnerGrid()) grid->RequestLayout();
}

// Clears every title bit whose value lies from cvTitleColor to cvTitleOrientation, so it depends
// on the order of that enumeration. fontOwned is read before clearing, so NotifyChanged gets true
// only if a custom font was dropped.
void TColumnTitleVyn::ClearOwnValues() {
    const bool fontOwned = Owns(cvTitleFont);
    for (std::uint32_t bit = cvTitleColor; bit <= cvTitleOrientation; ++bit)
        column_->ownValues_ &= ~(1u << bit);
    caption_.clear();
    font_.Follow(DefaultFont());
    column_->NotifyChanged(fontOwned);
}

// Alignment, colour, caption and font are copied only when the source owns them, so inherited
// values stay inherited. Every other property goes through its setter without that check, so the
// destination comes to own orientation, title button, end ellipsis and tooltips even when the
// source only inherited them. In a grid outside a Columns update, SetSortIndex copies nothing
// while the marker is none, and otherwise only swaps with a column holding that index.
void TColumnTitleVyn::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TColumnTitleVyn*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    if (other->Owns(cvTitleAlignment)) SetAlignment(other->Alignment());
    if (other->Owns(cvTitleColor)) SetColor(other->Color());
    if (other->Owns(cvTitleCaption)) SetCaption(other->Caption());
    if (other->Owns(cvTitleFont)) SetFont(other->Font());
    SetHint(other->Hint());
    SetImageIndex(other->ImageIndex());
    SetOrientation(other->Orientation());
    SetSortIndex(other->SortIndex());
    SetSortMarker(other->SortMarker());
    SetTitleButton(other->TitleButton());
    SetEndEllipsis(other->EndEllipsis());
    SetToolTips(other->ToolTips());
}

// ---- Sort markers ------------------------------------------------------------------------

void TColumnTitleVyn::ToggleSortMarker(bool ctrlDown) {
    // Without Ctrl, the markers of all other columns are cleared first, which gives single-column
    // sorting. The cycle is none to down to up. From up, Ctrl goes to none and a plain click goes
    // back to down, so without Ctrl a column never loses its marker by clicking.
    if (!ctrlDown)
        if (TCollection* columns = column_->Collection())
            for (int i = 0; i < columns->Count(); ++i) {
                auto* other = static_cast<TColumnVyn*>(columns->Items(i));
                if (other != column_ && other->Title()->SortMarker() != smNoneVyn)
                    other->Title()->SetSortMarker(smNoneVyn);
            }
    TSortMarkerVyn next = smDownVyn;
    if (sortMarker_ == smDownVyn)
        next = smUpVyn;
    else if (sortMarker_ == smUpVyn)
        next = ctrlDown ? smNoneVyn : smDownVyn;
    SetSortMarker(next);
}

// With no grid, or while the Columns are being updated, only the marker changes; sort indexes and
// the marked-column list are left as they are.
void TColumnTitleVyn::SetSortMarker(TSortMarkerVyn v) {
    if (v == sortMarker_) return;
    TCustomDBGridVyn* grid = column_->OwnerGrid();
    // A marker's change refreshes the editor from the field.
    if (grid) grid->StoreTypedText();
    sortMarker_ = v;
    if (!grid || grid->Columns()->UpdateCount() > 0) return;
    TColumnsVynList* marked = grid->SortMarkedColumns();
    if (grid->OptionsVyn().Contains(dghMultiSortMarking)) {
        // A newly marked column gets the next index after those in use. For example, with columns
        // at 1 and 2, it gets 3 and is appended to the marked list. Switching between down and up
        // takes neither branch and keeps the index.
        if (v != smNoneVyn && sortIndex_ == 0) {
            int count = 0;
            for (int i = 0; i < grid->Columns()->Count(); ++i)
                if (grid->Columns()->Items(i)->Title()->SortIndex() != 0) ++count;
            sortIndex_ = count + 1;
            marked->Add(column_);
        } else if (v == smNoneVyn && sortIndex_ != 0) {
            // Higher indexes close the gap. Removing 1 from {1, 2, 3} leaves 2 as 1 and 3 as 2.
            // The fields are written directly, so SetSortIndex's swap logic does not run.
            for (int i = 0; i < grid->Columns()->Count(); ++i) {
                TColumnTitleVyn* title = grid->Columns()->Items(i)->Title();
                if (title->sortIndex_ > sortIndex_) --title->sortIndex_;
            }
            marked->Remove(column_);
            sortIndex_ = 0;
        }
    } else if (v != smNoneVyn) {
        // Each recursive call with none takes the last branch below and empties the marked list;
        // the list is then reset to this column alone.
        for (int i = 0; i < grid->Columns()->Count(); ++i) {
            TColumnVyn* other = grid->Columns()->Items(i);
            if (other != column_ && other->Title()->SortMarker() != smNoneVyn)
                other->Title()->SetSortMarker(smNoneVyn);
        }
        sortIndex_ = 1;
        marked->Clear();
        marked->Add(column_);
    } else {
        sortIndex_ = 0;
        marked->Clear();
    }
    column_->NotifyChanged(false);
}

// Negative values become 0. Inside a grid, outside an update, an index is never written on its
// own: this column and another column already holding v swap both their indexes and their places
// in the marked list. For example, with A=1 and B=2, A.SetSortIndex(2) gives A=2 and B=1. If no
// column holds v, or this column has no marker, nothing changes.
void TColumnTitleVyn::SetSortIndex(int v) {
    v = std::max(v, 0);
    if (v == sortIndex_) return;
    TCustomDBGridVyn* grid = column_->OwnerGrid();
    if (!grid || grid->Columns()->UpdateCount() > 0) {
        sortIndex_ = v;
        return;
    }
    if (sortMarker_ == smNoneVyn) return;
    for (int i = 0; i < grid->Columns()->Count(); ++i) {
        TColumnVyn* other = grid->Columns()->Items(i);
        TColumnTitleVyn* title = other->Title();
        if (other == column_ || title->sortIndex_ == 0 || title->sortIndex_ != v) continue;
        title->sortIndex_ = sortIndex_;
        sortIndex_ = v;
        TColumnsVynList* marked = grid->SortMarkedColumns();
        const int a = marked->IndexOf(column_);
        const int b = marked->IndexOf(other);
        if (a >= 0 && b >= 0) marked->Exchange(a, b);
        column_->NotifyChanged(false);
        return;
    }
}

// The width is the 16-pixel glyph, plus the index text only when more than one column is marked.
// It is then shrunk to fit the column width minus 4. Example: index text of 7, total 23, column
// width 10, room 6: 23 becomes 9, then 9-(7+2)=0. With one marked column and a width of 15, the
// result is 2, which FitColumnsToContent treats as no marker.
int TColumnTitleVyn::SortMarkerAreaWidth() const {
    if (sortIndex_ == 0) return 0;
    int width = kSortMarkerWidth;
    int indexWidth = 0;
    TCustomDBGridVyn* grid = column_->OwnerGrid();
    if (grid && grid->SortMarkedColumns()->Count() > 1) {
        const AnsiString text = IntToStr(sortIndex_);
        // The index text is measured with SortIndexFont's handle, not the title font.
        MeasuringDC dc(SortIndexFont()->Handle());
        SIZE size{};
        GetTextExtentPoint32(dc.dc(), text.c_str(), static_cast<int>(text.size()), &size);
        indexWidth = size.cx;
        width += indexWidth;
    }
    const int room = column_->Width() - 4;
    if (width > room) width -= kSortMarkerWidth - 2;
    if (width > room) width -= indexWidth + 2;
    return width;
}

// ---- TColumnTitleDefValuesVyn ----------------------------------------------------------------

void TColumnTitleDefValuesVyn::Published(TPublished<TColumnTitleDefValuesVyn>& p) {
    // Alignment and colour use Stored predicates, because their defaults depend on the grid; the
    // other four have fixed Defaults.
    p.Property("Alignment", &TColumnTitleDefValuesVyn::Alignment, &TColumnTitleDefValuesVyn::SetAlignment)
        .Stored(&TColumnTitleDefValuesVyn::AlignmentStored);
    p.Property("Color", &TColumnTitleDefValuesVyn::Color, &TColumnTitleDefValuesVyn::SetColor)
        .TypeName("TColor")
        .Stored(&TColumnTitleDefValuesVyn::ColorStored);
    p.Property("EndEllipsis", &TColumnTitleDefValuesVyn::EndEllipsis, &TColumnTitleDefValuesVyn::SetEndEllipsis)
        .Default(false);
    p.Property("Orientation", &TColumnTitleDefValuesVyn::Orientation, &TColumnTitleDefValuesVyn::SetOrientation)
        .Default(tohHorizontal);
    p.Property("TitleButton", &TColumnTitleDefValuesVyn::TitleButton, &TColumnTitleDefValuesVyn::SetTitleButton)
        .Default(false);
    p.Property("ToolTips", &TColumnTitleDefValuesVyn::ToolTips, &TColumnTitleDefValuesVyn::SetToolTips)
        .Default(false);
}

TPersistent* TColumnTitleDefValuesVyn::GetOwner() const { return owner_; }

TCustomDBGridVyn* TColumnTitleDefValuesVyn::Grid() const { return owner_ ? owner_->Grid() : nullptr; }

// The default alignment is centred when the grid uses multi-line titles, left otherwise, and left
// when there is no grid.
TAlignment TColumnTitleDefValuesVyn::DefaultAlignment() const {
    TCustomDBGridVyn* grid = Grid();
    return grid && grid->UseMultiTitle() ? taCenter : taLeftJustify;
}

TColor TColumnTitleDefValuesVyn::DefaultColor() const {
    TCustomDBGridVyn* grid = Grid();
    return grid ? grid->FixedColor() : clBtnFace;
}

// Own bits are kept locally here: 2u marks alignment and 1u marks colour.
TAlignment TColumnTitleDefValuesVyn::Alignment() const { return (ownValues_ & 2u) ? alignment_ : DefaultAlignment(); }

// An alignment change asks the grid for layout; a colour change only repaints.
void TColumnTitleDefValuesVyn::SetAlignment(TAlignment v) {
    if ((ownValues_ & 2u) && v == alignment_) return;
    alignment_ = v;
    ownValues_ |= 2u;
    if (TCustomDBGridVyn* grid = Grid()) grid->RequestLayout();
}

TColor TColumnTitleDefValuesVyn::Color() const { return (ownValues_ & 1u) ? color_ : DefaultColor(); }

void TColumnTitleDefValuesVyn::SetColor(TColor v) {
    if ((ownValues_ & 1u) && v == color_) return;
    color_ = v;
    ownValues_ |= 1u;
    if (TCustomDBGridVyn* grid = Grid()) grid->Invalidate();
}

// EndEllipsis and Orientation have no own bit, so the early return just compares the field.
void TColumnTitleDefValuesVyn::SetEndEllipsis(bool v) {
    if (v == endEllipsis_) return;
    endEllipsis_ = v;
    if (TCustomDBGridVyn* grid = Grid()) grid->Invalidate();
}

void TColumnTitleDefValuesVyn::SetOrientation(TTextOrientationVyn v) {
    if (v == orientation_) return;
    orientation_ = v;
    if (TCustomDBGridVyn* grid = Grid()) grid->RequestLayout();
}

void TColumnTitleDefValuesVyn::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TColumnTitleDefValuesVyn*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Alignment and colour follow the destination's own state: a default that
    // follows the grid keeps following it.
    if (ownValues_ & 2u) SetAlignment(other->Alignment());
    if (ownValues_ & 1u) SetColor(other->Color());
    // The remaining four are copied unconditionally through their setters.
    SetEndEllipsis(other->EndEllipsis());
    SetTitleButton(other->TitleButton());
    SetToolTips(other->ToolTips());
    SetOrientation(other->Orientation());
}
