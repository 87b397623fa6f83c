// An addition reduced to one linear equation over its letters, and a quick count of its
// solutions up to two: the puzzle generator's test before it asks the engine.
//
// The addition holds when the sum over letters of weight * digit is 0, where a letter's weight
// adds 10^k for every place k (counted from the units) it takes in an addend and subtracts
// 10^k for every place in the sum. The letters still open can only move the total within a
// bound set by their weights, which cuts most tries among the heaviest letters; the search
// decides a few of those first (as many as the caller asks for), then the rest from the units
// up, where once the letters left all have weights that are multiples of 10^k, the total so
// far must be one too. A letter that is the only one left at the lowest open place is not
// tried: the total's digit there sets it, and it is checked against the bound together with
// the letter before it.
#pragma once

#include "solver/puzzlegrid.h"

#include <array>
#include <cstdint>

namespace veltrum {

struct LetterEquation {
    int letterCount = 0;                           // 0 .. maxLetters
    std::array<std::int64_t, maxLetters> weight{}; // of letters 0 .. letterCount - 1
    std::array<bool, maxLetters> leading{};        // the letter starts a word: never 0
    // The search decides this many of the heaviest letters first, then the rest from the
    // units up. Which number cuts the search most depends on the shape of the addition.
    int heaviestFirst = 2;
};

// Sums of this many places or fewer keep every weight and partial total within 64 bits.
inline constexpr int maxEquationPlaces = 17;

struct QuickCount {
    int solutions = 0; // 0, 1, or 2 for two or more
    std::int64_t nodes = 0;
    std::array<int, maxLetters> digit{}; // of each letter in the first solution found
};

// Counts the assignments of distinct digits that solve the equation, stopping at two.
QuickCount countUpToTwo(const LetterEquation& equation);

} // namespace veltrum
