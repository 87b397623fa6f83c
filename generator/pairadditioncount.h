// A quick count of the solutions of an addition of two words, A + B = C, up to two: the
// puzzle generator's test before it asks the engine, for two addends.
//
// It searches column by column with the carries, not over one linear equation: a column's
// letters and the carry into it leave one letter to be worked out, never tried. The columns are
// taken from both ends: from the units up the carry into the next column is known, from the
// top down the carry the column must pass on is known and the one it takes is tried (0 or 1).
// The next column is the end with fewer letters to try. A column in between whose letters are
// all known is checked at once (it passes only when its digits add up for some carries). A
// letter that no column needs (it stands over itself where the longer addend is alone) takes
// any digit left, last.
#pragma once

#include "letterequation.h"

#include <cstdint>
#include <span>

namespace veltrum {

// Words of up to 31 characters, as many as the reader takes, and a sum one longer.
inline constexpr int maxPairColumns = 32;
inline constexpr int maxPairLetterNumber = 63;

struct PairAddition {
    // The letters' numbers, 0 .. maxPairLetterNumber, as bits: at most maxLetters of them.
    // Any numbers do (the puzzle generator's own), so no one need renumber them.
    std::uint64_t letters = 0;
    // Each word's letters by those numbers, leading character first: 1 .. maxPairColumns
    // characters a word. A leading letter is never 0.
    std::span<const std::int8_t> addend[2];
    std::span<const std::int8_t> sum;
};

// Counts the assignments of distinct digits that solve the addition, stopping at two, as
// countUpToTwo does on the addition's equation; `digit` gives the letters in the order of
// their numbers (digit[0] the lowest number's).
QuickCount countPairUpToTwo(const PairAddition& addition);

} // namespace veltrum
