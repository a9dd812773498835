// Times the binary arrays as users get them: the benchmark's values (the
// random table of 30 bodies) written as the CSV form, as a .npy of float64
// of shape (rows, 61) and as an HDF5 file holding that array as "data";
// each opened by a fresh process as File > Open opens it
// (data_reader_bench --load), alternating with a read of the same file's
// bytes from the page cache (array_bench --read, --hold), and with ORBIVEX the first
// picture of each (`ORBIVEX --render OUT.png --size 64x64 FILE`). Prints
// each round, the medians, the ratios asked of the formats and each
// reader's peak memory over the table's, with the load average before and
// after.
//
//   array_bench [MEGABYTES] [ROUNDS] [ORBIVEX]
//   array_bench --read FILE    reads FILE's bytes through a small buffer and exits
//   array_bench --hold FILE    reads them into memory of the file's size and exits

#include <hdf5.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "fresh_process.h"
#include "random_table.h"

namespace {

/// Reads the file's bytes from the page cache: into one small buffer
/// (the copy alone), or with `hold` into memory of the file's size, as the
/// cheapest load of its values could (the copy and the fresh pages that
/// hold it).
int ReadOnce(const char* path, bool hold) {
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return 1;
    const std::size_t size = std::size_t(::lseek(fd, 0, SEEK_END));
    const std::size_t room = hold ? size : std::min<std::size_t>(size, std::size_t(1) << 20);
    std::unique_ptr<char[]> bytes(new char[std::max<std::size_t>(room, 1)]);
    std::size_t done = 0;
    for (ssize_t got;
         done < size && (got = ::pread(fd, bytes.get() + (hold ? done : 0),
                                       hold ? size - done : std::min(room, size - done), off_t(done))) > 0;)
        done += std::size_t(got);
    ::close(fd);
    return done == size ? 0 : 1;
}

/// The values of the text table `data`, row after row.
std::vector<double> ValuesOf(const std::string& data) {
    std::vector<double> values;
    std::FILE* in = std::fopen(data.c_str(), "r");
    for (double v; std::fscanf(in, "%lf", &v) == 1;) values.push_back(v);
    std::fclose(in);
    return values;
}

void WriteNpy(const std::string& path, const std::vector<double>& values, std::size_t rows) {
    std::string dict = "{'descr': '<f8', 'fortran_order': False, 'shape': (" + std::to_string(rows) + ", " +
                       std::to_string(kColumns) + "), }";
    dict.append(64 - (10 + dict.size() + 1) % 64, ' ');
    dict += '\n';
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite("\x93NUMPY\x01\x00", 1, 8, out);
    const unsigned char length[2] = {uint8_t(dict.size() & 0xFF), uint8_t(dict.size() >> 8)};
    std::fwrite(length, 1, 2, out);
    std::fwrite(dict.data(), 1, dict.size(), out);
    std::fwrite(values.data(), sizeof(double), values.size(), out);
    std::fclose(out);
}

void WriteHdf5(const std::string& path, const std::vector<double>& values, std::size_t rows) {
    const hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    const hsize_t dims[2] = {rows, hsize_t(kColumns)};
    const hid_t space = H5Screate_simple(2, dims, nullptr);
    const hid_t set = H5Dcreate2(file, "data", H5T_IEEE_F64LE, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    H5Dwrite(set, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
    H5Dclose(set), H5Sclose(space), H5Fclose(file);
}

struct Case {
    const char* name;
    std::vector<std::string> command;
    std::vector<double> seconds;
    long peakKiB = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return ReadOnce(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) return ReadOnce(argv[2], true);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 300.0;
    const int rounds = std::max(3, argc > 2 ? std::atoi(argv[2]) : 5);
    const std::string viewer = argc > 3 ? argv[3] : "";
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::filesystem::path here = std::filesystem::path(self).parent_path();
    const std::string loader = (here / "data_reader_bench").string(),
                      churn = (here / "baseline_loader").string();
    const auto folder =
        std::filesystem::temp_directory_path() / ("orbivex-arrays-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string data = (folder / "big.dat").string(), csv = (folder / "big.csv").string();
    const std::string npy = (folder / "big.npy").string(), h5 = (folder / "big.h5").string();
    const std::string picture = (folder / "out.png").string();

    std::printf("generating %.0f MB of data with %d bodies...\n", megabytes, kBodies);
    const int rows = WriteData(data, megabytes);
    WriteCsv(data, csv);
    const std::vector<double> values = ValuesOf(data);
    WriteNpy(npy, values, std::size_t(rows));
    WriteHdf5(h5, values, std::size_t(rows));
    const double tableMiB = double(rows) * kColumns * sizeof(double) / (1024.0 * 1024.0);
    std::printf("%d rows; CSV %.1f MB, .npy %.1f MB, HDF5 %.1f MB; table %.1f MiB; load average before: %s\n",
                rows, double(std::filesystem::file_size(csv)) / 1e6,
                double(std::filesystem::file_size(npy)) / 1e6, double(std::filesystem::file_size(h5)) / 1e6,
                tableMiB, LoadAverage().c_str());
    std::vector<Case> cases = {
        {"CSV, whole table", {loader, "--load", csv}},   {".npy, whole table", {loader, "--load", npy}},
        {"HDF5, whole table", {loader, "--load", h5}},   {".npy, its bytes read", {self, "--read", npy}},
        {".npy, its bytes held", {self, "--hold", npy}},
    };
    if (!viewer.empty())
        for (const auto& [name, file] :
             {std::pair{"CSV, first picture", csv}, std::pair{".npy, first picture", npy},
              std::pair{"HDF5, first picture", h5}})
            cases.push_back({name, {viewer, "--render", picture, "--size", "64x64", file}});
    for (int round = 0; round < rounds; ++round) {
        std::printf("round %d:", round + 1);
        for (Case& c : cases) {
            RunProcess({churn, "churn", "300"});
            const ProcessRun run = RunProcess(c.command);
            if (run.status != 0) {
                std::printf("\n%s failed: exit %d\n", c.name, run.status);
                std::filesystem::remove_all(folder);
                return 1;
            }
            c.seconds.push_back(run.seconds), c.peakKiB = std::max(c.peakKiB, run.peakKiB);
            std::printf("  %s %.3f s", c.name, run.seconds);
        }
        std::printf("\n");
    }
    std::printf("load average after: %s\nmedians of %d fresh processes:\n", LoadAverage().c_str(), rounds);
    std::map<std::string, double> median;
    for (const Case& c : cases) {
        median[c.name] = Median(c.seconds);
        std::printf("  %-24s %.3f s  peak %.1f MiB = table + %.1f MiB\n", c.name, median[c.name],
                    c.peakKiB / 1024.0, c.peakKiB / 1024.0 - tableMiB);
    }
    std::printf(
        ".npy opens %.2fx as fast as CSV; takes %.2fx its bytes' read, %.2fx their holding; HDF5 takes "
        "%.2fx .npy\n",
        median["CSV, whole table"] / median[".npy, whole table"],
        median[".npy, whole table"] / median[".npy, its bytes read"],
        median[".npy, whole table"] / median[".npy, its bytes held"],
        median["HDF5, whole table"] / median[".npy, whole table"]);
    if (!viewer.empty())
        std::printf("first picture: .npy %.2fx as fast as CSV; HDF5 %.2fx .npy\n",
                    median["CSV, first picture"] / median[".npy, first picture"],
                    median["HDF5, first picture"] / median[".npy, first picture"]);
    std::filesystem::remove_all(folder);
    return 0;
}
