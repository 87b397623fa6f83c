/*
 * Runs the command-line tool once: parses the arguments, loads the problem, solves it, writes the
 * report and turns the outcome into an exit code. The parser and solver work on code page 932
 * text; with UTF-8 chosen, the input is converted whole before parsing and the report goes through
 * Utf8Sink on its way out. Loading and writing report their own failures through the ErrorOutput
 * that runCli passes down, so runCli only has to stop. The output is opened last, so a problem
 * that cannot be loaded or solved leaves an existing report file as it was.
 */
#include "clirunner.h"

#include "clioptions.h"
#include "utf8sink.h"

#include "codec/cp932utf8.h"
#include "files/filehandle.h"
#include "files/outputfile.h"
#include "files/problemfile.h"
#include "files/problemfilemessages.h"
#include "files/resultreport.h"
#include "files/solvestatus.h"
#include "solver/engine.h"
#include "solver/messages.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace veltrum::cli {
namespace {

constexpr std::string_view programName = "veltrum-cli";
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether standard error takes code page 932 bytes as they are, rather than UTF-8.
bool terminalIsCp932() {
    // A program starts in the "C" locale, so the environment's locale has to be adopted before
    // nl_langinfo can name the user's character set. This changes the locale of the whole process.
    std::setlocale(LC_CTYPE, "");
    std::string codeset = nl_langinfo(CODESET);
    // Upper case lets spellings such as "Shift_JIS" and "shift_jis" match one entry below. The
    // lambda takes unsigned char because toupper is undefined for negative values other than EOF.
    std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return codeset == "SHIFT_JIS" || codeset == "SJIS" || codeset == "CP932" ||
           codeset == "WINDOWS-31J";
}

// Messages to standard error: "veltrum-cli: [subject: ]message".
class ErrorOutput {
public:
    ErrorOutput() : m_cp932(terminalIsCp932()) {}

    // A message in plain ASCII or UTF-8, the tool's own.
    void say(std::string_view subject, std::string_view message) const {
        std::string line(programName);
        line += ": ";
        if (!subject.empty()) {
            line.append(subject);
            line += ": ";
        }
        line.append(message);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    // A message of the program's own texts, in code page 932.
    void sayCp932(std::string_view subject, std::string_view message) const {
        // Only the message is converted; the subject, usually a path, goes out byte for byte.
        say(subject, m_cp932 ? std::string(message) : decodeCp932(message));
    }
    // The same with the system's reason for a failed file operation after it, in the
    // locale's own words.
    void sayCp932(std::string_view subject, std::string_view message, int error) const {
        // The message is converted before the system's reason is added, because strerror's text
        // must not go through decodeCp932. An error of 0 means there is no reason to give, and the
        // parentheses are left out.
        std::string text = m_cp932 ? std::string(message) : decodeCp932(message);
        if (error != 0) {
            text += " (";
            text += std::strerror(error);
            text += ")";
        }
        say(subject, text);
    }

private:
    bool m_cp932;
};

std::string displayName(const std::string& path) {
    // say drops an empty subject, so an empty path needs a visible name to appear in the message
    // at all.
    if (path.empty()) {
        return "\"\" (empty file name)";
    }
    return path == "-" ? std::string("(standard input)") : path;
}

// Names a character that code page 932 refused: the character and its code point, or the
// bytes when they are not UTF-8 at all.
std::string describeRefused(std::string_view refused) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(refused[i]); };
    // The longest text is 57 characters (a four-byte character and a six-digit code point), so 64
    // bytes hold it with its terminator.
    char text[64];
    const std::size_t length = refused.size();
    unsigned codePoint = 0;
    bool valid = length >= 2 && length <= 4;
    if (valid) {
        const unsigned char lead = byte(0);
        // The length picks how many payload bits the lead byte gives; each later byte adds six.
        // For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
        codePoint = length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        for (std::size_t i = 1; i < length; ++i) {
            valid = valid && (byte(i) & 0xC0u) == 0x80u;
            codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
        }
    }
    if (valid) {
        std::snprintf(text, sizeof text, "the character '%.*s' (U+%04X) has no code page 932 form",
                      static_cast<int>(length), refused.data(), codePoint);
    } else {
        std::snprintf(text, sizeof text, "the byte 0x%02X is not UTF-8", length > 0 ? byte(0) : 0u);
    }
    return text;
}

// Reads the whole file and converts it from UTF-8 to code page 932; a byte 26 ends it as in
// a problem file. Nothing, with `failure` set, when the file cannot be read or converted.
std::optional<std::string> readUtf8ProblemFile(std::FILE* file, std::string& failure,
                                               bool& readError) {
    std::string utf8;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        utf8.append(buffer, count);
    }
    if (std::ferror(file)) {
        readError = true;
        return std::nullopt;
    }
    // find gives npos, the largest size, when there is no byte 26, and min then keeps the whole
    // text. The cut comes before the conversion, so bytes after the mark cannot make it fail.
    utf8.resize(std::min(utf8.find('\x1A'), utf8.size()));
    std::string_view text = utf8;
    if (text.starts_with(utf8ByteOrderMark)) {
        text.remove_prefix(utf8ByteOrderMark.size());
    }
    EncodeResult encoded = encodeCp932(text);
    if (!encoded.ok()) {
        // The line number is one more than the line feeds before the refused text: in "a\nb"
        // followed by a refused character, at is 3 and the line is 2. The min keeps the end of the
        // count inside the text should find return npos.
        const std::size_t at = text.find(*encoded.refused);
        const auto line =
            std::count(text.begin(),
                       text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size())),
                       '\n') +
            1;
        failure = "line " + std::to_string(line) + ": " + describeRefused(*encoded.refused);
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

// Loads the problem file as the load command does. Nothing after a failure, which has been
// reported.
std::optional<ProblemFileContent> loadProblem(const CliOptions& options,
                                              const ErrorOutput& errors) {
    const std::string name = displayName(options.problemPath);
    const bool fromStdin = options.problemPath == "-";
    FileHandle opened;
    if (!fromStdin) {
        opened = openForReading(options.problemPath);
    }
    // Standard input is used directly and never put in the handle, so the reset below closes only
    // a file opened here.
    std::FILE* const file = fromStdin ? stdin : opened.get();
    if (file == nullptr) {
        errors.sayCp932(name, text::cannotOpenInput);
        return std::nullopt;
    }
    ProblemFileContent content;
    std::string failure;
    if (options.encoding == Encoding::Utf8) {
        bool readError = false;
        // Without bytes there are two cases: a read error becomes an error code in content, while
        // a refused character leaves its description in failure.
        const std::optional<std::string> bytes = readUtf8ProblemFile(file, failure, readError);
        if (bytes) {
            content = parseProblemFile(*bytes);
        } else if (readError) {
            content.error = ProblemFileError::ReadError;
        }
    } else {
        content = readProblemFile(file);
    }
    opened.reset();
    // A refused character has not touched content, so it must be caught here, before content.error
    // is consulted. Its text is already UTF-8 and therefore goes through say, not sayCp932.
    if (!failure.empty()) {
        errors.say(name, failure);
        return std::nullopt;
    }
    if (content.error != ProblemFileError::None) {
        errors.sayCp932(name, problemFileErrorMessage(content.error));
        return std::nullopt;
    }
    return content;
}

// Writes the report as the save-result command does. False after a failure, reported.
bool writeReportOutput(const CliOptions& options, const ReportMemos& memos,
                       const SolveResult& solved, const ErrorOutput& errors) {
    const OutputWriter write = [&](ByteSink& file) {
        if (options.encoding == Encoding::Utf8) {
            Utf8Sink utf8(file);
            // finish runs only after a complete report, and its result counts too: a report whose
            // end could not be passed on is a failed write.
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
        return false;
    }
    return true;
}

} // namespace

int runCli(std::span<const std::string_view> arguments) {
    const ErrorOutput errors;
    std::string usageError;
    const std::optional<CliOptions> options = parseArguments(arguments, usageError);
    if (!options) {
        errors.say({}, usageError);
        errors.say({}, "try 'veltrum-cli --help'");
        return exitFailure;
    }
    if (options->help) {
        const std::string_view usage = usageText();
        // fwrite may only fill stdout's buffer; a full disk or closed pipe can show up as late as
        // the flush, so both results decide the exit code.
        const bool printed = std::fwrite(usage.data(), 1, usage.size(), stdout) == usage.size() &&
                             std::fflush(stdout) == 0;
        return printed ? exitSuccess : exitFailure;
    }

    const std::optional<ProblemFileContent> content = loadProblem(*options, errors);
    if (!content) {
        return exitFailure;
    }
    const SolveResult solved = solvePuzzle(content->problemLines);
    // Checked before any output is opened, so a failed conversion produces a message and no
    // report.
    if (solved.conversionError) {
        errors.sayCp932(displayName(options->problemPath), solved.conversionError->what());
        return exitFailure;
    }
    const std::vector<std::string> status = solveStatusLines(solved);
    const ReportMemos memos{content->annotationLines, content->problemLines, status};
    return writeReportOutput(*options, memos, solved, errors) ? exitSuccess : exitFailure;
}

} // namespace veltrum::cli
