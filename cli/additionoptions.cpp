/*
 * Holds the help text of the addition mode and turns its arguments into an AdditionOptions. The
 * parser makes one pass with an ArgumentReader, offers each argument to a ProblemPathArgument
 * first and tries the options only when that declines it. The first error stops the pass and
 * leaves its text in the caller's string. No file is touched here, so whether the paths can be
 * used is found out later.
 */
#include "additionoptions.h"

namespace veltrum::cli {

// The view points at a string literal, which lives as long as the program, so callers may keep it.
// The refusal of a report that is the problem file is not made by the parser below: such a command
// line parses, and solveAndWrite turns it down.
std::string_view additionUsageText() {
    return "Usage: veltrum-cli [-o REPORT | -a REPORT] [--encoding cp932|utf-8] PROBLEM_FILE\n"
           "\n"
           "Solves the addition cryptarithm in PROBLEM_FILE (a problem file; - reads standard\n"
           "input) and writes the result report with every solution.\n"
           "\n"
           "  -o REPORT          write the report over REPORT (see below)\n"
           "  -a REPORT          append the report to REPORT; a failed or interrupted append\n"
           "                     is cut back to the old end of the file\n"
           "                     (without either, or with -, the report goes to standard output)\n"
           "  --encoding cp932   problem file and report in code page 932, unchanged (default)\n"
           "  --encoding utf-8   read the problem file as UTF-8 and write the report as UTF-8\n"
           "  --help             show this help\n"
           "\n"
           "-o replaces a plain file that you own, with one name, whole: until the report is\n"
           "complete the old file stays as it was. Any other file keeps what it is, as with the\n"
           "shell's '>': its owner, permissions, other names (hard links) and the links to it;\n"
           "the report is then made aside and copied over the old text at the end, and only a\n"
           "failure during that copy leaves the file cut short. A symbolic link stays a link.\n"
           "/dev/stdout, /dev/stderr and /dev/fd/N are written through the open descriptor.\n"
           "A report file that is the problem file itself, by any of its names, is refused.\n"
           "A signal that ends the tool (SIGINT, SIGTERM, SIGHUP, SIGQUIT ...) first undoes an\n"
           "unfinished report, as a failure does; what another run wrote to the file meanwhile\n"
           "stays. A file size limit (SIGXFSZ) is a write error. On a full disk the space for\n"
           "the copy over the old text is taken first, or the old text stays untouched.\n"
           "\n"
           "A problem file may hold up to 1,048,576 bytes (in code page 932), and lines of up\n"
           "to 126 bytes; a UTF-8 file is converted as it is read and stops where a code page\n"
           "932 file would.\n"
           "\n"
           "Exit status: 0 when the report was written, whatever the number of solutions;\n"
           "2 for a usage error, a file that cannot be read or written, a problem that cannot\n"
           "be converted, or a solve whose solutions do not fit in memory (no report is then\n"
           "written; the message goes to standard error).\n"
           "\n"
           "Equation puzzles (- * / and more): veltrum-cli -e EQUATION ... or\n"
           "veltrum-cli --equations FILE; veltrum-cli -e --help lists their options.\n"
           "Addition puzzles from a word list: veltrum-cli generate --help.\n"
           "The steps by which a person solves one, and its grade: veltrum-cli explain --help.\n";
}

// For "-a out.txt --encoding=utf-8 in.txt" the reader gives "-a" and valueOf consumes "out.txt",
// so the target is Append; "--encoding=utf-8" arrives as one argument with its value attached;
// "in.txt" becomes problemPath. Options and path may come in any order. `error` must be empty on
// entry, since it is written on failure but not cleared.
std::optional<AdditionOptions> parseAdditionArguments(std::span<const std::string_view> arguments,
                                                      std::string& error) {
    AdditionOptions options;
    ProblemPathArgument problemFile;
    // Kept apart from options.target because "-o -" leaves the target at StandardOutput. Testing
    // the target alone would let "-o - -a out.txt" through as if no report had been chosen.
    bool reportChosen = false;
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const Argument argument = reader.next();
        // Asked first so that after "--" even "--help" or "-o" is taken as a path. A true result
        // means only that the argument was used up; a second path also gives true, which is why
        // `error` is tested inside.
        if (problemFile.take(argument, options.problemPath, error)) {
            if (!error.empty()) {
                return std::nullopt;
            }
        } else if (argument.text == "--help" || argument.text == "-h") {
            // Returns at once, without needing a problem file and without reading what follows. A
            // mistake earlier on the line is still reported instead of the help.
            options.help = true;
            return options;
        } else if (argument.text == "-o" || argument.text == "-a") {
            if (reportChosen) {
                error = "only one of -o and -a, once";
                return std::nullopt;
            }
            // Takes the next argument even if it looks like an option: "-o --help" names a report
            // file called "--help".
            const std::optional<std::string_view> path = reader.valueOf(argument);
            if (!path) {
                error = needsValue(argument.text, "a report file");
                return std::nullopt;
            }
            options.reportPath = std::string(*path);
            // "-" is standard output, as for every tool, never a file of that name.
            options.target = options.reportPath == "-" ? ReportTarget::StandardOutput
                             : argument.text == "-o"   ? ReportTarget::Overwrite
                                                       : ReportTarget::Append;
            reportChosen = true;
        } else if (argument.name == "--encoding") {
            // "--encoding=" has an attached value that is empty rather than absent, so it passes
            // the test for a missing value and is refused by parseEncoding as an unknown encoding.
            // When the option is repeated, the last one counts.
            const std::optional<std::string_view> value = reader.valueOf(argument);
            if (!value) {
                error = needsValue(argument.name, encodingChoices);
                return std::nullopt;
            }
            const std::optional<Encoding> encoding = parseEncoding(*value);
            if (!encoding) {
                error = "unknown encoding '" + std::string(*value) + "' (" +
                        std::string(encodingChoices) + ")";
                return std::nullopt;
            }
            options.encoding = *encoding;
        } else {
            // Only --encoding takes "=VALUE" here: "--help=x" is no option of this mode.
            error = unknownOption(argument.text);
            return std::nullopt;
        }
    }
    // Can be judged only after the whole line is read, because the path may be the last argument.
    if (!problemFile.given(error)) {
        return std::nullopt;
    }
    return options;
}

} // namespace veltrum::cli
