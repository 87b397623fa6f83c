// Hiding the digits of a laid-out computation while its solution stays the only one.
//
// Hiding a digit can only add solutions, never take one away: a puzzle that is unique stays
// unique when a digit is shown again. So one pass that tries each shown digit once, hiding it
// for good when the puzzle stays unique, ends at a minimal puzzle: no single digit it shows
// can be hidden more. Passes in other orders, and swaps that show one hidden digit to hide two
// shown ones, then find puzzles with fewer digits given, for as long as the budget allows.
#pragma once

#include "maker/sheet.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace veltrum::maker {

// The equation engine's verdict on a sheet with some digits shown.
struct Verdict {
    std::int64_t solutions = 0; // counted up to the limit of 2
    std::int64_t nodes = 0;     // the search's effort: the puzzle's difficulty figure
    bool cancelled = false;
    std::string error; // the layout did not parse (never for a sheet the maker laid out)
    bool unique() const { return solutions == 1 && !cancelled && error.empty(); }
};
Verdict countSheet(const Sheet& sheet, const std::vector<bool>& shown,
                   const std::atomic<bool>* cancel);

struct HidingOptions {
    // Cells that stay shown whatever happens (a pattern the user asked for); empty: none.
    std::vector<bool> keep;
    // Only cells holding this digit may be shown (孤独の7, 7つの7); others start hidden.
    std::optional<int> onlyDigit;
    // Stop improving once this many digits or fewer are given; none improves to the budget.
    std::optional<int> enoughGiven;
    std::chrono::steady_clock::duration budget = std::chrono::seconds(1);
    // An upper bound on counts besides the time, so that a run can be made repeatable (tests);
    // 0: no bound.
    std::int64_t maxCounts = 0;
    const std::atomic<bool>* cancel = nullptr;
};

struct HiddenSheet {
    std::vector<bool> shown; // per cell
    int given = 0;           // cells shown
    bool minimal = false;    // no shown cell outside `keep` can be hidden alone
    std::int64_t counts = 0; // counts the search made
};

// The puzzle with the fewest digits given that the search found; none when even the puzzle
// that shows every allowed digit has several solutions, or the run was cancelled first.
std::optional<HiddenSheet> hideDigits(const Sheet& sheet, const HidingOptions& options,
                                      std::mt19937_64& random);

} // namespace veltrum::maker
