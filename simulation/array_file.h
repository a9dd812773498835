#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// What an array's elements are, as far as reading positions is concerned.
enum class ElementKind {
    Real,   ///< float32 or float64, read as doubles bit for bit
    Text,   ///< strings (names, units)
    Other,  ///< integers, booleans, complex numbers, records...: named in messages
};

/// One array a binary file holds: a .npy, a member of a .npz, an HDF5
/// dataset or attribute.
struct ArrayInfo {
    std::string name;            ///< as the file names it ("pos", "run/t"); a lone .npy: its file's name
    std::vector<int64_t> shape;  ///< axis 0 first; empty for a single value
    ElementKind kind = ElementKind::Other;
    std::string typeName;    ///< "float64", "int64", "<U8"... for messages
    bool attribute = false;  ///< an HDF5 attribute rather than a dataset
    std::string owner;       ///< an attribute's dataset or group ("" for the root)

    int64_t rows() const { return shape.empty() ? 1 : shape[0]; }
    /// Values a row: the product of the axes after the first.
    int64_t rowValues() const;
    /// "pos (1000, 3, 2)", as messages name an array.
    std::string described() const;
};

/// A binary file of named arrays, read a span of rows at a time so that
/// memory holds the table and one span, never the file.
class ArrayFile {
public:
    virtual ~ArrayFile() = default;
    const std::vector<ArrayInfo>& arrays() const { return arrays_; }

    /// Rows [first, first + rows) of the real array `index`, in C order
    /// (each row's values after the first axis one after another), into
    /// `out`; false with `error`, the whole message, when the file cannot
    /// give them.
    virtual bool ReadRows(std::size_t index, int64_t first, int64_t rows, double* out,
                          std::string& error) = 0;
    /// Every value of the text array `index`, in C order.
    virtual bool ReadTexts(std::size_t index, std::vector<std::string>& out, std::string& error) = 0;
    /// Rows of the real array `index` that are whole in the file (a writer
    /// may not have finished it): its first axis, or fewer.
    virtual int64_t completeRows(std::size_t index) const { return arrays_[index].rows(); }
    /// What the file lacks of the array `index` when it is cut short:
    /// "needs 48000 bytes but the file holds 47000: ...".
    virtual std::string shortfall(std::size_t /*index*/) const { return "is cut short"; }

protected:
    std::vector<ArrayInfo> arrays_;
};

/// Opens the NumPy .npy file `path` (its one array named `name`), the
/// .npz archive, or the HDF5 file; null with `error` when it cannot be
/// read as one.
std::unique_ptr<ArrayFile> OpenNpyFile(const std::string& path, const std::string& name, std::string& error);
std::unique_ptr<ArrayFile> OpenNpzFile(const std::string& path, const std::string& name, std::string& error);
std::unique_ptr<ArrayFile> OpenHdf5File(const std::string& path, const std::string& name, std::string& error);
