#pragma once
#include "binary_kind.h"
#include "read_finish.h"

struct LoadedSimulation;
class Host;

/// Reads the binary arrays file of `loaded`'s data path (a .npy, .npz or
/// HDF5 file, as `kind` says) into its tables as a table's rows would be
/// read: the arrays found by name and shape (PlanArrays), each row's time
/// and each body's x, y (and z, and velocities where given) bit for bit,
/// a span of rows at a time, on another thread while `host` waits for a
/// large one, which may be cancelled. Names, units and masses the file
/// gives go into the table's layout. Anything wrong is said in one line
/// naming the array and its shape, and nothing is loaded.
DataResult ReadArrayData(LoadedSimulation& loaded, Host& host, BinaryKind kind, const ReadControl& control);
