// The addition puzzle as the deduction engine reasons about it: one equation per column over
// the symbols and the carries, each symbol's name as it is written in a step's sentence.
#pragma once

#include "solver/puzzlegrid.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace veltrum::deduction {

// Bit d set: digit d is still possible.
using DigitSet = std::uint16_t;
// Bit c set: carry c is still possible. Thirteen addends of nines carry at most 12.
using CarrySet = std::uint16_t;
inline constexpr int maxCarry = 12;
inline constexpr DigitSet allDigits = 0x3FF;

// A symbol of a column with its net count there: + for each addend cell, - for the sum's.
struct ColumnTerm {
    int letter = 0;
    int coefficient = 0;
};

// Column `place` (1 = units) reads
//     sum of coefficient * digit over terms + constant + carry in = 10 * carry out,
// where carry in is the carry out of column place - 1.
struct Column {
    int place = 0;
    std::vector<ColumnTerm> terms; // symbols whose net count is not 0, first met first
    std::vector<int> letters;      // every symbol standing in the column, first met first
    int constant = 0;              // written digits of the addends minus the sum's
    std::vector<int> addendCells;  // the addends' cells that words reach, top row first
    int sumCell = 0;               // the sum's cell (0 when the sum does not reach here)
    bool sumReaches = false;       // the sum is at least `place` characters long
    std::vector<int> readingOrder; // the letters of the column as the equation writes them
};

struct Model {
    int letterCount = 0;
    int columnCount = 0;
    int addendCount = 0;
    // The symbol's name in a sentence: its code page 932 character after width normalisation
    // (a half-width A is written as its full-width form, as the reader identifies it).
    std::array<std::string, maxLetters + 1> letterName;
    std::array<bool, maxLetters + 1> leading{}; // the symbol begins a word: it is not 0
    std::vector<Column> columns;                // columns[k - 1] is column k
    // Set when the sum alone reaches the top column: its first symbol there is the last carry.
    int lastCarryLetter = 0;
    // Which columns each symbol stands in, as bits of column index k - 1.
    std::array<std::uint32_t, maxLetters + 1> columnsOfLetter{};
    // The highest carry out of each column that the column's cells allow, index k (0 .. C).
    std::array<int, maxCells + 1> carryBound{};
};

// Pre: the grid was read without a message.
Model buildModel(const PuzzleGrid& grid);

// Code page 932 text of column k's place, as 「千の位」 (columns past the named places read
// 「右から２５桁目」).
std::string placeName(int place);

// A digit (0 .. 99) in full-width code page 932 digits.
std::string fullWidthNumber(int value);

} // namespace veltrum::deduction
