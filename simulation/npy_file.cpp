// A lone .npy file, mapped into memory: its elements are read where they
// lie, and the pages read are given back as the read goes on, so that
// memory holds the table and not the file.

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "array_file.h"
#include "file_access.h"
#include "npy_array.h"

namespace {

class MappedFile final : public ByteSource {
public:
    MappedFile(const char* data, uint64_t size) : data_(data), size_(size) {}
    ~MappedFile() override {
        if (size_ > 0) ::munmap(const_cast<char*>(data_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    uint64_t size() const override { return size_; }
    const char* View(uint64_t offset, std::size_t n, std::string& error) override {
        if (offset > size_ || n > size_ - offset) {
            error = "the file ends before it";
            return nullptr;
        }
        return data_ + offset;
    }
    void Release(uint64_t from, uint64_t to) override {
        // Only whole pages go: a page's other bytes may be read later.
        const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
        const uint64_t begin = (from + page - 1) / page * page, end = to / page * page;
        if (end > begin) ::madvise(const_cast<char*>(data_) + begin, end - begin, MADV_DONTNEED);
    }

private:
    const char* data_;
    uint64_t size_;
};

class NpyFile final : public ArrayFile {
public:
    NpyFile(std::unique_ptr<MappedFile> mapped, NpyHeader header, const std::string& name)
        : mapped_(std::move(mapped)), array_(std::move(header), *mapped_) {
        arrays_.push_back(InfoOf(array_.header(), name));
    }
    bool ReadRows(std::size_t, int64_t first, int64_t rows, double* out, std::string& error) override {
        return array_.ReadRows(first, rows, out, error) || Failed(error);
    }
    bool ReadTexts(std::size_t, std::vector<std::string>& out, std::string& error) override {
        return array_.ReadTexts(out, error) || Failed(error);
    }
    int64_t completeRows(std::size_t) const override { return array_.completeRows(); }
    std::string shortfall(std::size_t) const override { return array_.shortfall(); }

private:
    bool Failed(std::string& error) const {
        error = arrays_[0].name + " cannot be read: " + error;
        return false;
    }

    std::unique_ptr<MappedFile> mapped_;
    NpyArray array_;
};

}  // namespace

std::unique_ptr<ArrayFile> OpenNpyFile(const std::string& path, const std::string& name, std::string& error) {
    const OpenedFile file(OpenRegularFile(path));
    struct stat info {};
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0) {
        error = name + " cannot be read: " + std::strerror(errno);
        return nullptr;
    }
    const uint64_t size = uint64_t(info.st_size);
    void* data = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd(), 0) : nullptr;
    if (data == MAP_FAILED) {
        error = name + " cannot be read: " + std::strerror(errno);
        return nullptr;
    }
    if (size > 0) ::madvise(data, size, MADV_SEQUENTIAL);
    auto mapped = std::make_unique<MappedFile>(static_cast<const char*>(data), size);
    NpyHeader header;
    std::string why;
    if (!ParseNpyHeader(std::string_view(static_cast<const char*>(data), size), header, why)) {
        error = name + " is not a NumPy array that can be read: " + why;
        return nullptr;
    }
    return std::make_unique<NpyFile>(std::move(mapped), std::move(header), name);
}
