// The calendar units' date parts: a date taken apart once.
//
// The dates a calendar shows run from 1 January of year 1 to 31 December
// 9999. A month view at either end shows days beyond (the neighbouring
// months' days, a week number counted from a year start outside), and a
// step may reach for one. The Gregorian calendar repeats every 400 years
// (146,097 days, whole weeks), so such a day is the same day of a year
// inside the range moved by whole cycles: it compares, counts, falls on its
// weekday and takes its parts as it would in a calendar without ends.
#pragma once

#include "platform/rtl/datetime.h"

namespace plannercal {

struct Ymd {
    Word year = 0, month = 0, day = 0;
};

inline constexpr int kDaysIn400Years = 146097;

inline TDateTime FirstCalendarDay() { return EncodeDate(1, 1, 1); }
inline TDateTime LastCalendarDay() { return EncodeDate(9999, 12, 31); }

// The year inside the range that `year` repeats.
inline int YearOfSameCycle(int year) {
    const int shift = year < 1 ? (400 - year) / 400 : year > 9999 ? -((year - 9600) / 400) : 0;
    return year + 400 * shift;
}

// The whole cycles `date` lies past the range (negative before it).
inline int CyclesOutside(TDateTime date) {
    int cycles = 0;
    for (const double first = FirstCalendarDay(); date < first; date += kDaysIn400Years) --cycles;
    for (const double past = LastCalendarDay() + 1; date >= past; date -= kDaysIn400Years) ++cycles;
    return cycles;
}

inline Ymd Decode(TDateTime date) {
    const int cycles = CyclesOutside(date);
    Ymd d;
    DecodeDate(date - double(cycles) * kDaysIn400Years, d.year, d.month, d.day);
    d.year = Word(d.year + 400 * cycles);
    return d;
}

inline int Weekday(TDateTime date) { return DayOfWeek(date - double(CyclesOutside(date)) * kDaysIn400Years); }

inline TDateTime EncodeDateOfAnyYear(int year, Word month, Word day) {
    const int inside = YearOfSameCycle(year);
    return EncodeDate(Word(inside), month, day) + double(year - inside) / 400 * kDaysIn400Years;
}

}  // namespace plannercal
