/*
 * Solves an equation puzzle given on the command line and writes its solutions, or only their
 * number, to standard output. Control runs straight down runEquations: options, then lines in code
 * page 932, then the parsed puzzle, then a count or printSolutions. A stage that fails says so on
 * standard error and returns exitFailure before the next one starts. Listing and counting both ask
 * the engine for one solution more than the limit, which is how a cut-off result is told from a
 * complete one.
 */
#include "equationmode.h"

#include "arguments.h"
#include "equationinput.h"
#include "equationoptions.h"
#include "erroroutput.h"
#include "jsontext.h"
#include "streamedoutput.h"

#include "codec/cp932utf8.h"
#include "equation/engine.h"
#include "equation/equationtext.h"
#include "text/messages.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace veltrum::cli {
namespace {

// Streams the solutions: a line each, then the status line; or a JSON object each. False when
// standard output failed, with its errno in writeError.
bool printSolutions(const equation::Puzzle& puzzle, const EquationOptions& options,
                    int& writeError) {
    // Set for UTF-8 text output only. The JSON keys below are decoded before they are appended, so
    // JSON is UTF-8 whatever --encoding says.
    StreamedOutput output(options.encoding == Encoding::Utf8 && !options.json);
    std::vector<std::string> keys; // "\"Ｓ\": " for each unknown
    // Without --json the condition fails at once and keys stays empty; with it, each name is
    // decoded once here instead of once per solution.
    for (int unknown = 0; options.json && unknown < puzzle.unknownCount(); ++unknown) {
        keys.push_back(jsonString(decodeCp932(puzzle.unknownName(unknown))) + ": ");
    }
    bool moreThanLimit = false;
    // Once this is false it stays false: each later `written && ...` then skips its output call,
    // and the callbacks below return false.
    bool written = true;
    std::int64_t printed = 0;
    std::string line;
    // The longest std::int64_t takes 20 characters with its sign, so 24 are enough and the error
    // code of to_chars need not be looked at.
    const auto appendNumber = [&](std::int64_t number) {
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
        line.append(digits, end);
    };
    equation::SolutionLines lines(puzzle, "\n");
    equation::SearchOptions search;
    // With a limit, the search goes on to one more solution, to tell whether the list is whole.
    if (options.limit > 0 && options.limit < std::numeric_limits<std::int64_t>::max()) {
        // With --limit 5 the engine is told 6. At the largest std::int64_t the addition would
        // overflow, so that limit leaves search.limit at its default.
        search.limit = options.limit + 1;
    }
    // Lines found slowly still reach a pipe soon: the search reports every 50 ms.
    search.progress = [&](const equation::Progress&) { written = written && output.flushIfHeld(); };
    equation::forEachSolutionBatch(
        puzzle,
        [&](const equation::SolutionBatch& batch) {
            if (!options.json) { // lines made a batch at a time, up to the limit
                std::size_t count = batch.size;
                // Solutions are numbered from 1. With limit 5, a batch of 4 starting at number 4
                // would end at 7, so count becomes 5 - 4 + 1 = 2. If the batch before ended
                // exactly at 5, this one starts at 6 and count is 0: nothing is added, but
                // moreThanLimit is still set.
                if (options.limit > 0 &&
                    batch.firstNumber + static_cast<std::int64_t>(count) - 1 > options.limit) {
                    count = static_cast<std::size_t>(options.limit - batch.firstNumber + 1);
                    moreThanLimit = true;
                }
                written = written && output.appendWith([&](std::string& text) {
                    lines.appendLines(text, batch.digits, count);
                });
                printed += static_cast<std::int64_t>(count);
                return written && !moreThanLimit;
            }
            for (std::size_t i = 0; i < batch.size && written; ++i) {
                const std::int64_t number = batch.firstNumber + static_cast<std::int64_t>(i);
                // The extra solution is noticed before its object is built, so it sets
                // moreThanLimit without being printed.
                if (options.limit > 0 && number > options.limit) {
                    moreThanLimit = true;
                    return false;
                }
                const equation::AssignmentView digits = batch[i];
                line.clear();
                line += "{\"solution\": ";
                appendNumber(number);
                line += ", \"assignment\": {";
                for (std::size_t u = 0; u < keys.size(); ++u) {
                    line += u > 0 ? ", " : "";
                    line += keys[u];
                    appendNumber(digits[u]);
                }
                line += "}}\n";
                written = output.append(line);
                ++printed;
            }
            return written;
        },
        search);
    if (written && !options.json) {
        // Assigning the line feed drops what line held and makes the empty line before the status.
        // JSON output gets no status line, so every line of it is an object.
        line = '\n';
        line += equation::statusLine(printed, moreThanLimit);
        line += '\n';
        output.write(line);
    }
    // finish stands first so that it runs even after a failed write; the other order would skip
    // it. The errno is fetched afterwards, so it can also be that of finish.
    written = output.finish() && written;
    writeError = output.error();
    return written;
}

} // namespace

int runEquations(std::span<const std::string_view> arguments) {
    const ErrorOutput messages;
    std::string usageError;
    const std::optional<EquationOptions> options = parseEquationArguments(arguments, usageError);
    if (!options) {
        return messages.usageError(usageError, "veltrum-cli -e --help");
    }
    if (options->help) {
        return printHelp(equationUsageText());
    }

    const std::string subject = options->file ? displayName(*options->file) : std::string("-e");
    InputFailure failure;
    // --encoding applies to the file only. The -e texts follow the terminal's character set, which
    // is why messages has to exist before the lines are read.
    const std::optional<std::vector<std::string>> lines =
        options->file
            ? readEquationFile(*options->file, options->encoding, failure)
            : equationArgumentLines(options->equations, !messages.terminalIsCp932(), failure);
    if (!lines) {
        messages.sayUtf8(subject, failure.message, failure.error);
        return exitFailure;
    }
    const equation::ParseResult parsed =
        equation::parsePuzzle(*lines, {options->base, options->allowLeadingZero});
    // The error is tested before parsed.puzzle is dereferenced below.
    if (parsed.error) {
        messages.sayUtf8(subject, decodeCp932(parsed.error->text()));
        return exitFailure;
    }

    bool written = false;
    int writeError = 0;
    if (options->countOnly) {
        // As the listing, the count goes on to one more solution to tell whether it is whole.
        const bool limited =
            options->limit > 0 && options->limit < std::numeric_limits<std::int64_t>::max();
        // A limit of 0 tells countSolutions to count them all. With --limit 5 it may count up to
        // 6; a result of 6 is printed as 5 and the status line goes to standard error.
        const equation::CountResult counted =
            equation::countSolutions(*parsed.puzzle, limited ? options->limit + 1 : 0);
        const bool moreThanLimit = limited && counted.count > options->limit;
        StreamedOutput output(false);
        written =
            output.write(std::to_string(moreThanLimit ? options->limit : counted.count) + "\n") &&
            output.finish();
        writeError = output.error();
        if (written && moreThanLimit) {
            // Standard output holds the number alone; that it is not all is said beside it.
            messages.sayUtf8({}, decodeCp932(equation::statusLine(options->limit, true)));
        }
    } else {
        written = printSolutions(*parsed.puzzle, *options, writeError);
    }
    // Both branches arrive here with written and writeError set, so a failed output is told in one
    // place.
    if (!written) {
        messages.sayUtf8("(standard output)", decodeCp932(text::cannotWriteOutput), writeError);
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace veltrum::cli
