// The report object base: initial values, geometry in the object's unit and
// in screen pixels, the object record of templates and prepared pages, and
// the names scripts read and write.
#include "report/core/qm_view.h"

#include "platform/rtl/classregistry.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_recordstream.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"
#include "script/qm_kpinterpreter_values.h"

SERVIORA_REGISTER_CLASS(TQmFrameLine);
SERVIORA_REGISTER_CLASS(TQmHighlight);
SERVIORA_REGISTER_CLASS(TQmRepeatedOptions);

namespace {

// The version SaveToStream writes at the head of every record. LoadFromStream reads a field added
// later only when the stored version reaches it: the double-frame byte from 1, event bindings from
// 2, ExtraFlag from 3, the brush and extra texts from 5, the cursor and delimiters from 6, and a
// prepared copy's Url from 7.
constexpr Word kRecordVersion = 7;
// The event-binding name under which an object keeps its preview-click handler text. A
// prepared-page record stores only this binding's value, not the whole binding table.
const AnsiString kPreviewClickBinding = "OnPreviewClick";

// A text without its final CR LF.
AnsiString WithoutFinalLineBreak(const AnsiString& text) {
    // Only one final CR LF pair is removed, so "a\r\nb\r\n" gives "a\r\nb". A text ending in a
    // lone LF, or shorter than two characters, comes back unchanged.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) return text.substr(0, text.size() - 2);
    return text;
}

}  // namespace

// ---- TQmFrameLine ----------------------------------------------------------

TQmFrameLine::TQmFrameLine(TQmView* owner)
    : InternalWidth(ToInternalUnits(qmutScreenPixels, 1)), owner_(owner) {}

// Copies the four drawing attributes but keeps this line's owner. The copied InternalWidth is
// therefore read back in this line's owner's unit. A source that is not a frame line goes to the
// base Assign.
void TQmFrameLine::Assign(TPersistent* source) {
    auto* line = dynamic_cast<TQmFrameLine*>(source);
    if (!line) return TPersistent::Assign(source);
    visible_ = line->visible_;
    style_ = line->style_;
    color_ = line->color_;
    InternalWidth = line->InternalWidth;
    doubleFrame_ = line->doubleFrame_;
}

// A line without an owner reports its width in screen pixels, so Width and SetWidth still convert
// for a free-standing line.
TQmUnitType TQmFrameLine::GetUnitType() const { return owner_ ? owner_->GetUnitType() : qmutScreenPixels; }
// The published width exists only as this conversion. Records store InternalWidth, and
// FrameLineExtent reads it.
double TQmFrameLine::Width() const { return FromInternalUnits(InternalWidth, GetUnitType()); }
void TQmFrameLine::SetWidth(double v) { InternalWidth = ToInternalUnits(GetUnitType(), v); }

// The defaults match the member initialisers of a new line; Width gets no default.
void TQmFrameLine::Published(TPublished<TQmFrameLine>& p) {
    p.Property("Visible", &TQmFrameLine::Visible, &TQmFrameLine::SetVisible).Default(false);
    p.Property("Style", &TQmFrameLine::Style, &TQmFrameLine::SetStyle).Default(psSolid);
    p.Property("Color", &TQmFrameLine::Color, &TQmFrameLine::SetColor).Default(0);
    p.Property("Width", &TQmFrameLine::Width, &TQmFrameLine::SetWidth);
    p.Property("DoubleFrame", &TQmFrameLine::DoubleFrame, &TQmFrameLine::SetDoubleFrame).Default(false);
}

// ---- TQmHighlight ----------------------------------------------------------

TQmHighlight::TQmHighlight() : font_(TFont::Create()) {}
// The defaulted destructor frees the owned font through its unique_ptr.
TQmHighlight::~TQmHighlight() = default;

void TQmHighlight::Assign(TPersistent* source) {
    auto* highlight = dynamic_cast<TQmHighlight*>(source);
    if (!highlight) return TPersistent::Assign(source);
    // The font is assigned into this highlight's own font object, not shared, so each highlight
    // keeps owning its TFont.
    font_->Assign(highlight->font_.get());
    color_ = highlight->color_;
}

void TQmHighlight::Published(TPublished<TQmHighlight>& p) {
    p.Property("Color", &TQmHighlight::Color, &TQmHighlight::SetColor);
    p.Property("Font", &TQmHighlight::Font, &TQmHighlight::SetFont);
    p.Property("Condition", &TQmHighlight::Condition, &TQmHighlight::SetCondition);
}

// All three Boolean defaults match the member initialisers.
void TQmRepeatedOptions::Published(TPublished<TQmRepeatedOptions>& p) {
    p.Property("MasterMemoView", &TQmRepeatedOptions::MasterMemoView, &TQmRepeatedOptions::SetMasterMemoView);
    p.Property("SuppressRepeated", &TQmRepeatedOptions::SuppressRepeated, &TQmRepeatedOptions::SetSuppressRepeated)
        .Default(false);
    p.Property("MergeRepeated", &TQmRepeatedOptions::MergeRepeated, &TQmRepeatedOptions::SetMergeRepeated)
        .Default(false);
    p.Property("MergeStretchedHeight", &TQmRepeatedOptions::MergeStretchedHeight,
               &TQmRepeatedOptions::SetMergeStretchedHeight)
        .Default(false);
}

// ---- TQmView ---------------------------------------------------------------

TQmView::TQmView() : Memo(TStringList::Create()), Memo1(TStringList::Create()) {
    // Each of the four sides gets its own line with this view as owner, so their widths convert
    // through this view's unit type.
    for (auto& frame : frames_) frame.reset(TQmFrameLine::Create(this));
}

TQmView::~TQmView() {
    // An object still on a page is detached from that page before it goes. An object off any page
    // has nothing to detach.
    if (parentPage_) parentPage_->DetachObject(this);
}

void TQmView::Assign(TPersistent* source) {
    auto* view = dynamic_cast<TQmView*>(source);
    if (!view) return TQmCustomView::Assign(source);
    // TypeCode is not part of the record, so it is copied directly.
    TypeCode = view->TypeCode;
    // The copy goes through the template form of the record. Either text may
    // be being written into a prepared page right now (a script's event of
    // one of them): each keeps the form it is written in.
    const ValueRestorer<bool> sourceForm(view->InPreparedPage, view->InPreparedPage);
    // The two restorers put each object's InPreparedPage back when the scope ends, also when
    // saving or loading throws.
    const ValueRestorer<bool> ownForm(InPreparedPage, InPreparedPage);
    // Forcing the template form makes the record carry Memo, the display format, the event
    // bindings and the other template fields, rather than only the prepared text in Memo1.
    view->InPreparedPage = false;
    TMemoryStream record;
    view->SaveToStream(&record);
    // The reader must use the same form as the writer. The two layouts differ after Visible, so a
    // mismatch would read one layout's fields as the other's.
    InPreparedPage = false;
    // Rewinds the memory stream so the record just written is read from its start.
    record.SetPosition(0);
    LoadFromStream(&record);
    SetName(view->Name());
}

// Every rename calls Changed, which does nothing in this class and which subclasses may override.
// LoadFromStream also renames through here.
void TQmView::SetName(const AnsiString& value) {
    TQmCustomView::SetName(value);
    Changed();
}

// Not virtual and fixed to screen pixels, so GetByIndex, SetByIndex and the frame-line widths of
// any view convert through screen pixels.
TQmUnitType TQmView::GetUnitType() const { return qmutScreenPixels; }

// Index 0 to 3 picks Left, Top, Width or Height. The thousandths are converted to a double in the
// unit type without rounding.
double TQmView::GetByIndex(int index) const {
    const Integer values[] = {Left, Top, Width, Height};
    return FromInternalUnits(values[index], GetUnitType());
}

void TQmView::SetByIndex(int index, double value) {
    Integer* fields[] = {&Left, &Top, &Width, &Height};
    *fields[index] = ToInternalUnits(GetUnitType(), value);
}

// Unlike GetByIndex, this rounds to whole screen pixels. Indexes 4 and 5 add before they round:
// Left and Width of 1.4 px each give 3 from index 4, but 1 + 1 = 2 from indexes 0 and 2. Any other
// index gives 0.
Integer TQmView::GetspBound(int index) const {
    auto pixels = [](Integer value) {
        return static_cast<Integer>(Round(FromInternalUnits(value, qmutScreenPixels)));
    };
    switch (index) {
    case 0: return pixels(Left);
    case 1: return pixels(Top);
    case 2: return pixels(Width);
    case 3: return pixels(Height);
    case 4: return pixels(Left + Width);
    case 5: return pixels(Top + Height);
    default: return 0;
    }
}

// Only indexes 0 to 3 are stored. Indexes 4 and 5, which GetspBound answers, are ignored here,
// like any other index.
void TQmView::SetspBound(int index, Integer pixels) {
    Integer* fields[] = {&Left, &Top, &Width, &Height};
    if (index >= 0 && index < 4) *fields[index] = ToInternalUnits(qmutScreenPixels, pixels);
}

void TQmView::SetspBounds(Integer left, Integer top, Integer width, Integer height) {
    // Each side goes through the virtual SetspBound, so a subclass override sees the four calls in
    // the order left, top, width, height.
    SetspBound(0, left);
    SetspBound(1, top);
    SetspBound(2, width);
    SetspBound(3, height);
}

void TQmView::SetAllFramesVisible(bool visible) {
    // Only visibility changes; the style, colour and width of each line stay.
    for (auto& frame : frames_) frame->SetVisible(visible);
}

// The owning report's draw mode, or 0 for a view not yet in a report.
Byte TQmView::GetDrawMode() const { return ParentReport ? ParentReport->DrawMode : 0; }

Variant TQmView::ObjectValue() const {
    // With no prepared lines, the value is "" when HasValue is set and 0 otherwise.
    if (Memo1->Count() == 0) return HasValue ? Variant(AnsiString()) : Variant(0);
    AnsiString first = Memo1->Strings(0);
    // An empty first line without HasValue still gives 0. Otherwise the #1 markers are removed, so
    // "\x01" followed by "12" gives "12".
    if (!HasValue && first.empty()) return Variant(0);
    std::erase(first, '\x01');
    return Variant(first);
}

bool TQmView::GetPropValue(TObject* object, const AnsiString& path, Variant& value,
                           const std::vector<Variant>& arguments) {
    // Names compare upper-cased, so scripts may write them in any case.
    const AnsiString name = UpperCase(path);
    if (name == "MEMO") {
        // MEMO reads the template lines, while MEMO1, TEXT and ASSTRING read the prepared lines.
        // Each is joined and loses only its final line break.
        value = WithoutFinalLineBreak(Memo->Text());
    } else if (name == "MEMO1") {
        value = WithoutFinalLineBreak(Memo1->Text());
    } else if (name == "TEXT" || name == "ASSTRING") {
        value = WithoutFinalLineBreak(Memo1->Text());
    } else if (name == "VALUE" || name == "CALCVALUE") {
        value = ObjectValue();
    } else if (name == "ASFLOAT" || name == "ASNUMBER" || name == "ASDATE" || name == "ASTIME" ||
               name == "ASDATETIME") {
        // The AS names convert ObjectValue with VarAsType, so ASDATE, ASTIME and ASDATETIME all
        // give a double, like ASFLOAT.
        value = VarAsType(ObjectValue(), varDouble);
    } else if (name == "ASINTEGER") {
        value = VarAsType(ObjectValue(), varInteger);
    } else if (name == "ASBOOLEAN") {
        value = VarAsType(ObjectValue(), varBoolean);
    } else if (name == "SETSPBOUNDS" && arguments.size() >= 4) {
        SetspBounds(arguments[0].AsInteger(), arguments[1].AsInteger(), arguments[2].AsInteger(),
                    arguments[3].AsInteger());
    } else if (name == "SETFRAMEVISIBLE" && !arguments.empty()) {
        SetAllFramesVisible(arguments[0].AsBoolean());
    } else if (name == "PARENTPAGE") {
        // The page is handed to the script as an object variant; a view off any page gives the
        // variant of a null object.
        value = ObjectToVariant(parentPage_);
    } else {
        return TQmCustomView::GetPropValue(object, path, value, arguments);
    }
    return true;
}

// A write to MEMO1 replaces the prepared text. Every other text and AS name stores the value's
// text in the template Memo, while reads of the AS names come from Memo1 through ObjectValue.
bool TQmView::SetPropValue(TObject* object, const AnsiString& name, const Variant& value) {
    static const char* const kMemoWriters[] = {"MEMO",     "TEXT",   "ASSTRING", "ASFLOAT",    "ASNUMBER",
                                               "ASDATE",   "ASTIME", "ASDATETIME", "ASINTEGER", "ASBOOLEAN"};
    const AnsiString upper = UpperCase(name);
    if (upper == "MEMO1") {
        Memo1->SetText(VarToStr(value));
        return true;
    }
    if (upper == "PARENTPAGE") {
        // A value that is not a page casts to nullptr, which takes the object off its page.
        SetParentPage(dynamic_cast<TQmCustomPage*>(VariantToObject(value)));
        return true;
    }
    for (const char* memoWriter : kMemoWriters)
        if (upper == memoWriter) {
            Memo->SetText(VarToStr(value));
            return true;
        }
    return TQmCustomView::SetPropValue(object, name, value);
}

namespace {

// Pixels a frame line takes from the text's room: half its width, and a
// double line's second stroke with the gap before it.
Integer FrameLineExtent(const TQmFrameLine* line) {
    // An invisible line takes nothing, whatever its width.
    if (!line->Visible()) return 0;
    const double w = FromInternalUnits(line->InternalWidth, qmutScreenPixels);
    // A single line takes half its width, rounded. A double line adds twice its width for the
    // second stroke and the gap: a 2-pixel line gives 1 single and 1 + 4 = 5 double.
    const auto half = static_cast<Integer>(Round(w / 2));
    return line->DoubleFrame() ? half + static_cast<Integer>(Round(2 * w)) : half;
}

}  // namespace

// Left plus right, for example a 2-pixel single left line and an invisible right line give 1.
Integer TQmView::GetFrameWidthExtent() const {
    return FrameLineExtent(Frame(qmfsLeft)) + FrameLineExtent(Frame(qmfsRight));
}

Integer TQmView::GetFrameHeightExtent() const {
    return FrameLineExtent(Frame(qmfsTop)) + FrameLineExtent(Frame(qmfsBottom));
}

void TQmView::Published(TPublished<TQmView>& p) {
    p.Property("Name", &TQmView::Name, &TQmView::SetName);
    // Restrictions is a plain field, so it is published through two lambdas instead of member
    // accessors.
    p.Property(
        "Restrictions", [](const TQmView* v) { return v->Restrictions; },
        [](TQmView* v, TQmRestrictions r) { v->Restrictions = r; });
}

// ---- TQmReportView ---------------------------------------------------------

TQmReportView::TQmReportView() {
    // A new object starts with no fill and 2-pixel left and top gaps, stored in thousandths. Its
    // packed format gets two decimals and the current decimal separator, and it is printable with
    // its frame printed.
    FillColor = QmNoColor;
    GapLeft = GapTop = ToInternalUnits(qmutScreenPixels, 2);
    PackedFormat.Decimals = 2;
    PackedFormat.DecimalSeparator = DecimalSeparator;
    Flags |= QmFlag::PrintFrame | QmFlag::Printable;
}

void TQmReportView::SetShiftWith(const AnsiString& v) {
    shiftWith_ = v;
    // The two bindings exclude each other. An empty value clears only this one and leaves the
    // other as it was.
    if (!v.empty()) stretchWith_.clear();
}

void TQmReportView::SetStretchWith(const AnsiString& v) {
    stretchWith_ = v;
    if (!v.empty()) shiftWith_.clear();
}

void TQmReportView::SetDisplayFormat(const AnsiString& v) {
    displayFormat_ = v;
    // The packed format is rebuilt from the text on every set. LoadFromStream reads the two
    // separately and never reparses.
    ParseDisplayFormat(displayFormat_, PackedFormat);
}

void TQmView::ReadBounds(TStream* stream) {
    // The order is Left, Top, Width, Height; it must match WriteBounds.
    for (Integer* field : {&Left, &Top, &Width, &Height}) *field = ReadInteger(stream);
}

void TQmView::WriteBounds(TQmRecordStream* record) const {
    for (Integer value : {Left, Top, Width, Height}) WriteInteger(record, value);
}

void TQmReportView::LoadFromStream(TStream* stream) {
    // Fields are read in exactly the order SaveToStream writes them. The version word decides
    // which optional fields are present, and InPreparedPage must match the form the record was
    // written in.
    const Word version = ReadWord(stream);
    AnsiString name;
    ReadString(stream, name);
    SetName(name);
    ReadBounds(stream);
    GapLeft = ReadInteger(stream);
    GapTop = ReadInteger(stream);
    // The stored word replaces the whole option word, including the bits the constructor set.
    Flags = ReadLongWord(stream);
    FillColor = TColor(ReadInteger(stream));
    BandAlign = TQmBandAlign(ReadByte(stream));
    Restrictions = TQmRestrictions::FromBits(ReadByte(stream));
    for (int side = 0; side < 4; ++side) {
        TQmFrameLine* line = Frame(side);
        line->SetVisible(ReadBoolean(stream));
        const Byte style = ReadByte(stream);
        line->SetColor(TColor(ReadInteger(stream)));
        line->InternalWidth = ReadInteger(stream);
        // From version 1 on, the style byte is the pen style itself and a separate byte holds the
        // double-frame mark.
        if (version >= 1) {
            line->SetStyle(TPenStyle(style));
            line->SetDoubleFrame(ReadBoolean(stream));
        } else {
            // Before the double-frame byte, styles past the pen's marked one.
            line->SetDoubleFrame(style > psInsideFrame);
            // In version 0, a style byte past psInsideFrame meant a double frame drawn solid. Any
            // other byte keeps its style with a single line.
            line->SetStyle(style > psInsideFrame ? psSolid : TPenStyle(style));
        }
    }
    DiagonalKind = ReadWord(stream);
    Visible = ReadBoolean(stream);

    if (!InPreparedPage) {
        ExtraWord = ReadWord(stream);
        ReadString(stream, displayFormat_);
        ReadStringList(stream, Memo.get());
        ReadString(stream, shiftWith_);
        ReadString(stream, stretchWith_);
        // Taken from its stored packed value, not parsed from displayFormat_; the field is
        // assigned directly, so SetDisplayFormat does not run.
        PackedFormat = TQmDisplayFormat::FromPacked(ReadLongWord(stream));
        // No template field was added at version 4.
        if (version >= 2) LoadEventBindings(stream);
        if (version >= 3) ExtraFlag = ReadBoolean(stream);
        if (version >= 5) {
            BrushStyle = TBrushStyle(ReadByte(stream));
            ExtraInt = ReadInteger(stream);
            ReadString(stream, ExtraText1);
            ReadString(stream, Url);
            ReadString(stream, ExtraText2);
            ReadString(stream, ExtraText3);
        }
        if (version >= 6) {
            Cursor = ReadInteger(stream);
            ReadString(stream, ExpressionDelimiters);
        }
    } else {
        // A prepared copy stores only its expanded text. It becomes Memo1 and is copied into Memo
        // too, so both hold the same lines.
        ReadStringList(stream, Memo1.get());
        Memo->Assign(Memo1.get());
        if (version >= 5) BrushStyle = TBrushStyle(ReadByte(stream));
        if (version >= 6) {
            Cursor = ReadInteger(stream);
            AnsiString previewClick;
            ReadString(stream, previewClick);
            // An empty handler text adds no binding, so an existing binding of that name stays as
            // it was.
            if (!previewClick.empty()) GetEventBindings()->SetVariable(kPreviewClickBinding, previewClick);
        }
        // Earlier prepared records leave Url as it was.
        if (version >= 7) ReadString(stream, Url);
    }
    // Records up to version 3 get StretchedMax set after Flags was read, whatever the stored bit
    // was. From version 4 on, the stored bit counts.
    if (version <= 3) SetFlag(QmFlag::StretchedMax, true);
}

void TQmReportView::SaveToStream(TStream* stream) {
    // Fields are first collected in a separate record and reach the target stream only at the end.
    // If a write throws, nothing of this object has been written to the stream.
    TQmRecordStream record;
    try {
        // Always the current version with all its fields, so loading the record takes every
        // optional branch of its form.
        WriteWord(&record, kRecordVersion);
        WriteString(&record, Name());
        WriteBounds(&record);
        WriteInteger(&record, GapLeft);
        WriteInteger(&record, GapTop);
        WriteLongWord(&record, Flags);
        WriteInteger(&record, Integer(FillColor));
        WriteByte(&record, Byte(BandAlign));
        WriteByte(&record, static_cast<Byte>(Restrictions.Bits()));
        for (int side = 0; side < 4; ++side) {
            const TQmFrameLine* line = Frame(side);
            WriteBoolean(&record, line->Visible());
            WriteByte(&record, Byte(line->Style()));
            WriteInteger(&record, Integer(line->Color()));
            WriteInteger(&record, line->InternalWidth);
            // The double-frame byte is always written, in the layout LoadFromStream reads from
            // version 1.
            WriteBoolean(&record, line->DoubleFrame());
        }
        WriteWord(&record, DiagonalKind);
        WriteBoolean(&record, Visible);

        if (!InPreparedPage) {
            WriteWord(&record, ExtraWord);
            WriteString(&record, displayFormat_);
            WriteStringList(&record, Memo.get());
            WriteString(&record, shiftWith_);
            WriteString(&record, stretchWith_);
            WriteLongWord(&record, PackedFormat.Packed());
            SaveEventBindings(&record);
            WriteBoolean(&record, ExtraFlag);
            WriteByte(&record, Byte(BrushStyle));
            WriteInteger(&record, ExtraInt);
            // This order must match the reads in LoadFromStream's version-5 block.
            for (const AnsiString* text : {&ExtraText1, &Url, &ExtraText2, &ExtraText3}) WriteString(&record, *text);
            WriteInteger(&record, Cursor);
            WriteString(&record, ExpressionDelimiters);
        } else {
            WriteStringList(&record, Memo1.get());
            WriteByte(&record, Byte(BrushStyle));
            WriteInteger(&record, Cursor);
            TQmVariables* bindings = GetEventBindings();
            const int index = bindings->IndexOf(kPreviewClickBinding);
            // Of the bindings, only the preview-click one is kept, as its text or as "" when it is
            // absent; loading then adds no binding.
            WriteString(&record, index >= 0 ? VarToStr(bindings->GetValue(index)) : AnsiString());
            WriteString(&record, Url);
        }
    } catch (EQmTextTooLong& e) {
        // The error gets this object's name as its owner and is then rethrown.
        e.SetOwner(Name());
        throw;
    }
    record.SaveTo(stream);
}

void TQmReportView::Published(TPublished<TQmReportView>& p) {
    // The default true matches the field's initial value.
    p.Property("Visible", [](const TQmReportView* v) { return v->Visible; },
               [](TQmReportView* v, bool on) { v->Visible = on; })
        .Default(true);
    // Left to Height are published as doubles through GetByIndex and SetByIndex, so they are in
    // GetUnitType's unit.
    p.Property("Left", [](const TQmReportView* v) { return v->GetByIndex(0); },
               [](TQmReportView* v, double x) { v->SetByIndex(0, x); });
    p.Property("Top", [](const TQmReportView* v) { return v->GetByIndex(1); },
               [](TQmReportView* v, double x) { v->SetByIndex(1, x); });
    p.Property("Width", [](const TQmReportView* v) { return v->GetByIndex(2); },
               [](TQmReportView* v, double x) { v->SetByIndex(2, x); });
    p.Property("Height", [](const TQmReportView* v) { return v->GetByIndex(3); },
               [](TQmReportView* v, double x) { v->SetByIndex(3, x); });
    p.Property("OnBeforePrint", &TQmReportView::OnBeforePrint, &TQmReportView::SetOnBeforePrint);
}

// ---- TQmStretcheableView ---------------------------------------------------

TQmStretcheableView::TQmStretcheableView() { SetFlag(QmFlag::StretchedMax, true); }

void TQmStretcheableView::Published(TPublished<TQmStretcheableView>& p) {
    p.Property("Stretched", &TQmStretcheableView::Stretched, &TQmStretcheableView::SetStretched).Default(false);
    // Default true matches the constructor, which sets the StretchedMax bit; Stretched stays off
    // by default.
    p.Property("StretchedMax", &TQmStretcheableView::StretchedMax, &TQmStretcheableView::SetStretchedMax)
        .Default(true);
}
