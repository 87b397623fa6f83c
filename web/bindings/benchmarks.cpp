// Loops for the benchmarks (web/bench), timed inside the worker so that no message between
// the worker and the page is counted: the real-world collection solved puzzle by puzzle as
// bench/solver_bench does natively, and the report written without being kept.
#include "jsvalues.h"

#include "files/resultreport.h"
#include "solver/engine.h"

#include <emscripten/bind.h>

#include <chrono>
#include <sstream>

namespace veltrum::web {
namespace {

using emscripten::val;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Puzzles one a line, words separated by blanks; each solved in full, or with countToTwo only
// told none, unique or several. { puzzles, unique, ms }.
val solveCollection(const std::string& text, bool countToTwo) {
    std::vector<std::vector<std::string>> puzzles;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> words;
        std::istringstream split(line);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        if (!words.empty()) {
            puzzles.push_back(std::move(words));
        }
    }
    const auto start = Clock::now();
    int unique = 0;
    for (const auto& puzzle : puzzles) {
        const std::int64_t count =
            countToTwo ? countSolutions(puzzle, 2).count
                       : static_cast<std::int64_t>(solvePuzzle(puzzle).solutions.size());
        unique += count == 1;
    }
    val out = val::object();
    out.set("ms", millisecondsSince(start));
    out.set("puzzles", static_cast<double>(puzzles.size()));
    out.set("unique", unique);
    return out;
}

class CountingSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        size += bytes.size();
        return true;
    }
    std::size_t size = 0;
};

// The report of the last solve written and dropped: { bytes, ms }.
val reportBytes(const std::string& annotation, const std::string& problem,
                const std::string& status) {
    const auto start = Clock::now();
    const MemoLines annotations = memoLines(annotation);
    const MemoLines problems = memoLines(problem);
    const MemoLines statuses = memoLines(status);
    CountingSink sink;
    writeReport(ReportMemos{annotations.lines, problems.lines, statuses.lines}, lastSolveGrid(),
                lastSolveSolutions(), sink);
    val out = val::object();
    out.set("ms", millisecondsSince(start));
    out.set("bytes", static_cast<double>(sink.size));
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(veltrum_benchmarks) {
    emscripten::function("solveCollection", &solveCollection);
    emscripten::function("reportBytes", &reportBytes);
}

} // namespace veltrum::web
