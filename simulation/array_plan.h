#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "array_file.h"
#include "table_layout.h"

/// Which of a binary file's arrays give what, and how a row of the table is
/// made from them. Each row is put together as a table's line of cells
/// would be (`layout`): the table-shaped array's columns as they are, or
/// the time, then the positions' row, then the velocities' row.
struct ArrayPlan {
    static constexpr std::ptrdiff_t kNone = -1;
    std::ptrdiff_t time = kNone;       ///< none: the row's number is its time
    std::ptrdiff_t positions = kNone;  ///< (rows, bodies, 2|3) or (rows, 2|3)
    std::ptrdiff_t table = kNone;      ///< (rows, 1 + 2|3 a body), instead of time and positions
    std::ptrdiff_t velocities = kNone;
    std::ptrdiff_t masses = kNone, sunMass = kNone, names = kNone, timeUnit = kNone, lengthUnit = kNone;
    int64_t rows = 0;
    int32_t bodies = 0;
    /// The cells of a row and where each body's coordinates and velocities stand in them.
    TableLayout layout;

    /// The arrays read a row at a time, in the order the row's cells take them.
    std::vector<std::ptrdiff_t> rowArrays() const;
};

/// Chooses the arrays of a binary file (`arrays`; the file is named
/// `fileName` in messages) as the documented names and shapes say, the
/// columns of a table-shaped array shared out as `columns` says. False
/// with `error`, one line naming the array and its shape, when they cannot
/// make a table. `plan.layout.note` says what was left out or numbered.
bool PlanArrays(const std::vector<ArrayInfo>& arrays, std::string_view fileName, TableColumns columns,
                ArrayPlan& plan, std::string& error);
