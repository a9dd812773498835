#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "array_file.h"

/// Gives the bytes of a file or of an archive's member.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    /// The `n` bytes from `offset` (within size()), valid until the next
    /// call; null with `error` when they cannot be read.
    virtual const char* View(uint64_t offset, std::size_t n, std::string& error) = 0;
};

/// What the header of a .npy array says.
struct NpyHeader {
    ElementKind kind = ElementKind::Other;
    char code = 0;          ///< numpy's kind letter: 'f', 'i', 'U', 'S'...
    int32_t itemBytes = 0;  ///< bytes an element
    bool bigEndian = false;
    bool fortranOrder = false;
    std::vector<int64_t> shape;
    uint64_t dataOffset = 0;  ///< where the elements start
    std::string typeName;     ///< "float64", "int64", "<U8"...
};

/// Reads the header at the start of a .npy array's `bytes` (the first
/// bytes of the array: its header is within them unless it is longer);
/// false with `error` saying what is wrong.
bool ParseNpyHeader(std::string_view bytes, NpyHeader& header, std::string& error);

/// Bytes the header of the .npy whose first 12 bytes are `start` takes,
/// its elements coming after; 0 when they are no .npy start.
uint64_t NpyHeaderBytes(std::string_view start);

/// One .npy array read from `source`.
class NpyArray {
public:
    NpyArray(NpyHeader header, ByteSource& source) : header_(std::move(header)), source_(source) {}
    const NpyHeader& header() const { return header_; }
    /// Rows whose every element the source holds.
    int64_t completeRows() const;
    /// As ArrayFile::shortfall.
    std::string shortfall() const;
    /// As ArrayFile::ReadRows; the array is Real.
    bool ReadRows(int64_t first, int64_t rows, double* out, std::string& error);
    /// As ArrayFile::ReadTexts; the array is Text.
    bool ReadTexts(std::vector<std::string>& out, std::string& error);

private:
    NpyHeader header_;
    ByteSource& source_;
};

/// The array's entry for ArrayFile::arrays().
ArrayInfo InfoOf(const NpyHeader& header, std::string name);
