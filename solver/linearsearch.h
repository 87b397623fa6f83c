// The linear search: a second way to find the solutions of an addition, which takes the whole
// addition as one linear equation over the letters' digits and tries the letters one by one
// from the heaviest weight down.
//
// Its order of solutions is not the column search's, so it hands back each solution's rank in
// the column order (see orderKey), and the caller sorts. It pays off on puzzles whose units
// column holds many letters: the column search must try all their digits before anything
// constrains them, while the leading letters' large weights pin the equation down at once.
#pragma once

#include "puzzlegrid.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace veltrum {

// Letters in the order the column search decides them (first cell in visiting order).
using DecidingOrder = std::vector<int>;

DecidingOrder decidingOrder(const PuzzleGrid& grid);

// The letters' digits taken in the deciding order, as a digit code (digitcode.h): ascending
// keys are the column search's order of solutions.
std::uint32_t orderKey(std::span<const int> letterDigit, const DecidingOrder& order);

// Inverse of orderKey: fills letterDigit (indexed by letter number).
void digitsFromOrderKey(std::uint32_t key, const DecidingOrder& order, std::span<int> letterDigit);

// Whether the equation of this grid fits the search's 64-bit arithmetic.
bool linearSearchApplies(const PuzzleGrid& grid);

struct LinearSearchLimits {
    std::int64_t nodeBudget = 0;               // assignments it may make before giving up
    std::size_t keyLimit = 0;                  // stop once this many keys are found; 0 = all
    const std::atomic<bool>* cancel = nullptr; // polled every few thousand assignments
};

enum class LinearSearchOutcome {
    Finished,   // every solution's key is in keys, or keyLimit of them
    OverBudget, // gave up after nodeBudget assignments; keys holds an arbitrary part
    Cancelled,
};

// Appends the order key of every solution to keys, unsorted. Adds the assignments it made
// to nodes.
LinearSearchOutcome linearSearch(const PuzzleGrid& grid, std::span<const int> letterMinimum,
                                 const DecidingOrder& order, std::vector<std::uint32_t>& keys,
                                 const LinearSearchLimits& limits, std::int64_t& nodes);

} // namespace veltrum
