#include "animation/body_rows.h"

#include <cmath>

#include "animation/compared_runs.h"
#include "animation/framed_positions.h"
#include "animation/simulation_state.h"
#include "animation/view_request.h"
#include "base/format.h"
#include "simulation/body_subset.h"

std::vector<BodyRow> BodyRowsOf(const SimulationState& s) {
    std::vector<BodyRow> rows;
    const ConfigurationFields& f = s.loaded().fields;
    const bool weighed =
        f.massProblem.empty() && f.bodyMasses.size() >= std::size_t(s.loaded().usableBodies());
    for (int k = 1; k <= s.loaded().usableBodies(); ++k)
        rows.push_back(
            {std::size_t(k) <= f.bodyNames.size() ? f.bodyNames[std::size_t(k - 1)] : std::string(),
             s.loaded().bodyColour[std::size_t(k)], true,
             weighed ? std::optional<double>(f.bodyMasses[std::size_t(k - 1)]) : std::nullopt});
    return rows;
}

namespace {

/// The masses of `rows` and the sun's, checked, into the fields; the
/// barycentre frame made again with them.
std::string ApplyMasses(SimulationState& s, PlotBox& plot, const std::vector<BodyRow>& rows,
                        std::optional<double> sunMass) {
    std::vector<double> masses;
    for (const BodyRow& row : rows)
        if (row.mass) {
            if (!(*row.mass > 0) || !std::isfinite(*row.mass))
                return Format("The mass of body %d is not above 0", int(masses.size() + 1));
            masses.push_back(*row.mass);
        }
    if (!masses.empty() && masses.size() != rows.size()) return "Give every body a mass, or none";
    if (sunMass && (!(*sunMass > 0) || !std::isfinite(*sunMass))) return "The sun's mass is not above 0";
    ConfigurationFields& f = s.loaded().fields;
    if (!masses.empty()) f.bodyMasses = masses, f.massProblem.clear();
    if (sunMass) f.sunMass = *sunMass;
    if (s.view.frame.kind != ReferenceFrame::Kind::Barycentre) return {};
    s.first().inFrame.from = 0;  // weighed again, from every row
    if (std::string why = UpdateFramedRows(s); !why.empty()) return why;
    return FrameRuns(s, plot);
}

}  // namespace

std::string ApplyBodyRows(SimulationState& s, PlotBox& plot, const std::vector<BodyRow>& rows,
                          std::optional<double> sunMass) {
    if (rows.size() != std::size_t(s.loaded().usableBodies())) return "the bodies have changed";
    const std::vector<BodyRow> before = BodyRowsOf(s);
    bool weighed = sunMass && *sunMass != s.loaded().fields.sunMass;
    for (std::size_t k = 0; k < rows.size(); ++k) weighed = weighed || rows[k].mass != before[k].mass;
    FigureRequest figure;
    bool named = false, hidden = false, changedColour = false;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const BodyRow& row = rows[k];
        if (row.name.find_first_of(" \t\r\n") != std::string::npos)
            return Format("The name of body %d holds a blank: a name is one word", int(k + 1));
        named = named || !row.name.empty();
        hidden = hidden || !row.shown;
        changedColour = changedColour || row.colour != s.loaded().bodyColour[k + 1];
        if (row.shown) figure.bodies.push_back(int32_t(k + 1));
    }
    if (figure.bodies.empty()) return "No body is shown: at least one must be";
    if (!hidden) figure.bodies.clear();
    if (named) {
        // Names stand in order, so a body unnamed before a named one gets
        // its number.
        for (std::size_t k = 0; k < rows.size(); ++k)
            figure.names.push_back(rows[k].name.empty() ? StandInName(int32_t(k + 1)) : rows[k].name);
        while (!figure.names.empty() && rows[figure.names.size() - 1].name.empty()) figure.names.pop_back();
    }
    if (changedColour)
        for (const BodyRow& row : rows) figure.colours.push_back(row.colour);
    if (weighed)
        if (std::string problem = ApplyMasses(s, plot, rows, sunMass); !problem.empty()) return problem;
    return ApplyFigure(s, plot, figure);
}
