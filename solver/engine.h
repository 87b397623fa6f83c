// The addition engine: the one way in to reading and solving an addition puzzle. Read this
// header first.
//
//     SolveResult all = solvePuzzle(lines);        // every solution, kept for display
//     CountResult two = countSolutions(lines, 2);  // none, unique or several, at once
//     forEachSolution(lines, [](const FoundSolution& s) { ...; return true; });
//
// Lines are the problem memo's lines as code page 932 bytes. Each call reads them into a grid,
// marks the letters that lead a word, and searches; the per-letter tables and every other
// piece of search scratch live inside the call and are gone when it returns. Solutions come in
// one fixed order (see columnsearch.h), the same from all three calls. Nothing here touches a
// window, a file or a global, so calls on different threads do not interfere.
//
// Inside: the reader (puzzlereader.h) makes the grid (puzzlegrid.h); the linear search
// (linearsearch.h) tries first, and the column search (columnsearch.h) takes over a puzzle
// that keeps it busy; the solutions are kept packed in the solution list (solutionlist.h).
//
// A reader's verdict is a value in every result, never an exception: `parseMessage` holds one
// of the reader's messages (messages.h) when it rejected the lines, and `conversionError` is set
// when a word held a single-byte character that is not a digit. The window shows the latter as
// an error box by throwing it on (`throw *result.conversionError`), as readPuzzle would have.
#pragma once

#include "puzzlegrid.h"
#include "puzzlereader.h"
#include "solutionlist.h"
#include "text/linesview.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace veltrum {

struct EngineOptions {
    // Assignments the linear search may make before the column search takes over; 0 uses
    // the column search alone. Either way the solutions and their order are the same.
    std::int64_t linearTrial = 200'000;
    // Polled while searching (every few thousand steps and at every solution); once it reads
    // true the call returns within milliseconds with `cancelled` set. Null: never cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

// How the reader took the lines; every result starts with it.
struct ReadOutcome {
    std::string parseMessage; // the reader's verdict; empty when accepted
    // Set when a word held a single-byte non-digit; parseMessage is then empty.
    std::optional<ConversionError> conversionError;
    // Whether the puzzle was read and searched.
    bool accepted() const { return parseMessage.empty() && !conversionError; }
};

struct SolveResult : ReadOutcome {
    // The grid as read, for rendering the solutions; after a rejection or a conversion error
    // it holds what was read up to there.
    PuzzleGrid grid;
    // Every solution in order. Empty when not accepted, out of memory or cancelled: a partial
    // list would pass for the whole answer.
    SolutionList solutions;
    bool outOfMemory = false; // recording stopped for want of memory; the count is unknown
    bool cancelled = false;
};

// Reads and solves, keeping every solution.
SolveResult solvePuzzle(LinesView lines, const EngineOptions& options = {});

struct CountResult : ReadOutcome {
    std::int64_t count = 0;        // solutions found; never more than the limit
    bool limitReached = false;     // the search stopped at the limit: there may be more
    std::int64_t nodesVisited = 0; // search effort (digits tried); the same on every run
    bool cancelled = false;        // count is then what was found before the cancel
};

// Counts solutions, stopping as soon as `limit` are found; limit 0 counts them all. Limit 2
// tells none, unique or several.
CountResult countSolutions(LinesView lines, std::int64_t limit, const EngineOptions& options = {});

// One solution as the search hands it over; valid only during the callback.
struct FoundSolution {
    const PuzzleGrid& grid;     // the puzzle, for rendering
    const LetterDigits& digits; // digit of each letter 1 .. grid.letterCount
    std::int64_t number;        // position in the order of solutions, from 1
};

// Returns false to stop the search.
using SolutionCallback = std::function<bool(const FoundSolution&)>;

struct StreamResult : ReadOutcome {
    PuzzleGrid grid;            // the grid as read, as in SolveResult: a report's frame needs it
    std::int64_t delivered = 0; // solutions handed to the callback
    bool stoppedEarly = false;  // the callback asked to stop
    std::int64_t nodesVisited = 0;
    bool cancelled = false;
};

// Hands every solution to `onSolution` in order, without keeping them. Whatever the callback
// throws passes out of the call.
StreamResult forEachSolution(LinesView lines, const SolutionCallback& onSolution,
                             const EngineOptions& options = {});

} // namespace veltrum
