#include "npy_array.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "base/format.h"

namespace {

uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

/// The text after `key` in the header's dictionary, blanks skipped.
std::string_view ValueOf(std::string_view dict, std::string_view key) {
    for (const char quote : {'\'', '"'}) {
        const std::string quoted = std::string(1, quote) + std::string(key) + quote;
        const std::size_t at = dict.find(quoted);
        if (at == std::string_view::npos) continue;
        std::size_t colon = dict.find(':', at + quoted.size());
        if (colon == std::string_view::npos) return {};
        std::string_view rest = dict.substr(colon + 1);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        return rest;
    }
    return {};
}

/// numpy's name of the element type `code` of `bytes` bytes.
std::string TypeName(char code, int32_t bytes, std::string_view descr) {
    const std::string bits = std::to_string(8 * bytes);
    switch (code) {
        case 'f':
            return "float" + bits;
        case 'i':
            return "int" + bits;
        case 'u':
            return "uint" + bits;
        case 'c':
            return "complex" + bits;
        case 'b':
            return "bool";
        case 'O':
            return "object";
        default:
            return std::string(descr);
    }
}

bool ParseDescr(std::string_view value, NpyHeader& h) {
    if (value.empty() || (value[0] != '\'' && value[0] != '"')) {
        h.typeName = "record", h.kind = ElementKind::Other;  // a structured type: a list of fields
        return !value.empty() && value[0] == '[';
    }
    const std::size_t end = value.find(value[0], 1);
    if (end == std::string_view::npos || end < 3) return false;
    const std::string_view descr = value.substr(1, end - 1);
    const char order = descr[0];
    h.bigEndian = order == '>' || (order == '=' && std::endian::native == std::endian::big);
    h.code = descr[1];
    int32_t count = 0;
    const auto [ptr, ec] = std::from_chars(descr.data() + 2, descr.data() + descr.size(), count);
    if (ec != std::errc() || ptr != descr.data() + descr.size() || count < 0) return false;
    h.itemBytes = h.code == 'U' ? 4 * count : count;
    h.typeName = TypeName(h.code, count, descr);
    if (h.code == 'f' && (count == 4 || count == 8))
        h.kind = ElementKind::Real;
    else if (h.code == 'U' || h.code == 'S')
        h.kind = ElementKind::Text;
    else
        h.kind = ElementKind::Other;
    return true;
}

bool ParseShape(std::string_view value, std::vector<int64_t>& shape) {
    if (value.empty() || value[0] != '(') return false;
    const std::size_t close = value.find(')');
    if (close == std::string_view::npos) return false;
    std::string_view inside = value.substr(1, close - 1);
    while (!inside.empty()) {
        while (!inside.empty() && (inside.front() == ' ' || inside.front() == ',')) inside.remove_prefix(1);
        if (inside.empty()) break;
        int64_t axis = 0;
        const auto [ptr, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), axis);
        if (ec != std::errc() || axis < 0) return false;
        shape.push_back(axis);
        inside.remove_prefix(std::size_t(ptr - inside.data()));
    }
    return true;
}

/// Widens `n` elements of `h`'s real type from `bytes` to doubles, each to
/// out[i * stride].
void Widen(const NpyHeader& h, const char* bytes, std::size_t n, double* out, std::size_t stride) {
    const bool swap = h.bigEndian != (std::endian::native == std::endian::big);
    if (h.itemBytes == 8) {
        for (std::size_t i = 0; i < n; ++i) {
            uint64_t word;
            std::memcpy(&word, bytes + 8 * i, 8);
            if (swap) word = __builtin_bswap64(word);
            out[i * stride] = std::bit_cast<double>(word);
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            uint32_t word;
            std::memcpy(&word, bytes + 4 * i, 4);
            if (swap) word = __builtin_bswap32(word);
            out[i * stride] = double(std::bit_cast<float>(word));
        }
    }
}

void AppendUtf8(std::string& text, uint32_t c) {
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xC0 | c >> 6), text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += char(0xE0 | c >> 12), text += char(0x80 | (c >> 6 & 0x3F)), text += char(0x80 | (c & 0x3F));
    } else {
        text += char(0xF0 | c >> 18), text += char(0x80 | (c >> 12 & 0x3F));
        text += char(0x80 | (c >> 6 & 0x3F)), text += char(0x80 | (c & 0x3F));
    }
}

/// The UTF-8 of one text element: UCS-4 code points ('U') or bytes ('S'),
/// trailing NULs left out.
std::string TextOf(const NpyHeader& h, const char* bytes) {
    std::string text;
    if (h.code == 'S') {
        text.assign(bytes, std::size_t(h.itemBytes));
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        return text;
    }
    const bool swap = h.bigEndian != (std::endian::native == std::endian::big);
    for (int32_t i = 0; i < h.itemBytes / 4; ++i) {
        uint32_t c;
        std::memcpy(&c, bytes + 4 * i, 4);
        if (swap) c = __builtin_bswap32(c);
        if (c == 0) break;
        AppendUtf8(text, c > 0x10FFFF || (c >= 0xD800 && c < 0xE000) ? 0xFFFD : c);
    }
    return text;
}

}  // namespace

uint64_t NpyHeaderBytes(std::string_view start) {
    if (start.size() < 12 || !start.starts_with("\x93NUMPY")) return 0;
    const int major = uint8_t(start[6]);
    if (major == 1) return 10 + LittleEndian(start, 8, 2);
    if (major == 2 || major == 3) return 12 + uint64_t(LittleEndian(start, 8, 4));
    return 0;
}

bool ParseNpyHeader(std::string_view bytes, NpyHeader& h, std::string& error) {
    h = NpyHeader{};
    h.dataOffset = NpyHeaderBytes(bytes);
    if (h.dataOffset == 0) {
        error = bytes.size() < 12 ? "its header is cut short"
                                  : "its header is of a version not read (1 to 3 are)";
        return false;
    }
    if (h.dataOffset > bytes.size()) {
        error = "its header is cut short";
        return false;
    }
    const std::size_t start = NpyHeaderBytes(bytes) - (uint8_t(bytes[6]) == 1 ? LittleEndian(bytes, 8, 2)
                                                                              : LittleEndian(bytes, 8, 4));
    const std::string_view dict = bytes.substr(start, h.dataOffset - start);
    const std::string_view order = ValueOf(dict, "fortran_order");
    h.fortranOrder = order.starts_with("True");
    if (!ParseDescr(ValueOf(dict, "descr"), h) || !ParseShape(ValueOf(dict, "shape"), h.shape) ||
        !(order.starts_with("True") || order.starts_with("False"))) {
        error = "its header cannot be read";
        return false;
    }
    return true;
}

ArrayInfo InfoOf(const NpyHeader& h, std::string name) {
    ArrayInfo info;
    info.name = std::move(name);
    info.shape = h.shape;
    info.kind = h.kind;
    info.typeName = h.typeName;
    return info;
}

int64_t NpyArray::completeRows() const {
    const ArrayInfo info = InfoOf(header_, "");
    const uint64_t held = source_.size() > header_.dataOffset ? source_.size() - header_.dataOffset : 0;
    const uint64_t rowBytes = uint64_t(info.rowValues()) * uint64_t(header_.itemBytes);
    if (rowBytes == 0) return info.rows();
    const uint64_t whole = uint64_t(info.rows()) * rowBytes;
    // A Fortran-order array keeps each column whole: cut short, no row is.
    if (held < whole && header_.fortranOrder) return 0;
    return int64_t(std::min<uint64_t>(held / rowBytes, uint64_t(info.rows())));
}

std::string NpyArray::shortfall() const {
    const ArrayInfo info = InfoOf(header_, "");
    const uint64_t held = source_.size() > header_.dataOffset ? source_.size() - header_.dataOffset : 0;
    const uint64_t needed = uint64_t(info.rows() * info.rowValues()) * uint64_t(header_.itemBytes);
    return Format("needs %llu bytes but the file holds %llu: it is cut short or still being written",
                  static_cast<unsigned long long>(needed), static_cast<unsigned long long>(held));
}

bool NpyArray::ReadRows(int64_t first, int64_t rows, double* out, std::string& error) {
    const ArrayInfo info = InfoOf(header_, "");
    const std::size_t width = std::size_t(info.rowValues());
    const std::size_t item = std::size_t(header_.itemBytes);
    if (!header_.fortranOrder) {
        const uint64_t from = header_.dataOffset + uint64_t(first) * width * item;
        const std::size_t n = std::size_t(rows) * width;
        const char* bytes = source_.View(from, n * item, error);
        if (!bytes) return false;
        Widen(header_, bytes, n, out, 1);
        return true;
    }
    // Fortran order: each value after the first axis has its rows together.
    const uint64_t all = uint64_t(info.rows());
    for (std::size_t j = 0; j < width; ++j) {
        // The C-order place of the j-th column in Fortran order.
        std::size_t place = 0, step = 1, rest = j;
        std::vector<std::size_t> index(header_.shape.size(), 0);
        for (std::size_t a = 1; a < header_.shape.size(); ++a) {
            index[a] = rest % std::size_t(header_.shape[a]);
            rest /= std::size_t(header_.shape[a]);
        }
        for (std::size_t a = header_.shape.size(); a-- > 1;) {
            place += index[a] * step;
            step *= std::size_t(header_.shape[a]);
        }
        const uint64_t from = header_.dataOffset + (uint64_t(j) * all + uint64_t(first)) * item;
        const char* bytes = source_.View(from, std::size_t(rows) * item, error);
        if (!bytes) return false;
        Widen(header_, bytes, std::size_t(rows), out + place, width);
    }
    return true;
}

bool NpyArray::ReadTexts(std::vector<std::string>& out, std::string& error) {
    const ArrayInfo info = InfoOf(header_, "");
    const std::size_t count = std::size_t(info.rows() * info.rowValues());
    const std::size_t item = std::size_t(header_.itemBytes);
    const char* bytes = source_.View(header_.dataOffset, count * item, error);
    if (!bytes) return false;
    out.clear();
    // A text array of one axis reads the same in either order.
    for (std::size_t i = 0; i < count; ++i) out.push_back(TextOf(header_, bytes + i * item));
    return true;
}
