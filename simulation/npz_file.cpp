// NumPy's .npz archive, read with libzip: each member NAME.npy is the
// array NAME, read in order (its checksum checked at its end), a stored
// one (np.savez) sought where a read jumps, a compressed one
// (np.savez_compressed) opened again when a read goes back.

#include <zip.h>

#include <algorithm>
#include <memory>

#include "array_file.h"
#include "npy_array.h"

namespace {

struct CloseArchive {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CloseMember {
    void operator()(zip_file_t* member) const { zip_fclose(member); }
};
using Archive = std::unique_ptr<zip_t, CloseArchive>;
using Member = std::unique_ptr<zip_file_t, CloseMember>;

class ZipMember final : public ByteSource {
public:
    ZipMember(zip_t* archive, zip_uint64_t index, uint64_t size, bool stored)
        : archive_(archive), index_(index), size_(size), stored_(stored) {}

    uint64_t size() const override { return size_; }
    const char* View(uint64_t offset, std::size_t n, std::string& error) override {
        if (offset > size_ || n > size_ - offset) {
            error = "the archive's member ends before it";
            return nullptr;
        }
        if (!MoveTo(offset, error)) return nullptr;
        buffer_.resize(n);
        if (!ReadInto(buffer_.data(), n, error)) return nullptr;
        // The member's checksum is checked when a read in order meets its end.
        char past;
        if (position_ == size_ && zip_fread(member_.get(), &past, 1) < 0) {
            error = zip_file_strerror(member_.get());
            return nullptr;
        }
        return buffer_.data();
    }

private:
    bool Reopen(std::string& error) {
        member_.reset(zip_fopen_index(archive_, index_, 0));
        position_ = 0;
        if (!member_) error = zip_strerror(archive_);
        return bool(member_);
    }
    bool ReadInto(char* out, std::size_t n, std::string& error) {
        while (n > 0) {
            const zip_int64_t got = zip_fread(member_.get(), out, n);
            if (got <= 0) {
                error = got < 0 ? zip_file_strerror(member_.get()) : "the archive's member ends early";
                return false;
            }
            out += got, n -= std::size_t(got), position_ += uint64_t(got);
        }
        return true;
    }
    bool MoveTo(uint64_t offset, std::string& error) {
        if (!member_ && !Reopen(error)) return false;
        if (offset == position_) return true;
        // A read in order goes on reading, so that the checksum is checked;
        // a stored member's far jumps (columns of Fortran order) are seeks.
        const bool far = offset < position_ || offset - position_ > (uint64_t(1) << 20);
        if (stored_ && far && zip_fseek(member_.get(), zip_int64_t(offset), SEEK_SET) == 0) {
            position_ = offset;
            return true;
        }
        if (offset < position_ && !Reopen(error)) return false;
        std::vector<char> skipped(std::min<uint64_t>(offset - position_, uint64_t(1) << 20));
        while (position_ < offset)
            if (!ReadInto(skipped.data(), std::size_t(std::min<uint64_t>(offset - position_, skipped.size())),
                          error))
                return false;
        return true;
    }

    zip_t* archive_;
    zip_uint64_t index_;
    uint64_t size_;
    bool stored_;
    Member member_;
    uint64_t position_ = 0;
    std::vector<char> buffer_;
};

class NpzFile final : public ArrayFile {
public:
    NpzFile(Archive archive, std::string fileName)
        : archive_(std::move(archive)), fileName_(std::move(fileName)) {}
    zip_t* archive() const { return archive_.get(); }

    /// Adds the member `index` named `name` (without ".npy"); false with
    /// `error` when its header cannot be read.
    bool Add(zip_uint64_t index, const std::string& name, std::string& error) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive_.get(), index, 0, &stat) != 0) {
            error = zip_strerror(archive_.get());
            return false;
        }
        auto member = std::make_unique<ZipMember>(archive_.get(), index, uint64_t(stat.size),
                                                  stat.comp_method == ZIP_CM_STORE);
        std::string why;
        const char* start = member->View(0, std::size_t(std::min<uint64_t>(12, stat.size)), why);
        const uint64_t headerBytes = start ? NpyHeaderBytes(std::string_view(start, 12)) : 0;
        const char* header = headerBytes > 0 && headerBytes <= stat.size
                                 ? member->View(0, std::size_t(headerBytes), why)
                                 : nullptr;
        NpyHeader parsed;
        if (!header || !ParseNpyHeader(std::string_view(header, std::size_t(headerBytes)), parsed, why)) {
            error = name + " is not a NumPy array that can be read: " + (why.empty() ? "its header" : why);
            return false;
        }
        arrays_.push_back(InfoOf(parsed, name));
        members_.push_back(std::move(member));
        npy_.push_back(std::make_unique<NpyArray>(parsed, *members_.back()));
        return true;
    }

    bool ReadRows(std::size_t index, int64_t first, int64_t rows, double* out, std::string& error) override {
        return npy_[index]->ReadRows(first, rows, out, error) || Damaged(index, error);
    }
    bool ReadTexts(std::size_t index, std::vector<std::string>& out, std::string& error) override {
        return npy_[index]->ReadTexts(out, error) || Damaged(index, error);
    }
    int64_t completeRows(std::size_t index) const override { return npy_[index]->completeRows(); }
    std::string shortfall(std::size_t index) const override { return npy_[index]->shortfall(); }

private:
    /// A member that cannot be read whole (its bytes or its checksum).
    bool Damaged(std::size_t index, std::string& error) const {
        error = fileName_ + " is damaged: its member " + arrays_[index].name + ".npy cannot be read";
        return false;
    }

    Archive archive_;
    std::string fileName_;
    std::vector<std::unique_ptr<ZipMember>> members_;
    std::vector<std::unique_ptr<NpyArray>> npy_;
};

}  // namespace

std::unique_ptr<ArrayFile> OpenNpzFile(const std::string& path, const std::string& name, std::string& error) {
    int code = 0;
    Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        error = name + " is not a complete zip archive: it is cut short or still being written";
        return nullptr;
    }
    auto file = std::make_unique<NpzFile>(std::move(archive), name);
    zip_t* const zip = file->archive();
    const zip_int64_t entries = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* named = zip_get_name(zip, zip_uint64_t(i), 0);
        const std::string member = named ? named : "";
        if (!member.ends_with(".npy")) continue;
        if (!file->Add(zip_uint64_t(i), member.substr(0, member.size() - 4), error)) return nullptr;
    }
    return file;
}
