// veltrum-cli explain PROBLEM_FILE: the steps by which a person solves the addition puzzle,
// each with its reason, then the answer and the puzzle's grade.
#pragma once

#include <span>
#include <string_view>

namespace veltrum::cli {

// Runs the explain mode on the arguments after "explain". The numbered steps, the answer and
// the grade go to standard output in code page 932, or UTF-8 with --encoding utf-8; with
// --json one JSON object (UTF-8) with the steps as objects. 0 when written, 2 for a usage
// error, a file that cannot be read, or a problem the reader refuses (its message on
// standard error).
int runExplain(std::span<const std::string_view> arguments);

} // namespace veltrum::cli
