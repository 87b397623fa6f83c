/*
 * Solves an equation puzzle, given as -e texts or as a file, and prints its solutions or just
 * their number. runEquations drives it: the arguments become EquationOptions, the input becomes
 * code page 932 lines, parsePuzzle makes the puzzle, and printSolutions or countSolutions searches
 * it. Solutions are streamed while the search runs, so some may already be out when a write fails;
 * that failure is carried back as a flag and an errno and reported once at the end. Message texts
 * are handled as UTF-8 and converted, where the terminal needs it, only as Messages writes them.
 */
#include "equationcommand.h"

#include "equationinput.h"
#include "streamedoutput.h"
#include "terminalcharset.h"

#include "codec/cp932utf8.h"
#include "equation/engine.h"
#include "equation/equationtext.h"
#include "solver/messages.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

namespace veltrum::cli {
namespace {

constexpr int exitSuccess = 0;
constexpr int exitFailure = 2;

// Messages to standard error: "veltrum-cli: [subject: ]message", in the terminal's character
// set (file names as they are).
class Messages {
public:
    Messages() : m_cp932(terminalIsCp932()) {}

    bool cp932() const { return m_cp932; }

    // Takes UTF-8, unlike the puzzle texts, which are code page 932 and need decodeCp932 first. A
    // nonzero error adds the system's reason in parentheses.
    void say(std::string_view subject, std::string_view utf8, int error = 0) const {
        std::string line = "veltrum-cli: ";
        if (!subject.empty()) {
            line.append(subject);
            line += ": ";
        }
        // The result is kept in a local because the view appended next points into its bytes. If a
        // character has no code page 932 form, the message goes out whole as UTF-8 rather than cut
        // short.
        const EncodeResult encoded = m_cp932 ? encodeCp932(utf8) : EncodeResult{};
        line.append(m_cp932 && encoded.ok() ? std::string_view(encoded.bytes) : utf8);
        if (error != 0) {
            line += " (";
            line += std::strerror(error);
            line += ")";
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

private:
    bool m_cp932;
};

template <typename T> bool parseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    // from_chars accepts no leading space or plus sign and reports values too large for T.
    // Comparing stop with end rejects trailing text: "12x" fails, though value then already holds
    // 12, so callers must go by the result.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

std::string jsonString(std::string_view utf8) {
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            // The cast below matters where char is signed: bytes of a multi-byte character would
            // be negative, count as less than 0x20 and be escaped one by one.
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// Streams the solutions: a line each, then the status line; or a JSON object each. False when
// standard output failed, with its errno in writeError.
bool printSolutions(const equation::Puzzle& puzzle, const EquationOptions& options,
                    int& writeError) {
    // JSON lines are UTF-8 already, since their keys are decoded below and the rest is ASCII, so
    // the flag is set only for plain lines wanted in UTF-8.
    StreamedOutput output(options.utf8 && !options.json);
    std::vector<std::string> keys; // "\"Ｓ\": " for each unknown
    // The keys are the same in every solution, so they are quoted once, in the order of the
    // unknowns; the same index later picks the digit. In plain mode the list stays empty.
    for (int unknown = 0; options.json && unknown < puzzle.unknownCount(); ++unknown) {
        keys.push_back(jsonString(decodeCp932(puzzle.unknownName(unknown))) + ": ");
    }
    bool moreThanLimit = false;
    // Once false it stays false: the && chains below then skip further output, and the callbacks
    // return false.
    bool written = true;
    std::int64_t printed = 0;
    std::string line;
    const auto appendNumber = [&](std::int64_t number) {
        // A 64-bit number needs at most 20 characters with its sign, so to_chars cannot run out of
        // room.
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
        line.append(digits, end);
    };
    equation::SolutionLines lines(puzzle, "\n");
    equation::SearchOptions search;
    // With a limit, the search goes on to one more solution, to tell whether the list is whole.
    if (options.limit > 0 && options.limit < std::numeric_limits<std::int64_t>::max()) {
        // The largest possible limit is left out by the test above because adding one would
        // overflow. With a limit of 3 the search may find a fourth solution, which is not printed
        // but shows that the list was cut.
        search.limit = options.limit + 1;
    }
    // Lines found slowly still reach a pipe soon: the search reports every 50 ms.
    search.progress = [&](const equation::Progress&) { written = written && output.flushIfHeld(); };
    equation::forEachSolutionBatch(
        puzzle,
        [&](const equation::SolutionBatch& batch) {
            if (!options.json) { // lines made a batch at a time, up to the limit
                // Solutions are numbered from batch.firstNumber. With a limit of 10, a batch of 4
                // starting at 8 ends at 11, so count becomes 10 - 8 + 1 = 3. A batch starting at
                // 11 gives 0: nothing is printed, but moreThanLimit is still set.
                std::size_t count = batch.size;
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
                // The extra solution is noticed before its line is built, so exactly limit objects
                // are printed.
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
                    // Digits are written as decimal numbers whatever the base: fifteen in base 16
                    // is 15 here, not F.
                    appendNumber(digits[u]);
                }
                line += "}}\n";
                written = output.append(line);
                ++printed;
            }
            return written;
        },
        search);
    // Only plain output ends with an empty line and the status; JSON output holds nothing but
    // objects. After a failed write the status is left out, as the count would not match what
    // arrived.
    if (written && !options.json) {
        line = '\n';
        line += equation::statusLine(printed, moreThanLimit);
        line += '\n';
        output.write(line);
    }
    // finish stands first so that it runs even after an earlier failure; the other order would
    // skip it. The errno is read afterwards because finishing can fail too.
    written = output.finish() && written;
    writeError = output.error();
    return written;
}

} // namespace

bool isEquationCommand(std::span<const std::string_view> arguments) {
    for (const std::string_view argument : arguments) {
        // Nothing after "--" counts as an option, so "-- -e" does not select this mode.
        if (argument == "--") {
            return false;
        }
        if (argument == "-e" || argument == "--equations" || argument.starts_with("--equations=")) {
            return true;
        }
    }
    return false;
}

// The numbers here are plain text. A change to minBase, maxBase, the default base or the exit
// codes has to be repeated here, and for the base range also in the message of
// parseEquationArguments.
std::string_view equationUsageText() {
    return "Usage: veltrum-cli -e EQUATION [-e EQUATION ...] [options]\n"
           "       veltrum-cli --equations FILE [options]\n"
           "\n"
           "Solves an equation puzzle and prints every solution, one a line, in the order of\n"
           "solutions, then an empty line and the number of solutions.\n"
           "\n"
           "  -e EQUATION           one line of the puzzle: an equation such as\n"
           "                        'SEND + MORE = MONEY', or a row of a long multiplication;\n"
           "                        give -e once per line (a line feed also starts a line)\n"
           "  --equations FILE      read the puzzle's lines from FILE (- reads standard input);\n"
           "                        blank lines and lines starting with # are skipped\n"
           "  --allow-leading-zero  let a word start with 0 (and a one-character word be 0)\n"
           "  --base N              solve in base N, 2 to 36 (default 10); digits above 9 are\n"
           "                        printed as A to Z\n"
           "  --limit N             stop after N solutions\n"
           "  --count               print the number of solutions only\n"
           "  --json                print one JSON object a line (UTF-8):\n"
           "                        {\"solution\": 1, \"assignment\": {\"Ｓ\": 9, ...}}, the "
           "symbols in\n"
           "                        order of first appearance, then the hidden digits □1, □2 ...\n"
           "  --encoding cp932      FILE and output in code page 932 (default)\n"
           "  --encoding utf-8      FILE and output in UTF-8\n"
           "  --help                show this help\n"
           "\n"
           "Operators: + - * / = ( ), their full-width forms, and × ÷ −; the usual precedence.\n"
           "□, ？ and ? are hidden digits, each its own unknown. Division must be exact.\n"
           "The text of -e is taken in the terminal's character set (UTF-8, or Shift_JIS when\n"
           "the locale says so).\n"
           "\n"
           "Exit status: 0 when the search ran to its end or to the limit, whatever the number\n"
           "of solutions; 2 for a usage error, a file that cannot be read, a puzzle that cannot\n"
           "be solved as written (the message names the line and the column) or an output that\n"
           "cannot be written.\n";
}

// Works in three steps: look for a help request, read the options from left to right, then check
// the combinations. The last step waits for the whole line, so the order of the options does not
// matter.
std::optional<EquationOptions> parseEquationArguments(std::span<const std::string_view> arguments,
                                                      std::string& error) {
    EquationOptions options;
    // --help anywhere, even where a value would go: "veltrum-cli -e --help" is how the
    // addition mode's help points here.
    for (const std::string_view argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            // The other arguments have not been looked at, so a caller must test help before using
            // any other field.
            options.help = true;
            return options;
        }
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        if (option == "--allow-leading-zero") {
            options.allowLeadingZero = true;
            continue;
        }
        if (option == "--count") {
            options.countOnly = true;
            continue;
        }
        if (option == "--json") {
            options.json = true;
            continue;
        }
        std::string_view value;
        // Only long options are split, and at the first "=", so "--equations=a=b" names the file
        // "a=b". The switches above are compared whole: "--count=1" passes them by, is split here
        // and ends as an unknown option.
        if (const std::size_t equals = option.find('=');
            option.starts_with("--") && equals != std::string_view::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        } else if (option == "-e" || option.starts_with("--")) {
            if (i + 1 == arguments.size()) {
                error = "option " + std::string(option) + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as it stands, even if it starts with a dash, and stepping
            // i keeps it from being read as an option. "--limit --json" therefore fails as a bad
            // number instead of turning JSON on.
            value = arguments[++i];
        }
        // Sets the error for an unacceptable value, as in "option --base: a number from 2 to 36,
        // not '40'". By now option no longer holds the "=value" part.
        const auto bad = [&](std::string_view what) {
            error = "option " + std::string(option) + ": " + std::string(what) + ", not '" +
                    std::string(value) + "'";
            return std::nullopt;
        };
        if (option == "-e") {
            options.equations.emplace_back(value);
        } else if (option == "--equations") {
            // A second file is an error, whereas -e adds a line each time and a repeated --base,
            // --limit or --encoding replaces the earlier value.
            if (options.file) {
                error = "give one --equations file";
                return std::nullopt;
            }
            options.file = std::string(value);
        } else if (option == "--base") {
            if (!parseNumber(value, options.base) || options.base < equation::minBase ||
                options.base > equation::maxBase) {
                return bad("a number from 2 to 36");
            }
        } else if (option == "--limit") {
            // Zero is refused because a limit of 0 in EquationOptions stands for no limit.
            if (!parseNumber(value, options.limit) || options.limit < 1) {
                return bad("a number from 1");
            }
        } else if (option == "--encoding") {
            if (value != "cp932" && value != "utf-8") {
                return bad("cp932 or utf-8");
            }
            options.utf8 = value == "utf-8";
        } else if (option.starts_with("-")) {
            error = "unknown option '" + std::string(option) + "'";
            return std::nullopt;
        } else {
            error = "unexpected argument '" + std::string(option) +
                    "' (an equation goes after -e, a file after --equations)";
            return std::nullopt;
        }
    }
    if (options.file && !options.equations.empty()) {
        error = "give the puzzle either with -e or with --equations, not both";
        return std::nullopt;
    }
    // An empty file name still counts as a file given; it passes here and is named in the message
    // when opening it fails.
    if (!options.file && options.equations.empty()) {
        error = "no equation given (-e EQUATION or --equations FILE)";
        return std::nullopt;
    }
    if (options.countOnly && options.json) {
        error = "--count prints the number only; leave out --json";
        return std::nullopt;
    }
    return options;
}

int runEquations(std::span<const std::string_view> arguments) {
    // Made first because even a usage error needs the terminal's character set, which later also
    // decides how the -e texts are read.
    const Messages messages;
    std::string usageError;
    const std::optional<EquationOptions> options = parseEquationArguments(arguments, usageError);
    if (!options) {
        messages.say({}, usageError);
        messages.say({}, "try 'veltrum-cli -e --help'");
        return exitFailure;
    }
    if (options->help) {
        const std::string_view usage = equationUsageText();
        return std::fwrite(usage.data(), 1, usage.size(), stdout) == usage.size() &&
                       std::fflush(stdout) == 0
                   ? exitSuccess
                   : exitFailure;
    }

    // Names the input in the messages about reading and parsing it.
    const std::string subject = !options->file           ? std::string("-e")
                                : *options->file == "-"  ? std::string("(standard input)")
                                : options->file->empty() ? std::string("\"\" (empty file name)")
                                                         : *options->file;
    InputFailure failure;
    // The -e texts follow the terminal, not --encoding: they are converted from UTF-8 unless the
    // terminal uses code page 932, in which case they already have the form the parser takes.
    const std::optional<std::vector<std::string>> lines =
        options->file ? readEquationFile(*options->file, options->utf8, failure)
                      : equationArgumentLines(options->equations, !messages.cp932(), failure);
    if (!lines) {
        messages.say(subject, failure.message, failure.error);
        return exitFailure;
    }
    const equation::ParseResult parsed =
        equation::parsePuzzle(*lines, {options->base, options->allowLeadingZero});
    if (parsed.error) {
        // The parser's text is in code page 932, and say expects UTF-8.
        messages.say(subject, decodeCp932(parsed.error->text()));
        return exitFailure;
    }

    bool written = false;
    int writeError = 0;
    if (options->countOnly) {
        const equation::CountResult counted =
            equation::countSolutions(*parsed.puzzle, options->limit);
        // The output is only digits and a line feed, the same bytes in both encodings, so no
        // conversion is asked for.
        StreamedOutput output(false);
        written = output.write(std::to_string(counted.count) + "\n") && output.finish();
        writeError = output.error();
    } else {
        written = printSolutions(*parsed.puzzle, *options, writeError);
    }
    // Both branches end here, so a failed write gets one message and exit status 2, however many
    // solutions were already printed.
    if (!written) {
        messages.say("(standard output)", decodeCp932(text::cannotWriteOutput), writeError);
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace veltrum::cli
