#include "array_reader.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>

#include "array_plan.h"
#include "base/format.h"
#include "block_pipeline.h"
#include "data_reader.h"
#include "file_access.h"
#include "host.h"
#include "load_progress.h"
#include "loaded_simulation.h"
#include "shown_text.h"
#include "table_reader.h"

namespace {

/// Values of one span of rows, so that memory holds the table and a few
/// of these, never the file.
constexpr std::size_t kSpanValues = std::size_t(1) << 19;

std::unique_ptr<ArrayFile> OpenArrays(const std::string& path, const std::string& name, BinaryKind kind,
                                      std::string& error) {
    switch (kind) {
        case BinaryKind::Npy:
            return OpenNpyFile(path, name, error);
        case BinaryKind::Npz:
            return OpenNpzFile(path, name, error);
        default:
            return OpenHdf5File(path, name, error);
    }
}

/// Rows every array of the rows holds whole; a note when some are cut
/// short, or false with `error` when none is whole.
bool CompleteRows(ArrayFile& file, ArrayPlan& plan, std::string& error) {
    for (const std::ptrdiff_t a : plan.rowArrays()) {
        const ArrayInfo& info = file.arrays()[std::size_t(a)];
        const int64_t whole = file.completeRows(std::size_t(a));
        if (whole >= plan.rows) continue;
        if (whole == 0) {
            error = info.described() + " " + file.shortfall(std::size_t(a));
            return false;
        }
        plan.rows = whole;
        plan.layout.note +=
            Format("%s%s is cut short: %lld complete rows read", plan.layout.note.empty() ? "" : "; ",
                   info.described().c_str(), static_cast<long long>(whole));
    }
    return true;
}

/// The texts of `index` joined by blanks, as a line of a table's comment would give them.
std::string Joined(const std::vector<std::string>& texts) {
    std::string line;
    for (const std::string& t : texts) line += (line.empty() ? "" : " ") + t;
    return line;
}

/// Names, units and masses into the layout, as a table's header and comment
/// lines give them; false with `error` when one cannot be read.
bool ReadDescriptions(ArrayFile& file, const ArrayPlan& plan, TableLayout& layout, std::string& error) {
    std::vector<std::string> texts;
    auto texts_of = [&](std::ptrdiff_t a) {
        texts.clear();
        return a == ArrayPlan::kNone || file.ReadTexts(std::size_t(a), texts, error);
    };
    if (!texts_of(plan.names)) return false;
    for (const std::string& name : texts) layout.names.push_back(ShownText(name));
    if (!texts_of(plan.timeUnit)) return false;
    if (!texts.empty()) layout.timeUnit = ShownText(texts[0]);
    if (!texts_of(plan.lengthUnit)) return false;
    if (!texts.empty()) layout.lengthUnit = ShownText(texts[0]);
    for (const auto& [a, out] :
         {std::pair{plan.masses, &layout.masses}, std::pair{plan.sunMass, &layout.sunMass}}) {
        if (a == ArrayPlan::kNone) continue;
        const ArrayInfo& info = file.arrays()[std::size_t(a)];
        std::vector<double> values(std::size_t(std::max<int64_t>(info.rows() * info.rowValues(), 1)));
        if (!file.ReadRows(std::size_t(a), 0, info.shape.empty() ? 1 : info.rows(), values.data(), error))
            return false;
        texts.clear();
        for (double m : values) {
            // The shortest text that reads back as the same double.
            char text[32];
            texts.emplace_back(text, std::to_chars(text, text + sizeof text, m).ptr);
        }
        *out = Joined(texts);
    }
    return true;
}

}  // namespace

namespace {

/// Reads the rows of `plan` from `file` into `s`'s tables, a span at a
/// time; false with `error`, or when `progress` is cancelled.
class RowsReader {
public:
    RowsReader(ArrayFile& file, const ArrayPlan& plan, LoadedSimulation& s)
        : file_(file), plan_(plan), s_(s) {}

    bool Run(LoadProgress& progress, std::string& error) {
        const std::size_t cells = std::size_t(plan_.layout.cells);
        const int64_t span = std::max<int64_t>(1, int64_t(kSpanValues / cells));
        for (int64_t first = 0; first < plan_.rows; first += span) {
            if (progress.cancelled) return false;
            const int64_t rows = std::min(span, plan_.rows - first);
            if (!ReadSpan(first, rows, error)) return false;
            progress.bytesRead =
                uint64_t(double(progress.fileBytes) * double(first + rows) / double(plan_.rows));
        }
        return true;
    }

private:
    bool ReadSpan(int64_t first, int64_t rows, std::string& error) {
        const std::vector<std::ptrdiff_t> arrays = plan_.rowArrays();
        spans_.resize(arrays.size());
        for (std::size_t k = 0; k < arrays.size(); ++k) {
            const ArrayInfo& info = file_.arrays()[std::size_t(arrays[k])];
            spans_[k].resize(std::size_t(rows * info.rowValues()));
            if (!file_.ReadRows(std::size_t(arrays[k]), first, rows, spans_[k].data(), error)) return false;
        }
        values_.clear(), depths_.clear(), velocities_.clear();
        std::vector<double>* depths = s_.depth ? &depths_ : nullptr;
        std::vector<double>* velocities = s_.velocity ? &velocities_ : nullptr;
        if (plan_.table != ArrayPlan::kNone) {
            const std::size_t width = std::size_t(plan_.layout.cells);
            for (int64_t i = 0; i < rows; ++i)
                AppendRowOf(plan_.layout, TablePlane::XY, spans_[0].data() + std::size_t(i) * width, values_,
                            depths, velocities);
        } else {
            for (int64_t i = 0; i < rows; ++i) AppendJoinedRow(first, i, arrays, depths, velocities);
        }
        const std::size_t columns = std::size_t(s_.rows->columnCount()), bodies = std::size_t(plan_.bodies);
        s_.rows->Store(std::size_t(first) * columns, values_.data(), values_.size());
        if (depths) s_.depth->Store(std::size_t(first) * bodies, depths_.data(), depths_.size());
        if (velocities)
            s_.velocity->Store(std::size_t(first) * 3 * bodies, velocities_.data(), velocities_.size());
        return true;
    }

    /// Row `first + i` from the time, the positions and the velocities.
    void AppendJoinedRow(int64_t first, int64_t i, const std::vector<std::ptrdiff_t>& arrays,
                         std::vector<double>* depths, std::vector<double>* velocities) {
        cells_.clear();
        std::size_t k = 0;
        if (plan_.time != ArrayPlan::kNone)
            cells_.push_back(spans_[k++][std::size_t(i)]);
        else
            cells_.push_back(double(first + i));
        for (; k < arrays.size(); ++k) {
            const std::size_t width = std::size_t(file_.arrays()[std::size_t(arrays[k])].rowValues());
            const double* row = spans_[k].data() + std::size_t(i) * width;
            cells_.insert(cells_.end(), row, row + width);
        }
        AppendRowOf(plan_.layout, TablePlane::XY, cells_.data(), values_, depths, velocities);
    }

    ArrayFile& file_;
    const ArrayPlan& plan_;
    LoadedSimulation& s_;
    std::vector<std::vector<double>> spans_;
    std::vector<double> cells_, values_, depths_, velocities_;
};

/// The tables for `plan`'s rows; false, said through `host`, without the memory.
bool MakeTables(LoadedSimulation& s, Host& host, const ArrayPlan& plan) {
    const int32_t bodies = plan.bodies;
    s.dataLoaded = 0;
    FreeTable(s.rows);
    s.depth.reset(), s.velocity.reset();
    s.fields.bodyCount = bodies;
    s.sizeBodyLists(bodies);
    s.columnCount = 2 * bodies + 1;
    const int32_t rows = int32_t(plan.rows);
    // As a text table's: on huge pages where the rows fill them.
    s.rows = AllocateTableCapacity(rows, s.columnCount, rows);
    if (s.rows && plan.layout.threeDimensional()) {
        s.depth = AllocateDepthCapacity(rows, bodies, rows);
        if (!s.depth) FreeTable(s.rows);
    }
    if (s.rows && !plan.layout.velocities.empty()) {
        s.velocity = AllocateVelocityCapacity(rows, std::vector<bool>(std::size_t(bodies), true), rows);
        if (!s.velocity) FreeTable(s.rows);
    }
    if (s.rows) return true;
    host.messageBox(Format("Not enough memory for %d data lines of %d values", rows, plan.layout.cells));
    return false;
}

/// The file's arrays opened and planned, or false with `error`.
std::unique_ptr<ArrayFile> Planned(const LoadedSimulation& s, const std::string& path, BinaryKind kind,
                                   ArrayPlan& plan, std::string& error) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::unique_ptr<ArrayFile> file = OpenArrays(path, name, kind, error);
    if (!file || !PlanArrays(file->arrays(), name, s.fields.columns, plan, error) ||
        !CompleteRows(*file, plan, error))
        return nullptr;
    if (plan.rows > INT32_MAX) {
        error = Format("%s holds %lld rows; at most %d can be read", name.c_str(), (long long)plan.rows,
                       int(INT32_MAX));
        return nullptr;
    }
    plan.layout.fromArrays = true;
    if (!ReadDescriptions(*file, plan, plan.layout, error)) return nullptr;
    return file;
}

}  // namespace

DataResult ReadArrayData(LoadedSimulation& s, Host& host, BinaryKind kind, const ReadControl& control) {
    const std::string path = DataFileOf(s);
    const OpenedFile opened(OpenRegularFile(path));
    ArrayPlan plan;
    std::string error;
    std::unique_ptr<ArrayFile> file = Planned(s, path, kind, plan, error);
    if (!file || opened.fd() < 0) {
        host.messageBox(error);
        return DataResult::Failed;
    }
    if (!MakeTables(s, host, plan)) return DataResult::Failed;
    s.tableLayout = plan.layout;
    LoadProgress progress;
    progress.fileBytes = uint64_t(std::filesystem::file_size(path));
    RowsReader reader(*file, plan, s);
    bool read = false;
    SetBusyCursor(host, 1);
    if (progress.fileBytes >= kParallelParseMinBytes) {
        if (control.loading) *control.loading = true;
        host.waitFor([&] { read = reader.Run(progress, error); }, progress);
        if (control.loading) *control.loading = false;
    } else {
        read = reader.Run(progress, error);
    }
    SetBusyCursor(host, 0);
    StoredRows stored;
    stored.cancelled = progress.cancelled;
    if (!read && !stored.cancelled) {
        host.messageBox(error);
        s.dataLoaded = 0;
        FreeTable(s.rows);
        s.depth.reset(), s.velocity.reset();
        return DataResult::Failed;
    }
    if (!plan.layout.note.empty()) host.note(plan.layout.note);
    stored.rows = plan.rows;
    stored.endByte = progress.fileBytes;
    return FinishRead(s, host, opened.fd(), stored, control);
}
