// Dates in a table's time column: what a cell reads as, why a date-shaped
// cell is refused, and how a dated time is written back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "simulation/calendar_date.h"

namespace {

TEST(CalendarDate, CellsReadAsDaysSince2000) {
    const struct {
        const char* text;
        double days;
    } cases[] = {
        {"2000-01-01", 0},
        {"2000-01-01T12:00", 0.5},
        {"2000-01-01 06:00:00.25", 0.25 + 0.25 / 86400},
        {"2000-03-01", 60},      // 2000 is a leap year
        {"1900-03-01", -36465},  // 1900 is not
        {"1970-01-01", -10957},
        {"0001-01-01", -730119},
        {"2000-01-01T02:00+02:00", 0},
        {"2000-01-01T00:00-0130", 1.5 / 24},
        {"2000-01-01T01:00:00Z", 1.0 / 24},
        {"1999-12-31T23:00-01", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double days = NAN;
        ASSERT_EQ(ReadDateCell(c.text, days), DateCell::Date);
        EXPECT_EQ(days, c.days);
    }
}

TEST(CalendarDate, DateShapedCellsThatAreNoDateSayWhy) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"2001-02-29", "February 2001 has 28 days"},
        {"1900-02-29", "February 1900 has 28 days"},
        {"2000-04-31", "April 2000 has 30 days"},
        {"2000-13-01", "there is no month 13"},
        {"0000-01-01", "there is no year 0 in the calendar"},
        {"2000-01-01 24:00", "24:00 is no time of day"},
        {"2000-01-01 23:59:60", "a leap second (:60) has no place in a count of days"},
        {"2000-01-01 12:00:00.1234567",
         "dates are read to the microsecond, with at most six decimals of a second"},
        {"2000-01-01T12:00+24:00", "+24:00 is no offset from UTC"},
    };
    for (const auto& c : cases) {
        double days = 0;
        EXPECT_EQ(ReadDateCell(c.text, days), DateCell::BadDate) << c.text;
        EXPECT_EQ(DateProblem(c.text), c.why);
    }
    // Cut or mistyped forms get the form a date has.
    for (const char* text : {"2000-01-0", "2000-01-01T", "2000-01-01 12", "2000-01-01 12:00:00.",
                             "2000-01-01Z", "2000-01-01 12:00 ", "2000-01-01t12:00", "2000-01-01 12:00z"})
        EXPECT_NE(DateProblem(text).find("a date reads YYYY-MM-DD"), std::string::npos) << text;
    for (const char* text : {"2000", "12.5", "2000-1-01", "-2000-01-01", ""}) {
        double days = 0;
        EXPECT_EQ(ReadDateCell(text, days), DateCell::NotDate) << text;
    }
}

TEST(CalendarDate, MicrosecondsComeBackAsWritten) {
    for (const char* text :
         {"2000-01-01 00:00:00.000001", "1999-12-31 23:59:59.999999", "1820-07-28 00:00:00.000001",
          "2179-06-06 23:59:59.999999", "2024-02-29 12:34:56.789012"}) {
        double days = 0;
        ASSERT_EQ(ReadDateCell(text, days), DateCell::Date);
        EXPECT_EQ(DateText(days, TimeDating::Calendar, 6), text);
        EXPECT_EQ(DateResolution(days, 0, TimeDating::Calendar), 6) << text;
    }
}

TEST(CalendarDate, ResolutionIsTheCoarsestThatWritesEveryRow) {
    const struct {
        double first, step;
        TimeDating dating;
        int resolution;
    } cases[] = {
        {0, 1, TimeDating::Calendar, kToTheDay},
        {0.5, 1, TimeDating::Calendar, kToTheMinute},
        {0, 1.0 / 24, TimeDating::Calendar, kToTheMinute},
        {0, 1.0 / 86400, TimeDating::Calendar, 0},
        {0.25 / 86400, 0, TimeDating::Calendar, 2},
        {2451545.0, 1, TimeDating::Julian, kToTheMinute},
        {2451544.5, 10, TimeDating::Julian, kToTheDay},
        {51544.0, 0.25, TimeDating::ModifiedJulian, kToTheMinute},
        // A Julian date holds about 40 microseconds: no finer than 1e-4 s.
        {2451545.0 + 1e-9, 0, TimeDating::Julian, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateResolution(c.first, c.step, c.dating), c.resolution) << c.first << " " << c.step;
}

TEST(CalendarDate, DatedTimesWriteAsDates) {
    EXPECT_EQ(DateText(0.5, TimeDating::Calendar, kToTheMinute), "2000-01-01 12:00");
    EXPECT_EQ(DateText(2451545.0, TimeDating::Julian, kToTheMinute), "2000-01-01 12:00");
    EXPECT_EQ(DateText(51544.25, TimeDating::ModifiedJulian, 0), "2000-01-01 06:00:00");
    // To the nearer midnight.
    EXPECT_EQ(DateText(-0.6, TimeDating::Calendar, kToTheDay), "1999-12-31");
    EXPECT_EQ(DateText(1 - 1e-9, TimeDating::Calendar, kToTheMinute), "2000-01-02 00:00");
    EXPECT_EQ(DateText(NAN, TimeDating::Calendar, 0), "no date");
    EXPECT_EQ(DateText(2921940.0, TimeDating::Calendar, 0), "t = 2.92194e+06 d");
}

TEST(CalendarDate, JulianDayNamesAreKnown) {
    for (const char* name : {"jd", "JD", "jd_tdb", "jd_utc", "bjd", "bjd_tdb", "hjd", "jd-tt"})
        EXPECT_EQ(DatingOfName(name), TimeDating::Julian) << name;
    for (const char* name : {"mjd", "MJD_TT", "bmjd", "mjd_utc"})
        EXPECT_EQ(DatingOfName(name), TimeDating::ModifiedJulian) << name;
    for (const char* name : {"t", "jdx", "jd_", "jd_t t", "ajd", "jupiter_x", ""})
        EXPECT_EQ(DatingOfName(name), TimeDating::None) << name;
}

}  // namespace
