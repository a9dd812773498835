#!/usr/bin/env python3
"""Writes the `times = ...` line of a corpus table whose time column holds
ISO 8601 dates, from Python's own datetime parse: each date's days since
2000-01-01 00:00 (UTC for a date with an offset), divided from its exact
microseconds, as repr prints them. Both readers must give these doubles
bit for bit.

    tests/dated_times.py tests/corpus/dates-microseconds.csv
"""

import sys
from datetime import datetime, timedelta, timezone

START = datetime(2000, 1, 1)


def days_of(text):
    """The days since 2000-01-01 that the ISO 8601 `text` names."""
    when = datetime.fromisoformat(text)
    if when.tzinfo is not None:
        when = when.astimezone(timezone.utc).replace(tzinfo=None)
    return (when - START) / timedelta(days=1)


def time_cells(path):
    """The time cells of the table: its first cell a line, after the header
    (a line before the data that starts with no digit), '#' and blank lines left out;
    a blank-separated date and time of day count as one cell."""
    cells = []
    with open(path, encoding="utf-8") as file:
        for line in file:
            line = line.strip()
            if not line or line.startswith("#") or (not cells and not line[:1].isdigit()):
                continue
            first = line.split(",")[0].split(";")[0].split()
            cells.append(" ".join(first[:2]) if len(first) > 1 and first[1][2:3] == ":" else first[0])
    return cells


if __name__ == "__main__":
    print("times = " + " ".join(repr(days_of(cell)) for cell in time_cells(sys.argv[1])))
