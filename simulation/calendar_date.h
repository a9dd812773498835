#pragma once
// Dates in a table's time column: ISO 8601 text read as a day number, Julian
// day numbers named by their column, and the one rule that writes a dated
// time back as a date.
#include <cstdint>
#include <string>
#include <string_view>

/// How a table's time counts days, when it does. Every dated time is in
/// days, so that the unit "d" (and the mu that follows from it) holds.
enum class TimeDating : uint8_t {
    None,            ///< plain numbers in whatever unit the file says
    Calendar,        ///< ISO 8601 text, read as days since 2000-01-01 00:00
    Julian,          ///< a Julian Date column (jd, jd_tdb, bjd...), as written
    ModifiedJulian,  ///< a Modified Julian Date column (mjd, mjd_tt...): JD - 2400000.5
};

/// What ReadDateCell made of a cell.
enum class DateCell {
    NotDate,  ///< it does not start as a date (YYYY-MM-DD)
    Date,     ///< a date, read
    BadDate,  ///< it starts as one but is not a real date or time; see DateProblem
};

/// Reads a whole cell "YYYY-MM-DD", optionally followed by 'T' or a blank
/// and "HH:MM", ":SS" and up to six decimals of the second, and, after a
/// time, 'Z' or an offset "+HH:MM" (also "+HHMM", "+HH"), as the days since
/// 2000-01-01 00:00 (UTC when an offset is given). Days count from the
/// exact number of microseconds, rounded once to the nearest double, as
/// Python's timedelta division gives them; within 2^16 days of 2000
/// (1820-07-27 to 2179-06-07) the text's microseconds come back from the
/// double exactly, and further off a double holds less.
DateCell ReadDateCell(std::string_view cell, double& days);

/// Whether the cell is a date alone, "YYYY-MM-DD", after which a time may
/// stand apart.
bool IsBareDate(std::string_view cell);

/// Why a cell that starts as a date is not one ("February 2000 has 29
/// days"); empty for a date and for a cell that does not start as one.
std::string DateProblem(std::string_view cell);

/// Whether a header's name, in any case, names a Julian day number: "jd",
/// "mjd", "bjd", "hjd", "bmjd", each alone or followed by '_' or '-' and a
/// time scale ("jd_tdb", "mjd_tt", "bjd-utc"). None for any other name.
TimeDating DatingOfName(std::string_view name);

/// The day number `dating` gives 2000-01-01 00:00: 0 for dates,
/// 2451544.5 for Julian Dates, 51544 for Modified Julian Dates.
double DayNumberOf2000(TimeDating dating);

/// How finely DateText writes a time: to the day, to the minute, or to the
/// second with 0 to 6 decimals.
inline constexpr int kToTheDay = -2;
inline constexpr int kToTheMinute = -1;

/// The coarsest resolution at which `first` and `step` (days, as `dating`
/// counts them) are whole, so that a row's date is written without
/// rounding, but never finer than the doubles near `first` hold (a Julian
/// date near 2451545 holds about 40 microseconds). A step that is 0 or not
/// finite counts for nothing.
int DateResolution(double first, double step, TimeDating dating);

/// The one rule by which a dated time is written: `t` (as `dating` counts
/// it) as "2000-01-01", "2000-01-01 12:00" or "2000-01-01 12:00:00.25",
/// rounded to `resolution`. A time that is not a number, or outside the
/// years 1 to 9999, is written as such ("no date", "t = 1e+300 d").
std::string DateText(double t, TimeDating dating, int resolution);
