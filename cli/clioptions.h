// The command line of veltrum-cli.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltrum::cli {

enum class Encoding {
    Cp932, // the file format itself: bytes pass through unchanged
    Utf8   // the problem file is read, and the report written, as UTF-8
};

enum class ReportTarget { StandardOutput, Overwrite, Append };

struct CliOptions {
    ReportTarget target = ReportTarget::StandardOutput;
    std::string reportPath; // with Overwrite or Append
    Encoding encoding = Encoding::Cp932;
    std::string problemPath; // "-" reads standard input
    bool help = false;       // --help: print the usage and do nothing else
};

// Parses the arguments after the program name. Nothing, with `error` set, for a usage error.
std::optional<CliOptions> parseArguments(std::span<const std::string_view> arguments,
                                         std::string& error);

std::string_view usageText();

} // namespace veltrum::cli
