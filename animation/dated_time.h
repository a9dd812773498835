#pragma once
#include <optional>
#include <string>

struct LoadedSimulation;

/// The time `t` of `loaded`'s rows as a date ("2000-01-01 12:00"), written
/// as finely as its rows' times need (DateResolution from the first row and
/// the step between rows), when its table gave dates or a Julian day number;
/// none for any other data, whose time is a plain number. The clock, the
/// time stamp, the playback readouts and the panel's cursor all write a
/// dated time through this.
std::optional<std::string> DatedTime(const LoadedSimulation& loaded, double t);
