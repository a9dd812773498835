"""Dates in a table's time column, read as the viewer reads them.

A cell "YYYY-MM-DD", perhaps followed by 'T' or a blank and "HH:MM", ":SS"
and up to six decimals of the second, and after a time 'Z' or an offset
("+HH:MM", "+HHMM", "+HH"), is the days since 2000-01-01 00:00 (UTC when an
offset is given), divided from its exact microseconds as timedelta divides.
A time column named jd, mjd, bjd, hjd or bmjd (alone or with a scale:
jd_tdb, mjd_tt) holds Julian day numbers as written.
"""

from calendar import monthrange
from datetime import datetime, timedelta

DATE = "date"  # ISO 8601 text, read as days since 2000-01-01
JD = "jd"  # Julian Dates as written
MJD = "mjd"  # Modified Julian Dates as written

_START = datetime(2000, 1, 1)
_FORM = "a date reads YYYY-MM-DD, then perhaps HH:MM, :SS, up to six decimals and Z or +HH:MM"
_MONTHS = (
    "January February March April May June July August September October November December"
).split()


def _digits(text, at, count):
    """(value, at after) for `count` digits at `at`, or (None, at)."""
    piece = text[at : at + count]
    if len(piece) != count or not all(48 <= c <= 57 for c in piece):
        return None, at
    return int(piece), at + count


def _starts_as_date(text):
    return (
        len(text) > 7
        and all(48 <= c <= 57 for c in text[0:4] + text[5:7])
        and text[4:5] == b"-"
        and text[7:8] == b"-"
    )


def is_bare_date(cell):
    """A date alone, after which a time may stand apart."""
    return len(cell) == 10 and _starts_as_date(cell)


def _time_of_day(t, at):
    """(timedelta from midnight, less any offset, or None; why)."""
    hour, at = _digits(t, at, 2)
    if hour is None or t[at : at + 1] != b":":
        return None, _FORM
    minute, at = _digits(t, at + 1, 2)
    if minute is None:
        return None, _FORM
    second = micros = 0
    if t[at : at + 1] == b":":
        second, at = _digits(t, at + 1, 2)
        if second is None:
            return None, _FORM
        if t[at : at + 1] == b".":
            end = at + 1
            while end < len(t) and 48 <= t[end] <= 57:
                end += 1
            digits = t[at + 1 : end]
            if not digits:
                return None, _FORM
            if len(digits) > 6:
                return None, "dates are read to the microsecond, with at most six decimals of a second"
            micros, at = int(digits.ljust(6, b"0")), end
    if hour > 23 or minute > 59:
        return None, f"{hour:02d}:{minute:02d} is no time of day"
    if second == 60:
        return None, "a leap second (:60) has no place in a count of days"
    if second > 59:
        return None, f"second {second} is no second of a minute"
    offset = timedelta(0)
    if t[at : at + 1] == b"Z":
        at += 1
    elif t[at : at + 1] in (b"+", b"-"):
        sign = -1 if t[at : at + 1] == b"-" else 1
        oh, at = _digits(t, at + 1, 2)
        if oh is None:
            return None, _FORM
        if t[at : at + 1] == b":":
            at += 1
        om = 0
        if at < len(t):
            om, at = _digits(t, at, 2)
            if om is None:
                return None, _FORM
        if oh > 23 or om > 59:
            return None, f"{'-' if sign < 0 else '+'}{oh:02d}:{om:02d} is no offset from UTC"
        offset = sign * timedelta(hours=oh, minutes=om)
    if at != len(t):
        return None, _FORM
    return timedelta(hours=hour, minutes=minute, seconds=second, microseconds=micros) - offset, ""


def read_date(cell):
    """("not date" | "date" | "bad date", days since 2000-01-01 or None, why)."""
    if not _starts_as_date(cell):
        return "not date", None, ""
    year, month = int(cell[0:4]), int(cell[5:7])
    day, at = _digits(cell, 8, 2)
    if day is None:
        return "bad date", None, _FORM
    why, of_day = "", timedelta(0)
    if year == 0:
        why = "there is no year 0 in the calendar"
    elif not 1 <= month <= 12:
        why = f"there is no month {month}"
    else:
        try:
            when = datetime(year, month, day)
        except ValueError:
            why = f"{_MONTHS[month - 1]} {year} has {monthrange(year, month)[1]} days"
    if not why and at < len(cell):
        if cell[at : at + 1] not in (b"T", b" "):
            why = _FORM
        else:
            of_day, why = _time_of_day(cell, at + 1)
    if why:
        return "bad date", None, why
    return "date", (when + of_day - _START) / timedelta(days=1), ""


def date_problem(cell):
    """Why a cell that starts as a date is none; "" otherwise."""
    return read_date(cell)[2]


def dating_of_name(name):
    """JD or MJD when the header's name is a Julian day number's, else None."""
    lower = name.lower()
    head, joint, scale = lower, "", ""
    for at, c in enumerate(lower):
        if c in "_-":
            head, joint, scale = lower[:at], c, lower[at + 1 :]
            break
    if joint and (not scale or not all(c in "abcdefghijklmnopqrstuvwxyz0123456789" for c in scale)):
        return None
    if head in ("jd", "bjd", "hjd"):
        return JD
    if head in ("mjd", "bmjd"):
        return MJD
    return None
