// An HDF5 file, read with the HDF5 library: its datasets (the root's first,
// then those in groups) and the attributes of the root and of each dataset
// are the arrays, read a span of rows at a time through a hyperslab.

#include <hdf5.h>

#include <algorithm>
#include <memory>

#include "array_file.h"

namespace {

/// Closes an HDF5 identifier with the function its kind needs.
class Handle {
public:
    Handle() = default;
    Handle(hid_t id, herr_t (*close)(hid_t)) : id_(id), close_(close) {}
    Handle(Handle&& other) noexcept : id_(other.id_), close_(other.close_) { other.id_ = -1; }
    Handle& operator=(Handle&& other) noexcept {
        std::swap(id_, other.id_), std::swap(close_, other.close_);
        return *this;
    }
    ~Handle() {
        if (id_ >= 0 && close_) close_(id_);
    }
    hid_t get() const { return id_; }
    explicit operator bool() const { return id_ >= 0; }

private:
    hid_t id_ = -1;
    herr_t (*close_)(hid_t) = nullptr;
};

std::string TypeName(hid_t type) {
    const std::size_t bits = 8 * H5Tget_size(type);
    switch (H5Tget_class(type)) {
        case H5T_FLOAT:
            return "float" + std::to_string(bits);
        case H5T_INTEGER:
            return (H5Tget_sign(type) == H5T_SGN_NONE ? "uint" : "int") + std::to_string(bits);
        case H5T_STRING:
            return "text";
        case H5T_COMPOUND:
            return "record";
        case H5T_ENUM:
            return "enum";
        default:
            return "opaque values";
    }
}

ElementKind KindOf(hid_t type) {
    const H5T_class_t c = H5Tget_class(type);
    if (c == H5T_FLOAT && (H5Tget_size(type) == 4 || H5Tget_size(type) == 8)) return ElementKind::Real;
    return c == H5T_STRING ? ElementKind::Text : ElementKind::Other;
}

std::vector<int64_t> ShapeOf(hid_t space) {
    const int rank = H5Sget_simple_extent_ndims(space);
    std::vector<hsize_t> dims(std::size_t(std::max(rank, 0)));
    if (rank > 0) H5Sget_simple_extent_dims(space, dims.data(), nullptr);
    return std::vector<int64_t>(dims.begin(), dims.end());
}

/// The texts of `type` read from `space` by `read` (H5Dread or H5Aread).
template <typename Read>
bool TextsOf(hid_t type, hid_t space, Read read, std::vector<std::string>& out) {
    const hssize_t count = H5Sget_simple_extent_npoints(space);
    out.clear();
    if (count < 0) return false;
    if (H5Tis_variable_str(type) > 0) {
        Handle memory(H5Tcopy(H5T_C_S1), H5Tclose);
        H5Tset_size(memory.get(), H5T_VARIABLE);
        H5Tset_cset(memory.get(), H5Tget_cset(type));
        std::vector<char*> texts(std::size_t(count), nullptr);
        if (read(memory.get(), texts.data()) < 0) return false;
        for (char* text : texts) out.emplace_back(text ? text : "");
        H5Dvlen_reclaim(memory.get(), space, H5P_DEFAULT, texts.data());
        return true;
    }
    const std::size_t size = H5Tget_size(type);
    Handle memory(H5Tcopy(type), H5Tclose);
    std::vector<char> bytes(std::size_t(count) * size);
    if (read(memory.get(), bytes.data()) < 0) return false;
    for (hssize_t i = 0; i < count; ++i) {
        std::string text(bytes.data() + std::size_t(i) * size, size);
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        out.push_back(text);
    }
    return true;
}

class Hdf5File final : public ArrayFile {
public:
    Hdf5File(Handle file, std::string fileName) : file_(std::move(file)), fileName_(std::move(fileName)) {}

    /// Finds the datasets, the root's first, and the attributes.
    void Find() {
        std::vector<std::string> paths;
        H5Lvisit(file_.get(), H5_INDEX_NAME, H5_ITER_INC, &Hdf5File::Visited, &paths);
        // The root's datasets first, then the groups' in the order visited.
        std::stable_partition(paths.begin(), paths.end(),
                              [](const std::string& p) { return p.find('/') == std::string::npos; });
        AddAttributes(file_.get(), "");
        for (const std::string& path : paths) {
            Handle set(H5Dopen2(file_.get(), path.c_str(), H5P_DEFAULT), H5Dclose);
            if (!set) continue;
            Handle type(H5Dget_type(set.get()), H5Tclose), space(H5Dget_space(set.get()), H5Sclose);
            ArrayInfo info{.name = path,
                           .shape = ShapeOf(space.get()),
                           .kind = KindOf(type.get()),
                           .typeName = TypeName(type.get()),
                           .attribute = false,
                           .owner = {}};
            arrays_.push_back(info);
            setOf_.push_back(std::ptrdiff_t(sets_.size()));
            sets_.push_back(std::move(set));
            AddAttributes(sets_.back().get(), path);
        }
    }

    bool ReadRows(std::size_t index, int64_t first, int64_t rows, double* out, std::string& error) override {
        const ArrayInfo& info = arrays_[index];
        if (info.attribute) {
            Handle attribute(Open(info), H5Aclose);
            if (attribute && H5Aread(attribute.get(), H5T_NATIVE_DOUBLE, out) >= 0) return true;
            return Unreadable(info, error);
        }
        const hid_t set = sets_[SetOf(index)].get();
        Handle space(H5Dget_space(set), H5Sclose);
        std::vector<hsize_t> start(info.shape.size(), 0), count(info.shape.begin(), info.shape.end());
        if (!count.empty()) start[0] = hsize_t(first), count[0] = hsize_t(rows);
        Handle memory(H5Screate_simple(int(count.size()), count.data(), nullptr), H5Sclose);
        if (!count.empty())
            H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, start.data(), nullptr, count.data(), nullptr);
        if (H5Dread(set, H5T_NATIVE_DOUBLE, memory.get(), space.get(), H5P_DEFAULT, out) >= 0) return true;
        return Unreadable(info, error);
    }

    bool ReadTexts(std::size_t index, std::vector<std::string>& out, std::string& error) override {
        const ArrayInfo& info = arrays_[index];
        bool read = false;
        if (info.attribute) {
            Handle attribute(Open(info), H5Aclose);
            Handle type(H5Aget_type(attribute.get()), H5Tclose),
                space(H5Aget_space(attribute.get()), H5Sclose);
            read = attribute && TextsOf(
                                    type.get(), space.get(),
                                    [&](hid_t m, void* b) { return H5Aread(attribute.get(), m, b); }, out);
        } else {
            const hid_t set = sets_[SetOf(index)].get();
            Handle type(H5Dget_type(set), H5Tclose), space(H5Dget_space(set), H5Sclose);
            read = TextsOf(
                type.get(), space.get(),
                [&](hid_t m, void* b) { return H5Dread(set, m, H5S_ALL, H5S_ALL, H5P_DEFAULT, b); }, out);
        }
        return read || Unreadable(info, error);
    }

private:
    bool Unreadable(const ArrayInfo& info, std::string& error) const {
        error = info.described() + " cannot be read from " + fileName_ +
                ": it is damaged, or compressed with a filter not installed";
        return false;
    }

    static herr_t Visited(hid_t group, const char* name, const H5L_info_t*, void* data) {
        H5O_info_t object;
        if (H5Oget_info_by_name(group, name, &object, H5P_DEFAULT) >= 0 && object.type == H5O_TYPE_DATASET)
            static_cast<std::vector<std::string>*>(data)->push_back(name);
        return 0;
    }

    struct AttributeScan {
        Hdf5File* file;
        const std::string* owner;
    };
    static herr_t AttributeFound(hid_t object, const char* name, const H5A_info_t*, void* data) {
        const AttributeScan& scan = *static_cast<AttributeScan*>(data);
        Handle attribute(H5Aopen(object, name, H5P_DEFAULT), H5Aclose);
        if (!attribute) return 0;
        Handle type(H5Aget_type(attribute.get()), H5Tclose), space(H5Aget_space(attribute.get()), H5Sclose);
        scan.file->arrays_.push_back(ArrayInfo{.name = name,
                                               .shape = ShapeOf(space.get()),
                                               .kind = KindOf(type.get()),
                                               .typeName = TypeName(type.get()),
                                               .attribute = true,
                                               .owner = *scan.owner});
        scan.file->setOf_.push_back(-1);
        return 0;
    }
    void AddAttributes(hid_t object, const std::string& owner) {
        AttributeScan scan{this, &owner};
        hsize_t at = 0;
        H5Aiterate2(object, H5_INDEX_NAME, H5_ITER_INC, &at, &Hdf5File::AttributeFound, &scan);
    }
    std::size_t SetOf(std::size_t index) const { return std::size_t(setOf_[index]); }
    hid_t Open(const ArrayInfo& info) const {
        return H5Aopen_by_name(file_.get(), info.owner.empty() ? "/" : info.owner.c_str(), info.name.c_str(),
                               H5P_DEFAULT, H5P_DEFAULT);
    }

    Handle file_;
    std::string fileName_;
    std::vector<Handle> sets_;
    /// For each array, the dataset in `sets_` it is; -1 for an attribute.
    std::vector<std::ptrdiff_t> setOf_;
};

}  // namespace

std::unique_ptr<ArrayFile> OpenHdf5File(const std::string& path, const std::string& name,
                                        std::string& error) {
    // The library's own report of a failure would go to stderr: the reader says it instead.
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    Handle file(H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
    if (!file) {
        error = name + " cannot be read as HDF5: it is damaged, or still being written";
        return nullptr;
    }
    auto opened = std::make_unique<Hdf5File>(std::move(file), name);
    opened->Find();
    return opened;
}
