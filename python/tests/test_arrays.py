"""Files of arrays where tests/corpus cannot show it: each layout of one table
reads to the same doubles, a .npy is mapped rather than copied, a .npy still
being written gives its complete rows, masses come through, and a missing
h5py is said."""

import importlib.util
import mmap
import os
import sys
from unittest import mock

import numpy as np

import orbivex
from support import FolderTest
from test_table_corpus import CORPUS

HAVE_H5PY = importlib.util.find_spec("h5py") is not None


def corpus(name):
    return os.path.join(CORPUS, name)


def bits(array):
    return np.ascontiguousarray(array, dtype=np.float64).view(np.uint64)


def mapped_buffer(array):
    while isinstance(array, np.ndarray):
        array = array.base
    return array


class ArraysTest(FolderTest):
    def test_each_layout_of_a_table_reads_to_the_same_doubles(self):
        reference = orbivex.load(corpus("npy-table-xy.npy"))
        single = reference.positions.astype(np.float32)
        self.assertFalse(np.array_equal(single, reference.positions))  # float32 is not exact here
        cases = [("npy-big-endian.npy", reference.positions), ("npy-fortran.npy", reference.positions),
                 ("npy-float32.npy", single)]
        if HAVE_H5PY:
            cases += [("h5-root.h5", reference.positions), ("h5-user-block.h5", reference.positions)]
        for name, positions in cases:
            with self.subTest(name):
                loaded = orbivex.load(corpus(name))
                self.assertTrue(np.array_equal(bits(loaded.positions), bits(positions)))
                self.assertTrue(np.array_equal(bits(loaded.t), bits(reference.t.astype(positions.dtype))))

    def test_a_native_npy_is_mapped_not_copied(self):
        for name in ("npy-table-xy.npy", "npy-positions.npy", "npy-cut-short.npy"):
            with self.subTest(name):
                self.assertIsInstance(mapped_buffer(orbivex.load(corpus(name)).positions), mmap.mmap)

    def test_a_npy_being_written_gives_its_complete_rows(self):
        whole = self.path("whole.npy")
        np.save(whole, np.arange(50, dtype=np.float64).reshape(10, 5))
        with open(whole, "rb") as file:
            data = file.read()
        header = len(data) - 400
        growing = self.path("run.npy")
        for held, rows in ((4 * 40, 4), (4 * 40 + 39, 4), (400, 10), (39, 0)):
            with self.subTest(held=held):
                with open(growing, "wb") as file:
                    file.write(data[: header + held])
                if rows == 0:
                    with self.assertRaisesRegex(orbivex.TableError, r"^run.npy \(10, 5\) needs 400 bytes but the "
                                                "file holds 39: it is cut short or still being written$"):
                        orbivex.load(growing)
                    continue
                loaded = orbivex.load(growing)
                self.assertEqual(list(loaded.t), [5.0 * k for k in range(rows)])
                cut = f"run.npy (10, 5) is cut short: {rows} complete rows read" if rows < 10 else ""
                self.assertEqual(loaded.note, cut)

    def test_masses_and_the_sun_mass_come_through(self):
        cases = [("npz-plain.npz", [1e-3, 3e-6, 1e-8], 1.0000001), ("npy-table-xy.npy", None, 1.0)]
        if HAVE_H5PY:
            cases.append(("h5-root.h5", [1e-3, 3e-6], 1.0))  # attributes of the root group
        for name, masses, sun_mass in cases:
            with self.subTest(name):
                loaded = orbivex.load(corpus(name))
                self.assertEqual((loaded.masses, loaded.sun_mass), (masses, sun_mass))

    def test_columns_share_out_a_table_as_asked(self):
        for name, columns, shape in (("npy-ambiguous-columns.npy", "xyz", (20, 2, 3)),
                                     ("npy-ambiguous-columns.npy", "xy", (20, 3, 2)),
                                     ("npy-four-columns.npy", "xyz", (30, 1, 3)),
                                     ("npy-table-xy.npy", "xyz", None)):
            with self.subTest(name=name, columns=columns):
                if shape is None:
                    with self.assertRaisesRegex(orbivex.TableError, "5 columns are not the time and 3 coordinates"):
                        orbivex.load(corpus(name), columns=columns)
                    continue
                loaded = orbivex.load(corpus(name), columns=columns)
                self.assertEqual((loaded.positions.shape, loaded.note), (shape, ""))

    def test_an_hdf5_file_without_h5py_says_what_to_install(self):
        with mock.patch.dict(sys.modules, {"h5py": None}):
            with self.assertRaisesRegex(ModuleNotFoundError, "h5-root.h5 is an HDF5 file.*install python3-h5py"):
                orbivex.load(corpus("h5-root.h5"))
