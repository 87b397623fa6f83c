/*
 * Runs the addition mode from the argument list to an exit status: parse, refuse a report that
 * would land on its own problem, load, solve, write. A stage that fails ends the run, so the
 * report's destination is not opened for writing until the solve has succeeded. The report itself
 * is produced by a callback handed to the output functions, which lets the same routine serve
 * standard output, an overwrite and an append.
 */
#include "additionmode.h"

#include "additionoptions.h"
#include "arguments.h"
#include "erroroutput.h"
#include "problemload.h"
#include "terminalcharset.h"
#include "toolmessages.h"
#include "utf8sink.h"

#include "codec/cp932utf8.h"
#include "files/filehandle.h"
#include "files/outputfile.h"
#include "files/problemfile.h"
#include "files/problemfilemessages.h"
#include "files/resultreport.h"
#include "files/solvestatus.h"
#include "files/utf8problemfile.h"
#include "solver/engine.h"
#include "text/messages.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace veltrum::cli {
namespace {

// Writes the report as the save-result command does. False after a failure, reported.
bool writeReportOutput(const AdditionOptions& options, const ReportMemos& memos,
                       const SolveResult& solved, const ErrorOutput& errors) {
    // In UTF-8 mode finish runs only after writeReport has succeeded, and a false from either
    // makes the callback false. In code page 932 mode the report goes straight to the file's sink,
    // with no conversion between.
    const OutputWriter write = [&](ByteSink& file) {
        if (options.encoding == Encoding::Utf8) {
            Utf8Sink utf8(file);
            return writeReport(memos, solved.grid, solved.solutions, utf8) && utf8.finish();
        }
        return writeReport(memos, solved.grid, solved.solutions, file);
    };
    std::optional<OutputFailure> failure;
    std::string name;
    if (options.target == ReportTarget::StandardOutput) {
        name = "(standard output)";
        failure = writeOutputDescriptor(STDOUT_FILENO, write);
    } else {
        name = displayName(options.reportPath);
        const WriteMode mode =
            options.target == ReportTarget::Append ? WriteMode::Append : WriteMode::Overwrite;
        failure = writeOutputFile(options.reportPath, mode, write);
    }
    if (failure) {
        errors.sayCp932(name, failure->message, failure->error);
        // The first message gives the cause; this second one, under the same name, tells the user
        // that the file no longer holds its old content.
        if (failure->fileChanged) {
            errors.sayUtf8(name, message::fileLeftChanged);
        }
        return false;
    }
    return true;
}

// Whether -o or -a names the problem file itself (by any of its names): its report would take
// the place of the problem it reports on.
bool reportIsTheProblem(const AdditionOptions& options) {
    if (options.target == ReportTarget::StandardOutput) {
        return false;
    }
    struct stat problem {};
    struct stat report {};
    // Standard input is examined through its descriptor, so "-o p.txt - < p.txt" is caught
    // although the problem has no path.
    const bool problemFound = options.problemPath == "-"
                                  ? ::fstat(STDIN_FILENO, &problem) == 0
                                  : ::stat(options.problemPath.c_str(), &problem) == 0;
    // Equal device and inode mean the same file whatever the spelling, and stat follows symbolic
    // links. S_ISREG exempts terminals and pipes. A report that does not exist yet fails its stat,
    // so it counts as a different file.
    return problemFound && S_ISREG(problem.st_mode) &&
           ::stat(options.reportPath.c_str(), &report) == 0 && report.st_dev == problem.st_dev &&
           report.st_ino == problem.st_ino;
}

int solveAndWrite(const AdditionOptions& options, const ErrorOutput& errors) {
    // Must come before writeReportOutput, which would overwrite or extend the problem; placed
    // ahead of the load, it also spares a useless solve.
    if (reportIsTheProblem(options)) {
        errors.sayUtf8(displayName(options.reportPath), message::reportIsTheProblem);
        return exitFailure;
    }
    const std::optional<ProblemFileContent> content =
        loadProblemFile(options.problemPath, options.encoding, errors);
    if (!content) {
        return exitFailure;
    }
    const SolveResult solved = solvePuzzle(content->problemLines);
    if (solved.conversionError) {
        // A UTF-8 terminal shows a byte code page 932 leaves unassigned by its hex value.
        errors.sayCp932(displayName(options.problemPath),
                        solved.conversionError->readableMessage(!terminalIsCp932()));
        return exitFailure;
    }
    if (solved.outOfMemory) {
        // No report: with an unknown number of solutions it could only mislead.
        errors.sayCp932(displayName(options.problemPath), text::outOfMemory);
        return exitFailure;
    }
    const std::vector<std::string> status = solveStatusLines(solved);
    const ReportMemos memos{content->annotationLines, content->problemLines, status};
    return writeReportOutput(options, memos, solved, errors) ? exitSuccess : exitFailure;
}

} // namespace

int runAddition(std::span<const std::string_view> arguments) {
    const ErrorOutput errors;
    // Has to start empty: the parser recognises a second problem file by this text becoming
    // non-empty.
    std::string usageError;
    const std::optional<AdditionOptions> options = parseAdditionArguments(arguments, usageError);
    if (!options) {
        return errors.usageError(usageError, "veltrum-cli --help");
    }
    if (options->help) {
        return printHelp(additionUsageText());
    }

    return reportingFailures(errors, options->problemPath,
                             [&] { return solveAndWrite(*options, errors); });
}

} // namespace veltrum::cli
