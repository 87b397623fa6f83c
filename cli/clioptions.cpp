/*
 * Parses a command line for solving one problem file into a CliOptions, and holds the matching
 * help text. It walks the arguments by index, with two small lambdas that store a path or an
 * encoding and report failure by returning false. The error string is set just before each empty
 * result, so it has meaning only when nothing is returned.
 */
#include "clioptions.h"

namespace veltrum::cli {

// Adjacent literals join into one string with static lifetime, so the returned view does not
// dangle.
std::string_view usageText() {
    return "Usage: veltrum-cli [-o REPORT | -a REPORT] [--encoding cp932|utf-8] PROBLEM_FILE\n"
           "\n"
           "Solves the addition cryptarithm in PROBLEM_FILE (a problem file; - reads standard\n"
           "input) and writes the result report with every solution.\n"
           "\n"
           "  -o REPORT          write the report over REPORT (replaced only when written whole)\n"
           "  -a REPORT          append the report to REPORT\n"
           "                     (without either, the report goes to standard output)\n"
           "  --encoding cp932   problem file and report in code page 932, unchanged (default)\n"
           "  --encoding utf-8   read the problem file as UTF-8 and write the report as UTF-8\n"
           "  --help             show this help\n"
           "\n"
           "Exit status: 0 when the report was written, whatever the number of solutions;\n"
           "2 for a usage error, a file that cannot be read or written, or a problem that\n"
           "cannot be converted (the message goes to standard error).\n";
}

std::optional<CliOptions> parseArguments(std::span<const std::string_view> arguments,
                                         std::string& error) {
    CliOptions options;
    bool havePath = false;
    bool optionsEnded = false;
    // Refuses a second path instead of letting it replace the first. The loop turns false into an
    // empty result.
    const auto takeProblemPath = [&](std::string_view argument) {
        if (havePath) {
            error = "more than one problem file given";
            return false;
        }
        options.problemPath = std::string(argument);
        havePath = true;
        return true;
    };
    // Shared by both spellings, "--encoding utf-8" and "--encoding=utf-8", so they accept the same
    // values and fail with the same text.
    const auto takeEncoding = [&](std::string_view value) {
        if (value == "cp932") {
            options.encoding = Encoding::Cp932;
        } else if (value == "utf-8") {
            options.encoding = Encoding::Utf8;
        } else {
            error = "unknown encoding '" + std::string(value) + "' (cp932 or utf-8)";
            return false;
        }
        return true;
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Comes before the option tests, so once "--" has been seen everything is a path, even
        // "-o". A lone "-" is let through here too, and so is an empty argument, since it does not
        // start with '-'.
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            if (!takeProblemPath(argument)) {
                return std::nullopt;
            }
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        } else if (argument == "-o" || argument == "-a") {
            // The target doubles as the record of an earlier -o or -a: both move it away from
            // StandardOutput, so a second one, even a repeat of the same, is refused.
            if (options.target != ReportTarget::StandardOutput) {
                error = "only one of -o and -a, once";
                return std::nullopt;
            }
            // Guards the ++i below, which would otherwise read past the end. That increment also
            // keeps the loop from treating the report's name as an argument of its own.
            if (i + 1 == arguments.size()) {
                error = "option " + std::string(argument) + " needs a report file";
                return std::nullopt;
            }
            options.target = argument == "-o" ? ReportTarget::Overwrite : ReportTarget::Append;
            options.reportPath = std::string(arguments[++i]);
        } else if (argument == "--encoding") {
            if (i + 1 == arguments.size()) {
                error = "option --encoding needs cp932 or utf-8";
                return std::nullopt;
            }
            if (!takeEncoding(arguments[++i])) {
                return std::nullopt;
            }
        } else if (argument.starts_with("--encoding=")) {
            // The prefix is 11 characters long, so "--encoding=utf-8" leaves "utf-8".
            // "--encoding=" leaves an empty value, which takeEncoding rejects.
            if (!takeEncoding(argument.substr(std::string_view("--encoding=").size()))) {
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + std::string(argument) + "'";
            return std::nullopt;
        }
    }
    // Reached only without --help, which returns from inside the loop and so needs no problem
    // file.
    if (!havePath) {
        error = "no problem file given";
        return std::nullopt;
    }
    return options;
}

} // namespace veltrum::cli
