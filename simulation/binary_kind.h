#pragma once
#include <string>
#include <string_view>

/// What a file's first bytes say it is, when it is not text.
enum class BinaryKind {
    Text,   ///< no sign of a binary format: read as a table or a configuration
    Npy,    ///< NumPy's .npy array
    Npz,    ///< a zip archive, as NumPy's .npz is
    Hdf5,   ///< an HDF5 file (its signature at 0, 512, 1024 or 2048)
    Other,  ///< some other file with a signature: a picture, an archive, a program...
};

/// The kind of the file whose first bytes are `head` (at least the first
/// 2,056 when the file has them), by its signature. A file without one is
/// text: a NUL byte in it is damage, said by its line.
BinaryKind BinaryKindOf(std::string_view head);

/// Whether the binary arrays reader reads a file of this kind.
inline bool IsArrayFile(BinaryKind kind) {
    return kind == BinaryKind::Npy || kind == BinaryKind::Npz || kind == BinaryKind::Hdf5;
}

/// What the binary file `name` whose first bytes are `head` is said to be,
/// in one line naming the formats read: "pic.png looks like a PNG picture,
/// not data: Orbivex reads text tables, NumPy .npy and .npz, and HDF5".
std::string OtherBinaryMessage(std::string_view name, std::string_view head);
