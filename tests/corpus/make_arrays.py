#!/usr/bin/python3
"""Writes the corpus's binary files, NAME.npy, NAME.npz, NAME.h5 and a few
files of other formats, each with the NAME.expected that opening it must
give (docs/arrays.md), into the folder this script is in.

Run with Debian's python3, which has numpy and h5py: /usr/bin/python3
tests/corpus/make_arrays.py. The files come out byte for byte the same on
each run: the archives' members carry a fixed date, HDF5 objects no times.
The values are bodies on circles and ellipses about the origin, sampled
over more than one revolution, so that boxes and revolutions mean something.
"""

import gzip
import os
import struct
import zipfile
import zlib

import h5py
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ZIP_DATE = (2026, 1, 1, 0, 0, 0)
FORMATS = "Orbivex reads text tables, NumPy .npy and .npz, and HDF5"


def times(rows):
    return 0.25 * np.arange(rows)


def orbit(t, a, b, turn, phase=0.0):
    """(rows, 2): an ellipse of half axes a, b, `turn` radians a time unit."""
    angle = turn * t + phase
    return np.stack([a * np.cos(angle), b * np.sin(angle)], axis=1)


def bodies(t, *orbits):
    """(rows, bodies, 2) of orbit() arguments (a, b, turn[, phase])."""
    return np.stack([orbit(t, *o) for o in orbits], axis=1)


def table(t, positions):
    """(rows, 1 + 2N or 3N): the time, then each body's coordinates."""
    return np.concatenate([t[:, np.newaxis], positions.reshape(len(t), -1)], axis=1)


def tilted(t, positions):
    """Positions with z: each orbit tilted about the x axis by 30 degrees."""
    y = positions[:, :, 1]
    return np.stack([positions[:, :, 0], y * np.cos(np.pi / 6), y * np.sin(np.pi / 6)], axis=2)


T48 = times(48)
TWO = bodies(T48, (1.0, 1.0, 1.0), (2.0, 1.5, 0.6))
THREE = bodies(T48, (1.0, 1.0, 1.0), (2.0, 1.5, 0.6), (0.5, 0.4, 1.7, 1.0))


def save_npy(name, array, fortran=False):
    with open(os.path.join(HERE, name), "wb") as file:
        np.lib.format.write_array(file, np.asfortranarray(array) if fortran else np.ascontiguousarray(array))


def save_npz(name, compressed=False, **arrays):
    """As np.savez (or np.savez_compressed) writes an archive, members dated
    ZIP_DATE instead of now."""
    method = zipfile.ZIP_DEFLATED if compressed else zipfile.ZIP_STORED
    with zipfile.ZipFile(os.path.join(HERE, name), "w", compression=method) as archive:
        for key, value in arrays.items():
            info = zipfile.ZipInfo(key + ".npy", date_time=ZIP_DATE)
            info.compress_type = method
            with archive.open(info, "w", force_zip64=True) as member:
                np.lib.format.write_array(member, np.asanyarray(value), allow_pickle=False)


def save_h5(name, datasets, attributes=(), userblock=0):
    """datasets: {path: array}; attributes: ((path, key, value), ...)."""
    kwargs = {"userblock_size": userblock} if userblock else {}
    with h5py.File(os.path.join(HERE, name), "w", **kwargs) as file:
        for path, value in datasets.items():
            file.create_dataset(path, data=value, track_times=False)
        for path, key, value in attributes:
            file[path].attrs[key] = value


def cut(name, keep):
    """The file cut to its first `keep` bytes (or the fraction `keep`)."""
    path = os.path.join(HERE, name)
    with open(path, "rb") as file:
        data = file.read()
    with open(path, "wb") as file:
        file.write(data[: keep if isinstance(keep, int) else int(len(data) * keep)])


def write_png(name):
    """A one-pixel grey PNG picture."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0\x80")) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as file:
        file.write(data)


def write_gzip(name):
    with open(os.path.join(HERE, name), "wb") as file:
        file.write(gzip.compress(b"0 1 0\n1 0 1\n2 -1 0\n", mtime=0))


def with_gaps(positions):
    gapped = positions.copy()
    gapped[5, 0, 0] = np.nan
    gapped[9, 1, :] = np.nan
    gapped[12, 1, 1] = np.inf
    gapped[20, 0, 1] = -np.inf
    return gapped


def write_all():
    """Every file; each name's expected values are in EXPECTED."""
    t = T48
    save_npy("npy-table-xy.npy", table(t, TWO))
    save_npy("npy-four-columns.npy", table(t[:30], tilted(t[:30], TWO[:30, :1])))
    save_npy("npy-ambiguous-columns.npy", table(t[:20], THREE[:20]))
    save_npy("npy-float32.npy", table(t, TWO).astype(np.float32))
    save_npy("npy-big-endian.npy", table(t, TWO).astype(">f8"))
    save_npy("npy-fortran.npy", table(t, TWO), fortran=True)
    save_npy("npy-positions.npy", THREE[:30])
    save_npy("npy-cut-short.npy", table(t, TWO))
    cut("npy-cut-short.npy", 128 + 30 * 5 * 8 + 17)
    save_npy("npy-cut-short-fortran.npy", table(t, TWO), fortran=True)
    cut("npy-cut-short-fortran.npy", 128 + 30 * 5 * 8 + 17)
    save_npy("npy-int64.npy", np.arange(48 * 5).reshape(48, 5))

    masses, names = np.array([1e-3, 3e-6, 1e-8]), np.array(["jupiter", "earth", "moonlet"])
    save_npz("npz-plain.npz", t=t, pos=THREE, vel=np.gradient(THREE, axis=0) / 0.25, masses=masses, names=names,
             sun_mass=np.float64(1.0000001), time_unit=np.array("yr"), length_unit=np.array("AU"))
    three_d = tilted(t, TWO)
    save_npz("npz-compressed.npz", True, time=t, positions=three_d, velocity=np.gradient(three_d, axis=0),
             mass=masses[:2], bodies=np.array([b"jupiter", b"earth"]))
    save_npz("npz-one-body.npz", t=t, pos=TWO[:, 1])
    save_npz("npz-no-time.npz", pos=TWO)
    save_npz("npz-extra-arrays.npz", t=t, energy=np.full(48, -0.5), pos=TWO, dt=np.full(47, 0.25))
    save_npz("npz-only-table.npz", steps=np.arange(48), orbit=table(t, TWO), names=np.array(["inner", "outer"]))
    save_npz("npz-int64.npz", t=t, pos=np.zeros((48, 3, 2), dtype=np.int64))
    save_npz("npz-bad-shape.npz", data=np.zeros((48, 6)))
    save_npz("npz-time-length.npz", t=t[:47], pos=THREE)
    save_npz("npz-velocities.npz", t=t, pos=THREE, vel=TWO)
    save_npz("npz-masses.npz", t=t, pos=THREE, masses=masses[:2])
    save_npz("npz-nothing.npz", t=t, energy=np.full(48, -0.5))
    save_npz("npz-zero-rows.npz", t=t[:0], pos=THREE[:0])
    save_npz("npz-too-many-bodies.npz", True, t=t[:2], pos=np.zeros((2, 1001, 2)))
    save_npz("npz-cut-short.npz", t=t, pos=THREE)
    cut("npz-cut-short.npz", 0.8)

    attributes = (("/", "masses", masses[:2]), ("/", "names", ["jupiter", "earth"]), ("/", "time_unit", "d"),
                  ("/", "length_unit", "AU"))
    save_h5("h5-root.h5", {"t": t, "pos": TWO}, attributes)
    save_h5("h5-group.h5", {"run/t": t, "run/pos": THREE, "run/energy": np.full(48, -0.5)},
            (("run/pos", "Names", ["jupiter", "earth", "moonlet"]),))
    save_h5("h5-float32-gaps.h5", {"time": t.astype(np.float32), "xyz": with_gaps(TWO).astype(np.float32)})
    save_h5("h5-user-block.h5", {"t": t, "pos": TWO}, userblock=512)
    save_h5("h5-masses.h5", {"t": t, "pos": THREE}, (("pos", "masses", masses[:2]),))

    write_png("picture.png")
    write_gzip("compressed.gz")
    write_refused()


def write_refused():
    """Files refused with the messages the reader words itself."""
    t = T48
    save_npy("npy-named-as-text.txt", table(t[:30], TWO[:30]))
    save_npy("npy-one-axis.npy", t)
    with open(os.path.join(HERE, "npy-bad-header.npy"), "wb") as file:
        file.write(b"\x93NUMPY\x01\x00\x10\x00{'descr': '<f8',\n")
    save_npz("npz-pos-shape.npz", t=t, pos=np.zeros((48, 3, 4)))
    save_npz("npz-names-numbers.npz", t=t, pos=TWO, names=np.array([1.0, 2.0]))
    save_npz("npz-sun-mass-shape.npz", t=t, pos=TWO, sun_mass=np.array([1.0, 2.0]))
    save_npz("npz-damaged-member.npz", t=t, pos=TWO)
    damage("npz-damaged-member.npz", b"pos.npy", 400)
    with zipfile.ZipFile(os.path.join(HERE, "zip-archive.zip"), "w") as archive:
        archive.writestr(zipfile.ZipInfo("run.csv", date_time=ZIP_DATE), "t,x,y\n0,1,0\n")
    save_h5("h5-root-first.h5", {"t": t, "pos": TWO, "a/pos": THREE})
    save_h5("h5-cut-short.h5", {"t": t, "pos": TWO})
    cut("h5-cut-short.h5", 0.6)


def damage(name, member, offset):
    """One byte of a stored member's data flipped, `offset` bytes after
    its name in the archive."""
    path = os.path.join(HERE, name)
    with open(path, "rb") as file:
        data = bytearray(file.read())
    at = data.index(member) + len(member) + offset
    data[at] ^= 0xFF
    with open(path, "wb") as file:
        file.write(data)


# What opening each file gives, as tests/table_corpus_test.cpp and
# python/tests/test_table_corpus.py check it.
EXPECTED = {
    'compressed': """\
# A gzip file is no data: refused in one line naming what it looks like.
error = compressed.gz looks like a gzip-compressed file, not data: Orbivex reads text tables, NumPy .npy and .npz, and HDF5
""",
    'h5-float32-gaps': """\
# float32 datasets named time and xyz, with NaN and infinite coordinates: those
# positions are gaps, in no box and passed over by the revolution; the
# extent is of float32 values widened exactly.
bodies = 2
rows = 48
extent = -1.9999293088912964 -1.4970816373825073 2.0 1.4962425231933594
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'h5-group': """\
# Datasets in a group, named by their path; the names an attribute of the
# positions ("Names", matched without case); run/energy is left out.
bodies = 3
rows = 48
names = jupiter earth moonlet
note = Read run/pos and run/t; left out: run/energy
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'h5-masses': """\
# Masses, an attribute of the positions, for two bodies of three.
error = masses (2,) does not match pos (48, 3, 2): one mass a body is needed
""",
    'h5-root': """\
# Datasets at the root; masses, names and units attributes of the root group.
bodies = 2
rows = 48
names = jupiter earth
time unit = d
length unit = AU
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'h5-user-block': """\
# An HDF5 file after a user block of 512 bytes: its signature is at byte 512.
bodies = 2
rows = 48
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npy-ambiguous-columns': """\
# Seven columns read as three bodies in x, y, with the note a text table of
# seven columns gets.
bodies = 3
rows = 20
note = 7 columns read as the time and x, y of 3 bodies; --columns xyz reads them as x, y, z of 2
extent = -1.915574475106181 -0.9992927889753781 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 16
trail = 16
square = 2.2
""",
    'npy-big-endian': """\
# A table of big-endian float64 values: read as the little-endian table is.
bodies = 2
rows = 48
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npy-cut-short-fortran': """\
# A Fortran-order table whose file ends inside the data: its rows cannot be
# read, so it is refused.
error = npy-cut-short-fortran.npy (48, 5) needs 1920 bytes but the file holds 1217: it is cut short or still being written
""",
    'npy-cut-short': """\
# A C-order table whose file ends 17 bytes into row 31, as a writer that has
# not finished leaves it: its 30 complete rows are read, with a note.
bodies = 2
rows = 30
note = npy-cut-short.npy (48, 5) is cut short: 30 complete rows read
extent = -1.9999293169426842 -1.4025788663376735 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 27
trail = 27
square = 2.2
""",
    'npy-float32': """\
# A float32 table: values that are not exact in float32 become the doubles
# they are.
bodies = 2
rows = 48
extent = -1.9999293088912964 -1.4970816373825073 2.0 1.4962425231933594
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npy-fortran': """\
# A table in Fortran order: the values of the C-order table.
bodies = 2
rows = 48
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npy-int64': """\
# A table of int64 values is refused.
error = npy-int64.npy (48, 5) holds int64 values; float32 or float64 are read
""",
    'npy-positions': """\
# Positions (rows, 3, 2) without a time: the rows are numbered as the time.
bodies = 3
rows = 30
note = npy-positions.npy holds no time: rows numbered as the time
extent = -1.9999293169426842 -1.4025788663376735 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 27
trail = 27
square = 2.2
""",
    'npy-table-xy': """\
# A table (rows, 1 + 2N): the time, then x and y of an orbit and an ellipse.
bodies = 2
rows = 48
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npy-four-columns': """\
# Four columns, as in a text table without a header, are no x, y table;
# --columns xyz reads them as one body in x, y, z.
error = npy-four-columns.npy (30, 4) is no table: 4 columns are not the time and 2 or 3 coordinates a body
""",
    'npz-bad-shape': """\
# A table of six columns shares out as neither x, y nor x, y, z.
error = data (48, 6) is no table: 6 columns are not the time and 2 or 3 coordinates a body
""",
    'npz-compressed': """\
# A compressed archive: time, positions (rows, 2, 3), velocity, mass and
# bodies (as bytes) by their other names.
bodies = 2
rows = 48
names = jupiter earth
extent = -1.9999293169426842 -1.2965107474875146 2.0 1.295783997820094
box = -2.1 -1.4 2.1 1.4
revolution = 43
trail = 43
square = 2.2
""",
    'npz-cut-short': """\
# An archive cut at 80 %: its zip directory is missing.
error = npz-cut-short.npz is not a complete zip archive: it is cut short or still being written
""",
    'npz-extra-arrays': """\
# Arrays beside t and pos are left out, named in the note in the archive's
# order.
bodies = 2
rows = 48
note = Read t and pos; left out: energy, dt
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npz-int64': """\
# Positions of int64 values are refused.
error = pos (48, 3, 2) holds int64 values; float32 or float64 are read
""",
    'npz-masses': """\
# Two masses for three bodies.
error = masses (2,) does not match pos (48, 3, 2): one mass a body is needed
""",
    'npz-no-time': """\
# An archive of positions alone: the rows are numbered as the time.
bodies = 2
rows = 48
note = npz-no-time.npz holds no time: rows numbered as the time
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npz-nothing': """\
# An archive of a time and an energy: no positions, no table.
error = npz-nothing.npz holds no positions: name them pos (rows, bodies, 2 or 3), or give one array (rows, 1 + 2 or 3 a body)
""",
    'npz-one-body': """\
# One body's positions (rows, 2) with their time.
bodies = 1
rows = 48
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npz-only-table': """\
# Without pos, data or table, the only array of two axes (orbit) is the
# table; the int64 steps are left out.
bodies = 2
rows = 48
names = inner outer
note = Read orbit and names; left out: steps
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npz-plain': """\
# A plain archive of t, pos, vel, masses, names, sun_mass and the units.
bodies = 3
rows = 48
names = jupiter earth moonlet
time unit = yr
length unit = AU
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npz-time-length': """\
# One time fewer than the rows.
error = t (47,) does not match pos (48, 3, 2): one time a row is needed
""",
    'npz-too-many-bodies': """\
# Positions of 1001 bodies, one more than can be shown.
error = The table holds 1001 bodies; at most 1000 can be shown
""",
    'npz-velocities': """\
# Velocities of two bodies beside positions of three.
error = vel (48, 2, 2) does not match pos (48, 3, 2)
""",
    'npz-zero-rows': """\
# Positions of no rows.
error = pos (0, 3, 2) holds no rows
""",
    'picture': """\
# A PNG picture is no data: refused in one line naming what it looks like.
error = picture.png looks like a PNG picture, not data: Orbivex reads text tables, NumPy .npy and .npz, and HDF5
""",
    'h5-cut-short': """\
# An HDF5 file cut at 60 %.
error = h5-cut-short.h5 cannot be read as HDF5: it is damaged, or still being written
""",
    'h5-root-first': """\
# Positions at the root and in group a: those at the root are read.
bodies = 2
rows = 48
note = Read pos and t; left out: a/pos
extent = -1.9999293169426842 -1.497081658138319 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 43
trail = 43
square = 2.2
""",
    'npy-bad-header': """\
# A .npy whose header breaks off.
error = npy-bad-header.npy is not a NumPy array that can be read: its header cannot be read
""",
    'npy-named-as-text': """\
# A .npy named as a text table: read by its content, as a .npy.
bodies = 2
rows = 30
extent = -1.9999293169426842 -1.4025788663376735 2.0 1.4962424799060816
box = -2.1 -1.6 2.1 1.6
revolution = 27
trail = 27
square = 2.2
""",
    'npy-one-axis': """\
# A lone array of one axis is neither a table nor positions.
error = npy-one-axis.npy (48,) is no table: its axes are not the time and 2 or 3 coordinates a body
""",
    'npz-damaged-member': """\
# A complete archive one byte of whose positions is changed: its CRC fails.
error = npz-damaged-member.npz is damaged: its member pos.npy cannot be read
""",
    'npz-names-numbers': """\
# Names that are numbers.
error = names (2,) does not match pos (48, 2, 2): one name a body is needed
""",
    'npz-pos-shape': """\
# Positions of four coordinates a body.
error = pos (48, 3, 4) is not positions: (rows, bodies, 2 or 3) are read
""",
    'npz-sun-mass-shape': """\
# Two values for the sun's mass.
error = sun_mass (2,) does not match pos (48, 2, 2): one mass is needed
""",
    'zip-archive': """\
# A zip archive of no .npy member is no .npz.
error = zip-archive.zip looks like a zip archive without NumPy arrays, not data: Orbivex reads text tables, NumPy .npy and .npz, and HDF5
""",
}


def write_expected():
    for name, text in EXPECTED.items():
        with open(os.path.join(HERE, name + ".expected"), "w", encoding="utf-8") as file:
            file.write(text.strip("\n") + "\n")


if __name__ == "__main__":
    write_all()
    write_expected()
