// The part of an addition from some column leftwards, as one linear equation over the
// letters' digits: with the carry into that column, the addends minus the sum come to
// carry + constant + sum of weight[L] * digit(L), which must be 0 for a solution.
#pragma once

#include "puzzlegrid.h"

#include <array>

namespace veltrum {

// The most columns whose equation fits 64-bit arithmetic: a weight is at most 14 rows times
// 10^(columns - 1), and it is multiplied by a digit and summed over ten letters.
inline constexpr int maxInt64EquationColumns = 16;

template <typename Int> struct SuffixEquation {
    Int constant = 0;
    std::array<Int, maxLetters + 1> weight{}; // indexed by letter number

    // Takes in column c (1 = units), just right of the columns taken so far: they move up
    // one decimal place.
    void prependColumn(const PuzzleGrid& grid, int c) {
        constant *= 10;
        for (Int& w : weight) {
            w *= 10;
        }
        const int sumRow = grid.rowCount - 1;
        for (int r = 0; r <= sumRow; ++r) {
            const int cell = grid.rows[r].cells[c];
            const int sign = r == sumRow ? -1 : 1;
            if (cell >= 0) {
                constant += sign * cell;
            } else {
                weight[-cell] += sign;
            }
        }
    }
};

} // namespace veltrum
