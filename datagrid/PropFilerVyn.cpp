/*
 * Keeps a table from target classes to property-interceptor classes, and defines interceptors for
 * forms, grid columns and grid column lists. Lookups match the exact class, never a descendant,
 * and each target has at most one interceptor. Each interceptor publishes the properties it reads
 * and writes through Published. The form interceptor takes its defaults from the live form when
 * constructed, records values as its setters are called, and applies them in AfterRead scaled to
 * the screen's pixels per inch. The column interceptors apply widths and reorder columns directly
 * on their target.
 */
#include "datagrid/PropFilerVyn.h"

#include <vector>

#include "datagrid/DBGridVyn.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/winuser.h"
#include "platform/rtl/programlong.h"

namespace {

struct Pair {
    TClass target;
    TStoragePropertyInterceptorClass interceptor;
};

// Emptied by the library's finalization, which may run from an exit handler.
std::vector<Pair>& Registry() {
    static ProgramLong<std::vector<Pair>> pairs;
    return *pairs;
}

}  // namespace

void AddReadInterceptor(TClass target, TStoragePropertyInterceptorClass interceptor) {
    // Any earlier interceptor for the same class is dropped first, so the newest registration
    // wins.
    std::erase_if(Registry(), [&](const Pair& pair) { return pair.target == target; });
    Registry().push_back({target, interceptor});
}

void RemoveReadInterceptor(TClass target, TStoragePropertyInterceptorClass interceptor) {
    // Removes the pair only when both parts match, so removing with a different interceptor class
    // leaves the registration in place.
    std::erase_if(Registry(),
                  [&](const Pair& pair) { return pair.target == target && pair.interceptor == interceptor; });
}

// Exact class identity only; a form subclass finds nothing unless it was registered itself.
TStoragePropertyInterceptorClass ReadInterceptorFor(TClass target) {
    for (const Pair& pair : Registry())
        if (pair.target == target) return pair.interceptor;
    return nullptr;
}

void RegisterStandardReadInterceptors() {
    AddReadInterceptor(TCustomForm::StaticClass(), TFormStoragePropertyInterceptor::StaticClass());
    AddReadInterceptor(TColumnVyn::StaticClass(), TColumnVynPropertyInterceptor::StaticClass());
    AddReadInterceptor(TDBGridColumnsVyn::StaticClass(), TColumnsVynPropertyInterceptor::StaticClass());
}

void ClearReadInterceptors() { Registry().clear(); }

// ---- Form placement ---------------------------------------------------------------------

void TFormStoragePropertyInterceptor::Published(TPublished<TFormStoragePropertyInterceptor>& p) {
    using C = TFormStoragePropertyInterceptor;
    p.Property("ActiveControl", &C::ActiveControl, &C::SetActiveControl).Stored(false);
    p.Property("Height", &C::Height, &C::SetHeight);
    p.Property("Left", &C::Left, &C::SetLeft);
    p.Property("PixelsPerInch", &C::PixelsPerInch, &C::SetPixelsPerInch).Stored(false);
    p.Property("Top", &C::Top, &C::SetTop);
    p.Property("Width", &C::Width, &C::SetWidth);
    p.Property("WindowState", &C::WindowState, &C::SetWindowState).Stored(false);
}

TFormStoragePropertyInterceptor::TFormStoragePropertyInterceptor(TPersistent* target)
    : TStoragePropertyInterceptor(target) {
    // Starts from the form's current normal bounds and state, so properties absent from storage
    // keep the form's present values.
    const TRect bounds = NormalBounds();
    left_ = bounds.left;
    top_ = bounds.top;
    width_ = bounds.right - bounds.left;
    height_ = bounds.bottom - bounds.top;
    if (TCustomForm* form = Form()) {
        pixelsPerInch_ = form->PixelsPerInch();
        windowState_ = form->WindowState();
        activeControl_ = form->ActiveControl();
    }
}

TRect TFormStoragePropertyInterceptor::NormalBounds() const {
    TCustomForm* form = Form();
    if (!form) return {};
    // A minimized or maximized form with a window reports its restored rectangle from the window
    // placement rather than its current size.
    if (form->WindowState() != wsNormal && form->HandleAllocated()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(form->Handle(), &placement);
        return placement.rcNormalPosition;
    }
    return {form->Left(), form->Top(), form->Left() + form->Width(), form->Top() + form->Height()};
}

// Reading Left or Top marks that a stored position arrived. AfterRead uses this to decide on
// centring.
void TFormStoragePropertyInterceptor::SetLeft(int v) {
    left_ = v;
    positionRead_ = true;
}

void TFormStoragePropertyInterceptor::SetTop(int v) {
    top_ = v;
    positionRead_ = true;
}

void TFormStoragePropertyInterceptor::AfterRead() {
    const int screen = Screen->PixelsPerInch();
    // Values are scaled from the stored pixels per inch to the screen's. For example, a width of
    // 800 stored at 96 becomes 1000 at 120.
    height_ = MulDiv(height_, screen, pixelsPerInch_);
    left_ = MulDiv(left_, screen, pixelsPerInch_);
    top_ = MulDiv(top_, screen, pixelsPerInch_);
    width_ = MulDiv(width_, screen, pixelsPerInch_);
    TCustomForm* form = Form();
    if (!form) return;
    form->SetWindowState(windowState_);
    form->SetActiveControl(activeControl_);
    // For a non-normal window only the restored rectangle is replaced, so the form keeps its
    // maximized or minimized state.
    if (form->WindowState() != wsNormal && form->HandleAllocated()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(form->Handle(), &placement);
        placement.rcNormalPosition = {left_, top_, left_ + width_, top_ + height_};
        SetWindowPlacement(form->Handle(), &placement);
    } else {
        form->SetBounds(left_, top_, width_, height_);
    }
    // A centred form switches to poDesigned only when a position was read. Otherwise centring
    // would move it away from the stored Left and Top.
    if ((form->Position() == poScreenCenter || form->Position() == poDesktopCenter) && positionRead_)
        form->SetPosition(poDesigned);
}

// ---- Columns ------------------------------------------------------------------------------

void TColumnVynPropertyInterceptor::Published(TPublished<TColumnVynPropertyInterceptor>& p) {
    p.Property("Width", &TColumnVynPropertyInterceptor::Width, &TColumnVynPropertyInterceptor::SetWidth)
        .Stored(false);
}

// Grids that auto-fit column widths take the stored width as the base for fitting rather than as
// the live width.
void TColumnVynPropertyInterceptor::SetWidth(int v) {
    auto* column = dynamic_cast<TColumnVyn*>(Target());
    if (!column) return;
    TCustomDBGridVyn* grid = column->OwnerGrid();
    if (grid && grid->AutoFitColWidths())
        column->SetAutoFitBaseWidth(v);
    else
        column->SetWidth(v);
}

void TColumnsVynPropertyInterceptor::Published(TPublished<TColumnsVynPropertyInterceptor>& p) {
    p.Property("ColumnsIndex", &TColumnsVynPropertyInterceptor::ColumnsIndex,
               &TColumnsVynPropertyInterceptor::SetColumnsIndex);
}

// For example, columns ID and NAME give "\"ID\",\"NAME\"". A target that is not a column list
// gives an empty string.
AnsiString TColumnsVynPropertyInterceptor::ColumnsIndex() const {
    auto* columns = dynamic_cast<TDBGridColumnsVyn*>(Target());
    AnsiString text;
    for (int i = 0; columns && i < columns->Count(); ++i) {
        if (i > 0) text += ",";
        text += "\"" + columns->Items(i)->FieldName() + "\"";
    }
    return text;
}

void TColumnsVynPropertyInterceptor::SetColumnsIndex(const AnsiString& v) {
    // The raw text is kept even when the target is not a column list.
    lastColumnsIndex_ = v;
    auto* columns = dynamic_cast<TDBGridColumnsVyn*>(Target());
    if (!columns) return;
    TStringList names;
    names.SetCommaText(v);
    columns->BeginUpdate();
    try {
        int index = 0;
        // Each listed name moves the first column with that exact, case-sensitive field name to
        // the next index. Unknown names are skipped, and unlisted columns follow. For example,
        // A,B,C with "C,A" becomes C,A,B.
        for (int n = 0; n < names.Count(); ++n)
            for (int i = 0; i < columns->Count(); ++i)
                if (columns->Items(i)->FieldName() == names.Strings(n)) {
                    columns->Items(i)->SetIndex(index++);
                    break;
                }
    } catch (...) {
        // EndUpdate is reached on both paths so the list never stays locked.
        columns->EndUpdate();
        throw;
    }
    columns->EndUpdate();
}
