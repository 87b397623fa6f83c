/*
 * Turns the parsed make arguments into a request for the puzzle maker and writes out each puzzle
 * it hands back. The typed computation and the pattern are brought to code page 932 first, the
 * encoding in which the rows are scanned and built. Problem files and standard output are written
 * inside the callback, puzzle by puzzle, while PDF and SVG sheets take the whole set and so are
 * written after the run. The flag `failed` carries a write error out of the callback, skips the
 * sheets and decides the exit status.
 */
#include "makemode.h"

#include "arguments.h"
#include "erroroutput.h"
#include "jsontext.h"
#include "makeoptions.h"
#include "problemfolder.h"
#include "streamedoutput.h"
#include "terminalcharset.h"

#include "codec/cp932utf8.h"
#include "files/safewrite.h"
#include "maker/maker.h"
#include "sheets/sheetplugin.h"
#include "text/cp932chars.h"

#include <cerrno>
#include <cstdio>
#include <fstream>

namespace veltrum::cli {
namespace {

// The limit counts bytes as they stand in the file, before any conversion from UTF-8.
constexpr std::size_t largestPattern = 64 * 1024;

// Does not look at ok(), so it suits only text known to exist in code page 932, such as the words
// and numbers of commentLine.
std::string cp932Of(std::string_view utf8) {
    return encodeCp932(utf8).bytes;
}

// The places a pattern keeps: every digit, ● or ■, by line and double-byte column.
std::vector<std::pair<int, int>> keptPlaces(const std::vector<std::string>& lines) {
    std::vector<std::pair<int, int>> places;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string& line = lines[l];
        int column = 0; // in single-byte widths
        for (std::size_t i = 0; i < line.size();) {
            const auto lead = static_cast<unsigned char>(line[i]);
            // A lead byte at the very end of a line counts as a single byte, so the index never
            // runs past the line; trail is then 0 and matches neither test below.
            const bool wide = isLeadByte(lead) && i + 1 < line.size();
            const auto trail = wide ? static_cast<unsigned char>(line[i + 1]) : 0;
            // ASCII digits, or the full-width ones, which run from 82 4F (０) to 82 58 (９).
            const bool digit = (!wide && lead >= '0' && lead <= '9') ||
                               (lead == 0x82 && trail >= 0x4f && trail <= 0x58);
            const bool mark = lead == 0x81 && (trail == 0x9c || trail == 0xa1); // ● ■
            if (digit || mark) {
                // Halving turns widths into double-byte columns: a ● after two spaces starts at
                // width 2 and is kept as column 1, and ASCII digits at widths 2 and 3 both give
                // column 1.
                places.emplace_back(static_cast<int>(l), column / 2);
            }
            column += wide ? 2 : 1;
            i += wide ? 2 : 1;
        }
    }
    return places;
}

// The pattern's lines in code page 932, without their line ends, or nothing once the error has
// been said. Blank lines stay in, because keptPlaces takes the index of a line as its row.
std::optional<std::vector<std::string>> readPattern(const MakeOptions& options,
                                                    const ErrorOutput& errors) {
    // At most one byte past the largest pattern is read: an endless file is refused as large.
    std::ifstream file(options.patternFile, std::ios::binary);
    std::string text(largestPattern + 1, '\0');
    if (file) {
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // A file shorter than the buffer ends the read with both the fail and the end-of-file bit set,
    // which is the usual case. Only a failure without end of file, such as a file that did not
    // open, is an error.
    if (!file && !file.eof()) {
        // Taken before the message is built, since later calls may change errno.
        const int error = errno;
        errors.sayUtf8(options.patternFile, "型のファイルを読めません", error);
        return std::nullopt;
    }
    // Cuts off the zero bytes that the read did not fill. If all 65537 are filled, the file is
    // over the 65536 allowed.
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > largestPattern) {
        errors.sayUtf8(options.patternFile, "型のファイルが大きすぎます");
        return std::nullopt;
    }
    if (options.encoding == Encoding::Utf8) {
        const EncodeResult encoded = encodeCp932(text);
        if (!encoded.ok()) {
            errors.sayUtf8(options.patternFile, "型のファイルに Shift_JIS にない文字があります");
            return std::nullopt;
        }
        text = encoded.bytes;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line feed adds no empty line, as start then equals the size; without one, the last
    // line runs to the end of the text. "7\r\n8" gives "7" and "8".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The names are the ones parseKind accepts for --kind, so JSON output and command line agree.
std::string kindName(maker::Kind kind) {
    switch (kind) {
    case maker::Kind::Addition:
        return "addition";
    case maker::Kind::Subtraction:
        return "subtraction";
    case maker::Kind::Multiplication:
        return "multiplication";
    case maker::Kind::Division:
        return "division";
    }
    return {};
}

// # 第N問　手がかり G 個（最小）　難易度 D, in code page 932.
std::string commentLine(const maker::MadePuzzle& puzzle) {
    std::string line = "# 第" + std::to_string(puzzle.number) + "問　手がかり " +
                       std::to_string(puzzle.given) + " 個";
    if (puzzle.minimal) {
        line += "（最小）";
    }
    return cp932Of(line + "　難易度 " + std::to_string(puzzle.difficulty));
}

// Each line goes back to UTF-8 before it is quoted: in code page 932 the second byte of a
// character can be 0x5C, which jsonString would escape as a backslash.
std::string jsonLines(const std::vector<std::string>& lines) {
    std::string list = "[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        list += (i > 0 ? ", " : "") + jsonString(decodeCp932(lines[i]));
    }
    return list + "]";
}

std::string jsonOf(const maker::MadePuzzle& puzzle) {
    return "{\"puzzle\": " + std::to_string(puzzle.number) + ", \"kind\": \"" +
           kindName(puzzle.computation.kind) + "\", \"given\": " + std::to_string(puzzle.given) +
           ", \"minimal\": " + (puzzle.minimal ? "true" : "false") +
           ", \"difficulty\": " + std::to_string(puzzle.difficulty) +
           ", \"computation\": " + jsonString(decodeCp932(puzzle.computation.text())) +
           ", \"lines\": " + jsonLines(puzzle.lines) + ", \"answer\": " + jsonLines(puzzle.answer) +
           "}\n";
}

// The layout file of a puzzle: the comment line, then the rows, CR LF after each.
std::string layoutText(const maker::MadePuzzle& puzzle, std::string_view lineEnd) {
    // The caller picks the line end: CR LF for problem files, a bare line feed for standard
    // output.
    std::string text = commentLine(puzzle) + std::string(lineEnd);
    for (const std::string& line : puzzle.lines) {
        text += line + std::string(lineEnd);
    }
    return text;
}

} // namespace

int runMake(std::span<const std::string_view> arguments) {
    const ErrorOutput errors("veltrum-cli make");
    std::string usageError;
    std::optional<MakeOptions> options = parseMakeArguments(arguments, usageError);
    if (!options) {
        return errors.usageError(usageError, "veltrum-cli make --help");
    }
    if (options->help) {
        return printHelp(makeUsageText());
    }
    // A reference into options: what is filled in below reaches makePuzzles through it.
    maker::MakerOptions& request = options->maker;
    if (!options->computationText.empty()) {
        std::string typed = options->computationText;
        // Text typed in a terminal of another charset is taken as UTF-8 and converted, for
        // readComputation gets code page 932 either way.
        if (!terminalIsCp932()) {
            const EncodeResult encoded = encodeCp932(typed);
            if (!encoded.ok()) {
                errors.say({}, "--computation: not a computation");
                return exitFailure;
            }
            typed = encoded.bytes;
        }
        const maker::ReadComputation read = maker::readComputation(typed);
        if (!read.computation) {
            errors.sayCp932("--computation", read.error);
            return exitFailure;
        }
        request.given = read.computation;
    }
    if (!options->patternFile.empty()) {
        const std::optional<std::vector<std::string>> pattern = readPattern(*options, errors);
        if (!pattern) {
            return exitFailure;
        }
        request.keep = keptPlaces(*pattern);
    }
    // Opened before the maker starts, so a folder that cannot be used is reported before any
    // puzzle is made or printed.
    NewFileFolder folder;
    if (!options->problemFolder.empty() &&
        !openProblemFolder(folder, options->problemFolder, errors)) {
        return exitFailure;
    }

    // Layout text reaches write() in code page 932 but JSON already in UTF-8, so the flag is set
    // just for layouts asked for in UTF-8.
    StreamedOutput output(options->encoding == Encoding::Utf8 && !options->json);
    const std::string_view lineEnd = "\r\n";
    std::vector<sheets::SheetPuzzle> printed;
    // Set whenever the callback returns false, so that a write error is not mistaken below for a
    // run that found too few puzzles.
    bool failed = false;
    // The problem file comes first: a puzzle whose file cannot be written is neither gathered for
    // the sheets nor printed.
    const maker::MakerResult result =
        maker::makePuzzles(request, [&](const maker::MadePuzzle& puzzle) {
            if (!options->problemFolder.empty() &&
                !writeNewProblemFile(
                    folder, options->problemFolder,
                    numberedFileName(request.shardIndex, request.shardCount, puzzle.number),
                    layoutText(puzzle, lineEnd), options->encoding, errors)) {
                failed = true;
                return false;
            }
            if (!options->pdfFile.empty() || !options->svgFolder.empty()) {
                // Gathered only when sheets were asked for; otherwise the vector stays empty
                // however many puzzles are made.
                printed.push_back(
                    {puzzle.number, puzzle.difficulty, puzzle.given, puzzle.lines, puzzle.answer});
            }
            const std::string text =
                options->json ? jsonOf(puzzle)
                              : (puzzle.number > 1 ? "\n" : "") + layoutText(puzzle, "\n");
            if (!output.write(text)) {
                errors.say({}, "cannot write to standard output");
                failed = true;
                return false;
            }
            return true;
        });
    // finish() runs even after a failure, being the left operand; the second test only keeps a
    // second message from following the first.
    if (!output.finish() && !failed) {
        errors.say({}, "cannot write to standard output");
        failed = true;
    }
    if (!result.error.empty()) {
        errors.sayCp932({}, result.error);
        return exitFailure;
    }
    // Stays null unless sheets are wanted. A failed load sets `failed`, so the two blocks that
    // dereference it are reached only with a renderer in hand.
    const sheets::SheetRenderer* renderer = nullptr;
    if (!failed && (!options->pdfFile.empty() || !options->svgFolder.empty())) {
        std::string why;
        renderer = sheets::loadRenderer(why);
        if (!renderer) {
            errors.sayUtf8({}, why);
            failed = true;
        }
    }
    if (!failed && !options->pdfFile.empty()) {
        const sheets::SheetWriteResult done =
            sheets::writePdf(options->pdfFile, printed, {"虫食い算"}, *renderer);
        if (!done.ok()) {
            errors.sayUtf8({}, done.error);
            failed = true;
        }
    }
    if (!failed && !options->svgFolder.empty()) {
        const sheets::SheetWriteResult done =
            sheets::writeSvg(options->svgFolder, printed, {"虫食い算"}, *renderer);
        if (!done.ok()) {
            errors.sayUtf8({}, done.error);
            failed = true;
        }
    }
    if (failed) {
        return exitFailure;
    }
    // Falling short has a status of its own: with --max 5 and 3 puzzles made, the message gives
    // the 3 and the run ends with 1.
    if (request.puzzles > 0 && result.made < request.puzzles) {
        errors.sayUtf8({}, result.made == 0 ? "条件に合う問題が見つかりませんでした"
                                            : "条件に合う問題は " + std::to_string(result.made) +
                                                  " 問しか見つかりませんでした");
        return 1;
    }
    return exitSuccess;
}

} // namespace veltrum::cli
