// TSkinData's reading of a skin description: the elements, the colour
// table and the elements derived from them (combo edge and arrow, toolbar
// gradient, frame colour).
#include <algorithm>

#include "platform/gdi/sysparams.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/resources.h"
#include "platform/win/userdraw.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinColours.h"
#include "skin/WinSkinData.h"
#include "skin/WinSkinFormDraw.h"

namespace {

// Slot of the colour table that no entry of kColourKeys fills: LoadDescription writes it after
// everything else is loaded, with the colour sampled from the top frame border.
constexpr int kFrameColourIndex = 17;
// Face colour slot. It serves as the fallback for clNone entries while the colours are read. It
// also feeds the face brush, the key-colour replacement in the combo arrow, the toolbar gradient's
// top colour and the frame colour fallback.
constexpr int kFaceIndex = TSkinData::kButtonFaceIndex;
// Same slot that the ButtonText entry fills. LoadColours runs before any element is read, so the
// *Colour2 defaults of the elements take the skin's button text colour, or clBtnText when the skin
// gives none.
constexpr int kButtonTextIndex = 4;
// The size of one composed combo cell: edge and button side by side.
constexpr int kComboCellWidth = 50, kComboCellHeight = 21;
// MakeComboArrow cuts one square of this side from each state cell of the composed combo strip.
constexpr int kComboArrowSize = 17;

// One key of the [Colours] section, the slot of the colour table it fills, and the value used when
// the key is missing or empty.
struct TColourKey {
    const char* key;
    int index;
    TColor defaultValue;  // clNone: the face colour just read
};

// In the order they are read; Menubar falls back on ButtonFace, read before it.
constexpr TColourKey kColourKeys[] = {
    {"WindowText", 0, clWindowText},      {"ButtonFace", 3, clBtnFace},
    {"Scrollbar", 18, clScrollBar},       {"HilightText", 11, clHighlightText},
    {"Hilight", 12, clHighlight},         {"Menubar", 13, clNone},
    {"Menu", 16, clMenu},                 {"MenuText", 15, clMenuText},
    {"ButtonText", 4, clBtnText},         {"ButtonHilight", 5, clBtnHighlight},
    {"Buttonlight", 6, clBtnHighlight},   {"ButtonShadow", 7, clBtnShadow},
    {"ButtonDkShadow", 8, cl3DDkShadow},  {"MenuBarText", 14, clMenuText},
    {"TitleTextActive", 1, clCaptionText}, {"TitleTextNoActive", 2, clInactiveCaptionText},
};

// Sections that begin with "BUTTON" but describe push buttons.
constexpr const char* kNotCaptionButtons[] = {"BUTTON", "BUTTONS", "BUTTON.RADIO", "BUTTON.CHECKBOX"};

// compare(0, n, prefix) looks only at the first prefix.size() characters. A text shorter than the
// prefix compares unequal and yields false.
bool StartsWith(const AnsiString& text, const AnsiString& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Returns a new bitmap that the caller owns, filled by Assign from the source. Later changes to
// the copy leave the source as it was.
std::unique_ptr<TBitmap> CopyOf(TBitmap* source) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(source);
    return copy;
}

// Returns a 24-bit bitmap whose every pixel is the given colour. Pixels that later drawing leaves
// alone therefore keep that colour: the key colour in combo cells, black in the arrow strip, white
// under the toolbar gradient.
std::unique_ptr<TBitmap> FilledBitmap(int width, int height, TColor colour) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(colour);
    bitmap->Canvas()->FillRect(TRect{0, 0, width, height});
    return bitmap;
}

// A null element and an element with an empty bitmap both count as having no image. Callers can
// therefore pass optional elements straight through.
bool HasImage(const TDataSkinObject* element) { return element && !element->Bitmap->Empty(); }

}  // namespace

// A missing key gives an empty string, and every caller treats an empty value as absent.
AnsiString TSkinData::ReadString(const AnsiString& section, const AnsiString& key) const {
    AnsiString value;
    ini_->ReadString(section, key, value, "");
    return value;
}

Integer TSkinData::ReadInteger(const AnsiString& section, const AnsiString& key, Integer defaultValue) const {
    return ini_->ReadInteger(section, key, defaultValue);
}

// Only an empty value falls back on the default. Any non-empty text, even a malformed one, goes to
// ParseSkinColour.
TColor TSkinData::ReadColourValue(const AnsiString& section, const AnsiString& key, TColor defaultValue) const {
    const AnsiString text = ReadString(section, key);
    return text.empty() ? defaultValue : static_cast<TColor>(ParseSkinColour(text));
}

// Reads three keys, name+"R", name+"G" and name+"B", each defaulting to -1. If any is missing or
// negative, the whole colour falls back. Example: ActiveTextR=255, ActiveTextG=0 with no
// ActiveTextB gives clNone. Each value is narrowed to Byte, so a value of 300 becomes 44.
TColor TSkinData::ReadRGBKeys(const AnsiString& section, const AnsiString& name, TColor defaultValue) const {
    const Integer r = ReadInteger(section, name + "R", -1), g = ReadInteger(section, name + "G", -1),
                  b = ReadInteger(section, name + "B", -1);
    if (r < 0 || g < 0 || b < 0) return defaultValue;
    return static_cast<TColor>(RGB(static_cast<Byte>(r), static_cast<Byte>(g), static_cast<Byte>(b)));
}

// Only the file-name part of the value is used, and a member is read from the skin archive only
// when its extension is .bmp. An empty value, any other extension or a member that yields no bytes
// clears the bitmap, so a failed load never leaves a previous skin's image behind.
void TSkinData::LoadBitmap(TBitmap* bitmap, const AnsiString& value) {
    const AnsiString fileName = ExtractFileName(value);
    TMemoryStream member;
    if (!fileName.empty() && ExtractFileExt(fileName) == ".bmp") reader_->ReadMember(fileName, &member);
    if (member.Size() == 0) {
        bitmap->Assign(nullptr);
        return;
    }
    bitmap->LoadFromStream(&member);
}

// Each margin missing from the section becomes 0.
void TSkinData::ReadMargins(TDataSkinObject& element, const AnsiString& section) const {
    element.LeftWidth = ReadInteger(section, "LeftWidth", 0);
    element.RightWidth = ReadInteger(section, "RightWidth", 0);
    element.TopHeight = ReadInteger(section, "TopHeight", 0);
    element.BottomHeight = ReadInteger(section, "BottomHeight", 0);
}

// Returns false and leaves the element untouched when the section has no Image key. Callers turn
// that into a null element. Borders and box labels pass readFrame false, so their Frame comes only
// from SetFrameCounts or stays at its initial value. The three integer colours default to -1, the
// three *Colour2 values to the button text colour.
bool TSkinData::ReadSkinObject(TDataSkinObject& element, const AnsiString& section, bool readFrame) {
    const AnsiString image = ReadString(section, "Image");
    if (image.empty()) return false;
    element.Name = section;
    LoadBitmap(element.Bitmap.get(), image);
    element.Style = ReadInteger(section, "Style", 0);
    ReadMargins(element, section);
    if (readFrame) element.Frame = ReadInteger(section, "Frame", 0);
    element.Trans = ReadInteger(section, "Trans", 0);
    element.Tile = ReadInteger(section, "Tile", 0);
    // A Tile value above 1 becomes 0 here, so Tile=2 turns tiling off. LoadProgressObject instead
    // clamps the same value to 1.
    if (element.Tile > 1) element.Tile = 0;
    element.NormalColour = ReadInteger(section, "NormalColour", -1);
    element.MouseOverColour = ReadInteger(section, "MouseOverColour", -1);
    element.PressedColour = ReadInteger(section, "PressedColour", -1);
    element.NormalColour2 = ReadColourValue(section, "NormalColour2", Colour(kButtonTextIndex));
    element.MouseOverColour2 = ReadColourValue(section, "MouseOverColour2", Colour(kButtonTextIndex));
    element.PressedColour2 = ReadColourValue(section, "PressedColour2", Colour(kButtonTextIndex));
    return true;
}

// Null when the section has no Image key, so every optional element is tested before use.
std::unique_ptr<TDataSkinObject> TSkinData::LoadSkinObject(const AnsiString& section) {
    auto element = std::make_unique<TDataSkinObject>();
    return ReadSkinObject(*element, section, true) ? std::move(element) : nullptr;
}

// The second image is read only when secondKey has a value. Otherwise Bitmap2 keeps whatever the
// TDataSkinBorder constructor gave it.
std::unique_ptr<TDataSkinBorder> TSkinData::LoadSkinBorderObject(const AnsiString& section,
                                                                 const AnsiString& secondKey) {
    auto element = std::make_unique<TDataSkinBorder>();
    if (!ReadSkinObject(*element, section, false)) return nullptr;
    const AnsiString second = ReadString(section, secondKey);
    if (!second.empty()) LoadBitmap(element->Bitmap2.get(), second);
    return element;
}

// Uses a Bitmap key where other elements use Image, and clamps Tile with min, so Tile=5 gives 1.
// Frame is left for SetFrameCounts, which picks 1 or 2 from Style.
std::unique_ptr<TDataSkinBorder> TSkinData::LoadProgressObject(const AnsiString& section) {
    const AnsiString image = ReadString(section, "Bitmap");
    if (image.empty()) return nullptr;
    auto element = std::make_unique<TDataSkinBorder>();
    element->Name = section;
    LoadBitmap(element->Bitmap.get(), image);
    element->Style = ReadInteger(section, "Style", 0);
    ReadMargins(*element, section);
    element->Trans = ReadInteger(section, "Trans", 0);
    element->Tile = std::min(ReadInteger(section, "Tile", 0), 1);
    return element;
}

// A box label is an ordinary element plus the three background placement values, each defaulting
// to 0.
std::unique_ptr<TDataSkinBoxLabel> TSkinData::LoadBoxLabelObject(const AnsiString& section) {
    auto element = std::make_unique<TDataSkinBoxLabel>();
    if (!ReadSkinObject(*element, section, false)) return nullptr;
    element->BackgroundAlignment = ReadInteger(section, "BackgroundAlignment", 0);
    element->BackgroundLeftShift = ReadInteger(section, "BackgroundLeftShift", 0);
    element->BackgroundRightShift = ReadInteger(section, "BackgroundRightShift", 0);
    return element;
}

// Builds an element from the program's own resources under the given name, with 3-pixel margins,
// no tiling and one frame. LoadDescription uses it when the skin has no track section.
std::unique_ptr<TDataSkinObject> TSkinData::LoadBuiltinObject(const AnsiString& name) {
    KeepSkinResources();
    auto element = std::make_unique<TDataSkinObject>();
    element->Name = name;
    element->Bitmap->LoadFromResourceName(HInstance, name);
    element->LeftWidth = element->TopHeight = element->RightWidth = element->BottomHeight = 3;
    element->Tile = 0;
    element->Frame = 1;
    return element;
}

// Fills frames_[0..3] in the order Left, Right, Top, Bottom, all from the Personality section with
// keys prefixed by the side. Frame, Stretch and Trans default to 1. Stretch is clamped to at most
// 1 and becomes Tile.
void TSkinData::LoadFrameBorders() {
    static const char* const sides[] = {"Left", "Right", "Top", "Bottom"};
    for (int i = 0; i < 4; ++i) {
        const AnsiString side = sides[i];
        auto border = std::make_unique<TDataSkinBorder>();
        border->Name = "Personality";
        LoadBitmap(border->Bitmap.get(), ReadString("Personality", side));
        border->Frame = ReadInteger("Personality", side + "Frame", 1);
        border->Tile = std::min(ReadInteger("Personality", side + "Stretch", 1), 1);
        border->Trans = ReadInteger("Personality", side + "Trans", 1);
        const Integer start = ReadInteger("Personality", side + "TopHeight", 0);
        const Integer end = ReadInteger("Personality", side + "BotHeight", 0);
        // Left and Right borders run vertically, so their two extents are top and bottom heights.
        // Top and Bottom borders run horizontally, so the same keys give left and right widths.
        // Example: TopTopHeight=10 sets frames_[2]->LeftWidth to 10.
        if (i < 2) {
            border->TopHeight = start;
            border->BottomHeight = end;
        } else {
            border->LeftWidth = start;
            border->RightWidth = end;
        }
        frames_[i] = std::move(border);
    }
}

// Clears the whole table first, so slots that no key names stay 0 until set elsewhere.
// colourGiven_ records which slots the skin itself supplied rather than a system default.
void TSkinData::LoadColours() {
    colours_.fill(0);
    colourGiven_.fill(false);
    for (const TColourKey& entry : kColourKeys) {
        const AnsiString text = ReadString("Colours", entry.key);
        colourGiven_[entry.index] = !text.empty();
        // For clNone entries the fallback is whatever the face slot holds at this moment. The
        // result therefore depends on the order of kColourKeys.
        const TColor fallback = entry.defaultValue == clNone ? colours_[kFaceIndex] : entry.defaultValue;
        colours_[entry.index] = text.empty() ? fallback : static_cast<TColor>(ParseSkinColour(text));
    }
    colourList_.clear();
    // Every section whose upper-cased name begins with COLOUR, except the Colours section itself
    // (matched case-insensitively), adds one colour from its color key, in section order. A
    // section without that key adds clWindowText.
    for (int i = 0; i < sections_->Count(); ++i) {
        const AnsiString section = sections_->Strings(i);
        if (StartsWith(UpperCase(section), "COLOUR") && !SameText(section, "Colours"))
            colourList_.push_back(ReadColourValue(section, "color", clWindowText));
    }
    for (int i = 0; i < 10; ++i)
        customColours_[i] = ReadColourValue("Customcolors", "Color" + IntToStr(i), clWhite);
}

// Every section whose upper-cased name starts with BUTTON, except the four push-button names,
// becomes a caption button in section order. Three MDI buttons are then appended, always last;
// LoadMDIButtons relies on that position.
void TSkinData::LoadSystemButtons() {
    systemButtons_.clear();
    std::optional<TPoint> maximizePosition;
    for (int i = 0; i < sections_->Count(); ++i) {
        const AnsiString section = sections_->Strings(i);
        const AnsiString upper = UpperCase(section);
        if (!StartsWith(upper, "BUTTON") ||
            std::any_of(std::begin(kNotCaptionButtons), std::end(kNotCaptionButtons),
                        [&](const char* name) { return upper == name; }))
            continue;
        const Integer action = ReadInteger(section, "Action", 0);
        // A button with Action -1 is kept only when its section sets Visibility to 0 explicitly. A
        // missing Visibility reads as -1 here and drops the button.
        if (action == -1 && ReadInteger(section, "Visibility", -1) != 0) continue;

        auto button = std::make_unique<TDataSkinSysButton>();
        button->Name = upper;
        button->Action = action;
        button->Align = ReadInteger(section, "Align", 0);
        button->Xcoord = ReadInteger(section, "Xcoord", 0);
        button->Ycoord = ReadInteger(section, "Ycoord", 0);
        button->Visibility = ReadInteger(section, "Visibility", 0);
        // Visibility1 defaults to -1 for Action -1 buttons and to 0 for all others.
        button->Visibility1 = ReadInteger(section, "Visibility1", action == -1 ? -1 : 0);
        button->CombineOp = ReadInteger(section, "CombineOp", -1);
        button->Frame = ReadInteger(section, "frame", 0);
        LoadBitmap(button->Bitmap.get(), ReadString(section, "ButtonImage"));

        // An Action 1 button with Visibility 2 records its position. An Action 4 button read later
        // in section order is moved onto it. An Action 4 button read before it keeps its own
        // coordinates.
        if (button->Action == 1 && button->Visibility == 2) maximizePosition = TPoint{button->Xcoord, button->Ycoord};
        if (button->Action == 4 && maximizePosition) {
            button->Xcoord = maximizePosition->x;
            button->Ycoord = maximizePosition->y;
        }
        // Runs only when the section gave no frame count. Example: a 60×20 strip has ratio 3,
        // which is at most 3.8, so 3 frames; a 120×20 strip has ratio 6, so 6 frames. An empty
        // image and any negative Action give 6. Actions 3 and 11 also lose their bitmap in this
        // case.
        if (button->Frame == 0) {
            // Guessed from the strip's shape: three wide cells or six square ones.
            button->Frame = 6;
            const TBitmap* image = button->Bitmap.get();
            if (!image->Empty() && image->Height() > 0)
                button->Frame = static_cast<double>(image->Width()) / image->Height() <= 3.8 ? 3 : 6;
            if (button->Action < 0) button->Frame = 6;
            if (button->Action == 3 || button->Action == 11) button->Bitmap->Assign(nullptr);
        }
        systemButtons_.push_back(std::move(button));
    }
    // The MDI buttons get names MDI7 to MDI9, value 100 for Align and both visibilities, and four
    // frames. Their bitmaps stay empty until LoadMDIButtons.
    for (Integer action : {7, 8, 9}) {
        auto button = std::make_unique<TDataSkinSysButton>();
        button->Name = "MDI" + IntToStr(action);
        button->Action = action;
        button->Align = button->Visibility = button->Visibility1 = 100;
        button->Frame = 4;
        systemButtons_.push_back(std::move(button));
    }
}

// Splits the MDICONTROLS image into 12 columns of width a and gives each of the three MDI buttons
// four consecutive columns. Example: a 180-pixel-wide image gives a=15, source offsets 0, 60 and
// 120, and Xcoord values 57, 38 and 19. Without an image the MDI buttons keep empty bitmaps.
void TSkinData::LoadMDIButtons() {
    TBitmap image;
    LoadBitmap(&image, ReadString("MDICONTROLS", "Image"));
    if (image.Empty()) return;
    const int a = image.Width() / 12;
    const std::size_t first = systemButtons_.size() - 3;
    for (int i = 0; i < 3; ++i) {
        TDataSkinSysButton* button = systemButtons_[first + i].get();
        button->Bitmap->SetPixelFormat(pf24bit);
        button->Bitmap->SetSize(4 * a, image.Height());
        BitBlt(button->Bitmap->Canvas()->Handle(), 0, 0, 4 * a, image.Height(), image.Canvas()->Handle(), 4 * a * i, 0,
               SRCCOPY);
        button->Xcoord = (a + 4) * (3 - i);
    }
}

// Always creates buttons_, even when the skin has no Buttons section, because SetFrameCounts
// writes to it without a null test. The *Given flags keep apart a text colour the skin named and
// one that only fell back on button text.
void TSkinData::LoadButtons() {
    const AnsiString section = "Buttons";
    auto buttons = std::make_unique<TDataSkinButton>();
    buttons->Name = section;
    ReadMargins(*buttons, section);
    buttons->Trans = ReadInteger(section, "Trans", 0);
    LoadBitmap(buttons->Bitmap.get(), ReadString(section, "Bitmap"));
    buttons->Tile = ReadInteger(section, "Tile", 0);
    if (buttons->Tile > 1) buttons->Tile = 0;
    LoadBitmap(buttons->CheckBitmap.get(), ReadString(section, "CheckButton"));
    LoadBitmap(buttons->RadioBitmap.get(), ReadString(section, "RadioButton"));
    buttons->NormalColour = ReadInteger(section, "NormalColour", -1);
    buttons->MouseOverColour = ReadInteger(section, "MouseOverColour", -1);
    buttons->PressedColour = ReadInteger(section, "PressedColour", -1);
    buttons->RadioButtonFrame = ReadInteger(section, "RadioButtonFrame", 0);
    buttons->CheckButtonFrame = ReadInteger(section, "CheckButtonFrame", 0);
    buttons->NormalColour2Given = !ReadString(section, "NormalColour2").empty();
    buttons->MouseOverColour2Given = !ReadString(section, "MouseOverColour2").empty();
    buttons->PressedColour2Given = !ReadString(section, "PressedColour2").empty();
    buttons->NormalColour2 = ReadColourValue(section, "NormalColour2", Colour(kButtonTextIndex));
    buttons->MouseOverColour2 = ReadColourValue(section, "MouseOverColour2", Colour(kButtonTextIndex));
    buttons->PressedColour2 = ReadColourValue(section, "PressedColour2", Colour(kButtonTextIndex));
    buttons_ = std::move(buttons);
}

// Always creates title_, which SetFrameCounts also uses without a test. The margin slots carry the
// text placement: LeftWidth holds TextShift, TopHeight holds TextShiftVert and RightWidth holds
// TextRightClip. Both text colours are clNone unless all three RGB keys are present.
void TSkinData::LoadTitle() {
    const AnsiString section = "Personality";
    auto title = std::make_unique<TDataSkinTitle>();
    title->Name = section;
    LoadBitmap(title->Bitmap.get(), ReadString(section, "TextBack"));
    title->LeftWidth = ReadInteger(section, "TextShift", 0);
    title->TopHeight = ReadInteger(section, "TextShiftVert", 0);
    title->RightWidth = ReadInteger(section, "TextRightClip", 0);
    title->TextAlignment = ReadInteger(section, "TextAlignment", 0);
    title->Textbackground = ReadInteger(section, "Textbackground", 0);
    title->TXTBackleft = ReadInteger(section, "TXTBackleft", 0);
    title->TXTBackRight = ReadInteger(section, "TXTBackRight", 0);
    title->FontHeight = ReadInteger("Fonts", "FontHeight", 14);
    title->ActiveText = ReadRGBKeys(section, "ActiveText", clNone);
    title->InActiveText = ReadRGBKeys(section, "InActiveText", clNone);
    title_ = std::move(title);
}

// Resetting first means a skin without a menuBar key leaves no menu bar from an earlier load.
void TSkinData::LoadMenuBarObject() {
    menuBar_.reset();
    const AnsiString image = ReadString("Personality", "menuBar");
    if (image.empty()) return;
    menuBar_ = std::make_unique<TDataSkinObject>();
    menuBar_->Name = "Personality";
    LoadBitmap(menuBar_->Bitmap.get(), image);
    menuBar_->Tile = std::min(ReadInteger("Personality", "TileMenu", 1), 1);
    // Tiling switches of the bar's two ends, kept in the margin slots.
    menuBar_->LeftWidth = ReadInteger("Personality", "TileLeftMenu", 1);
    menuBar_->RightWidth = ReadInteger("Personality", "TileRightMenu", 1);
}

// Sets the number of state cells in each element's strip once every element is loaded. It must run
// before MakeComboEdge, which lays out one composed cell per frame of the sunk edge and draws each
// state from these counts.
void TSkinData::SetFrameCounts() {
    buttons_->Frame = 5;
    auto cellCount = [](const TBitmap* image) {
        // Assumes 13-pixel cells when the strip is shorter than 16 and 16-pixel cells otherwise,
        // with at least 4. Examples: 78×13 gives 6, 48×16 gives 3 and so 4, and an empty bitmap
        // gives 4.
        return std::max(image->Width() / (image->Height() < 16 ? 13 : 16), 4);
    };
    if (buttons_->RadioButtonFrame == 0) buttons_->RadioButtonFrame = cellCount(buttons_->RadioBitmap.get());
    if (buttons_->CheckButtonFrame == 0) buttons_->CheckButtonFrame = cellCount(buttons_->CheckBitmap.get());
    title_->Frame = 2;
    auto set = [](TDataSkinObject* element, Integer frames) {
        if (element) element->Frame = frames;
    };
    // A progress bar with a non-zero Style has one frame, otherwise two.
    if (progress_) progress_->Frame = progress_->Style != 0 ? 1 : 2;
    set(menuBar_.get(), 2);
    set(groupBoxEdge_.get(), 2);
    set(groupBox_.get(), 1);
    set(tabs_.get(), 5);
    set(statusBarEdges_.get(), 3);
    set(tabPane_.get(), 1);
    set(toolBars_.get(), 5);
    set(comboButton_.get(), 4);
    set(sunkEdge_.get(), 4);
    set(extraImages_.get(), 5);
    // The headerbar keeps the Frame it read from its section and gets 5 only when that was 0.
    if (headerbar_ && headerbar_->Frame == 0) headerbar_->Frame = 5;
    set(menuItem_.get(), 5);
    set(menuBackground_.get(), 1);
    set(scrollbar_.get(), 23);
    set(horzScroll_.get(), 4);
    set(vertScroll_.get(), 4);
    // Each of the six trackbar thumbs that the skin supplies gets five frames.
    for (auto& thumb : trackbarThumbs_) set(thumb.get(), 5);
    set(upDownHorz_.get(), 8);
    set(upDownVert_.get(), 8);
    set(horzScrollThumb_.get(), ReadInteger("HorzScrollThumb", "FrameCount", 3));
    set(vertScrollThumb_.get(), ReadInteger("VertScrollThumb", "FrameCount", 3));
}

// Needs both the sunk edge and the combo button. For each state it stretches the edge over a 50×21
// cell, draws the button at the right and any extra glyph, then opens the text hole. Example:
// SM_CXHSCROLL=17 gives buttonWidth 19, a button from x=31 to 50 and a hole from x=2 to 30.
// Afterwards the button holds the strip and the edge holds its mirror, with the margins swapped.
void TSkinData::MakeComboEdge() {
    if (!sunkEdge_ || !comboButton_) return;
    // SetFrameCounts has set Frame to 4, so the composed strip is four cells, 200 pixels wide.
    const int states = std::max(sunkEdge_->Frame, 1);
    auto composed = FilledBitmap(kComboCellWidth * states, kComboCellHeight, static_cast<TColor>(kSkinKeyColour));
    const int buttonWidth = GetSystemMetrics(SM_CXHSCROLL) + 2;
    const TRect cellRect{0, 0, kComboCellWidth, kComboCellHeight};
    const TRect buttonRect{kComboCellWidth - buttonWidth, 0, kComboCellWidth, kComboCellHeight};
    for (int state = 1; state <= states; ++state) {
        auto cell = FilledBitmap(kComboCellWidth, kComboCellHeight, static_cast<TColor>(kSkinKeyColour));
        HDC dc = cell->Canvas()->Handle();
        DrawSkinCell(dc, cellRect, sunkEdge_->Bitmap.get(), sunkEdge_->Margins(), state, sunkEdge_->Frame,
                     sunkEdge_->Trans == 1, false, false);
        DrawSkinCell(dc, buttonRect, comboButton_->Bitmap.get(), comboButton_->Margins(), state, comboButton_->Frame,
                     true, false, false);
        if (HasImage(extraImages_.get()))
            DrawSkinGlyph(dc, buttonRect, extraImages_->Bitmap.get(), state, extraImages_->Frame, true);
        // The text's hole is the key colour over the whole stretched centre:
        // a centre partly edge would be blended into the key at the hole's
        // border when a box taller than the cell stretches it.
        cell->Canvas()->FillRect(TRect{2, sunkEdge_->TopHeight, kComboCellWidth - 1 - buttonWidth,
                                       kComboCellHeight - sunkEdge_->BottomHeight});
        // State n lands at x=(n-1)*50, in the same order as the frames of the source strips.
        composed->Canvas()->Draw((state - 1) * kComboCellWidth, 0, cell.get());
    }
    comboButton_->Style = 2;
    comboButton_->TopHeight = sunkEdge_->TopHeight;
    comboButton_->BottomHeight = sunkEdge_->BottomHeight;
    comboButton_->LeftWidth = 2;
    comboButton_->RightWidth = buttonWidth + 2;
    // The strip is copied into the button before MirrorBitmap alters it in place. The composed
    // bitmap itself then moves into the sunk edge, so reversing these steps would give both
    // elements the mirrored strip.
    comboButton_->Bitmap->Assign(composed.get());
    MirrorBitmap(composed.get());
    sunkEdge_->Bitmap = std::move(composed);
    sunkEdge_->LeftWidth = buttonWidth + 2;
    sunkEdge_->RightWidth = 2;
}

// comboArrow_ is created only once and persists across loads. With no sunk edge it is the raw
// button strip with the key colour replaced by the face colour. With a composed strip it is a row
// of 17×17 squares cut from each cell. In every other case it keeps its earlier bitmap and frame
// count.
void TSkinData::MakeComboArrow() {
    if (!comboArrow_) comboArrow_ = std::make_unique<TDataSkinObject>();
    comboArrow_->Name = "ComboxArrow";
    if (!sunkEdge_ && comboButton_) {
        comboArrow_->Bitmap = CopyOf(comboButton_->Bitmap.get());
        ReplaceKeyColour(comboArrow_->Bitmap.get(), ColorToRGB(Colour(kFaceIndex)));
        comboArrow_->Frame = comboButton_->Frame;
    } else if (sunkEdge_ && comboButton_ && comboButton_->Style == 2) {
        const int states = std::max(sunkEdge_->Frame, 1);
        const int cellWidth = comboButton_->Bitmap->Width() / states;
        comboArrow_->Bitmap = FilledBitmap(kComboArrowSize * states, kComboArrowSize, clBlack);
        for (int i = 0; i < states; ++i) {
            // The source is 19 pixels left of each cell's right edge and 2 down. Example: cells 50
            // wide give x=31 for the first cell, the button's left edge when SM_CXHSCROLL is 17.
            BitBlt(comboArrow_->Bitmap->Canvas()->Handle(), i * kComboArrowSize, 0, kComboArrowSize, kComboArrowSize,
                   comboButton_->Bitmap->Canvas()->Handle(), cellWidth * (i + 1) - 19, 2, SRCCOPY);
        }
        comboArrow_->Frame = states;
    }
}

// Samples the pixel one third across and one third down the first cell of the top border. Example:
// a 90×30 image with Frame 2 has cellHeight 15, so pixel (30, 5) is read. Without a top image the
// face colour is used.
TColor TSkinData::SampleFrameColour() const {
    const TDataSkinBorder* top = FrameTop();
    if (!HasImage(top)) return Colour(kFaceIndex);
    const int cellHeight = top->Bitmap->Height() / std::max(top->Frame, 1);
    return top->Bitmap->Canvas()->Pixels(top->Bitmap->Width() / 3, cellHeight / 3);
}

// The gradient is built on first request after a load, since LoadDescription resets toolbar_.
// While noSkin_ is set, the result stays null.
TDataSkinObject* TSkinData::Toolbar() const {
    if (!toolbar_ && !noSkin_) MakeToolbarGradient();
    return toolbar_.get();
}

// Makes a 10×40 gradient from the face colour blended with white to a bottom colour taken from the
// frame sample. If the sample's saturation is above 110, the sample is blended with white by
// ((225-s)*25)/140+50; otherwise it is blended with grey. Example: s=200 gives 625/140, truncated
// to 4, plus 50, which is 54.
void TSkinData::MakeToolbarGradient() const {
    const TColor sample = SampleFrameColour();
    const Integer saturation = ColourSaturation(ColorToRGB(sample));
    COLORREF bottom = BlendColours(0x808080, sample, 150);
    if (saturation > 110) bottom = BlendColours(sample, clWhite, ((225 - saturation) * 25) / 140 + 50);
    const COLORREF top = BlendColours(Colour(kFaceIndex), clWhite, 150);
    toolbar_ = std::make_unique<TDataSkinObject>();
    toolbar_->Name = "Toolbar";
    toolbar_->Bitmap = FilledBitmap(10, 40, clWhite);
    GradientFill(toolbar_->Bitmap->Canvas()->Handle(), TRect{0, 0, 10, 40}, static_cast<TColor>(top),
                 static_cast<TColor>(bottom), true);
    toolbar_->Frame = 1;
}

// Gathers each non-null bitmap of every loaded element, including second images and check and
// radio strips, and passes the pointers to SetSkinCellImages while the elements keep owning them.
// It runs after the combo strips are composed; the toolbar gradient, built later, is not included.
void TSkinData::RegisterCellImages() {
    std::vector<TBitmap*> images;
    auto add = [&images](const std::unique_ptr<TBitmap>& bitmap) {
        if (bitmap) images.push_back(bitmap.get());
    };
    auto element = [&](TDataSkinObject* object) {
        if (!object) return;
        add(object->Bitmap);
        if (auto* border = dynamic_cast<TDataSkinBorder*>(object)) add(border->Bitmap2);
        if (auto* button = dynamic_cast<TDataSkinButton*>(object)) {
            add(button->CheckBitmap);
            add(button->RadioBitmap);
        }
    };
    for (const auto& frame : frames_) element(frame.get());
    for (const auto& button : systemButtons_) element(button.get());
    for (const auto& thumb : trackbarThumbs_) element(thumb.get());
    for (TDataSkinObject* object : std::initializer_list<TDataSkinObject*>{
             title_.get(), buttons_.get(), progress_.get(), progressChunk_.get(),
          menuBar_.get(), groupBoxEdge_.get(), groupBox_.get(), tabs_.get(), statusBarEdges_.get(), tabPane_.get(),
          toolBars_.get(), comboButton_.get(), sunkEdge_.get(), extraImages_.get(), headerbar_.get(), menuItem_.get(),
          menuBackground_.get(), scrollbar_.get(), horzScroll_.get(), vertScroll_.get(), horzScrollThumb_.get(),
          vertScrollThumb_.get(), upDownHorz_.get(), upDownVert_.get(), track_.get(), trackVert_.get(),
          comboArrow_.get()})
        element(object);
    SetSkinCellImages(images);
}

// The order is fixed. The section list comes first because colours and caption buttons scan it.
// Colours come before elements, whose text colours default from them. Caption buttons come before
// MDI buttons. Frame counts come before combo composition, and every bitmap change before
// registration. reader_ and ini_ are valid only during this call.
void TSkinData::LoadDescription(TSkinReader* reader, TQuickIni* ini) {
    reader_ = reader;
    ini_ = ini;
    sections_ = std::make_unique<TStringList>();
    ini_->ReadSections(sections_.get());
    skinName_ = ReadString("TitlebarSkin", "SkinName");
    LoadFrameBorders();
    LoadColours();
    LoadSystemButtons();
    LoadMDIButtons();
    LoadButtons();
    LoadTitle();
    progress_ = LoadProgressObject("Progress");
    progressChunk_ = LoadSkinObject("Progress.Chunk");
    LoadMenuBarObject();
    groupBoxEdge_ = LoadSkinObject("GroupBoxEdge");
    groupBox_ = LoadBoxLabelObject("GroupBox");
    tabs_ = LoadSkinBorderObject("Tabs", "Border");
    statusBarEdges_ = LoadSkinObject("StatusBarEdges");
    tabPane_ = LoadSkinObject("Tab.Pane");
    if (tabPane_) {
        // The tab pane's margins are capped at 4 each. Example: TopHeight=6 becomes 4.
        for (Integer* margin : {&tabPane_->LeftWidth, &tabPane_->TopHeight, &tabPane_->RightWidth,
                                &tabPane_->BottomHeight})
            *margin = std::min(*margin, 4);
    }
    toolBars_ = LoadSkinObject("ToolBars");
    comboButton_ = LoadSkinBorderObject("ComboButton", "****");
    sunkEdge_ = LoadSkinObject("SunkEdge");
    // Bitmap2 is a mirrored 24-bit copy of the button image as read. MakeComboEdge later replaces
    // Bitmap with the composed strip, but Bitmap2 keeps the original.
    if (HasImage(comboButton_.get())) {
        comboButton_->Bitmap2 = CopyOf(comboButton_->Bitmap.get());
        comboButton_->Bitmap2->SetPixelFormat(pf24bit);
        MirrorBitmap(comboButton_->Bitmap2.get());
    }
    extraImages_ = LoadSkinObject("ExtraImages");
    headerbar_ = LoadSkinObject("Headerbar");
    menuItem_ = LoadSkinObject("MenuItem");
    menuBackground_ = LoadSkinObject("MenuBackground");
    scrollbar_ = LoadSkinObject("Scrollbar");
    horzScroll_ = LoadSkinObject("HorzScroll");
    vertScroll_ = LoadSkinObject("VertScroll");
    horzScrollThumb_ = LoadSkinObject("HorzScrollThumb");
    vertScrollThumb_ = LoadSkinObject("VertScrollThumb");
    static const char* const thumbs[] = {"Trackbar.ThumbHorz",  "Trackbar.ThumbVert", "Trackbar.ThumbLeft",
                                         "Trackbar.ThumbRight", "Trackbar.ThumbUp",   "Trackbar.ThumbDown"};
    for (int i = 0; i < 6; ++i) trackbarThumbs_[i] = LoadSkinObject(thumbs[i]);
    upDownHorz_ = LoadSkinBorderObject("UpDown.Horz", "GlyphImage");
    upDownVert_ = LoadSkinBorderObject("UpDown.Vert", "GlyphImage");
    track_ = LoadSkinObject("Track");
    // Falls back on the built-in images, so track_ and trackVert_ are never null after a load.
    if (!track_) track_ = LoadBuiltinObject("TRACK");
    trackVert_ = LoadSkinObject("TRACKVERT");
    if (!trackVert_) trackVert_ = LoadBuiltinObject("TRACKVERT");
    SetFrameCounts();
    MakeComboEdge();
    MakeComboArrow();
    // Dropping the old gradient makes the next Toolbar() call rebuild it from the new colours.
    toolbar_.reset();
    // Fills slot 17 only now, after the frame borders are loaded and their frame counts set.
    colours_[kFrameColourIndex] = SampleFrameColour();
    // The previous skin's brush is deleted before a new one is made, so each load holds one face
    // brush.
    if (faceBrush_) DeleteObject(faceBrush_);
    faceBrush_ = CreateSolidBrush(ColorToRGB(Colour(kFaceIndex)));
    RegisterCellImages();
    sections_.reset();
    reader_ = nullptr;
    ini_ = nullptr;
    // Cleared last, so Toolbar() can build the gradient only once a description has loaded fully.
    noSkin_ = false;
}
