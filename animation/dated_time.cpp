#include "animation/dated_time.h"

#include <cmath>

#include "simulation/calendar_date.h"
#include "simulation/loaded_simulation.h"

std::optional<std::string> DatedTime(const LoadedSimulation& loaded, double t) {
    const TimeDating dating = loaded.tableLayout.dating;
    if (dating == TimeDating::None || loaded.kind == SourceKind::ClassicConfiguration) return std::nullopt;
    const int32_t rows = loaded.usableRows();
    const double first = rows > 0 ? loaded.rows->time(0) : t;
    double step = 0;
    if (const std::optional<double> regular = loaded.regularTimeStep())
        step = *regular;
    else if (rows > 1)
        step = std::fabs(loaded.rows->time(1) - first);
    return DateText(t, dating, DateResolution(first, step, dating));
}
