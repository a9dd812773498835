#include "binary_kind.h"

#include <array>

#include "base/format.h"

namespace {

constexpr std::string_view kHdf5Signature("\x89HDF\r\n\x1a\n", 8);

/// Signatures of files people open by mistake, and what each is.
struct Look {
    std::string_view signature;
    const char* what;
};
constexpr std::array kLooks{
    Look{std::string_view("\x89PNG\r\n\x1a\n", 8), "a PNG picture"},
    Look{"\xFF\xD8\xFF", "a JPEG picture"},
    Look{"GIF8", "a GIF picture"},
    Look{"%PDF", "a PDF document"},
    Look{"\x1F\x8B", "a gzip-compressed file"},
    Look{"BZh", "a bzip2-compressed file"},
    Look{std::string_view("\xFD"
                          "7zXZ\0",
                          6),
         "an xz-compressed file"},
    Look{"PK\x03\x04", "a zip archive without NumPy arrays"},
    Look{"\x7F"
         "ELF",
         "a program"},
    Look{std::string_view("\xD0\xCF\x11\xE0", 4), "an old Office document"},
    Look{std::string_view("\xFF\xFE", 2), "text in UTF-16 (save it as UTF-8)"},
    Look{std::string_view("\xFE\xFF", 2), "text in UTF-16 (save it as UTF-8)"},
};

bool HasHdf5Signature(std::string_view head) {
    for (std::size_t at : {0, 512, 1024, 2048})
        if (head.substr(std::min(at, head.size())).starts_with(kHdf5Signature)) return true;
    return false;
}

/// Whether the zip archive starting `head` names a .npy member first, as
/// every archive NumPy writes does (its members are named after the arrays).
bool NamesNpyMember(std::string_view head) {
    // The local header: 30 bytes, the name's length at 26, then the name.
    if (head.size() < 30) return false;
    const std::size_t length = std::size_t(uint8_t(head[26])) | std::size_t(uint8_t(head[27])) << 8;
    const std::string_view name = head.substr(30, std::min(length, head.size() - 30));
    return name.size() == length && name.ends_with(".npy");
}

}  // namespace

BinaryKind BinaryKindOf(std::string_view head) {
    if (head.starts_with("\x93NUMPY")) return BinaryKind::Npy;
    if (HasHdf5Signature(head)) return BinaryKind::Hdf5;
    if (head.starts_with("PK\x03\x04") && NamesNpyMember(head)) return BinaryKind::Npz;
    for (const Look& look : kLooks)
        if (head.starts_with(look.signature)) return BinaryKind::Other;
    return BinaryKind::Text;
}

std::string OtherBinaryMessage(std::string_view name, std::string_view head) {
    const char* what = "a binary file";
    for (const Look& look : kLooks)
        if (head.starts_with(look.signature)) {
            what = look.what;
            break;
        }
    return Format("%.*s looks like %s, not data: Orbivex reads text tables, NumPy .npy and .npz, and HDF5",
                  int(name.size()), name.data(), what);
}
