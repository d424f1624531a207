// The calendar's option objects and dated-item collections.
#include "stringgrid/calendar/PlannerCalOptions.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winnls.h"
#include "platform/ui/dialogs.h"
#include "stringgrid/calendar/PlannerCal.h"

namespace {

// Calls the handler only when one is assigned, so every setter below can fire its change event
// without checking first.
void Fire(const TNotifyEvent& event, TObject* sender) {
    if (event) event(sender);
}

// Property names in Monday-first order, indexed by day − 1 to match TNameOfDays::Name; kMonthNames
// is indexed by month − 1 in the same way.
constexpr const char* kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

}  // namespace

// Overwrites every caption with the locale's name, including captions that were edited, then fires
// one change event for the whole set.
void TCalendarNames::SetDefaultNames() {
    for (std::size_t i = 0; i < names_.size(); ++i) names_[i] = LocaleName(i);
    Fire(onChange_, this);
}

// Turning the switch off keeps the current captions and fires nothing; only turning it on reloads
// the names and reports a change.
void TCalendarNames::SetUseIntlNames(bool value) {
    useIntlNames_ = value;
    if (value) SetDefaultNames();
}

// Fires a change on every call, even when the value is unchanged.
void TCalendarNames::SetAt(std::size_t index, const AnsiString& value) {
    names_[index] = value;
    Fire(onChange_, this);
}

TNameOfDays::TNameOfDays() : TCalendarNames(7) { SetDefaultNames(); }

// Indexes 8..14 fold onto 1..7: for example, index 9 gives (9 − 1) % 7 + 1 = 2, which is Tuesday.
AnsiString TNameOfDays::GetDayName(int index) const {
    if (index < 1 || index > 14) return "";
    return Name((index - 1) % 7 + 1);
}

// The empty-caption test must come first: for an invalid index GetDayName returns "", and `day`
// would then be negative (index 0 gives −1). Otherwise index 9 gives day 1 (Tuesday), and the
// locale's shortest name is looked up only while the caption still equals the locale's short name.
// The LOCALE_SSHORTESTDAYNAME constants run Monday to Sunday, so adding `day` selects the weekday,
// and the caption serves as the fallback.
AnsiString TNameOfDays::ShortestDayName(int index) const {
    const AnsiString caption = GetDayName(index);
    const int day = (index - 1) % 7;  // 0 = Monday
    if (caption.empty() || caption != LocaleName(std::size_t(day))) return caption;
    return GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SSHORTESTDAYNAME1 + Cardinal(day), caption);
}

// The locale lists Sunday first.
AnsiString TNameOfDays::LocaleName(std::size_t index) const { return ShortDayNames[(index + 1) % 7]; }

// Registers seven properties, one per weekday. Each lambda captures its own day number, so
// "Wednesday" reads and writes Name(3).
void TNameOfDays::Published(TPublished<TNameOfDays>& p) {
    for (int day = 1; day <= 7; ++day)
        p.Property(
            kDayNames[day - 1], [day](const TNameOfDays* o) { return o->Name(day); },
            [day](TNameOfDays* o, const AnsiString& v) { o->SetName(day, v); });
    p.Property("UseIntlNames", &TNameOfDays::UseIntlNames, &TNameOfDays::SetUseIntlNames).Default(true);
}

TNameOfMonths::TNameOfMonths() : TCalendarNames(12) { SetDefaultNames(); }

AnsiString TNameOfMonths::GetMonthName(int month) const {
    if (month < 1 || month > 12) return "";
    return Name(month);
}

// SetDefaultNames passes 0..11 here, so index 0 is January.
AnsiString TNameOfMonths::LocaleName(std::size_t index) const { return ShortMonthNames[index]; }

void TNameOfMonths::Published(TPublished<TNameOfMonths>& p) {
    for (int month = 1; month <= 12; ++month)
        p.Property(
            kMonthNames[month - 1], [month](const TNameOfMonths* o) { return o->Name(month); },
            [month](TNameOfMonths* o, const AnsiString& v) { o->SetName(month, v); });
    p.Property("UseIntlNames", &TNameOfMonths::UseIntlNames, &TNameOfMonths::SetUseIntlNames).Default(true);
}

// Shared by the three day fields. A refused value shows the dialog and leaves both the field and
// the event untouched. The day is checked alone, not against the month, so 31 is accepted with
// month 2.
void TYearStartAt::SetDay(int& field, int value) {
    if (!ValidDay(value)) {
        MessageDlg("Invalid day. Should be in [1..31]", mtError, TMsgDlgButtons{mbOK});
        return;
    }
    field = value;
    Changed();
}

void TYearStartAt::SetMonth(int& field, int value) {
    if (!ValidMonth(value)) {
        MessageDlg("Invalid month. Should be in [1..12]", mtError, TMsgDlgButtons{mbOK});
        return;
    }
    field = value;
    Changed();
}

// Reports a change even when the flag is already set to the value.
void TYearStartAt::SetISOWeekNumber(bool value) {
    isoWeekNumber_ = value;
    Changed();
}

// Only fires OnChange; unlike the bounds and glyphs, it does not invalidate the owner.
void TYearStartAt::Changed() { Fire(onChange_, this); }

void TYearStartAt::Published(TPublished<TYearStartAt>& p) {
    p.Property("StartDay", &TYearStartAt::StartDay, &TYearStartAt::SetStartDay).Default(1);
    p.Property("StartMonth", &TYearStartAt::StartMonth, &TYearStartAt::SetStartMonth).Default(1);
    p.Property("PrevYearStartDay", &TYearStartAt::PrevYearStartDay, &TYearStartAt::SetPrevYearStartDay).Default(1);
    p.Property("PrevYearStartMonth", &TYearStartAt::PrevYearStartMonth, &TYearStartAt::SetPrevYearStartMonth).Default(1);
    p.Property("NextYearStartDay", &TYearStartAt::NextYearStartDay, &TYearStartAt::SetNextYearStartDay).Default(1);
    p.Property("NextYearStartMonth", &TYearStartAt::NextYearStartMonth, &TYearStartAt::SetNextYearStartMonth).Default(1);
    p.Property("ISOWeekNumber", &TYearStartAt::ISOWeekNumber, &TYearStartAt::SetISOWeekNumber).Default(false);
}

// Each part is stored without validation, truncated to 16 bits, and the owner is repainted.
// Whether the parts form a date is decided later by InForce.
void TMinMaxDate::SetDay(Integer value) {
    day_ = std::int16_t(value);
    Changed();
}

void TMinMaxDate::SetMonth(Integer value) {
    month_ = std::int16_t(value);
    Changed();
}

void TMinMaxDate::SetYear(Integer value) {
    year_ = std::int16_t(value);
    Changed();
}

void TMinMaxDate::SetUse(bool value) {
    use_ = value;
    Changed();
}

TDateTime TMinMaxDate::Date() const { return EncodeDate(Word(year_), Word(month_), Word(day_)); }

// The zero defaults fail at once, so an unset bound never reaches TryEncodeDate. A part such as 31
// February fails inside TryEncodeDate, so the bound is ignored instead of raising as Date() would.
bool TMinMaxDate::InForce() const {
    TDateTime date;
    return use_ && year_ > 0 && month_ > 0 && day_ > 0 && TryEncodeDate(Word(year_), Word(month_), Word(day_), date);
}

// The only reaction to a change is a repaint of the owner; this class has no change event.
void TMinMaxDate::Changed() {
    if (owner_) owner_->Invalidate();
}

void TMinMaxDate::Published(TPublished<TMinMaxDate>& p) {
    p.Property("Day", &TMinMaxDate::Day, &TMinMaxDate::SetDay).Default(0);
    p.Property("Month", &TMinMaxDate::Month, &TMinMaxDate::SetMonth).Default(0);
    p.Property("Year", &TMinMaxDate::Year, &TMinMaxDate::SetYear).Default(0);
    p.Property("Use", &TMinMaxDate::Use, &TMinMaxDate::SetUse).Default(false);
}

TCalGlyphs::TCalGlyphs(TPlannerCalendar* owner)
    : owner_(owner),
      nextMonth_(std::make_unique<TBitmap>()),
      prevMonth_(std::make_unique<TBitmap>()),
      nextYear_(std::make_unique<TBitmap>()),
      prevYear_(std::make_unique<TBitmap>()) {
    // Hooking each owned bitmap's own change event means edits made directly through the returned
    // pointers also reach onChange_.
    for (TBitmap* glyph : {nextMonth_.get(), prevMonth_.get(), nextYear_.get(), prevYear_.get()})
        glyph->SetOnChange(TNotifyEvent(this, &TCalGlyphs::GlyphChanged));
}

TCalGlyphs::~TCalGlyphs() = default;

// Copies through the setters, so the owner is invalidated once per glyph. A source of any other
// type leaves the glyphs as they were.
void TCalGlyphs::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TCalGlyphs*>(source);
    if (!other) return;
    SetNextMonth(other->NextMonth());
    SetPrevMonth(other->PrevMonth());
    SetNextYear(other->NextYear());
    SetPrevYear(other->PrevYear());
}

// Copies the picture into the owned bitmap, so the pointers returned by the getters stay valid.
void TCalGlyphs::SetGlyph(TBitmap& glyph, TBitmap* value) {
    glyph.Assign(value);
    if (owner_) owner_->Invalidate();
}

void TCalGlyphs::GlyphChanged(TObject* /*sender*/) { Fire(onChange_, this); }

void TCalGlyphs::Published(TPublished<TCalGlyphs>& p) {
    p.Property("NextMonth", &TCalGlyphs::NextMonth, &TCalGlyphs::SetNextMonth);
    p.Property("PrevMonth", &TCalGlyphs::PrevMonth, &TCalGlyphs::SetPrevMonth);
    p.Property("NextYear", &TCalGlyphs::NextYear, &TCalGlyphs::SetNextYear);
    p.Property("PrevYear", &TCalGlyphs::PrevYear, &TCalGlyphs::SetPrevYear);
}

// dayOfWeek runs 1 = Sunday .. 7 = Saturday and is stored at dayOfWeek − 1.
void TWeekDays::Set(int dayOfWeek, bool value) {
    days_[std::size_t(dayOfWeek - 1)] = value;
    Fire(onChanged_, this);
}

// The names are Sunday-first to match DayOfWeek numbering. Days 1 and 7 default to true, the same
// as the days_ initializer.
void TWeekDays::Published(TPublished<TWeekDays>& p) {
    static constexpr const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int day = 1; day <= 7; ++day)
        p.Property(
             names[day - 1], [day](const TWeekDays* o) { return o->Has(day); },
             [day](TWeekDays* o, bool v) { o->Set(day, v); })
            .Default(day == 1 || day == 7);
}

// Shared by the four browser switches; fires even when the value is unchanged.
void TCalendarBrowsers::Store(bool& field, bool value) {
    field = value;
    Fire(onChange_, this);
}

void TCalendarBrowsers::Published(TPublished<TCalendarBrowsers>& p) {
    p.Property("PrevMonth", &TCalendarBrowsers::PrevMonth, &TCalendarBrowsers::SetPrevMonth).Default(true);
    p.Property("PrevYear", &TCalendarBrowsers::PrevYear, &TCalendarBrowsers::SetPrevYear).Default(true);
    p.Property("NextMonth", &TCalendarBrowsers::NextMonth, &TCalendarBrowsers::SetNextMonth).Default(true);
    p.Property("NextYear", &TCalendarBrowsers::NextYear, &TCalendarBrowsers::SetNextYear).Default(true);
}

// While the item still belongs to a collection, its day is asked to repaint as it leaves, unless
// the collection is locked.
TSelDateItem::~TSelDateItem() {
    if (Collection()) Changed();
}

// Only the shape goes through a setter, so one repaint request is made, for the already copied
// date. The fields after it are copied silently.
void TSelDateItem::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TSelDateItem*>(source);
    if (!other) return TCollectionItem::Assign(source);
    color_ = other->color_;
    date_ = other->date_;
    hint_ = other->hint_;
    SetShape(other->shape_);
    fontColor_ = other->fontColor_;
    itemObject_ = other->itemObject_;
    tag_ = other->tag_;
}

// Setting an equal date returns early with no repaint; the other setters always report a change.
void TSelDateItem::SetDate(TDateTime value) {
    if (value == date_) return;
    date_ = value;
    Changed();
}

void TSelDateItem::SetHint(const AnsiString& value) {
    hint_ = value;
    Changed();
}

void TSelDateItem::SetColor(TColor value) {
    color_ = value;
    Changed();
}

void TSelDateItem::SetShape(TEventShape value) {
    shape_ = value;
    Changed();
}

void TSelDateItem::SetFontColor(TColor value) {
    fontColor_ = value;
    Changed();
}

// Per-day repaints are skipped while the collection is locked; EndUpdate then repaints the whole
// owner once.
void TSelDateItem::Changed() {
    auto* items = dynamic_cast<TSelDateItems*>(Collection());
    if (items && items->UpdateCount() == 0) items->DateChanged(date_);
}

// Example: a = 1.5, b = 5.2, first = 3, last = 4 gives steps = 3 (1.5, 2.5, 3.5, 4.5), from =
// ceil(1.5) = 2 and to = min(3, ceil(3.5) − 1) = 3, so a = 3.5 and b = 4.5. b is set first because
// it is computed from the original a.
bool ClipDayRange(TDateTime& a, TDateTime& b, TDateTime first, TDateTime last) {
    if (b < a) std::swap(a, b);
    const double steps = std::floor(b - a);
    const double from = std::max(0.0, std::ceil(first - a));
    const double to = std::min(steps, std::ceil(last + 1 - a) - 1);
    if (from > to) return false;
    b = a + to;
    a += from;
    return true;
}

TSelDateItems::TSelDateItems(TCustomCalendarPanel* owner, TCollectionItemClass itemClass)
    : TCollection(itemClass), owner_(owner) {}

// Without an owner, the item keeps the defaults black, circle and black.
TSelDateItem* TSelDateItems::Add() {
    auto* item = static_cast<TSelDateItem*>(TCollection::Add());
    if (owner_) {
        item->SetColor(owner_->EventMarkerColor());
        item->SetShape(owner_->EventMarkerShape());
        item->SetFontColor(owner_->EventDayColor());
    }
    return item;
}

// A linear scan comparing truncated days, returning the first match in collection order; 10.25 and
// 10.9 count as the same day.
int TSelDateItems::IndexOfDate(TDateTime date) const {
    const double day = std::trunc(date);
    for (int i = 0; i < Count(); ++i)
        if (std::trunc(Items(i)->Date()) == day) return i;
    return -1;
}

TSelDateItem* TSelDateItems::FindDate(TDateTime date) const {
    const int index = IndexOfDate(date);
    return index < 0 ? nullptr : Items(index);
}

// Steps keep a's time of day and stop once past b. For a = 1.5 and b = 3.2 the walk visits 1.5 and
// 2.5, but not day 3.
template <class Each>
void TSelDateItems::ForEachDay(TDateTime a, TDateTime b, Each each) {
    if (b < a) std::swap(a, b);
    for (TDateTime day = a; day <= b; day += 1) each(day);
}

// One slot per whole day from a's key to b's key, which covers every key the walk can produce.
// Items outside the range are skipped, and only a day's first item is kept, as IndexOfDate would
// return it.
TSelDateItems::TDayIndex TSelDateItems::FirstItemOfEachDay(TDateTime a, TDateTime b) const {
    if (b < a) std::swap(a, b);
    TDayIndex index;
    index.firstDay = DayKey(a);
    const Int64 lastDay = DayKey(b);
    index.items.assign(std::size_t(lastDay - index.firstDay + 1), nullptr);
    for (int i = 0; i < Count(); ++i) {
        const Int64 day = DayKey(Items(i)->Date());
        if (day < index.firstDay || day > lastDay) continue;
        TSelDateItem*& first = index.items[std::size_t(day - index.firstDay)];
        if (!first) first = Items(i);
    }
    return index;
}

// A walk that crosses zero can land twice on the same truncated day (−0.5 and 0.5 both give 0), so
// recording the new item stops the second step from adding another.
TSelDateItem* TSelDateItems::AddDay(TDayIndex& index, TDateTime day) {
    TSelDateItem* item = Add();
    item->SetDate(day);
    index.At(day) = item;
    return item;
}

// Only days without an item get one; existing items are left untouched.
void TSelDateItems::AddRange(TDateTime a, TDateTime b) {
    TDayIndex index = FirstItemOfEachDay(a, b);
    ForEachDay(a, b, [&](TDateTime day) {
        if (!index.At(day)) AddDay(index, day);
    });
}

// Existing days keep their shape and colour; new items get the given ones on top of Add's owner
// defaults.
void TSelDateItems::AddEventRange(TEventShape shape, TColor color, TDateTime a, TDateTime b) {
    TDayIndex index = FirstItemOfEachDay(a, b);
    ForEachDay(a, b, [&](TDateTime day) {
        if (index.At(day)) return;
        TSelDateItem* item = AddDay(index, day);
        item->SetShape(shape);
        item->SetColor(color);
    });
}

// The first item of each day the walk from a to b meets goes. The days met
// are one run of whole days (truncation moves by 0 or 1 a step), so the
// items are judged in one pass whatever the span, and deleted from the
// last: the collection then moves only the items after each.
void TSelDateItems::DeleteRange(TDateTime a, TDateTime b) {
    if (b < a) std::swap(a, b);
    // The last day is taken from the walk's last step, not from b: for a = 1.5 and b = 3.2 the
    // last step is 2.5, so day 3 survives, as in ForEachDay.
    const Int64 first = DayKey(a), last = DayKey(a + std::floor(b - a));
    std::unordered_set<Int64> days;
    std::vector<TSelDateItem*> going;
    for (int i = 0; i < Count(); ++i) {
        const Int64 day = DayKey(Items(i)->Date());
        // insert().second is true only for a day's first item, so later items on the same day
        // stay.
        if (day >= first && day <= last && days.insert(day).second) going.push_back(Items(i));
    }
    // Each deletion runs the item's destructor, which requests its day's repaint unless the
    // collection is locked.
    for (auto item = going.rbegin(); item != going.rend(); ++item) delete *item;
}

// An empty existing hint takes the new hint without a leading carriage return. Shape and colour
// are overwritten on old and new items alike.
void TSelDateItems::AddEventRangeWithHint(const AnsiString& hint, TEventShape shape, TColor color, TDateTime a,
                                          TDateTime b) {
    TDayIndex index = FirstItemOfEachDay(a, b);
    ForEachDay(a, b, [&](TDateTime day) {
        TSelDateItem* item = index.At(day);
        if (item) {
            item->SetHint(item->Hint().empty() ? hint : item->Hint() + "\r" + hint);
        } else {
            item = AddDay(index, day);
            item->SetHint(hint);
        }
        item->SetShape(shape);
        item->SetColor(color);
    });
}

void TSelDateItems::BeginUpdate() {
    ++lock_;
    TCollection::BeginUpdate();
}

// An unmatched call returns without touching the base count. The repaint happens only when the
// count returns to zero and there is an owner.
void TSelDateItems::EndUpdate() {
    if (lock_ == 0) return;
    --lock_;
    TCollection::EndUpdate();
    if (lock_ == 0 && owner_) owner_->RepaintAll();
}

// Any day repaints skipped while the collection was locked stay undone until something else
// repaints the owner.
void TSelDateItems::ReleaseUpdate() {
    if (lock_ == 0) return;
    --lock_;
    TCollection::EndUpdate();
}

// Skipped while hidden or before the owner has a window.
void TSelDateItems::DateChanged(TDateTime date) {
    if (visible_ && owner_ && owner_->HandleAllocated()) owner_->RepaintDate(date);
}

// Fires onChange after every base Update, whichever item caused it.
void TSelDateItems::Update(TCollectionItem* item) {
    TCollection::Update(item);
    Fire(onChange_, this);
}
