/*
 * Three entry points answer a puzzle by keeping its solutions, counting them or handing each to a
 * callback. Each reads the lines into a grid, returns at once if the outcome is not accepted, and
 * otherwise runs the same column search with a sink of its own. The sinks carry the results and
 * the reason for a stop; the entry point copies these into its result once the search has
 * returned.
 */
#include "engine.h"

#include "columnsearch.h"

#include <new>

namespace veltrum {
namespace {

// Reads the lines into a cleared grid; the verdict goes to outcome.
void read(LinesView lines, PuzzleGrid& grid, ReadOutcome& outcome) {
    grid.clearGrid();
    try {
        readPuzzle(lines, grid, outcome.parseMessage);
    } catch (const ConversionError& error) {
        outcome.conversionError = error;
    }
}

// A null flag means the run cannot be cancelled. Relaxed order is enough because only the flag's
// own value is used.
bool isSet(const std::atomic<bool>* flag) {
    return flag != nullptr && flag->load(std::memory_order_relaxed);
}

// The default of 0 keeps the solutions in order, as recording and streaming need; only counting
// passes a limit. The limit must not be negative, since the cast would make it huge.
SearchOptions searchOptions(const EngineOptions& options, std::int64_t unorderedLimit = 0) {
    return SearchOptions{options.linearTrial, options.cancel,
                         static_cast<std::size_t>(unorderedLimit)};
}

// Runs the search of an accepted grid; the sink also stops at a cancel.
void search(const PuzzleGrid& grid, SolutionSink& sink, const SearchOptions& options,
            SearchStats& stats) {
    // The array has room for maxLetters, so the span is cut to the letters in use: 8 letters give
    // 9 entries, with entry 0 unused.
    const LetterMinima minimum = letterMinima(grid);
    searchSolutions(
        grid, std::span<const int>(minimum.data(), static_cast<std::size_t>(grid.letterCount) + 1),
        sink, options, stats);
}

class RecordingSink : public SolutionSink {
public:
    RecordingSink(SolutionList& list, const std::atomic<bool>* cancel)
        : m_list(list), m_cancel(cancel) {}
    bool take(std::span<const int> letterDigit) override {
        if (isSet(m_cancel)) {
            cancelled = true;
            return false;
        }
        m_list.recordSolution(letterDigit);
        return true;
    }
    bool cancelled = false;

private:
    SolutionList& m_list;
    const std::atomic<bool>* m_cancel;
};

class CountingSink : public SolutionSink {
public:
    CountingSink(std::int64_t limit, const std::atomic<bool>* cancel)
        : m_limit(limit), m_cancel(cancel) {}
    bool take(std::span<const int>) override {
        if (isSet(m_cancel)) {
            cancelled = true;
            return false;
        }
        ++count;
        // With a limit of 3 the third solution returns false. A limit of 0 never matches, as count
        // is at least 1 here.
        return count != m_limit;
    }
    std::int64_t count = 0;
    bool cancelled = false;

private:
    std::int64_t m_limit;
    const std::atomic<bool>* m_cancel;
};

class CallbackSink : public SolutionSink {
public:
    CallbackSink(const PuzzleGrid& grid, const SolutionCallback& onSolution,
                 const std::atomic<bool>* cancel)
        : m_grid(grid), m_onSolution(onSolution), m_cancel(cancel) {
        // Entries past the puzzle's letters keep -1, because take overwrites only the first
        // letterCount + 1.
        m_digits.fill(-1);
    }
    bool take(std::span<const int> letterDigit) override {
        if (isSet(m_cancel)) {
            cancelled = true;
            return false;
        }
        std::copy(letterDigit.begin(), letterDigit.end(), m_digits.begin());
        // Counted before the call, so the solution at which the callback stops is included.
        ++delivered;
        if (!m_onSolution(FoundSolution{m_grid, m_digits, delivered})) {
            stoppedEarly = true;
            return false;
        }
        return true;
    }
    std::int64_t delivered = 0;
    bool stoppedEarly = false;
    bool cancelled = false;

private:
    const PuzzleGrid& m_grid;
    const SolutionCallback& m_onSolution;
    const std::atomic<bool>* m_cancel;
    LetterDigits m_digits;
};

} // namespace

SolveResult solvePuzzle(LinesView lines, const EngineOptions& options) {
    SolveResult result;
    read(lines, result.grid, result);
    if (!result.accepted()) {
        return result;
    }
    RecordingSink sink(result.solutions, options.cancel);
    SearchStats stats;
    try {
        search(result.grid, sink, searchOptions(options), stats);
    } catch (const std::bad_alloc&) {
        result.outOfMemory = true;
    }
    // The sink notices a cancel only when a solution arrives, the search also between solutions,
    // so both flags count.
    result.cancelled = sink.cancelled || stats.cancelled;
    if (result.outOfMemory || result.cancelled) {
        result.solutions = SolutionList(); // a partial list would pass for the whole answer
    }
    return result;
}

CountResult countSolutions(LinesView lines, std::int64_t limit, const EngineOptions& options) {
    CountResult result;
    PuzzleGrid grid;
    read(lines, grid, result);
    if (!result.accepted()) {
        return result;
    }
    const std::int64_t effectiveLimit = limit > 0 ? limit : 0;
    CountingSink sink(effectiveLimit, options.cancel);
    SearchStats stats;
    search(grid, sink, searchOptions(options, effectiveLimit), stats);
    result.count = sink.count;
    // Also true when the puzzle has exactly as many solutions as the limit.
    result.limitReached = effectiveLimit > 0 && sink.count == effectiveLimit;
    result.nodesVisited = stats.nodes;
    result.cancelled = sink.cancelled || stats.cancelled;
    return result;
}

StreamResult forEachSolution(LinesView lines, const SolutionCallback& onSolution,
                             const EngineOptions& options) {
    StreamResult result;
    read(lines, result.grid, result);
    if (!result.accepted()) {
        return result;
    }
    CallbackSink sink(result.grid, onSolution, options.cancel);
    SearchStats stats;
    // An exception from the callback passes through the search to the caller.
    search(result.grid, sink, searchOptions(options), stats);
    result.delivered = sink.delivered;
    result.stoppedEarly = sink.stoppedEarly;
    result.nodesVisited = stats.nodes;
    result.cancelled = sink.cancelled || stats.cancelled;
    return result;
}

} // namespace veltrum
