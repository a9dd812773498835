#include "array_plan.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/format.h"
#include "configuration_keys.h"

namespace {

using Names = std::initializer_list<std::string_view>;

/// The last part of an array's path, in lower case: what names it.
std::string KeyOf(const ArrayInfo& a) {
    std::string key = a.name.substr(a.name.rfind('/') + 1);
    for (char& c : key) c = char(std::tolower(uint8_t(c)));
    return key;
}

/// The first dataset named one of `names` (the root's come first); with
/// `owner`, when no dataset is, an attribute of that dataset, then of the root.
std::ptrdiff_t Find(const std::vector<ArrayInfo>& arrays, Names names, const std::string* owner = nullptr) {
    for (int pass = 0; pass < (owner ? 3 : 1); ++pass)
        for (std::size_t i = 0; i < arrays.size(); ++i) {
            const ArrayInfo& a = arrays[i];
            const bool fits = pass == 0   ? !a.attribute
                              : pass == 1 ? a.attribute && a.owner == *owner
                                          : a.attribute && a.owner.empty();
            if (fits && std::find(names.begin(), names.end(), KeyOf(a)) != names.end())
                return std::ptrdiff_t(i);
        }
    return ArrayPlan::kNone;
}

bool TooManyBodies(int64_t bodies, std::string& error) {
    error = Format("The table holds %lld bodies; at most %d can be shown", (long long)bodies,
                   int(kMaxTableBodies));
    return false;
}

bool NoRows(const ArrayInfo& a, std::string& error) {
    error = a.described() + " holds no rows";
    return false;
}

bool RealOr(const ArrayInfo& a, std::string& error) {
    if (a.kind == ElementKind::Real) return true;
    error =
        Format("%s holds %s values; float32 or float64 are read", a.described().c_str(), a.typeName.c_str());
    return false;
}

/// The table-shaped array, when there are no positions: one named data or
/// table, or the only real array of two axes.
std::ptrdiff_t FindTable(const std::vector<ArrayInfo>& arrays) {
    const std::ptrdiff_t named = Find(arrays, {"data", "table"});
    if (named != ArrayPlan::kNone) return named;
    std::ptrdiff_t only = ArrayPlan::kNone;
    for (std::size_t i = 0; i < arrays.size(); ++i)
        if (!arrays[i].attribute && arrays[i].shape.size() == 2) {
            if (only != ArrayPlan::kNone) return ArrayPlan::kNone;
            only = std::ptrdiff_t(i);
        }
    return only;
}

bool PlanTable(const ArrayInfo& a, TableColumns columns, ArrayPlan& plan, std::string& error) {
    if (!RealOr(a, error)) return false;
    plan.layout.cells = a.shape.size() == 2 ? int32_t(std::min<int64_t>(a.shape[1], INT32_MAX)) : 0;
    if (a.shape.size() != 2 || !ShareUnnamedColumns(columns, plan.layout)) {
        const std::string count = a.shape.size() == 2 ? Format("%lld columns are", (long long)a.shape[1])
                                                      : std::string("its axes are");
        error = Format("%s is no table: %s not the time and %s a body", a.described().c_str(), count.c_str(),
                       columns == TableColumns::XYZ ? "3 coordinates" : "2 or 3 coordinates");
        return false;
    }
    plan.bodies = int32_t(plan.layout.bodies.size());
    if (plan.bodies > kMaxTableBodies) return TooManyBodies(plan.bodies, error);
    return a.rows() > 0 || NoRows(a, error);
}

/// Positions (rows, bodies, 2|3) or (rows, 2|3), with their time and velocities.
bool PlanPositions(const std::vector<ArrayInfo>& arrays, ArrayPlan& plan, std::string& error) {
    const ArrayInfo& p = arrays[std::size_t(plan.positions)];
    if (!RealOr(p, error)) return false;
    const std::size_t rank = p.shape.size();
    const int64_t axes = rank >= 2 ? p.shape.back() : 0;
    if ((rank != 2 && rank != 3) || (axes != 2 && axes != 3)) {
        error = Format("%s is not positions: (rows, bodies, 2 or 3) are read", p.described().c_str());
        return false;
    }
    const int64_t bodies = rank == 3 ? p.shape[1] : 1;
    if (bodies > kMaxTableBodies) return TooManyBodies(bodies, error);
    if (p.rows() == 0) return NoRows(p, error);
    plan.bodies = int32_t(bodies);
    const int32_t d = int32_t(axes);
    TableLayout& l = plan.layout;
    for (int32_t k = 0; k < plan.bodies; ++k)
        l.bodies.push_back({1 + k * d, 2 + k * d, d == 3 ? 3 + k * d : -1});
    l.cells = 1 + plan.bodies * d;
    if (plan.time != ArrayPlan::kNone) {
        const ArrayInfo& t = arrays[std::size_t(plan.time)];
        if (!RealOr(t, error)) return false;
        if (t.rowValues() != 1 || t.shape.empty() || t.rows() != p.rows()) {
            error = Format("%s does not match %s: one time a row is needed", t.described().c_str(),
                           p.described().c_str());
            return false;
        }
    }
    if (plan.velocities != ArrayPlan::kNone) {
        const ArrayInfo& v = arrays[std::size_t(plan.velocities)];
        if (!RealOr(v, error)) return false;
        if (v.shape != p.shape) {
            error = Format("%s does not match %s", v.described().c_str(), p.described().c_str());
            return false;
        }
        for (int32_t k = 0; k < plan.bodies; ++k)
            l.velocities.push_back({l.cells + k * d, l.cells + 1 + k * d, d == 3 ? l.cells + 2 + k * d : -1});
        l.cells += plan.bodies * d;
    }
    return true;
}

/// One value a body, or one in all, as `what` needs.
bool PlanPerBody(const std::vector<ArrayInfo>& arrays, std::ptrdiff_t index, int64_t wanted, ElementKind kind,
                 const char* what, const ArrayInfo& shape, std::string& error) {
    if (index == ArrayPlan::kNone) return true;
    const ArrayInfo& a = arrays[std::size_t(index)];
    if (kind == ElementKind::Real && !RealOr(a, error)) return false;
    const int64_t count = a.shape.empty() ? 1 : a.rows() * a.rowValues();
    if (a.kind == kind && count == wanted && a.shape.size() <= 1) return true;
    error =
        Format("%s does not match %s: %s is needed", a.described().c_str(), shape.described().c_str(), what);
    return false;
}

}  // namespace

std::vector<std::ptrdiff_t> ArrayPlan::rowArrays() const {
    if (table != kNone) return {table};
    std::vector<std::ptrdiff_t> read;
    for (std::ptrdiff_t a : {time, positions, velocities})
        if (a != kNone) read.push_back(a);
    return read;
}

namespace {

/// The arrays that give the table's rows, checked; false with `error`.
bool PlanRows(const std::vector<ArrayInfo>& arrays, std::string_view fileName, TableColumns columns,
              ArrayPlan& plan, std::string& error) {
    // A lone .npy of three axes holds positions, whatever its name.
    const bool lone = arrays.size() == 1 && !arrays[0].attribute;
    plan.positions =
        lone && arrays[0].shape.size() == 3 ? 0 : Find(arrays, {"pos", "positions", "position", "xyz", "r"});
    if (plan.positions == ArrayPlan::kNone) {
        plan.table = lone ? 0 : FindTable(arrays);
        if (plan.table == ArrayPlan::kNone) {
            error = Format(
                "%.*s holds no positions: name them pos (rows, bodies, 2 or 3), or give one array "
                "(rows, 1 + 2 or 3 a body)",
                int(fileName.size()), fileName.data());
            return false;
        }
        const ArrayInfo& t = arrays[std::size_t(plan.table)];
        if (!PlanTable(t, columns, plan, error)) return false;
        plan.rows = t.rows();
        return true;
    }
    plan.time = Find(arrays, {"t", "time", "times"});
    plan.velocities = Find(arrays, {"vel", "velocities", "velocity", "v"});
    if (!PlanPositions(arrays, plan, error)) return false;
    plan.rows = arrays[std::size_t(plan.positions)].rows();
    if (plan.time == ArrayPlan::kNone)
        plan.layout.note =
            Format("%.*s holds no time: rows numbered as the time", int(fileName.size()), fileName.data());
    return true;
}

/// "Read t and pos; left out: energy, dt" when some dataset is not read.
std::string LeftOutNote(const std::vector<ArrayInfo>& arrays, const ArrayPlan& plan) {
    std::vector<std::string> read, left;
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        if (arrays[i].attribute) continue;
        const std::ptrdiff_t at = std::ptrdiff_t(i);
        const bool used = at == plan.time || at == plan.positions || at == plan.table ||
                          at == plan.velocities || at == plan.masses || at == plan.sunMass ||
                          at == plan.names || at == plan.timeUnit || at == plan.lengthUnit;
        (used ? read : left).push_back(arrays[i].name);
    }
    if (left.empty()) return {};
    std::string note = "Read ";
    for (std::size_t i = 0; i < read.size(); ++i)
        note += (i == 0 ? "" : i + 1 == read.size() ? " and " : ", ") + read[i];
    note += "; left out: ";
    for (std::size_t i = 0; i < left.size(); ++i) note += (i ? ", " : "") + left[i];
    return note;
}

}  // namespace

bool PlanArrays(const std::vector<ArrayInfo>& arrays, std::string_view fileName, TableColumns columns,
                ArrayPlan& plan, std::string& error) {
    plan = ArrayPlan{};
    if (!PlanRows(arrays, fileName, columns, plan, error)) return false;
    const ArrayInfo& shape =
        arrays[std::size_t(plan.positions != ArrayPlan::kNone ? plan.positions : plan.table)];
    const std::string* owner = &shape.name;
    plan.masses = Find(arrays, {"masses", "mass", "m"}, owner);
    plan.sunMass = Find(arrays, {"sun_mass", "m_sun"}, owner);
    plan.names = Find(arrays, {"names", "bodies"}, owner);
    plan.timeUnit = Find(arrays, {"time_unit"}, owner);
    plan.lengthUnit = Find(arrays, {"length_unit"}, owner);
    const int64_t n = plan.bodies;
    if (!PlanPerBody(arrays, plan.masses, n, ElementKind::Real, "one mass a body", shape, error) ||
        !PlanPerBody(arrays, plan.sunMass, 1, ElementKind::Real, "one mass", shape, error) ||
        !PlanPerBody(arrays, plan.names, n, ElementKind::Text, "one name a body", shape, error) ||
        !PlanPerBody(arrays, plan.timeUnit, 1, ElementKind::Text, "one unit", shape, error) ||
        !PlanPerBody(arrays, plan.lengthUnit, 1, ElementKind::Text, "one unit", shape, error))
        return false;
    const std::string left = LeftOutNote(arrays, plan);
    if (!left.empty()) plan.layout.note += (plan.layout.note.empty() ? "" : "; ") + left;
    return true;
}
