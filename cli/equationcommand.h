// veltrum-cli -e EQUATION / --equations FILE: solves an equation puzzle and prints every
// solution, one a line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum::cli {

struct EquationOptions {
    std::vector<std::string> equations; // -e texts, in order; each one line (or several)
    std::optional<std::string> file;    // --equations FILE ("-": standard input)
    bool allowLeadingZero = false;      // --allow-leading-zero
    int base = 10;                      // --base N
    std::int64_t limit = 0;             // --limit N; 0: every solution
    bool countOnly = false;             // --count
    bool json = false;                  // --json
    bool utf8 = false;                  // --encoding utf-8
    bool help = false;
};

// Whether the arguments ask for an equation puzzle (an -e or --equations among them) rather
// than for an addition problem file.
bool isEquationCommand(std::span<const std::string_view> arguments);

// Parses the arguments. Nothing, with `error` set, for a usage error.
std::optional<EquationOptions> parseEquationArguments(std::span<const std::string_view> arguments,
                                                      std::string& error);

std::string_view equationUsageText();

// Runs the equation mode with the process's standard streams. Prints a line per solution in
// the order of solutions, then an empty line and the status line (the number of solutions);
// with --count the number only; with --json one JSON object a line. 0 when the search ran to
// its end or to the limit, 2 for a usage error, an unreadable input, a puzzle that does not
// parse (its message names the line and the column) or an output that cannot be written.
int runEquations(std::span<const std::string_view> arguments);

} // namespace veltrum::cli
