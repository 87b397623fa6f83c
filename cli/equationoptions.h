// The command line of the equation mode: veltrum-cli -e EQUATION ... / --equations FILE.
#pragma once

#include "arguments.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum::cli {

struct EquationOptions {
    std::vector<std::string> equations;  // -e texts, in order; each one line (or several)
    std::optional<std::string> file;     // --equations FILE ("-": standard input)
    bool allowLeadingZero = false;       // --allow-leading-zero
    int base = 10;                       // --base N
    std::int64_t limit = 0;              // --limit N; 0: every solution
    bool countOnly = false;              // --count
    bool json = false;                   // --json
    Encoding encoding = Encoding::Cp932; // --encoding: of FILE and of the output
    bool help = false;
};

// Whether the arguments ask for an equation puzzle (an -e or --equations among them) rather
// than for an addition problem file.
bool asksForEquations(std::span<const std::string_view> arguments);

// Parses the arguments. Nothing, with `error` set, for a usage error.
std::optional<EquationOptions> parseEquationArguments(std::span<const std::string_view> arguments,
                                                      std::string& error);

std::string_view equationUsageText();

} // namespace veltrum::cli
