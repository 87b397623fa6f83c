// The addition puzzle for the page: the live verdict, the solve with its status lines, the
// view of solution n of m, and the result report. The last solve stays here, in the worker
// that ran it, and the page asks for one solution at a time: millions of them are never laid
// out in advance.
#include "jsvalues.h"

#include "cli/utf8sink.h"
#include "files/resultreport.h"
#include "files/solutionlayout.h"
#include "files/solvestatus.h"
#include "solver/engine.h"

#include <emscripten/bind.h>

#include <new>

namespace veltrum::web {
namespace {

using emscripten::val;

constexpr std::int64_t verdictCountCap = 10'000;

// The last solve: its grid and every solution.
struct LastSolve {
    PuzzleGrid grid;
    SolutionList solutions;
};
LastSolve& lastSolve() {
    static LastSolve solve;
    return solve;
}

// The verdict the window's status bar shows while typing.
std::string verdictText(const CountResult& result) {
    if (!result.parseMessage.empty()) {
        return toUtf8(result.parseMessage);
    }
    if (result.conversionError) {
        return toUtf8(result.conversionError->readableMessage());
    }
    if (result.count == 0) {
        return "解なし";
    }
    if (result.count == 1 && !result.limitReached) {
        return "一意解";
    }
    if (result.limitReached) {
        return "複数解 (" + std::to_string(verdictCountCap) + "個以上)";
    }
    return "複数解 (" + std::to_string(result.count) + "個)";
}

val additionVerdict(const std::string& memoText) {
    val out = val::object();
    if (memoText.empty()) {
        out.set("text", std::string()); // nothing typed yet: nothing to judge
        return out;
    }
    const MemoLines lines = memoLines(memoText);
    if (!lines.refusal.empty()) {
        out.set("text", lines.refusal);
        return out;
    }
    out.set("text", verdictText(countSolutions(lines.lines, verdictCountCap)));
    return out;
}

// Solves as the window's 解く does: { status: [two lines], count, errorBox }. errorBox holds
// the message the window shows in a box (a character code page 932 lacks, a single-byte
// non-digit); the status lines are then empty.
val solveAddition(const std::string& memoText) {
    LastSolve& last = lastSolve();
    last.solutions.releaseSolutions();
    last.grid.clearGrid();
    val out = val::object();
    out.set("count", 0);
    out.set("status", val::array());
    const MemoLines lines = memoLines(memoText);
    if (!lines.refusal.empty()) {
        out.set("errorBox", lines.refusal);
        return out;
    }
    SolveResult solved = solvePuzzle(lines.lines);
    std::vector<std::string> status;
    for (const std::string& line : solveStatusLines(solved)) {
        status.push_back(toUtf8(line));
    }
    last.grid = std::move(solved.grid);
    last.solutions = std::move(solved.solutions);
    if (solved.conversionError) {
        out.set("errorBox", toUtf8(solved.conversionError->readableMessage()));
        return out;
    }
    out.set("status", stringArray(status));
    out.set("count", static_cast<double>(last.solutions.size()));
    out.set("outOfMemory", solved.outOfMemory);
    return out;
}

// The 筆算 view of solution `index` (from 0) of the last solve: its lines, as the window's
// solution memo shows them.
val additionSolution(double index) {
    const LastSolve& last = lastSolve();
    const auto i = static_cast<std::size_t>(index);
    if (index < 0 || i >= last.solutions.size()) {
        return val::null();
    }
    const SolutionLayout layout(last.grid, LayoutStyle::View);
    return stringArray(layout.lines(last.solutions.letterDigits(i)));
}

// Hands every block of the report to `takeBlock` (a Uint8Array each), in code page 932 as
// the window and veltrum-cli write it, or in UTF-8 as veltrum-cli --encoding utf-8 does. The memos
// are read as they stand, as the window reads them when the report is saved; the solutions are
// those of the last solve. Returns "" or the message of a memo character that code page 932 lacks.
class CallbackSink : public ByteSink {
public:
    explicit CallbackSink(val take) : m_take(std::move(take)) {}
    bool write(std::string_view bytes) override {
        m_take(byteArray(bytes));
        return true;
    }

private:
    val m_take;
};

std::string additionReport(const std::string& annotation, const std::string& problem,
                           const std::string& status, bool utf8, val takeBlock) {
    const MemoLines annotations = memoLines(annotation);
    const MemoLines problems = memoLines(problem);
    const MemoLines statuses = memoLines(status);
    for (const MemoLines* memo : {&annotations, &problems, &statuses}) {
        if (!memo->refusal.empty()) {
            return memo->refusal;
        }
    }
    const LastSolve& last = lastSolve();
    CallbackSink sink(std::move(takeBlock));
    const ReportMemos memos{annotations.lines, problems.lines, statuses.lines};
    if (utf8) {
        cli::Utf8Sink converted(sink);
        writeReport(memos, last.grid, last.solutions, converted);
        converted.finish();
    } else {
        writeReport(memos, last.grid, last.solutions, sink);
    }
    return {};
}

} // namespace

const PuzzleGrid& lastSolveGrid() {
    return lastSolve().grid;
}

const SolutionList& lastSolveSolutions() {
    return lastSolve().solutions;
}

EMSCRIPTEN_BINDINGS(veltrum_addition) {
    emscripten::function("additionVerdict", &additionVerdict);
    emscripten::function("solveAddition", &solveAddition);
    emscripten::function("additionSolution", &additionSolution);
    emscripten::function("additionReport", &additionReport);
}

} // namespace veltrum::web
