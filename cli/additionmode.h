// veltrum-cli PROBLEM_FILE, the addition mode: load a problem file, solve it, write the result
// report.
#pragma once

#include <span>
#include <string_view>

namespace veltrum::cli {

// Runs the addition mode on the arguments after the program name, with the process's standard
// streams. The problem is loaded as the load command does, solved as the solve command does, and
// the report written as the save-result command does, to standard output (in place) or to the file
// of -o / -a. Gives 0 when the report was written whatever the number of solutions, 2 for a usage
// error, a file error or a conversion error (a message on standard error and nothing on standard
// output).
//
// Messages on standard error are UTF-8, or code page 932 bytes when the locale's character
// set is Shift_JIS (code page 932); file names are printed as they are.
int runAddition(std::span<const std::string_view> arguments);

} // namespace veltrum::cli
