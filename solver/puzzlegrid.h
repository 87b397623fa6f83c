// The in-memory form of one addition cryptarithm.
#pragma once

#include <array>
#include <string>

namespace veltrum {

inline constexpr int maxRows = 14; // words in a puzzle (addends and sum)
inline constexpr int maxProblemLines =
    14;                                 // lines of the problem memo, empty and "#" lines included
inline constexpr int maxLineBytes = 31; // bytes of a problem line after trimming
inline constexpr int maxCells = 32;     // cells of a row, numbered 1 .. 32 from the units column
inline constexpr int maxLetters = 10;   // distinct letters

// One word of the puzzle.
struct GridRow {
    std::string wordText; // the word as typed, before width normalisation (at most 31 bytes)
    int byteLength = 0;   // bytes of wordText
    // cells[k], k = 1 .. 32, is column k counted from the right (1 = units). A value 0 .. 9 is a
    // digit written plainly; -1 .. -10 is the letter whose number is the value negated. Cells
    // above charCount hold 0, so a short word reads as if padded with leading zeros.
    std::array<int, maxCells + 1> cells{};
    int charCount = 0; // characters of the word (a double-byte character counts one)

    // The word's leading character; meaningful only when charCount > 0.
    int leadingCell() const { return cells[charCount]; }
};

// The parsed puzzle: rows 0 .. rowCount - 2 are the addends, row rowCount - 1 is the sum.
struct PuzzleGrid {
    std::array<GridRow, maxRows> rows;
    int rowCount = 0;    // rows in use; 3 .. 14 after a successful read
    int columnCount = 0; // the largest charCount among the rows in use
    int letterCount = 0; // distinct letters, 0 .. 10

    // Zeroes every cell of every row and letterCount. Words, byte and character counts,
    // rowCount and columnCount stay as they are.
    void clearGrid();
};

} // namespace veltrum
