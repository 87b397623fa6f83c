// The column search: every solution of an addition, found by deciding its letters cell by cell.
//
// Cells are visited column by column from the units column, within a column the addend rows
// from the top and then the sum row. A letter first met in an addend row is tried with every
// allowed digit in ascending order; a letter first met in the sum row takes the column digit.
// Solutions therefore come in ascending lexicographic order of the digits of the letters
// decided in addend rows, taken in the order of their deciding cells.
//
// The search compiles the grid into a plan once per puzzle: plain digits are folded into a
// constant per column, repeated letters into a coefficient, the last letter decided in a
// column is solved from the column digit instead of being tried blindly, the rest of the
// addition is bounded as one equation, and once every letter is decided the remaining columns
// are checked as plain arithmetic. None of this changes which solutions are found or their
// order; it only skips branches that cannot succeed. Most real puzzles are first given to the
// linear search (linearsearch.h), whose solutions are sorted into this order.
#pragma once

#include "puzzlegrid.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

namespace veltrum {

// The least digit of each letter, indexed by letter number (entry 0 unused): 1 for a letter
// that is the first character of a word, since no number starts with 0; else 0.
using LetterMinima = std::array<int, maxLetters + 1>;
LetterMinima letterMinima(const PuzzleGrid& grid);

// Receives each solution as letterDigit (letterCount + 1 entries, entry 0 unused). Returns
// false to end the search early.
class SolutionSink {
public:
    virtual ~SolutionSink() = default;
    virtual bool take(std::span<const int> letterDigit) = 0;
};

struct SearchOptions {
    // Assignments the linear search may make before the column search takes over; 0 uses
    // the column search alone. Either way the solutions and their order are the same.
    std::int64_t linearTrial = 200'000;
    // Polled every few thousand assignments; once true the search ends, as if the sink had
    // asked, and stats.cancelled is set.
    const std::atomic<bool>* cancel = nullptr;
    // Nonzero for a sink that only counts: it may get the solutions in any order, and the
    // search may end once it has found this many.
    std::size_t unorderedLimit = 0;
};

// What a search cost.
struct SearchStats {
    std::int64_t nodes = 0; // digits tried on letters, by both searches
    bool cancelled = false;
};

// Pre:  the grid was read without a message; letterMinimum holds letterCount + 1 entries
//       (letterMinima).
// Post: every solution went to the sink in order (unless it asked to stop or the search was
//       cancelled); stats tells the effort. Throws whatever the sink throws.
void searchSolutions(const PuzzleGrid& grid, std::span<const int> letterMinimum, SolutionSink& sink,
                     const SearchOptions& options, SearchStats& stats);

} // namespace veltrum
