#include "calendar_date.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/format.h"

namespace {

constexpr int64_t kMicrosADay = 86400000000;
/// Days from 1970-01-01 to 2000-01-01, the day count's start.
constexpr int64_t kDays1970To2000 = 10957;
/// Julian Date and Modified Julian Date of 2000-01-01 00:00.
constexpr double kJulian2000 = 2451544.5;
constexpr double kModifiedJulian2000 = 51544.0;

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

/// Days from 1970-01-01 to the proleptic Gregorian y-m-d, counted in eras
/// of 400 years that start on 1 March, so that a leap day ends its year.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

/// The inverse of DaysFromCivil.
void CivilFromDays(int64_t days, int64_t& y, int& m, int& d) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    d = int(dayOfYear - (153 * shifted + 2) / 5 + 1);
    m = int(shifted < 10 ? shifted + 3 : shifted - 9);
    y = yearOfEra + era * 400 + (m <= 2);
}

/// Reads `count` digits at `at` of `text` into `value`; false when they are not all there.
bool Digits(std::string_view text, std::size_t& at, int count, int& value) {
    value = 0;
    for (int k = 0; k < count; ++k, ++at) {
        if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

bool StartsAsDate(std::string_view t) {
    const auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    return digit(0) && digit(1) && digit(2) && digit(3) && t.size() > 7 && t[4] == '-' && digit(5) &&
           digit(6) && t[7] == '-';
}

constexpr const char* kForm =
    "a date reads YYYY-MM-DD, then perhaps HH:MM, :SS, up to six decimals and Z or +HH:MM";

/// The time of day after a date, from `at`: "HH:MM[:SS[.ffffff]]" and an
/// offset; its microseconds from midnight (UTC with an offset) into `micros`.
std::string ReadTimeOfDay(std::string_view t, std::size_t at, int64_t& micros) {
    int hour = 0, minute = 0, second = 0;
    if (!Digits(t, at, 2, hour) || at >= t.size() || t[at++] != ':' || !Digits(t, at, 2, minute))
        return kForm;
    int64_t fraction = 0;
    if (at < t.size() && t[at] == ':') {
        ++at;
        if (!Digits(t, at, 2, second)) return kForm;
        if (at < t.size() && t[at] == '.') {
            int digits = 0;
            for (++at; at < t.size() && t[at] >= '0' && t[at] <= '9'; ++at, ++digits)
                if (digits < 6) fraction = fraction * 10 + (t[at] - '0');
            if (digits == 0) return kForm;
            if (digits > 6) return "dates are read to the microsecond, with at most six decimals of a second";
            for (; digits < 6; ++digits) fraction *= 10;
        }
    }
    if (hour > 23 || minute > 59) return Format("%02d:%02d is no time of day", hour, minute);
    if (second == 60) return "a leap second (:60) has no place in a count of days";
    if (second > 59) return Format("second %d is no second of a minute", second);
    int64_t offset = 0;
    if (at < t.size() && t[at] == 'Z') {
        ++at;
    } else if (at < t.size() && (t[at] == '+' || t[at] == '-')) {
        const int sign = t[at++] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!Digits(t, at, 2, oh)) return kForm;
        if (at < t.size() && t[at] == ':') ++at;
        if (at < t.size() && !Digits(t, at, 2, om)) return kForm;
        if (oh > 23 || om > 59)
            return Format("%c%02d:%02d is no offset from UTC", sign < 0 ? '-' : '+', oh, om);
        offset = sign * (int64_t(oh) * 60 + om) * 60000000;
    }
    if (at != t.size()) return kForm;
    micros = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000000 + fraction - offset;
    return {};
}

/// The cell read as microseconds since 2000-01-01 00:00, or why it is no
/// date; NotDate when it does not start as one.
DateCell ReadMicros(std::string_view t, int64_t& micros, std::string& why) {
    if (!StartsAsDate(t)) return DateCell::NotDate;
    std::size_t at = 0;
    int year = 0, month = 0, day = 0;
    Digits(t, at, 4, year);
    ++at;
    Digits(t, at, 2, month);
    ++at;
    if (!Digits(t, at, 2, day)) {
        why = kForm;
        return DateCell::BadDate;
    }
    if (year == 0)
        why = "there is no year 0 in the calendar";
    else if (month < 1 || month > 12)
        why = Format("there is no month %d", month);
    else if (day < 1 || day > DaysInMonth(year, month))
        why = Format("%s %d has %d days", kMonthNames[month - 1], year, DaysInMonth(year, month));
    int64_t ofDay = 0;
    if (why.empty() && at < t.size()) {
        if (t[at] != 'T' && t[at] != ' ')
            why = kForm;
        else
            why = ReadTimeOfDay(t, at + 1, ofDay);
    }
    if (!why.empty()) return DateCell::BadDate;
    micros = (DaysFromCivil(year, month, day) - kDays1970To2000) * kMicrosADay + ofDay;
    return DateCell::Date;
}

/// n / kMicrosADay rounded once to the nearest double (ties to even), as
/// Python divides integers: the plain division is exact when n is a double,
/// and otherwise the nearest of its neighbours is found in integers.
double DaysOfMicros(int64_t n) {
    constexpr int64_t kExact = int64_t(1) << 53;
    const double q = double(n) / double(kMicrosADay);
    if (n >= -kExact && n <= kExact) return q;
    __extension__ typedef __int128 Wide;
    // |q| > 2^16 here: a candidate is m 2^-k with m of 53 bits and k at
    // most 37, and |c kMicrosADay - n| 2^k, its distance in units of 2^-k,
    // fits 128 bits.
    const auto distance = [&](double c, int& k, Wide& units) {
        int e = 0;
        const double f = std::frexp(c, &e);
        k = 53 - e;
        const Wide m = Wide(std::ldexp(f, 53));
        const Wide diff = m * kMicrosADay - (Wide(n) << k);
        units = diff < 0 ? -diff : diff;
        return m;
    };
    double best = q;
    int bestK = 0;
    Wide bestUnits = 0;
    Wide bestMantissa = distance(q, bestK, bestUnits);
    for (const double c : {std::nextafter(q, -HUGE_VAL), std::nextafter(q, HUGE_VAL)}) {
        int k = 0;
        Wide units = 0;
        const Wide m = distance(c, k, units);
        // Both distances in the finer of the two units.
        const Wide mine = k < bestK ? units << (bestK - k) : units;
        const Wide theirs = bestK < k ? bestUnits << (k - bestK) : bestUnits;
        if (mine < theirs || (mine == theirs && (m & 1) == 0 && (bestMantissa & 1) != 0))
            best = c, bestK = k, bestUnits = units, bestMantissa = m;
    }
    return best;
}

constexpr int64_t kResolutionMicros[] = {kMicrosADay, 60000000, 1000000, 100000, 10000, 1000, 100, 10, 1};

}  // namespace

DateCell ReadDateCell(std::string_view cell, double& days) {
    int64_t micros = 0;
    std::string why;
    const DateCell result = ReadMicros(cell, micros, why);
    if (result == DateCell::Date) days = DaysOfMicros(micros);
    return result;
}

bool IsBareDate(std::string_view cell) { return cell.size() == 10 && StartsAsDate(cell); }

std::string DateProblem(std::string_view cell) {
    int64_t micros = 0;
    std::string why;
    ReadMicros(cell, micros, why);
    return why;
}

TimeDating DatingOfName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    const std::size_t joint = lower.find_first_of("_-");
    const std::string head = lower.substr(0, joint);
    if (joint != std::string::npos) {
        const std::string scale = lower.substr(joint + 1);
        if (scale.empty() ||
            scale.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
            return TimeDating::None;
    }
    if (head == "jd" || head == "bjd" || head == "hjd") return TimeDating::Julian;
    if (head == "mjd" || head == "bmjd") return TimeDating::ModifiedJulian;
    return TimeDating::None;
}

double DayNumberOf2000(TimeDating dating) {
    return dating == TimeDating::Julian           ? kJulian2000
           : dating == TimeDating::ModifiedJulian ? kModifiedJulian2000
                                                  : 0.0;
}

int DateResolution(double first, double step, TimeDating dating) {
    // The finest step the doubles near `first` tell apart, in microseconds.
    const double spacing =
        std::isfinite(first)
            ? (std::nextafter(std::fabs(first), HUGE_VAL) - std::fabs(first)) * double(kMicrosADay)
            : 0.0;
    const double days = std::isfinite(first) ? first - DayNumberOf2000(dating) : 0.0;
    const double since = days - std::floor(days);
    int resolution = kToTheDay;
    // Whole within half a microsecond, or the spacing of the doubles.
    const double tolerance = std::max(0.5, spacing);
    const auto whole = [&](double d, int64_t unit) {
        return std::fabs(std::remainder(d * double(kMicrosADay), double(unit))) <= tolerance;
    };
    for (int i = 0; i < 9 && double(kResolutionMicros[i]) > spacing; ++i) {
        resolution = i - 2;  // kToTheDay, kToTheMinute, then decimals of a second
        if (whole(since, kResolutionMicros[i]) &&
            (!(step > 0 && std::isfinite(step)) || whole(step, kResolutionMicros[i])))
            break;
    }
    return resolution;
}

std::string DateText(double t, TimeDating dating, int resolution) {
    if (std::isnan(t)) return "no date";
    const double days = t - DayNumberOf2000(dating);
    // Years 1 to 9999: 2000-01-01 is day 0.
    if (!(days >= -730119.0 && days < 2921940.0)) return Format("t = %g d", t);
    int64_t whole = int64_t(std::floor(days));
    int64_t micros = std::llround((days - double(whole)) * double(kMicrosADay));
    const int index = resolution == kToTheDay ? 0 : resolution == kToTheMinute ? 1 : 2 + resolution;
    const int64_t unit = kResolutionMicros[index < 0 ? 0 : index > 8 ? 8 : index];
    micros = (micros + unit / 2) / unit * unit;
    if (micros >= kMicrosADay) whole += 1, micros -= kMicrosADay;
    int64_t y = 0;
    int m = 0, d = 0;
    CivilFromDays(whole + kDays1970To2000, y, m, d);
    std::string text = Format("%04lld-%02d-%02d", static_cast<long long>(y), m, d);
    if (unit == kMicrosADay) return text;
    const int64_t minutes = micros / 60000000;
    text += Format(" %02d:%02d", int(minutes / 60), int(minutes % 60));
    if (unit == 60000000) return text;
    const int64_t rest = micros % 60000000;
    text += Format(":%02d", int(rest / 1000000));
    const int decimals = index - 2;
    if (decimals > 0) text += Format(".%0*lld", decimals, static_cast<long long>(rest % 1000000 / (unit)));
    return text;
}
