"""NumPy .npy and .npz files and HDF5 files, read as the viewer reads them:
which arrays are the time, the positions and the rest, found by name and
shape, their values widened bit for bit to doubles, and every refusal in
one line naming the array and its shape (docs/arrays.md)."""

import math
import os
from dataclasses import dataclass

import numpy as np

from ._config import MAX_TABLE_BODIES
from ._table import TableError

HEAD_BYTES = 4096  # enough for every signature looked for, and a zip's first member name
_NUMPY = b"\x93NUMPY"
_ZIP = b"PK\x03\x04"
_HDF5 = b"\x89HDF\r\n\x1a\n"
_HDF5_OFFSETS = (0, 512, 1024, 2048)
FORMATS_READ = "Orbivex reads text tables, NumPy .npy and .npz, and HDF5"

# Files opened by mistake, told by their first bytes, named in the refusal.
_OTHER_KINDS = (
    (b"\x89PNG\r\n\x1a\n", "a PNG picture"),
    (b"\xff\xd8\xff", "a JPEG picture"),
    (b"GIF8", "a GIF picture"),
    (b"%PDF", "a PDF document"),
    (b"\x1f\x8b", "a gzip-compressed file"),
    (b"BZh", "a bzip2-compressed file"),
    (b"\xfd7zXZ\x00", "an xz-compressed file"),
    (b"PK\x03\x04", "a zip archive without NumPy arrays"),
    (b"\x7fELF", "a program"),
    (b"\xd0\xcf\x11\xe0", "an old Office document"),
    (b"\xff\xfe", "text in UTF-16 (save it as UTF-8)"),
    (b"\xfe\xff", "text in UTF-16 (save it as UTF-8)"),
)

TIME = ("t", "time", "times")
POSITIONS = ("pos", "positions", "position", "xyz", "r")
VELOCITIES = ("vel", "velocities", "velocity", "v")
MASSES = ("masses", "mass", "m")
SUN_MASS = ("sun_mass", "m_sun")
NAMES = ("names", "bodies")
TABLES = ("data", "table")


def kind_of(head):
    """"npy", "npz" or "hdf5" by the file's first bytes; None for another file."""
    if head.startswith(_NUMPY):
        return "npy"
    if any(head[at : at + len(_HDF5)] == _HDF5 for at in _HDF5_OFFSETS):
        return "hdf5"
    if head.startswith(_ZIP) and _first_member_is_array(head):
        return "npz"
    return None


def _first_member_is_array(head):
    """Whether a zip archive's first member is named NAME.npy, as in every
    archive NumPy writes."""
    length = int.from_bytes(head[26:28], "little")
    return len(head) >= 30 + length and head[30 : 30 + length].endswith(b".npy")


def other_kind(head):
    """What a file of another format looks like ("a PNG picture"), else None."""
    return next((what for start, what in _OTHER_KINDS if head.startswith(start)), None)


def refuse_other(path, what):
    raise TableError(f"{os.path.basename(path)} looks like {what}, not data: {FORMATS_READ}")


class Entry:
    """An array of a file, by its name, shape and element type; its values
    are read only when asked. `short` is (bytes needed, bytes held) for a
    .npy cut short, `fortran` its order; `attribute` marks an HDF5 attribute."""

    def __init__(self, name, shape, dtype, read, text=False, attribute=False):
        self.name = name
        self.key = name.rsplit("/", 1)[-1].lower()
        self.shape = tuple(int(n) for n in shape)
        self.dtype = dtype
        self.read = read
        self.text = text or dtype.kind in "US"
        self.attribute = attribute
        self.short = None
        self.fortran = False
        self.complete_rows = None

    @property
    def label(self):
        return f"{self.name} {self.shape}"


@dataclass
class Arrays:
    """What a file of arrays gives a Simulation."""

    t: np.ndarray
    positions: np.ndarray
    names: list | None
    time_unit: str | None
    length_unit: str | None
    masses: list | None
    sun_mass: float
    note: str


def type_name(dtype, text=False):
    """The element type as messages name it: int64, float16, bool, text…"""
    if text or dtype.kind in "US":
        return "text"
    if dtype.fields is not None or dtype.kind == "V":
        return "record"
    bits = 8 * dtype.itemsize
    names = {"b": "bool", "i": f"int{bits}", "u": f"uint{bits}", "f": f"float{bits}", "c": f"complex{bits}"}
    return names.get(dtype.kind, "date and time" if dtype.kind in "Mm" else "object")


def _floats_only(entry):
    if entry.text or entry.dtype.kind != "f" or entry.dtype.itemsize not in (4, 8):
        held = type_name(entry.dtype, entry.text)
        raise TableError(f"{entry.label} holds {held} values; float32 or float64 are read")


def _floats(entry):
    """The entry's values as doubles; a native float64 array stays the one
    read (a .npy's mapping)."""
    _floats_only(entry)
    return np.asarray(entry.read(), dtype=np.float64)


def _find(entries, names):
    """The first entry of the first of `names` found, matched without case."""
    for name in names:
        for entry in entries:
            if entry.key == name:
                return entry
    return None


def _check_bodies_and_rows(entry, bodies):
    if bodies > MAX_TABLE_BODIES:
        raise TableError(f"The table holds {bodies} bodies; at most {MAX_TABLE_BODIES} can be shown")
    if entry.shape[0] == 0:
        raise TableError(f"{entry.label} holds no rows")


def _complete_rows(entry):
    """The rows to read: all, or a C-order .npy's complete rows."""
    if entry.short is None:
        return entry.shape[0]
    if entry.fortran or entry.complete_rows == 0:
        needed, held = entry.short
        raise TableError(
            f"{entry.label} needs {needed} bytes but the file holds {held}: it is cut short or still being written"
        )
    return entry.complete_rows


def _positions(entry):
    """(rows, bodies, 2 or 3) doubles of a positions array."""
    _floats_only(entry)
    shape = entry.shape
    three = len(shape) == 3 and shape[2] in (2, 3) and shape[1] > 0
    if not (three or (len(shape) == 2 and shape[1] in (2, 3))):
        raise TableError(f"{entry.label} is not positions: (rows, bodies, 2 or 3) are read")
    bodies = shape[1] if three else 1
    _check_bodies_and_rows(entry, bodies)
    return _floats(entry).reshape(_complete_rows(entry), bodies, shape[-1])


def _axes(cells, columns):
    """Coordinates a body in a table of `cells` columns, as a text table's
    are shared out: three with `columns` "xyz", else two; None when they do
    not fit."""
    axes = 3 if columns == "xyz" else 2
    return axes if cells > axes and (cells - 1) % axes == 0 else None


def _table(entry, columns, notes):
    """t and positions of an array of a table's shape."""
    _floats_only(entry)
    axes = _axes(entry.shape[1], columns) if len(entry.shape) == 2 else None
    if axes is None:
        count = f"{entry.shape[1]} columns are" if len(entry.shape) == 2 else "its axes are"
        coordinates = "3 coordinates" if columns == "xyz" else "2 or 3 coordinates"
        raise TableError(f"{entry.label} is no table: {count} not the time and {coordinates} a body")
    cells = entry.shape[1]
    bodies = (cells - 1) // axes
    _check_bodies_and_rows(entry, bodies)
    rows = _complete_rows(entry)
    if columns is None and (cells - 1) % 6 == 0:
        notes.append(f"{cells} columns read as the time and x, y of {bodies} bodies; "
                     f"--columns xyz reads them as x, y, z of {bodies * 2 // 3}")
    values = _floats(entry)
    return values[:, 0], values[:, 1:].reshape(rows, bodies, axes)


def _time(entry, positions_entry, rows):
    _floats_only(entry)
    if not entry.shape or entry.shape[0] != positions_entry.shape[0] or math.prod(entry.shape[1:]) != 1:
        raise TableError(f"{entry.label} does not match {positions_entry.label}: one time a row is needed")
    return _floats(entry).reshape(-1)[:rows]


def _check_velocities(entry, positions_entry):
    _floats_only(entry)
    if entry.shape != positions_entry.shape:
        raise TableError(f"{entry.label} does not match {positions_entry.label}")


def _values(entry, holder, count, what, text):
    """The `count` values (one a body, or one) of masses, names or units; a
    text entry where numbers are wanted, or numbers for text, does not match."""
    if not text:
        _floats_only(entry)
    if entry.text != text or len(entry.shape) > 1 or math.prod(entry.shape) != count:
        raise TableError(f"{entry.label} does not match {holder.label}: {what} is needed")
    return _texts(entry) if text else [float(m) for m in _floats(entry).reshape(-1)]


def _texts(entry):
    values = np.asarray(entry.read()).reshape(-1)
    return [v.decode("utf-8", "replace") if isinstance(v, bytes) else str(v) for v in values]


def _listed(names):
    return names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]


def _left_out_note(used, entries):
    """"Read t and pos; left out: energy, dt" when the file holds arrays not
    read, each list in the file's order."""
    read = [e.name for e in entries if any(e is u for u in used)]
    left = [e.name for e in entries if not any(e is u for u in used)]
    return f"Read {_listed(read)}; left out: {', '.join(left)}" if left else ""


def read_lone(entry, label, columns):
    """A lone .npy: positions (rows, bodies, 2 or 3) with its rows numbered
    as the time, else a table."""
    notes = []
    if len(entry.shape) == 3:
        positions = _positions(entry)
        notes.append(f"{label} holds no time: rows numbered as the time")
        t = np.arange(len(positions), dtype=np.float64)
    else:
        t, positions = _table(entry, columns, notes)
    if entry.short is not None:
        notes.append(f"{entry.label} is cut short: {entry.complete_rows} complete rows read")
    return Arrays(t, positions, None, None, None, None, 1.0, "; ".join(notes))


def read_named(source, columns):
    """The arrays of an .npz archive or an HDF5 file, found by name."""
    entries, notes = source.entries, []
    if len(entries) == 1:  # one array, whatever its name, is read as a lone .npy
        return read_lone(entries[0], source.label, columns)
    holder = _find(entries, POSITIONS)
    if holder is not None:
        positions = _positions(holder)
        t, used = _named_time(source, holder, len(positions), notes)
    else:
        holder = _find(entries, TABLES) or _only_table(entries)
        if holder is None:
            raise TableError(
                f"{source.label} holds no positions: name them pos (rows, bodies, 2 or 3), "
                "or give one array (rows, 1 + 2 or 3 a body)"
            )
        t, positions = _table(holder, columns, notes)
        used = [holder]
    extras = _extras(source, holder, positions.shape[1], used)
    notes.append(_left_out_note(used, entries))
    return Arrays(t, positions, note="; ".join(n for n in notes if n), **extras)


def _only_table(entries):
    tables = [e for e in entries if len(e.shape) == 2]
    return tables[0] if len(tables) == 1 else None


def _named_time(source, holder, rows, notes):
    """The time beside positions `holder` (rows numbered without one), its
    velocities checked, and the arrays read, in that order."""
    time = _find(source.entries, TIME)
    velocities = _find(source.entries, VELOCITIES)
    if time is None:
        notes.append(f"{source.label} holds no time: rows numbered as the time")
        t = np.arange(rows, dtype=np.float64)
    else:
        t = _time(time, holder, rows)
    if velocities is not None:
        _check_velocities(velocities, holder)
    return t, [e for e in (time, holder, velocities) if e is not None]


# Values wanted: a body's (None) or one, and what the refusal says is needed.
_WANTED = {"masses": (None, "one mass a body"), "sun_mass": (1, "one mass"), "names": (None, "one name a body"),
           "time_unit": (1, "one unit"), "length_unit": (1, "one unit")}


def _extras(source, holder, bodies, used):
    """Masses, the sun's mass, names and units: an array, else an attribute."""
    found = {}
    for key, names in (("masses", MASSES), ("sun_mass", SUN_MASS), ("names", NAMES),
                       ("time_unit", ("time_unit",)), ("length_unit", ("length_unit",))):
        entry = _find(source.entries, names) or source.attribute(names, holder)
        text = key in ("names", "time_unit", "length_unit")
        if entry is None:
            found[key] = 1.0 if key == "sun_mass" else None
            continue
        count, what = _WANTED[key]
        values = _values(entry, holder, bodies if count is None else count, what, text)
        found[key] = values if count is None else values[0]
        used.append(entry)
    return found
