"""The arrays of a .npy file, an .npz archive and an HDF5 file, by name,
shape and element type, each read only when asked: a .npy mapped where its
layout allows, h5py imported only for an HDF5 file."""

import ast
import contextlib
import math
import os
import zipfile
import zlib

import numpy as np

from . import _arrays
from ._table import TableError


def load(path, head, columns=None):
    """The Arrays of `path` when its first bytes `head` are a .npy, .npz or
    HDF5 file's; None for a file to be read as text. Raises TableError for
    those refused and for a file of another format."""
    kind = _arrays.kind_of(head)
    if kind == "npy":
        entry = _npy_entry(path)
        return _arrays.read_lone(entry, entry.name, columns)
    if kind in ("npz", "hdf5"):
        with (_npz_source if kind == "npz" else _hdf5_source)(path) as source:
            return _arrays.read_named(source, columns)
    what = _arrays.other_kind(head)
    if what is not None:
        _arrays.refuse_other(path, what)
    return None


class HeaderError(ValueError):
    """Why a .npy header cannot be read, as the refusal says it."""


def read_header(file):
    """(shape, Fortran order, dtype, header bytes) of the .npy array `file`
    starts with; HeaderError when that is no .npy header."""
    start = file.read(12)
    if len(start) < 12:
        raise HeaderError("its header is cut short")
    if start[6] not in (1, 2, 3):
        raise HeaderError("its header is of a version not read (1 to 3 are)")
    size_bytes = 2 if start[6] == 1 else 4
    size = int.from_bytes(start[8 : 8 + size_bytes], "little")
    text = start[8 + size_bytes :] + file.read(size - (4 - size_bytes))
    if len(text) < size:
        raise HeaderError("its header is cut short")
    try:
        header = ast.literal_eval(text.decode("utf-8" if start[6] == 3 else "latin-1"))
        shape, fortran = header["shape"], header["fortran_order"]
        if not (isinstance(shape, tuple) and all(isinstance(n, int) and n >= 0 for n in shape)):
            raise ValueError("no shape")
        return shape, bool(fortran), np.lib.format.descr_to_dtype(header["descr"]), 8 + size_bytes + size
    except (ValueError, SyntaxError, KeyError, TypeError, UnicodeDecodeError):
        raise HeaderError("its header cannot be read") from None


def _npy_entry(path):
    """The array of a .npy file, mapped; when the file holds less than its
    header says, the complete rows of it (C order)."""
    name = os.path.basename(path)
    with open(path, "rb") as file:
        try:
            shape, fortran, dtype, offset = read_header(file)
        except HeaderError as why:
            raise TableError(f"{name} is not a NumPy array that can be read: {why}") from None
    held = os.path.getsize(path) - offset
    needed = math.prod(shape) * dtype.itemsize

    def read():
        if held >= needed:
            return np.load(path, mmap_mode="r", allow_pickle=False)
        rows = entry.complete_rows
        return np.memmap(path, dtype=dtype, mode="r", offset=offset, shape=(rows,) + tuple(shape[1:]))

    entry = _arrays.Entry(name, shape, dtype, read)
    if held < needed:
        entry.short, entry.fortran = (needed, held), fortran
        row_bytes = math.prod(shape[1:]) * dtype.itemsize
        entry.complete_rows = held // row_bytes if row_bytes else 0
    return entry


class _Source:
    """Arrays by name: `entries` in the file's order, `label` the file's name."""

    def __init__(self, path, entries):
        self.label = os.path.basename(path)
        self.entries = entries

    def attribute(self, names, holder):
        return None


@contextlib.contextmanager
def _npz_source(path):
    label = os.path.basename(path)
    try:
        archive = zipfile.ZipFile(path)
    except zipfile.BadZipFile:
        raise TableError(f"{label} is not a complete zip archive: it is cut short or still being written") from None
    with archive:
        members = [info for info in archive.infolist() if info.filename.endswith(".npy")]
        yield _Source(path, [_member_entry(archive, info, label) for info in members])


def _member_entry(archive, info, label):
    def damaged():
        return TableError(f"{label} is damaged: its member {info.filename} cannot be read")

    def read():
        try:
            with archive.open(info) as file:
                return np.lib.format.read_array(file, allow_pickle=False)
        except (zipfile.BadZipFile, zlib.error, ValueError, EOFError):
            raise damaged() from None

    try:
        with archive.open(info) as file:
            shape, _, dtype, _ = read_header(file)
    except (zipfile.BadZipFile, zlib.error, EOFError):
        raise damaged() from None
    except HeaderError as why:
        raise TableError(f"{info.filename} is not a NumPy array that can be read: {why}") from None
    return _arrays.Entry(info.filename[: -len(".npy")], shape, dtype, read)


@contextlib.contextmanager
def _hdf5_source(path):
    try:
        import h5py
    except ImportError:
        raise ModuleNotFoundError(
            f"{os.path.basename(path)} is an HDF5 file, which is read with h5py: "
            "install python3-h5py (Debian) or h5py (pip)", name="h5py"
        ) from None
    try:
        file = h5py.File(path, "r")
    except OSError:
        raise TableError(
            f"{os.path.basename(path)} cannot be read as HDF5: it is damaged, or still being written"
        ) from None
    with file:
        yield _Hdf5Source(path, file, h5py)


class _Hdf5Source(_Source):
    """The datasets of an HDF5 file, those at its root first, then those in
    its groups in the library's order; attributes of a dataset and of the
    root group."""

    def __init__(self, path, file, h5py):
        self.file, self.h5py = file, h5py
        found = []
        file.visititems(lambda name, item: found.append((name, item)) if isinstance(item, h5py.Dataset) else None)
        ordered = [f for f in found if "/" not in f[0]] + [f for f in found if "/" in f[0]]
        super().__init__(path, [self._dataset_entry(n, d) for n, d in ordered if d.shape is not None])

    def _dataset_entry(self, name, dataset):
        text = self.h5py.check_string_dtype(dataset.dtype) is not None
        label = f"{name} {tuple(dataset.shape)}"

        def read():
            try:
                return dataset.asstr()[()] if text else dataset[()]
            except OSError:
                raise TableError(f"{label} cannot be read from {self.label}: it is damaged, "
                                 "or compressed with a filter not installed") from None

        entry = _arrays.Entry(name, dataset.shape, dataset.dtype, read, text)
        entry.dataset = dataset
        return entry

    def attribute(self, names, holder):
        """The first attribute of `names` of the dataset `holder`, else of the root group."""
        for item in (holder.dataset, self.file):
            keys = {key.lower(): key for key in reversed(list(item.attrs))}
            for name in names:
                if name in keys:
                    return self._attribute_entry(item.attrs, keys[name])
        return None

    def _attribute_entry(self, attributes, key):
        handle = attributes.get_id(key)
        text = self.h5py.check_string_dtype(handle.dtype) is not None
        return _arrays.Entry(key, handle.shape or (), handle.dtype, lambda: attributes[key], text, attribute=True)
