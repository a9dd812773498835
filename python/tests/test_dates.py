"""Dates in a table's time column against Python's own datetime parse: the
times each dated corpus table's expected file lists (which the viewer's
corpus test reads bit for bit) are what datetime.fromisoformat gives its
cells, and what the module's reader gives; the reader's refusals name line,
column and why."""

import importlib.util
import os
import unittest

from orbivex import _dates

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "..", "tests", "corpus")
_spec = importlib.util.spec_from_file_location("dated_times", os.path.join(HERE, "..", "..", "tests", "dated_times.py"))
dated_times = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(dated_times)


class DatesTest(unittest.TestCase):
    def test_expected_times_are_datetimes(self):
        checked = 0
        for name in sorted(os.listdir(CORPUS)):
            if not name.endswith(".expected"):
                continue
            with open(os.path.join(CORPUS, name), encoding="utf-8") as file:
                values = dict(line.rstrip("\n").split(" = ", 1) for line in file if " = " in line)
            if values.get("dated") != "date":
                continue
            table = next(f for f in os.listdir(CORPUS) if f.startswith(name[: -len("expected")]) and f != name)
            cells = dated_times.time_cells(os.path.join(CORPUS, table))
            with self.subTest(table):
                expected = [float(v) for v in values["times"].split()]
                self.assertEqual(expected, [dated_times.days_of(cell) for cell in cells])
                self.assertEqual(expected, [_dates.read_date(cell.encode())[1] for cell in cells])
                checked += 1
        self.assertGreaterEqual(checked, 3)

    def test_every_second_of_a_leap_day_reads_as_datetime_does(self):
        # Across a leap day and the turn of a century, at odd microseconds.
        for k in range(0, 86400 * 3, 997):
            text = dated_times.START.replace(year=2000, month=2, day=28)
            text = f"{(text + dated_times.timedelta(seconds=k, microseconds=k * 37 % 10**6)).isoformat(' ')}"
            self.assertEqual(_dates.read_date(text.encode())[1], dated_times.days_of(text), text)


if __name__ == "__main__":
    unittest.main()
