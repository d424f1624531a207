// DoDragDrop between two windows of the program under synthetic mouse
// input, the target table, and a drop from another program as MIME data.
#include "platform/ui/oledragdrop.h"

#include "control_fixture.h"
#include "files_data_object.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/controls.h"

namespace {

// Offers one text as CF_TEXT.
class TTextData : public TInterfacedObject, public IDataObject {
public:
    // Keeps the text; GetData builds a new global block from it on each call, and the receiver
    // releases that block, as TTarget::Drop does with ReleaseStgMedium.
    explicit TTextData(AnsiString text) : text_(std::move(text)) {}
    // Only the clipboard format is checked through QueryGetData, so a CF_TEXT request gets an
    // HGLOBAL whatever storage kind its FORMATETC names.
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = NewTextBlock(text_);
        return S_OK;
    }
    HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(const FORMATETC* format) override {
        return format->cfFormat == CF_TEXT ? S_OK : DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(const FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    // Clears the out parameter so the caller is not left holding an earlier enumerator.
    HRESULT EnumFormatEtc(DWORD, std::shared_ptr<IEnumFORMATETC>& formats) override {
        formats = nullptr;
        return E_NOTIMPL;
    }
    HRESULT DAdvise(const FORMATETC*, DWORD, std::shared_ptr<IInterface>, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(std::shared_ptr<IInterface>&) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    AnsiString text_;
};

// The usual source: Escape cancels, the left button's release drops.
class TSource : public TInterfacedObject, public IDropSource {
public:
    // Escape is tested before the buttons, so it cancels even while the left button is still held;
    // releasing the button ends the drag with a drop.
    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
    }
    // Every effect shown is kept, so the first feedback over the source (no target) and the last
    // one over the target can both be checked.
    HRESULT GiveFeedback(DWORD effect) override {
        feedback.push_back(effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    std::vector<DWORD> feedback;
};

// Logs its calls; copies with Ctrl, else moves; reads the text dropped.
class TTarget : public TInterfacedObject, public IDropTarget {
public:
    // Ctrl gives copy, otherwise move; Drag presses no Ctrl, so the feedback ends as
    // DROPEFFECT_MOVE.
    HRESULT DragEnter(IDataObject*, DWORD keys, POINTL, DWORD* effect) override {
        log.push_back("enter");
        *effect = keys & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
        return S_OK;
    }
    HRESULT DragOver(DWORD keys, POINTL, DWORD* effect) override {
        // Repeated DragOver calls collapse into one "over" entry, so the log does not depend on
        // how many moves arrive; it relies on DragEnter having logged first.
        if (log.back() != "over") log.push_back("over");
        *effect = keys & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
        return S_OK;
    }
    HRESULT DragLeave() override {
        log.push_back("leave");
        return S_OK;
    }
    // Reports copy whatever keys are held, which is why DoDragDrop returns DROPEFFECT_COPY though
    // the last feedback was move.
    HRESULT Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
        log.push_back("drop");
        at = {point.x, point.y};
        FORMATETC format{CF_TEXT};
        STGMEDIUM medium;
        if (data->GetData(&format, &medium) == S_OK) {
            // The text is copied into the AnsiString before the block is unlocked and released.
            dropped = static_cast<const char*>(GlobalLock(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
            ReleaseStgMedium(&medium);
        }
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    std::vector<std::string> log;
    AnsiString dropped;
    POINT at{};
};

// A target that cannot open what is dropped on it the first time.
class TFailingTarget : public TTarget {
public:
    HRESULT Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override {
        // failures starts at 1: the first call sees 1 > 0 and throws, leaving 0; later calls see 0
        // or less and drop normally.
        if (failures-- > 0) throw Exception("Cannot open file");
        return TTarget::Drop(data, keys, point, effect);
    }
    int failures = 1;
};

class OleDragDropTest : public ControlTest {
protected:
    // targetPanel is registered, not inner, so a drop over inner has to be routed to its
    // registered ancestor; DoDragDrop runs inside the source's mouse-down handler and fills result
    // and effect when it returns.
    void SetUp() override {
        ControlTest::SetUp();
        form = NewForm(400, 200);
        source = Place<TPanel>(form, 0, 0, 150, 150);
        targetPanel = Place<TPanel>(form, 200, 0, 150, 150);
        inner = Place<TPanel>(targetPanel, 10, 10, 50, 50);
        form->Show();
        ProcessMessages();
        ASSERT_EQ(RegisterDragDrop(targetPanel->Handle(), target), S_OK);
        source->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int, int) {
            result = DoDragDrop(std::make_shared<TTextData>("dragged"), dropSource,
                                DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
        });
    }
    void TearDown() override {
        RevokeDragDrop(targetPanel->Handle());
        ControlTest::TearDown();
    }
    // Press and move inside the source first (no target, so DROPEFFECT_NONE), then two moves over
    // inner raise DragEnter and DragOver; release happens one pixel right of over, so {5,5} drops
    // at {6,5} in inner's client coordinates.
    void Drag(POINT over, bool escape = false) {
        SimulateMouseButton(source->Handle(), {20, 20}, VK_LBUTTON, true);
        SimulateMouseMove(source->Handle(), {40, 20});
        SimulateMouseMove(inner->Handle(), over);
        SimulateMouseMove(inner->Handle(), {over.x + 1, over.y});
        if (escape) SimulateKey(VK_ESCAPE, true);
        SimulateMouseButton(inner->Handle(), {over.x + 1, over.y}, VK_LBUTTON, false);
        ProcessMessages();
    }
    TForm* form = nullptr;
    TPanel *source = nullptr, *targetPanel = nullptr, *inner = nullptr;
    std::shared_ptr<TTarget> target = std::make_shared<TTarget>();
    std::shared_ptr<TSource> dropSource = std::make_shared<TSource>();
    HRESULT result = 0;
    // Starts at 99 so the tests can tell that DoDragDrop wrote the effect.
    DWORD effect = 99;
};

TEST_F(OleDragDropTest, DropsOnTheRegisteredAncestorOfTheWindowUnderTheCursor) {
    Drag({5, 5});
    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(target->log, (std::vector<std::string>{"enter", "over", "drop"}));
    EXPECT_EQ(target->dropped, "dragged");
    // Drop receives screen coordinates, so the expected client point is converted before
    // comparing.
    POINT expected{6, 5};
    ClientToScreen(inner->Handle(), &expected);
    EXPECT_EQ(target->at.x, expected.x);
    EXPECT_EQ(dropSource->feedback.front(), DROPEFFECT_NONE) << "over the source: no target";
    EXPECT_EQ(dropSource->feedback.back(), DROPEFFECT_MOVE);
}

TEST_F(OleDragDropTest, EscapeCancelsAndTheTargetIsLeft) {
    Drag({5, 5}, true);
    // Lets go of the Escape key that Drag left pressed.
    SimulateKey(VK_ESCAPE, false);
    ProcessMessages();
    EXPECT_EQ(result, DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(target->log, (std::vector<std::string>{"enter", "over", "leave"}));
}

// The panel registered in SetUp is refused a second registration, and inner cannot be revoked even
// though its parent is registered.
TEST_F(OleDragDropTest, RegistrationRules) {
    EXPECT_EQ(RegisterDragDrop(targetPanel->Handle(), target), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(RegisterDragDrop(0, target), DRAGDROP_E_INVALIDHWND);
    EXPECT_EQ(RevokeDragDrop(inner->Handle()), DRAGDROP_E_NOTREGISTERED);
}

// Reads every format of a drop from another program.
class TFormatsTarget : public TTarget {
public:
    // Each offered format is read as an HGLOBAL and copied at its full GlobalSize, so CF_TEXT "ab"
    // arrives as three bytes with its terminating zero; any failed read ends the drop with
    // E_UNEXPECTED.
    HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        std::shared_ptr<IEnumFORMATETC> formats;
        EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, formats), S_OK);
        FORMATETC format;
        while (formats->Next(1, &format, nullptr) == S_OK) {
            STGMEDIUM medium;
            if (data->GetData(&format, &medium) != S_OK) return E_UNEXPECTED;
            const char* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
            blocks.emplace_back(format.cfFormat, std::string(bytes, GlobalSize(medium.hGlobal)));
            GlobalUnlock(medium.hGlobal);
            ReleaseStgMedium(&medium);
        }
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    std::vector<std::pair<CLIPFORMAT, std::string>> blocks;
};

TEST_F(OleDragDropTest, OtherProgramsDropMimeData) {
    auto formats = std::make_shared<TFormatsTarget>();
    // Revoked first, since registering a second target on the same window is refused.
    RevokeDragDrop(targetPanel->Handle());
    RegisterDragDrop(targetPanel->Handle(), formats);
    POINT at{5, 5};
    ClientToScreen(inner->Handle(), &at);
    // Of the uri-list only file: entries become CF_HDROP names, percent-decoded; the http entry is
    // left out.
    const DWORD given = DropFromOtherProgram(
        at, {{"text/plain", "ab"}, {"text/uri-list", "file:///tmp/a%20b.csv\r\nhttp://x/y\r\nfile:///tmp/c.xls\r\n"}},
        MK_CONTROL);
    EXPECT_EQ(given, DROPEFFECT_COPY);
    ASSERT_EQ(formats->blocks.size(), 3u);
    EXPECT_EQ(formats->blocks[0], (std::pair<CLIPFORMAT, std::string>{CF_TEXT, std::string("ab\0", 3)}));
    EXPECT_EQ(formats->blocks[1].first, CF_UNICODETEXT);
    const std::string& drop = formats->blocks[2].second;
    ASSERT_EQ(formats->blocks[2].first, CF_HDROP);
    DROPFILES head;
    std::memcpy(&head, drop.data(), sizeof head);
    EXPECT_TRUE(head.fWide);
    // The first name has 12 characters plus its zero, so the second starts at 13; "/tmp/c.xls"
    // ends with its zero at 23, and index 24 is the zero that ends the list.
    const auto* names = reinterpret_cast<const char16_t*>(drop.data() + head.pFiles);
    EXPECT_EQ(std::u16string(names), u"/tmp/a b.csv");
    EXPECT_EQ(std::u16string(names + 13), u"/tmp/c.xls");
    EXPECT_EQ(names[24], u'\0');
    POINT outside{5, 5};
    ClientToScreen(source->Handle(), &outside);
    // The source panel has no registered target, so an outside program's drop there gets no
    // effect.
    EXPECT_EQ(DropFromOtherProgram(outside, {{"text/plain", "ab"}}), DROPEFFECT_NONE);
}

TEST_F(OleDragDropTest, ADropThatRaisesIsShownRefusedAndTheNextDropBringsItsOwnData) {
    auto failing = std::make_shared<TFailingTarget>();
    RevokeDragDrop(targetPanel->Handle());
    RegisterDragDrop(targetPanel->Handle(), failing);
    // Queues the OK answer for the message box raised by the failing drop.
    PushModalAnswer({IDOK, {}});
    EXPECT_EQ(SimulateHostDrop(inner->Handle(), {5, 5}, {{"text/plain", "first"}}, MK_CONTROL), DROPEFFECT_NONE)
        << "the other program keeps what it offered";
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].text, "Cannot open file.");
    // The second drop's own text, not the first one's, reaches the target after the failure.
    EXPECT_EQ(SimulateHostDrop(inner->Handle(), {5, 5}, {{"text/plain", "second"}}, MK_CONTROL), DROPEFFECT_COPY);
    EXPECT_EQ(failing->dropped, "second");
    EXPECT_TRUE(form->Visible());
}

// Builds a CF_HDROP block: the DROPFILES header followed directly by the UTF-16 names, since
// pFiles is the header's size and fWide marks wide names.
std::string WideNamesBlock(const std::u16string& namesWithZeros) {
    DROPFILES head;
    head.pFiles = sizeof head;
    head.fWide = 1;
    return std::string(reinterpret_cast<const char*>(&head), sizeof head) +
           std::string(reinterpret_cast<const char*>(namesWithZeros.data()), namesWithZeros.size() * 2);
}

TEST_F(OleDragDropTest, FilesDraggedOutOfTheProgramGoAsAUriList) {
    // The length is given because of the embedded zeros: 12+1 and 11+1 units for the two names
    // plus the final zero make 26.
    const std::string block = WideNamesBlock(std::u16string(u"/tmp/a b.csv\0/tmp/维修.xls\0\0", 26));
    TMimeData carried;
    // Stands in for the host drag: keeps the MIME data handed over and reports a copy.
    SetHostDragForTesting([&](const TMimeData& data, DWORD, DWORD* taken) {
        carried = data;
        *taken = DROPEFFECT_COPY;
        return true;
    });
    source->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) {
        // Once the drag holds the mouse, the pointer leaves every window.
        SetCapture(source->Handle());
        SimulateMouseMove(source->Handle(), {-500, -500});
        result = DoDragDrop(std::make_shared<TFilesDataObject>(block), dropSource, DROPEFFECT_COPY, &effect);
    });
    SimulateMouseButton(source->Handle(), {20, 20}, VK_LBUTTON, true);
    ProcessMessages();
    SetHostDragForTesting(nullptr);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    // Each name becomes a file URI ending in CRLF; the space becomes %20 and the Chinese
    // characters their UTF-8 bytes percent-encoded.
    EXPECT_EQ(carried, (TMimeData{{"text/uri-list", "file:///tmp/a%20b.csv\r\nfile:///tmp/%E7%BB%B4%E4%BF%AE.xls\r\n"}}));
}

}  // namespace
