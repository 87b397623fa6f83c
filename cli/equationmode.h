// veltrum-cli -e EQUATION / --equations FILE, the equation mode: solves an equation puzzle and
// prints every solution, one a line.
#pragma once

#include <span>
#include <string_view>

namespace veltrum::cli {

// Runs the equation mode with the process's standard streams. Prints a line per solution in
// the order of solutions, then an empty line and the status line (the number of solutions);
// with --count the number only; with --json one JSON object a line. 0 when the search ran to
// its end or to the limit, 2 for a usage error, an unreadable input, a puzzle that does not
// parse (its message names the line and the column) or an output that cannot be written.
int runEquations(std::span<const std::string_view> arguments);

} // namespace veltrum::cli
