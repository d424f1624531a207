// The text object's properties, its record and the script names it adds.
#include "report/core/qm_memoview.h"

#include "platform/rtl/classregistry.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_recordstream.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"

// Enters TQmMemoView into the class registry when the program starts, before any object is
// created.
SERVIORA_REGISTER_CLASS(TQmMemoView);

namespace {

// The version written at the head of every text record. LoadFromStream accepts lower ones: below 2
// the display range is not read and becomes -1, and below 3 a template record carries no
// merge-stretched-height flag, so the options keep their value.
constexpr Word kTextRecordVersion = 3;
constexpr TFontCharset kEngineCharset = 134;

}  // namespace

const AnsiString TQmCustomMemoView::LayoutMarker = "\x01";

// Each new text object starts with a 10-point black Arial font and a bold black highlight font.
// HideZeros starts on and WordWrap off, the same defaults Published declares for them.
TQmCustomMemoView::TQmCustomMemoView()
    : WrappedLines(TStringList::Create()),
      font_(TFont::Create()),
      highlight_(TQmHighlight::Create()),
      repeatedOptions_(TQmRepeatedOptions::Create()) {
    TypeCode = 0;
    BaseName = "Memo";
    font_->SetName("Arial");
    font_->SetSize(10);
    font_->SetColor(clBlack);
    font_->SetCharset(kEngineCharset);
    highlight_->Font()->SetColor(clBlack);
    highlight_->Font()->SetStyle(TFontStyles{fsBold});
    SetStretched(false);
    SetFlag(QmFlag::HideZeros, true);
    SetFlag(QmFlag::WordWrap, false);
}

TQmCustomMemoView::~TQmCustomMemoView() = default;

// Copies the four options into the object's own set instead of taking `v`, so the caller keeps
// ownership of `v`. `v` must not be null.
void TQmCustomMemoView::SetRepeatedOptions(TQmRepeatedOptions* v) {
    repeatedOptions_->SetMasterMemoView(v->MasterMemoView());
    repeatedOptions_->SetSuppressRepeated(v->SuppressRepeated());
    repeatedOptions_->SetMergeRepeated(v->MergeRepeated());
    repeatedOptions_->SetMergeStretchedHeight(v->MergeStretchedHeight());
}

// Script names match in any case because the path is uppercased first. LASTVALUE drops one
// trailing CRLF pair, so a stored "12\r\n" reads as "12" and "12\r\n\r\n" reads as "12\r\n". Any
// other name goes to the stretchable view.
bool TQmCustomMemoView::GetPropValue(TObject* object, const AnsiString& path, Variant& value,
                                     const std::vector<Variant>& arguments) {
    const AnsiString name = UpperCase(path);
    if (name == "LASTVALUE") {
        AnsiString text = LastValue;
        if (text.ends_with("\r\n")) text.resize(text.size() - 2);
        value = text;
        return true;
    }
    if (name == "VALUECHANGED" || name == "LASTVALUECHANGED") {
        value = ValueChanged;
        return true;
    }
    return TQmStretcheableView::GetPropValue(object, path, value, arguments);
}

// LASTVALUE is stored as given, with no CRLF added back. VALUECHANGED and LASTVALUECHANGED both
// set the same field, true for any nonzero integer.
bool TQmCustomMemoView::SetPropValue(TObject* object, const AnsiString& name, const Variant& value) {
    const AnsiString upper = UpperCase(name);
    if (upper == "LASTVALUE") {
        LastValue = VarToStr(value);
        return true;
    }
    if (upper == "VALUECHANGED" || upper == "LASTVALUECHANGED") {
        ValueChanged = value.AsInteger() != 0;
        return true;
    }
    return TQmStretcheableView::SetPropValue(object, name, value);
}

// The reads follow SaveToStream's writes field for field. Merge and suppress come from the flags
// the base record just restored; SaveToStream copies them into those flags before writing that
// record.
void TQmCustomMemoView::LoadFromStream(TStream* stream) {
    TQmStretcheableView::LoadFromStream(stream);
    const Word version = ReadWord(stream);
    ReadFont(stream, font_.get());
    HAlign = TQmHAlign(ReadByte(stream));
    VAlign = TQmVAlign(ReadByte(stream));
    LineSpacing = ReadInteger(stream);
    CharacterSpacing = ReadInteger(stream);
    AnsiString master;
    ReadString(stream, master);
    repeatedOptions_->SetMasterMemoView(master);
    repeatedOptions_->SetMergeRepeated(Flag(QmFlag::MergeRepeated));
    repeatedOptions_->SetSuppressRepeated(Flag(QmFlag::SuppressRepeated));
    RotationType = TQmRotationType(ReadByte(stream));
    ScaleFontType = TQmScaleFontType(ReadByte(stream));
    FontScaleWidth = ReadInteger(stream);
    // The highlight and the merge-stretched-height flag exist only in template records, not in
    // those of prepared pages.
    if (!InPreparedPage) {
        highlight_->SetColor(TColor(ReadInteger(stream)));
        AnsiString condition;
        ReadString(stream, condition);
        highlight_->SetCondition(condition);
        ReadFont(stream, highlight_->Font());
        if (version > 2) repeatedOptions_->SetMergeStretchedHeight(ReadBoolean(stream));
    } else if (version == 0) {
        // Fields of the first prepared records that nothing reads any more.
        ReadInteger(stream);
        const Integer count = ReadInteger(stream);
        // The count is checked against the bytes left, multiplied in 64 bits so it cannot
        // overflow: a damaged count of 600,000,000 asks for 2,400,000,000 bytes instead of
        // wrapping in 32 bits.
        RequireBytesLeft(stream, Int64(count) * 4);
        for (Integer i = 0; i < count; ++i) ReadInteger(stream);
    }
    // Both stay -1 for records older than version 2, and -1 means every prepared line is drawn.
    DisplayBeginLine = version >= 2 ? ReadInteger(stream) : -1;
    DisplayEndLine = version >= 2 ? ReadInteger(stream) : -1;
}

// The merge and suppress options go into the flags first, because the base record written next
// carries those flags.
void TQmCustomMemoView::SaveToStream(TStream* stream) {
    SetFlag(QmFlag::MergeRepeated, repeatedOptions_->MergeRepeated());
    SetFlag(QmFlag::SuppressRepeated, repeatedOptions_->SuppressRepeated());
    TQmStretcheableView::SaveToStream(stream);
    // The text record's fields are gathered in a record stream and reach `stream` only after every
    // field was written.
    TQmRecordStream record;
    try {
        WriteWord(&record, kTextRecordVersion);
        WriteFont(&record, font_.get());
        WriteByte(&record, Byte(HAlign));
        WriteByte(&record, Byte(VAlign));
        WriteInteger(&record, LineSpacing);
        WriteInteger(&record, CharacterSpacing);
        WriteString(&record, repeatedOptions_->MasterMemoView());
        WriteByte(&record, Byte(RotationType));
        WriteByte(&record, Byte(ScaleFontType));
        WriteInteger(&record, FontScaleWidth);
        if (!InPreparedPage) {
            WriteInteger(&record, Integer(highlight_->Color()));
            WriteString(&record, highlight_->Condition());
            WriteFont(&record, highlight_->Font());
            WriteBoolean(&record, repeatedOptions_->MergeStretchedHeight());
        }
        WriteInteger(&record, DisplayBeginLine);
        WriteInteger(&record, DisplayEndLine);
    } catch (EQmTextTooLong& e) {
        e.SetOwner(Name());
        throw;
    }
    record.SaveTo(stream);
}

// Publishes the text object's properties with their defaults. The Memo setter assigns the lines
// into the object's own list rather than replacing the list.
void TQmCustomMemoView::Published(TPublished<TQmCustomMemoView>& p) {
    using V = TQmCustomMemoView;
    p.Property("Memo", [](const V* v) -> TStrings* { return v->Memo.get(); },
               [](V* v, TStrings* lines) { v->Memo->Assign(lines); });
    p.Property("Font", &V::Font, &V::SetFont);
    p.Property("Highlight", &V::Highlight, &V::SetHighlight);
    p.Property("HAlign", [](const V* v) { return v->HAlign; }, [](V* v, TQmHAlign a) { v->HAlign = a; })
        .Default(qmhLeft);
    p.Property("VAlign", [](const V* v) { return v->VAlign; }, [](V* v, TQmVAlign a) { v->VAlign = a; })
        .Default(qmvTop);
    p.Property("LineSpacing", [](const V* v) { return v->LineSpacing; }, [](V* v, Integer n) { v->LineSpacing = n; })
        .Default(2);
    p.Property("CharacterSpacing", [](const V* v) { return v->CharacterSpacing; },
               [](V* v, Integer n) { v->CharacterSpacing = n; })
        .Default(0);
    // The gaps are stored in internal units but shown in the object's unit type, converted on
    // every read and write.
    p.Property("GapLeft", [](const V* v) { return FromInternalUnits(v->GapLeft, v->GetUnitType()); },
               [](V* v, double x) { v->GapLeft = ToInternalUnits(v->GetUnitType(), x); });
    p.Property("GapTop", [](const V* v) { return FromInternalUnits(v->GapTop, v->GetUnitType()); },
               [](V* v, double x) { v->GapTop = ToInternalUnits(v->GetUnitType(), x); });
    p.Property("DisplayFormat", &V::DisplayFormat, &V::SetDisplayFormat);
    PublishFlag(p, "HideZeros", QmFlag::HideZeros, true);
    PublishFlag(p, "TextOnly", QmFlag::TextOnly, false);
    PublishFlag(p, "MangeTag", QmFlag::MangeTag, false);
    PublishFlag(p, "DBFieldOnly", QmFlag::DBFieldOnly, false);
    PublishFlag(p, "Underlines", QmFlag::Underlines, false);
    PublishFlag(p, "ParentWidth", QmFlag::ParentWidth, false);
    PublishFlag(p, "ParentHeight", QmFlag::ParentHeight, false);
    PublishFlag(p, "PrintFrame", QmFlag::PrintFrame, true);
    PublishFlag(p, "Printable", QmFlag::Printable, true);
    p.Property("BandAlign", [](const V* v) { return v->BandAlign; }, [](V* v, TQmBandAlign a) { v->BandAlign = a; })
        .Default(qmbaNone);
    p.Property("FillColor", [](const V* v) { return v->FillColor; }, [](V* v, TColor c) { v->FillColor = c; })
        .TypeName("TColor");
    p.Property("BrushStyle", [](const V* v) { return v->BrushStyle; }, [](V* v, TBrushStyle s) { v->BrushStyle = s; })
        .Default(bsSolid);
    p.Property("Cursor", [](const V* v) { return v->Cursor; }, [](V* v, Integer c) { v->Cursor = c; }).Default(0);
    p.Property("Url", [](const V* v) { return v->Url; }, [](V* v, const AnsiString& url) { v->Url = url; });
    // Frame sides are indexed 0 left, 1 top, 2 right, 3 bottom. Each lambda captures its side by
    // value, so each property keeps its own side after the loop ends.
    const char* const frames[] = {"LeftFrame", "TopFrame", "RightFrame", "BottomFrame"};
    for (int side = 0; side < 4; ++side)
        p.Property(frames[side], [side](const V* v) { return v->Frame(side); },
                   [side](V* v, TQmFrameLine* line) { v->Frame(side)->Assign(line); });
    p.Property("ShiftWith", &V::ShiftWith, &V::SetShiftWith);
    p.Property("StretchWith", &V::StretchWith, &V::SetStretchWith);
    p.Property("DisplayBeginLine", [](const V* v) { return v->DisplayBeginLine; },
               [](V* v, Integer n) { v->DisplayBeginLine = n; })
        .Default(-1);
    p.Property("DisplayEndLine", [](const V* v) { return v->DisplayEndLine; },
               [](V* v, Integer n) { v->DisplayEndLine = n; })
        .Default(-1);
    p.Property("ExpressionDelimiters", [](const V* v) { return v->ExpressionDelimiters; },
               [](V* v, const AnsiString& d) { v->ExpressionDelimiters = d; });
    p.Property("OnBeforeCalc", &V::OnBeforeCalc, &V::SetOnBeforeCalc);
    p.Property("OnAfterCalc", &V::OnAfterCalc, &V::SetOnAfterCalc);
    p.Property("OnPreviewClick", &V::OnPreviewClick, &V::SetOnPreviewClick);
}

// Adds the options from PublishTextOptions: rotation, font scaling, wrapping, repeated options,
// export as number and DataField, the first line of Memo.
void TQmMemoView::Published(TPublished<TQmMemoView>& p) { PublishTextOptions(p); }
