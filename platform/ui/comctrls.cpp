// TTabControl, TPageControl and TTabSheet over "SysTabControl32".
#include "platform/ui/comctrls.h"

#include <algorithm>

#include "platform/win/commctrl.h"

// ---- TCustomTabControl -----------------------------------------------------------------

void TCustomTabControl::Published(TPublished<TCustomTabControl>& p) {
    p.Property("MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine);
    p.Property("Style", &TCustomTabControl::Style, &TCustomTabControl::SetStyle).Default(tsTabs);
    p.Property("TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition).Default(tpTop);
}

TCustomTabControl::TCustomTabControl(TComponent* owner) : TWinControl(owner) {
    controlStyle_.Exclude(csCaptureMouse);
    controlStyle_.Include(csAcceptsControls);
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

void TCustomTabControl::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // The control's window is made from the common controls' tab class.
    CreateSubClass(params, "SysTabControl32");
    // Clipping the children keeps the tab control's painting off the pages drawn over it.
    params.Style |= WS_CLIPCHILDREN | (multiLine_ ? TCS_MULTILINE : 0);
    switch (tabPosition_) {
    case tpBottom: params.Style |= TCS_BOTTOM; break;
    // Tabs on the left or right always get the multi-line style, whatever MultiLine says.
    case tpLeft: params.Style |= TCS_VERTICAL | TCS_MULTILINE; break;
    case tpRight: params.Style |= TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE; break;
    default: break;
    }
    // tsButtons gives plain buttons, and tsFlatButtons adds the flat style to them.
    if (style_ != tsTabs) params.Style |= TCS_BUTTONS | (style_ == tsFlatButtons ? TCS_FLATBUTTONS : 0);
}

void TCustomTabControl::SetMultiLine(bool v) {
    if (multiLine_ == v) return;
    multiLine_ = v;
    // These styles are read only when the window is made, so a change recreates an existing
    // window; without one, the next CreateParams picks it up.
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

void TCustomTabControl::SetTabPosition(TTabPosition v) {
    if (tabPosition_ == v) return;
    tabPosition_ = v;
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

void TCustomTabControl::SetStyle(TTabStyle v) {
    if (style_ == v) return;
    style_ = v;
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

void TCustomTabControl::CreateWnd() {
    TWinControl::CreateWnd();
    // The tabs live in the window, so they are filled only once it exists.
    UpdateTabs();
}

void TCustomTabControl::UpdateTabs() {
    if (!HandleAllocated()) return;
    // All tabs are rebuilt from TabCaptions each time, so their number, order and text always
    // follow it.
    SendMessage(Handle(), TCM_DELETEALLITEMS, 0, 0);
    const auto captions = TabCaptions();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        TCITEM item;
        item.mask = TCIF_TEXT;
        // The captions vector lives until the loop ends, so each text outlasts the message that
        // sends it.
        item.pszText = const_cast<char*>(captions[i].c_str());
        SendMessage(Handle(), TCM_INSERTITEM, WPARAM(i), LPARAM(&item));
    }
    SendMessage(Handle(), TCM_SETCURSEL, WPARAM(InitialTab()), 0);
    // More tabs may take more rows, and the pages less room.
    Realign();
}

void TCustomTabControl::AdjustClientRect(TRect& rect) const {
    TWinControl::AdjustClientRect(rect);
    if (!HandleAllocated()) return;
    // With FALSE, the tab control shrinks the rectangle to the display area below its tabs, which
    // the children are then aligned into.
    SendMessage(const_cast<TCustomTabControl*>(this)->Handle(), TCM_ADJUSTRECT, FALSE, LPARAM(&rect));
}

int TCustomTabControl::WindowTabIndex() {
    // Without a window no tab is selected and the answer is -1.
    return HandleAllocated() ? int(SendMessage(Handle(), TCM_GETCURSEL, 0, 0)) : -1;
}

void TCustomTabControl::SelectWindowTab(int index) {
    if (HandleAllocated()) SendMessage(Handle(), TCM_SETCURSEL, WPARAM(index), 0);
}

bool TCustomTabControl::CanChange() {
    bool allow = true;
    onChanging_(this, allow);
    return allow;
}

void TCustomTabControl::Change() { onChange_(this); }

void TCustomTabControl::CNNotify(TMessage& Message) {
    const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
    // A nonzero result forbids the change, so an OnChanging that clears allow keeps the current
    // tab.
    if (header->code == TCN_SELCHANGING) Message.Result = CanChange() ? FALSE : TRUE;
    else if (header->code == TCN_SELCHANGE) Change();
}

// ---- TTabControl -----------------------------------------------------------------------

void TTabControl::Published(TPublished<TTabControl>& p) {
    p.Property("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex).Default(-1);
    p.Property("Tabs", &TTabControl::Tabs, &TTabControl::SetTabs);
    p.Property("OnChange", &TTabControl::OnChange, &TTabControl::SetOnChange);
    p.Property("OnChanging", &TTabControl::OnChanging, &TTabControl::SetOnChanging);
}

TTabControl::TTabControl(TComponent* owner) : TCustomTabControl(owner), tabs_(TStringList::Create()) {
    tabs_->SetOnChange([this](TObject*) {
        // The index is kept inside the list: with 5 tabs and index 4, deleting two tabs leaves 3
        // and index 2, and an emptied list gives -1.
        if (tabIndex_ >= tabs_->Count()) tabIndex_ = tabs_->Count() - 1;
        // A list that gains tabs while no tab is chosen selects the first.
        if (tabIndex_ < 0 && tabs_->Count() > 0) tabIndex_ = 0;
        UpdateTabs();
    });
}

// The handler is dropped first, so a change made while the list is torn down does not reach this
// control.
TTabControl::~TTabControl() { tabs_->SetOnChange(nullptr); }

std::vector<AnsiString> TTabControl::TabCaptions() const {
    std::vector<AnsiString> captions;
    for (int i = 0; i < tabs_->Count(); ++i) captions.push_back(tabs_->Strings(i));
    return captions;
}

// With a window, the window's selection counts, as the user may have changed it.
Integer TTabControl::TabIndex() { return HandleAllocated() ? WindowTabIndex() : tabIndex_; }

void TTabControl::SetTabIndex(Integer v) {
    tabIndex_ = v;
    SelectWindowTab(v);
}

void TTabControl::Change() {
    // The user's choice is copied back, so TabIndex still reports it once the window is gone.
    tabIndex_ = WindowTabIndex();
    TCustomTabControl::Change();
}

// ---- TTabSheet -------------------------------------------------------------------------

void TTabSheet::Published(TPublished<TTabSheet>& p) {
    p.Property("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl);
    p.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    controlStyle_.Include(csAcceptsControls);
    // A sheet starts hidden and fills its page control's client area; ShowActivePage shows one of
    // them.
    SetVisible(false);
    SetAlign(alClient);
}

// Leaving the page control removes this sheet from its pages, so none of them points at a freed
// sheet.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* v) {
    if (pageControl_ == v) return;
    // The sheet leaves its old control before its parent changes and joins the new one after, so
    // each control's tabs are rebuilt with the right pages.
    if (pageControl_) pageControl_->RemovePage(this);
    pageControl_ = v;
    SetParent(v);
    if (v) v->InsertPage(this);
}

void TTabSheet::SetParentComponent(TComponent* parent) {
    // A sheet streamed in with a page control as parent goes through SetPageControl, so it is also
    // entered in that control's pages.
    if (auto* pages = dynamic_cast<TPageControl*>(parent))
        SetPageControl(pages);
    else
        TWinControl::SetParentComponent(parent);
}

void TTabSheet::SetTabVisible(bool v) {
    if (tabVisible_ == v) return;
    tabVisible_ = v;
    if (pageControl_) pageControl_->UpdateTabs();
}

Integer TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    // PageIndex counts every page, hidden tabs included; a sheet not found gives the page count.
    return Integer(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// Only visible tabs are counted: with pages A and C visible and B hidden between them, C's
// TabIndex is 1 while its PageIndex is 2, and B's is -1.
Integer TTabSheet::TabIndex() const {
    if (!pageControl_ || !tabVisible_) return -1;
    Integer index = 0;
    for (TTabSheet* page : pageControl_->pages_) {
        if (page == this) return index;
        if (page->tabVisible_) ++index;
    }
    return -1;
}

void TTabSheet::TextChanged(const AnsiString& text) {
    TWinControl::TextChanged(text);
    if (pageControl_) pageControl_->UpdateTabs();
}

// ---- TPageControl ----------------------------------------------------------------------

void TPageControl::Published(TPublished<TPageControl>& p) {
    p.Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    p.Property("OnChange", &TPageControl::OnChange, &TPageControl::SetOnChange);
    p.Property("OnChanging", &TPageControl::OnChanging, &TPageControl::SetOnChanging);
}

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {}

TPageControl::~TPageControl() {
    // The sheets lose their back pointer, so their own destructors do not call RemovePage on this
    // destroyed control.
    for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
}

std::vector<AnsiString> TPageControl::TabCaptions() const {
    std::vector<AnsiString> captions;
    for (TTabSheet* page : pages_)
        if (page->TabVisible()) captions.push_back(page->Caption());
    return captions;
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    UpdateTabs();
    // The first page inserted becomes the active one.
    if (!activePage_) SetActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page) {
    // The next page is found while the removed one is still listed, as FindNextPage needs its
    // position.
    TTabSheet* next = page == activePage_ ? FindNextPage(page, true) : activePage_;
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    // When the removed page was the only one with a visible tab, the search comes back to it, and
    // no page is made active instead.
    if (next == page) next = nullptr;
    // The removed page is forgotten before the tabs are rebuilt; SetActivePage then sets the
    // chosen one.
    activePage_ = nullptr;
    UpdateTabs();
    SetActivePage(next);
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A page of another page control is refused and changes nothing.
    if (page && page->PageControl() != this) return;
    activePage_ = page;
    // A page whose tab is hidden gives -1, which leaves no tab selected.
    SelectWindowTab(page ? page->TabIndex() : -1);
    ShowActivePage();
}

void TPageControl::SetActivePageIndex(Integer index) {
    // An index outside the pages gives no active page, and every page is hidden.
    SetActivePage(index >= 0 && index < PageCount() ? pages_[std::size_t(index)] : nullptr);
}

void TPageControl::ShowActivePage() {
    if (activePage_) {
        activePage_->SetVisible(true);
        // Brought to the front so no other sheet shows above it.
        activePage_->BringToFront();
    }
    for (TTabSheet* page : pages_)
        if (page != activePage_) page->SetVisible(false);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool forward) const {
    if (pages_.empty()) return nullptr;
    const auto at = std::find(pages_.begin(), pages_.end(), current);
    // An unknown current page starts the search so that its first step goes to page 0 when forward
    // and to the last page when backward.
    std::size_t start = at == pages_.end() ? (forward ? pages_.size() - 1 : 0) : std::size_t(at - pages_.begin());
    for (std::size_t n = 1; n <= pages_.size(); ++n) {
        // Backward steps count down with wrap: with 3 pages and start 0, n = 1, 2, 3 give 2, 1, 0,
        // so the current page is tried last.
        const std::size_t i = forward ? (start + n) % pages_.size() : (start + pages_.size() - n % pages_.size()) % pages_.size();
        if (pages_[i]->TabVisible()) return pages_[i];
    }
    // No page with a visible tab gives null.
    return nullptr;
}

void TPageControl::SelectNextPage(bool forward) {
    TTabSheet* next = FindNextPage(activePage_, forward);
    // OnChanging is asked only when there is another page to go to.
    if (!next || next == activePage_ || !CanChange()) return;
    SetActivePage(next);
    // The base Change only fires OnChange; the page is already active, so reading the window's tab
    // again is not needed.
    TCustomTabControl::Change();
}

// A tab chosen in the window: its page becomes the active one.
void TPageControl::Change() {
    const int tab = WindowTabIndex();
    for (TTabSheet* page : pages_)
        if (page->TabIndex() == tab) {
            activePage_ = page;
            ShowActivePage();
        }
    TCustomTabControl::Change();
}

// ---- TMonthCalendar --------------------------------------------------------------------

void TMonthCalendar::Published(TPublished<TMonthCalendar>& p) {
    p.Property("Date", &TMonthCalendar::Date, &TMonthCalendar::SetDate);
    p.Property("AutoSize", &TMonthCalendar::AutoSize, &TMonthCalendar::SetAutoSize).Default(false);
    p.Property("OnChange", &TMonthCalendar::OnChange, &TMonthCalendar::SetOnChange);
}

// The time of day is dropped, so the calendar starts on today's date alone.
TMonthCalendar::TMonthCalendar(TComponent* owner) : TWinControl(owner), date_(std::floor(::Date())) {
    controlStyle_.Exclude(csCaptureMouse);
    SetBounds(0, 0, 191, 154);
    SetTabStop(true);
}

void TMonthCalendar::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, "SysMonthCal32");
}

void TMonthCalendar::CreateWnd() {
    TWinControl::CreateWnd();
    SetDate(date_);
    // The automatic size needs the window, so it is applied once the window exists.
    if (autoSize_) SetBounds(Left(), Top(), Width(), Height());
}

void TMonthCalendar::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    // The current bounds are set again, so the automatic size takes effect at once.
    SetBounds(Left(), Top(), Width(), Height());
}

void TMonthCalendar::SetBounds(int left, int top, int width, int height) {
    int autoWidth = width, autoHeight = height;
    // Without a window, or when the control gives no minimum, the asked size stays.
    if (autoSize_ && CanAutoSize(autoWidth, autoHeight)) {
        width = autoWidth;
        height = autoHeight;
    }
    TWinControl::SetBounds(left, top, width, height);
}

bool TMonthCalendar::CanAutoSize(int& newWidth, int& newHeight) {
    if (!HandleAllocated()) return false;
    RECT minimum{0, 0, 0, 0};
    // The control answers with the smallest rectangle that shows a whole month.
    if (!SendMessage(Handle(), MCM_GETMINREQRECT, 0, LPARAM(&minimum))) return false;
    newWidth = minimum.right - minimum.left;
    newHeight = minimum.bottom - minimum.top;
    return true;
}

TDateTime TMonthCalendar::Date() {
    if (!HandleAllocated()) return date_;
    SYSTEMTIME day;
    SendMessage(Handle(), MCM_GETCURSEL, 0, LPARAM(&day));
    // With a window, the day chosen in it is read back.
    return SystemTimeToDateTime(day);
}

void TMonthCalendar::SetDate(TDateTime v) {
    // Only the day is kept: 45000.75 is stored as 45000.
    date_ = std::floor(v);
    if (!HandleAllocated()) return;
    SYSTEMTIME day;
    DateTimeToSystemTime(date_, day);
    SendMessage(Handle(), MCM_SETCURSEL, 0, LPARAM(&day));
}

void TMonthCalendar::CNNotify(TMessage& Message) {
    if (reinterpret_cast<const NMHDR*>(Message.LParam)->code == MCN_SELCHANGE) onChange_(this);
}

// ---- TDateTimePicker -------------------------------------------------------------------

void TDateTimePicker::Published(TPublished<TDateTimePicker>& p) {
    p.Property("Checked", &TDateTimePicker::Checked, &TDateTimePicker::SetChecked).Default(true);
    p.Property("DateFormat", &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat).Default(dfShort);
    p.Property("DateMode", &TDateTimePicker::DateMode, &TDateTimePicker::SetDateMode).Default(dmComboBox);
    p.Property("Format", &TDateTimePicker::Format, &TDateTimePicker::SetFormat);
    p.Property("DateTime", &TDateTimePicker::DateTime, &TDateTimePicker::SetDateTime);
    p.Property("Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind).Default(dtkDate);
    p.Property("OnChange", &TDateTimePicker::OnChange, &TDateTimePicker::SetOnChange);
    p.Property("OnCloseUp", &TDateTimePicker::OnCloseUp, &TDateTimePicker::SetOnCloseUp);
    p.Property("OnDropDown", &TDateTimePicker::OnDropDown, &TDateTimePicker::SetOnDropDown);
    p.Property("ShowCheckbox", &TDateTimePicker::ShowCheckbox, &TDateTimePicker::SetShowCheckbox).Default(false);
}

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner), dateTime_(Now()) {
    controlStyle_.Exclude(csCaptureMouse);
    SetBounds(0, 0, 186, 21);
    SetTabStop(true);
}

void TDateTimePicker::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, "SysDateTimePick32");
    params.ExStyle |= WS_EX_CLIENTEDGE;
    if (kind_ == dtkTime) params.Style |= DTS_TIMEFORMAT;
    else if (dateFormat_ == dfLong) params.Style |= DTS_LONGDATEFORMAT;
    if (dateMode_ == dmUpDown) params.Style |= DTS_UPDOWN;
    // The none style gives the picker its check box.
    if (showCheckbox_) params.Style |= DTS_SHOWNONE;
}

void TDateTimePicker::CreateWnd() {
    TWinControl::CreateWnd();
    // The format is sent to the window, so it can only be applied after creation.
    if (!format_.empty()) SendMessage(Handle(), DTM_SETFORMAT, 0, LPARAM(format_.c_str()));
    SetDateTime(dateTime_);
}

// The value the user chose lives in the window: a window made again (this
// one's, or one around it) starts from it.
void TDateTimePicker::DestroyWnd() {
    // The value is kept only when the window goes while the picker stays; during the picker's
    // destruction it is not needed.
    if (!ComponentState().Contains(csDestroying)) dateTime_ = DateTime();
    TWinControl::DestroyWnd();
}

void TDateTimePicker::SetChecked(bool v) {
    checked_ = v;
    if (!HandleAllocated() || !showCheckbox_) return;
    if (v) {
        // Checking sends the current value again, which SetDateTime leaves valid now that checked_
        // is true.
        SetDateTime(DateTime());
    } else {
        SYSTEMTIME none{};
        // Sending no value clears the check box.
        SendMessage(Handle(), DTM_SETSYSTEMTIME, GDT_NONE, LPARAM(&none));
    }
}

void TDateTimePicker::SetDateMode(TDTDateMode v) {
    if (dateMode_ == v) return;
    dateMode_ = v;
    Recreate();
}

void TDateTimePicker::SetFormat(const AnsiString& v) {
    format_ = v;
    // An empty format sends null, which puts the control back on its own format.
    if (HandleAllocated()) SendMessage(Handle(), DTM_SETFORMAT, 0, v.empty() ? 0 : LPARAM(format_.c_str()));
}

void TDateTimePicker::SetShowCheckbox(bool v) {
    if (showCheckbox_ == v) return;
    showCheckbox_ = v;
    Recreate();
}

void TDateTimePicker::Recreate() {
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

TDateTime TDateTimePicker::DateTime() {
    if (!HandleAllocated()) return dateTime_;
    SYSTEMTIME value;
    SendMessage(Handle(), DTM_GETSYSTEMTIME, 0, LPARAM(&value));
    return SystemTimeToDateTime(value);
}

// A new value leaves the check box as it is.
void TDateTimePicker::SetDateTime(TDateTime v) {
    dateTime_ = v;
    if (!HandleAllocated()) return;
    SYSTEMTIME value;
    DateTimeToSystemTime(v, value);
    // The value is always sent as valid first, so the window holds the date.
    SendMessage(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&value));
    // Then an unchecked box is cleared again, which keeps the date while the box stays empty.
    if (showCheckbox_ && !checked_) SendMessage(Handle(), DTM_SETSYSTEMTIME, GDT_NONE, LPARAM(&value));
}

void TDateTimePicker::SetKind(TDateTimeKind v) {
    if (kind_ == v) return;
    kind_ = v;
    Recreate();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat v) {
    if (dateFormat_ == v) return;
    dateFormat_ = v;
    Recreate();
}

// The dropped calendar holds the keyboard: its Enter chooses the day and its
// Escape closes it, unseen by the form's preview and the picker's OnKeyDown
// (where an Enter that moves on would close the calendar unchosen). Tab
// still leaves the picker.
void TDateTimePicker::CNKeyDown(TMessage& Message) {
    // While the calendar is dropped, every key but Tab ends here with a result of 0 and never
    // reaches the base handling.
    if (droppedDown_ && Message.WParam != VK_TAB) {
        Message.Result = 0;
        return;
    }
    TWinControl::CNKeyDown(Message);
}

void TDateTimePicker::CNNotify(TMessage& Message) {
    switch (reinterpret_cast<const NMHDR*>(Message.LParam)->code) {
    case DTN_DROPDOWN:
        droppedDown_ = true;
        onDropDown_(this);
        break;
    case DTN_CLOSEUP:
        droppedDown_ = false;
        onCloseUp_(this);
        break;
    case DTN_DATETIMECHANGE:
        // checked_ follows the window's check box: a valid value means checked.
        if (showCheckbox_) checked_ = reinterpret_cast<const NMDATETIMECHANGE*>(Message.LParam)->dwFlags == GDT_VALID;
        onChange_(this);
        break;
    default:
        break;
    }
}
