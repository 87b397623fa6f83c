// The command line of the addition mode: veltrum-cli [-o|-a REPORT] [--encoding E] PROBLEM_FILE.
#pragma once

#include "arguments.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltrum::cli {

enum class ReportTarget { StandardOutput, Overwrite, Append };

struct AdditionOptions {
    ReportTarget target = ReportTarget::StandardOutput;
    std::string reportPath;              // with Overwrite or Append
    Encoding encoding = Encoding::Cp932; // of the problem file and the report
    std::string problemPath;             // "-" reads standard input
    bool help = false;                   // --help: print the usage and do nothing else
};

// Parses the arguments after the program name. Nothing, with `error` set, for a usage error.
std::optional<AdditionOptions> parseAdditionArguments(std::span<const std::string_view> arguments,
                                                      std::string& error);

std::string_view additionUsageText();

} // namespace veltrum::cli
