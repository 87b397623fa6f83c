// Equation puzzles for the page. The search runs in a worker and hands its solutions on in
// batches of packed digits (a digit per unknown each); the page keeps them and asks the
// engine of its own thread to render only the rows it shows, so a list of millions costs a
// few bytes a solution and is never laid out whole.
#include "jsvalues.h"

#include "equation/engine.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace veltrum::web {
namespace {

using emscripten::val;

struct Parsed {
    std::optional<equation::Puzzle> puzzle;
    val error = val::null(); // { text, line, column }
};

Parsed parse(const std::string& memoText, int base, bool allowLeadingZero) {
    Parsed parsed;
    const MemoLines lines = memoLines(memoText);
    if (!lines.refusal.empty()) {
        parsed.error = val::object();
        parsed.error.set("text", lines.refusal);
        parsed.error.set("line", lines.refusedLine);
        parsed.error.set("column", lines.refusedColumn);
        return parsed;
    }
    const equation::ParseResult result =
        equation::parsePuzzle(lines.lines, {.base = base, .allowLeadingZero = allowLeadingZero});
    if (result.error) {
        parsed.error = val::object();
        parsed.error.set("text", toUtf8(result.error->text()));
        parsed.error.set("line", result.error->line);
        parsed.error.set("column", result.error->column);
        return parsed;
    }
    parsed.puzzle = result.puzzle;
    return parsed;
}

// Searches every solution in order: { error } for a puzzle that does not parse, else
// { width, count, limitReached, status }. takeBatch(digits, count) gets the solutions as they
// come, at least every 50 ms while there are new ones; progress(fraction, solutions) as the
// engine reports it.
val solveEquations(const std::string& memoText, int base, bool allowLeadingZero, double limit,
                   val takeBatch, val progress) {
    val out = val::object();
    const Parsed parsed = parse(memoText, base, allowLeadingZero);
    if (!parsed.puzzle) {
        out.set("error", parsed.error);
        return out;
    }
    const equation::Puzzle& puzzle = *parsed.puzzle;
    std::string pending;
    std::size_t pendingCount = 0;
    auto flush = [&] {
        if (pendingCount > 0) {
            takeBatch(byteArray(pending), static_cast<double>(pendingCount));
            pending.clear();
            pendingCount = 0;
        }
    };
    using Clock = std::chrono::steady_clock;
    auto lastFlush = Clock::now();
    equation::SearchOptions options;
    options.limit = static_cast<std::int64_t>(limit);
    options.progress = [&](const equation::Progress& p) {
        flush();
        lastFlush = Clock::now();
        progress(p.fraction, static_cast<double>(p.solutions));
    };
    const equation::StreamResult result = equation::forEachSolutionBatch(
        puzzle,
        [&](const equation::SolutionBatch& batch) {
            pending.append(reinterpret_cast<const char*>(batch.digits.data()),
                           batch.size * batch.width);
            pendingCount += batch.size;
            if (pending.size() >= (std::size_t{1} << 20) ||
                Clock::now() - lastFlush > std::chrono::milliseconds(50)) {
                flush();
                lastFlush = Clock::now();
            }
            return true;
        },
        options);
    flush();
    out.set("width", puzzle.unknownCount());
    out.set("count", static_cast<double>(result.delivered));
    out.set("limitReached", result.limitReached);
    out.set("status", toUtf8(equation::statusLine(result.delivered, result.limitReached)));
    return out;
}

// The puzzle the page's own engine renders solutions of.
std::optional<equation::Puzzle>& shownPuzzle() {
    static std::optional<equation::Puzzle> puzzle;
    return puzzle;
}

// Parses the puzzle whose solutions are shown next; { error } or { width, isLayout }.
val showEquations(const std::string& memoText, int base, bool allowLeadingZero) {
    Parsed parsed = parse(memoText, base, allowLeadingZero);
    shownPuzzle() = parsed.puzzle;
    val out = val::object();
    if (!parsed.puzzle) {
        out.set("error", parsed.error);
        return out;
    }
    out.set("width", parsed.puzzle->unknownCount());
    out.set("isLayout", parsed.puzzle->form() != equation::PuzzleForm::Equations);
    return out;
}

// One line a solution, "9567 + 1085 = 10652", for `count` solutions packed in `digits`.
val equationLines(val digits, int count) {
    const std::string packed = bytesOf(digits);
    std::vector<std::string> lines;
    const auto& puzzle = shownPuzzle();
    if (!puzzle) {
        return stringArray(lines);
    }
    const auto width = static_cast<std::size_t>(puzzle->unknownCount());
    for (int i = 0; i < count && (static_cast<std::size_t>(i) + 1) * width <= packed.size(); ++i) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(packed.data()) + i * width;
        lines.push_back(toUtf8(equation::solutionLine(*puzzle, {row, width})));
    }
    return stringArray(lines);
}

// The solution as printed: its rows, for a fixed-pitch view.
val equationRows(val digits) {
    const std::string packed = bytesOf(digits);
    std::vector<std::string> rows;
    const auto& puzzle = shownPuzzle();
    if (puzzle && packed.size() == static_cast<std::size_t>(puzzle->unknownCount())) {
        for (const std::string& row : equation::solutionRows(
                 *puzzle, {reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()})) {
            rows.push_back(toUtf8(row));
        }
    }
    return stringArray(rows);
}

// The lines of `count` solutions packed in `digits`, each ended by CR LF, as the window saves
// them: code page 932, or UTF-8.
val equationSolutionsBytes(val digits, int count, bool utf8) {
    const std::string packed = bytesOf(digits);
    const auto& puzzle = shownPuzzle();
    std::string text;
    if (puzzle) {
        const auto width = static_cast<std::size_t>(puzzle->unknownCount());
        const std::size_t whole = width == 0 ? 0 : packed.size() / width;
        equation::SolutionLines lines(*puzzle, "\r\n");
        lines.appendLines(text,
                          {reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()},
                          std::min(static_cast<std::size_t>(count), whole));
    }
    return byteArray(utf8 ? toUtf8(text) : text);
}

// The end of a saved list: an empty line and the status line (UTF-8 from the page), CR LF
// ended; nothing when code page 932 cannot hold the status line.
val equationSolutionsEnd(const std::string& status, bool utf8) {
    const MemoLines lines = memoLines(status);
    if (!lines.refusal.empty()) {
        return val::null();
    }
    std::string text = "\r\n";
    for (const std::string& line : lines.lines) {
        text += line + "\r\n";
    }
    return byteArray(utf8 ? toUtf8(text) : text);
}

std::string equationStatus(double count, bool limitReached) {
    return toUtf8(equation::statusLine(static_cast<std::int64_t>(count), limitReached));
}

} // namespace

EMSCRIPTEN_BINDINGS(veltrum_equations) {
    emscripten::function("solveEquations", &solveEquations);
    emscripten::function("showEquations", &showEquations);
    emscripten::function("equationLines", &equationLines);
    emscripten::function("equationRows", &equationRows);
    emscripten::function("equationStatus", &equationStatus);
    emscripten::function("equationSolutionsBytes", &equationSolutionsBytes);
    emscripten::function("equationSolutionsEnd", &equationSolutionsEnd);
}

} // namespace veltrum::web
