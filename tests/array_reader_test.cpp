// The binary arrays reader's own rules: which file is which, a .npy header,
// the widening of each element type and order, and how arrays are chosen.
// Files numpy and h5py wrote are read in the corpus test.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "animation/simulation_state.h"
#include "animation/startup_defaults.h"
#include "animation/table_loading.h"
#include "plot/plot_box.h"
#include "simulation/array_plan.h"
#include "simulation/binary_kind.h"
#include "simulation/npy_array.h"
#include "test_support.h"

namespace {

/// A .npy file's bytes: a version 1 header for `descr`, `order` and
/// `shape` (as numpy writes them), then `data`.
std::string Npy(const std::string& descr, bool fortran, const std::string& shape, const std::string& data) {
    std::string dict = "{'descr': '" + descr + "', 'fortran_order': " + (fortran ? "True" : "False") +
                       ", 'shape': " + shape + ", }";
    dict.append(64 - (10 + dict.size() + 1) % 64, ' ');
    dict += '\n';
    std::string bytes = std::string("\x93NUMPY\x01\x00", 8);
    bytes += char(dict.size() & 0xFF), bytes += char(dict.size() >> 8);
    return bytes + dict + data;
}

template <typename T>
std::string Bytes(std::initializer_list<T> values, bool bigEndian = false) {
    std::string bytes;
    for (T v : values) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        if (bigEndian) std::reverse(b, b + sizeof(T));
        bytes.append(b, sizeof(T));
    }
    return bytes;
}

TEST(BinaryKind, EachSignatureIsKnownAndTextIsNot) {
    const std::string zipNpy =
        std::string("PK\x03\x04", 4) + std::string(22, '\0') + "\x05" + std::string(3, '\0') + "t.npy";
    const std::string zipOther =
        std::string("PK\x03\x04", 4) + std::string(22, '\0') + "\x05" + std::string(3, '\0') + "a.txt";
    const std::string hdf5 = std::string("\x89HDF\r\n\x1a\n", 8);
    const struct {
        std::string head;
        BinaryKind kind;
        std::string looks;
    } cases[] = {
        {Npy("<f8", false, "(1,)", ""), BinaryKind::Npy, ""},
        {zipNpy, BinaryKind::Npz, ""},
        {zipOther, BinaryKind::Other, "a zip archive without NumPy arrays"},
        {hdf5, BinaryKind::Hdf5, ""},
        {std::string(512, '\0') + hdf5, BinaryKind::Hdf5, ""},  // after a user block
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), BinaryKind::Other, "a PNG picture"},
        {std::string("\xFF\xFEt\0,\0x\0", 8), BinaryKind::Other, "text in UTF-16 (save it as UTF-8)"},
        // Without a signature a NUL is damage in a text table, said by its line.
        {std::string("1 2\0\0junk", 9), BinaryKind::Text, ""},
        {"t,x,y\n0,1,0\n", BinaryKind::Text, ""},
        {"", BinaryKind::Text, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head.substr(0, 12));
        EXPECT_EQ(BinaryKindOf(c.head), c.kind);
        if (!c.looks.empty())
            EXPECT_EQ(OtherBinaryMessage("f", c.head),
                      "f looks like " + c.looks +
                          ", not data: Orbivex reads text tables, NumPy .npy "
                          "and .npz, and HDF5");
    }
}

TEST(NpyHeader, ReadsWhatNumpyWritesAndRefusesTheRest) {
    const struct {
        std::string bytes;
        bool read;
        ElementKind kind;
        std::string typeName;
        std::vector<int64_t> shape;
    } cases[] = {
        {Npy("<f8", false, "(3, 2, 2)", ""), true, ElementKind::Real, "float64", {3, 2, 2}},
        {Npy(">f4", true, "(5,)", ""), true, ElementKind::Real, "float32", {5}},
        {Npy("<i8", false, "()", ""), true, ElementKind::Other, "int64", {}},
        {Npy("<U7", false, "(2,)", ""), true, ElementKind::Text, "<U7", {2}},
        {Npy("<f2", false, "(2,)", ""), true, ElementKind::Other, "float16", {2}},
        {Npy("<f8", false, "(2, -1)", ""), false, ElementKind::Other, "", {}},
        {Npy("<f8", false, "(2, 1", ""), false, ElementKind::Other, "", {}},
        {Npy("<f8", false, "(2,)", "").substr(0, 30), false, ElementKind::Other, "", {}},  // header cut
        {std::string("\x93NUMPY\x09\x00", 8) + std::string(10, ' '), false, ElementKind::Other, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(10, 50));
        NpyHeader h;
        std::string error;
        ASSERT_EQ(ParseNpyHeader(c.bytes, h, error), c.read) << error;
        if (!c.read) continue;
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(h.typeName, c.typeName);
        EXPECT_EQ(h.shape, c.shape);
        EXPECT_EQ(h.dataOffset % 64, 0u);
    }
}

/// A byte source over a string, as a file would give it.
class TextSource final : public ByteSource {
public:
    explicit TextSource(std::string bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    const char* View(uint64_t offset, std::size_t n, std::string& error) override {
        if (offset + n > bytes_.size()) {
            error = "short";
            return nullptr;
        }
        return bytes_.data() + offset;
    }

private:
    std::string bytes_;
};

TEST(NpyArray, RowsComeInCOrderWhateverTheOrderAndTypeStored) {
    // A (2, 3) array of 1..6: C order stores rows, Fortran order columns.
    const float third = 1.0f / 3.0f;
    const struct {
        std::string descr;
        bool fortran;
        std::string data;
        std::vector<double> rows;
    } cases[] = {
        {"<f8", false, Bytes<double>({1, 2, 3, 4, 5, 6}), {1, 2, 3, 4, 5, 6}},
        {">f8", false, Bytes<double>({1, 2, 3, 4, 5, 6}, true), {1, 2, 3, 4, 5, 6}},
        {"<f8", true, Bytes<double>({1, 4, 2, 5, 3, 6}), {1, 2, 3, 4, 5, 6}},
        // float32 widens to the double it is, not to the decimal it prints as.
        {">f4", true, Bytes<float>({third, 4, 2, 5, 3, 6}, true), {double(third), 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descr + (c.fortran ? " F" : " C"));
        TextSource source(Npy(c.descr, c.fortran, "(2, 3)", c.data));
        NpyHeader h;
        std::string error;
        ASSERT_TRUE(
            ParseNpyHeader(std::string_view(source.View(0, source.size(), error), source.size()), h, error));
        NpyArray array(h, source);
        std::vector<double> all(6), second(3);
        ASSERT_TRUE(array.ReadRows(0, 2, all.data(), error)) << error;
        EXPECT_EQ(all, c.rows);
        ASSERT_TRUE(array.ReadRows(1, 1, second.data(), error));
        EXPECT_EQ(second, std::vector<double>(c.rows.begin() + 3, c.rows.end()));
        EXPECT_EQ(array.completeRows(), 2);
    }
    // Cut short: C order keeps its whole rows; Fortran order none.
    for (const bool fortran : {false, true}) {
        TextSource source(Npy("<f8", fortran, "(2, 3)", Bytes<double>({1, 2, 3, 4, 5})));
        NpyHeader h;
        std::string error;
        ParseNpyHeader(std::string_view(source.View(0, source.size(), error), source.size()), h, error);
        NpyArray array(h, source);
        EXPECT_EQ(array.completeRows(), fortran ? 0 : 1);
        EXPECT_EQ(array.shortfall(),
                  "needs 48 bytes but the file holds 40: it is cut short or still being written");
    }
}

ArrayInfo Real(std::string name, std::vector<int64_t> shape) {
    return ArrayInfo{
        .name = std::move(name), .shape = std::move(shape), .kind = ElementKind::Real, .typeName = "float64"};
}

TEST(PlanArrays, FindsArraysByNameAndShapeAndSaysWhatIsWrong) {
    ArrayInfo ints = Real("pos", {4, 2, 2});
    ints.kind = ElementKind::Other, ints.typeName = "int64";
    ArrayInfo names{.name = "names", .shape = {2}, .kind = ElementKind::Text, .typeName = "<U5"};
    ArrayInfo ownMasses = Real("masses", {2});
    ownMasses.attribute = true, ownMasses.owner = "run/pos";
    ArrayInfo otherMasses = ownMasses;
    otherMasses.owner = "run/energy";
    const struct {
        std::vector<ArrayInfo> arrays;
        int32_t bodies;  // 0: refused
        std::string said;
    } cases[] = {
        {{Real("t", {4}), Real("pos", {4, 2, 2}), names}, 2, ""},
        {{Real("T", {4}), Real("Positions", {4, 3})}, 1, ""},
        {{Real("f", {4, 2, 3})}, 2, "f holds no time: rows numbered as the time"},
        {{Real("data", {4, 7})},
         3,
         "7 columns read as the time and x, y of 3 bodies; --columns xyz reads them as x, y, z of 2"},
        {{Real("t", {4}), Real("pos", {4, 2, 2}), Real("energy", {4}), Real("dt", {})},
         2,
         "Read t and pos; left out: energy, dt"},
        {{Real("energy", {4}), Real("table", {4, 5})}, 2, "Read table; left out: energy"},
        {{Real("run/t", {4}), Real("run/pos", {4, 2, 2}), ownMasses}, 2, ""},
        {{Real("t", {3}), Real("pos", {4, 2, 2})},
         0,
         "t (3,) does not match pos (4, 2, 2): one time a row is needed"},
        {{Real("t", {4}), ints}, 0, "pos (4, 2, 2) holds int64 values; float32 or float64 are read"},
        {{Real("pos", {4, 2, 4})}, 0, "pos (4, 2, 4) is not positions: (rows, bodies, 2 or 3) are read"},
        {{Real("data", {4, 6})},
         0,
         "data (4, 6) is no table: 6 columns are not the time and 2 or 3 coordinates a body"},
        {{Real("pos", {4, 2, 2}), Real("vel", {4, 1, 2})}, 0, "vel (4, 1, 2) does not match pos (4, 2, 2)"},
        {{Real("pos", {4, 2, 2}), Real("masses", {3})},
         0,
         "masses (3,) does not match pos (4, 2, 2): one mass a body is needed"},
        {{Real("pos", {4, 2, 2}), Real("sun_mass", {2})},
         0,
         "sun_mass (2,) does not match pos (4, 2, 2): one mass is needed"},
        {{Real("energy", {4}), Real("a", {4, 3}), Real("b", {4, 3})},
         0,
         "f holds no positions: name them pos (rows, bodies, 2 or 3), or give one array (rows, 1 + 2 or 3 a "
         "body)"},
        {{Real("pos", {0, 2, 2})}, 0, "pos (0, 2, 2) holds no rows"},
        {{Real("pos", {4, 1001, 2})}, 0, "The table holds 1001 bodies; at most 1000 can be shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        ArrayPlan plan;
        std::string error;
        const bool planned = PlanArrays(c.arrays, "f", TableColumns::Unsaid, plan, error);
        EXPECT_EQ(planned, c.bodies > 0);
        EXPECT_EQ(planned ? plan.layout.note : error, c.said);
        if (planned) EXPECT_EQ(plan.bodies, c.bodies);
    }
    // Masses on another dataset are not this one's; the root's are everyone's.
    ArrayPlan plan;
    std::string error;
    ASSERT_TRUE(
        PlanArrays({Real("run/pos", {4, 2, 2}), otherMasses}, "f", TableColumns::Unsaid, plan, error));
    EXPECT_EQ(plan.masses, ArrayPlan::kNone);
    otherMasses.owner = "";
    ASSERT_TRUE(
        PlanArrays({Real("run/pos", {4, 2, 2}), otherMasses}, "f", TableColumns::Unsaid, plan, error));
    EXPECT_EQ(plan.masses, 1);
}

TEST(ArrayReader, ALoneNpyOpensAsATableWithItsVelocitiesAndDepths) {
    TempDir dir;
    // Rows of t, then x, y, z of one body: three dimensions, with gaps kept.
    const double nan = std::nan("");
    const std::string path = dir.write(
        "run.bin", Npy("<f8", false, "(3, 4)", Bytes<double>({0, 1, 0, 0.5, 1, 0, 1, nan, 2, -1, 0, -0.5})));
    SimulationState s;
    PlotBox plot;
    ScriptedHost host;
    InitialiseDefaults(s, plot);
    s.view.columns = TableColumns::XYZ;
    ASSERT_TRUE(LoadFile(s, plot, host, path)) << (host.messages.empty() ? "" : host.messages.back());
    const LoadedSimulation& loaded = s.loaded();
    ASSERT_EQ(loaded.usableRows(), 3);
    EXPECT_EQ(loaded.rows->value(2, 0), 2.0);
    EXPECT_EQ(loaded.rows->value(2, 1), -1.0);
    ASSERT_TRUE(loaded.depth);
    EXPECT_TRUE(std::isnan(loaded.depth->at(1, 1)));
    EXPECT_EQ(loaded.depth->at(1, 2), -0.5);
    EXPECT_TRUE(loaded.tableLayout.fromArrays);
}

}  // namespace
