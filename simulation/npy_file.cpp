// A lone .npy file, read a span at a time into one buffer, so that memory
// holds the table and one span, never the file. (Reading the spans from a
// mapping of the file was twice as slow, for the page faults.)

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "array_file.h"
#include "file_access.h"
#include "npy_array.h"

namespace {

class FileSource final : public ByteSource {
public:
    FileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~FileSource() override { ::close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    uint64_t size() const override { return size_; }
    const char* View(uint64_t offset, std::size_t n, std::string& error) override {
        if (offset > size_ || n > size_ - offset) {
            error = "the file ends before it";
            return nullptr;
        }
        buffer_.resize(n);
        for (std::size_t done = 0; done < n;) {
            const ssize_t got = ::pread(fd_, buffer_.data() + done, n - done, off_t(offset + done));
            if (got <= 0) {
                error = got < 0 ? std::strerror(errno) : "the file ends before it";
                return nullptr;
            }
            done += std::size_t(got);
        }
        return buffer_.data();
    }

private:
    int fd_;
    uint64_t size_;
    std::vector<char> buffer_;
};

class NpyFile final : public ArrayFile {
public:
    NpyFile(std::unique_ptr<FileSource> source, NpyHeader header, const std::string& name)
        : source_(std::move(source)), array_(std::move(header), *source_) {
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

    std::unique_ptr<FileSource> source_;
    NpyArray array_;
};

}  // namespace

std::unique_ptr<ArrayFile> OpenNpyFile(const std::string& path, const std::string& name, std::string& error) {
    const int fd = OpenRegularFile(path);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        error = name + " cannot be read: " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    auto source = std::make_unique<FileSource>(fd, uint64_t(info.st_size));
    // The header: its first bytes say how long it is.
    std::string why;
    const char* start = source->View(0, std::size_t(std::min<uint64_t>(12, source->size())), why);
    const uint64_t headerBytes = start ? NpyHeaderBytes(std::string_view(start, 12)) : 0;
    const char* header = headerBytes >= 12 && headerBytes <= source->size()
                             ? source->View(0, std::size_t(headerBytes), why)
                             : start;
    NpyHeader parsed;
    if (!header ||
        !ParseNpyHeader(
            std::string_view(header, header == start ? std::size_t(std::min<uint64_t>(12, source->size()))
                                                     : std::size_t(headerBytes)),
            parsed, why)) {
        error = name + " is not a NumPy array that can be read: " + why;
        return nullptr;
    }
    return std::make_unique<NpyFile>(std::move(source), std::move(parsed), name);
}
