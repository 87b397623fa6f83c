/*
 * Translates the grid into one equation per column, the form the propagation code works on, and
 * words column places and numbers for sentences. A negative cell is a symbol's number negated;
 * zero or more is a written digit. buildModel names the symbols and marks the leading ones, then
 * walks the columns from the units up, because each carry bound is worked out from the one before
 * it.
 */
#include "model.h"

#include "deduction/phrasetexts.h"
#include "text/cp932chars.h"

#include <algorithm>

namespace veltrum::deduction {
namespace {

// Names every symbol by its normalised character, walking each word as the reader does.
void nameLetters(const PuzzleGrid& grid, Model& model) {
    for (int r = 0; r < grid.rowCount; ++r) {
        const GridRow& row = grid.rows[r];
        const std::string normalised = narrowDigits(widenAscii(row.wordText));
        int c = 0;
        for (std::size_t i = 0; i < normalised.size() && c < row.charCount; ++c) {
            // A lead byte at the very end of the text counts as one byte, so the scan never steps
            // past the end.
            const std::size_t length =
                isLeadByte(static_cast<unsigned char>(normalised[i])) && i + 1 < normalised.size()
                    ? 2
                    : 1;
            // c runs from the left but cells count from the right: in a four-character word, c = 0
            // belongs to cells[4].
            const int cell = row.cells[row.charCount - c];
            if (cell < 0 && model.letterName[-cell].empty()) {
                model.letterName[-cell] = normalised.substr(i, length);
            }
            i += length;
        }
    }
}

void addTerm(Column& column, int letter, int coefficient) {
    auto term = std::find_if(column.terms.begin(), column.terms.end(),
                             [letter](const ColumnTerm& t) { return t.letter == letter; });
    if (term == column.terms.end()) {
        column.terms.push_back({letter, coefficient});
    } else {
        term->coefficient += coefficient;
    }
    // Kept apart from the terms, so a symbol that later cancels out is still listed as standing in
    // the column.
    if (std::find(column.letters.begin(), column.letters.end(), letter) == column.letters.end()) {
        column.letters.push_back(letter);
    }
}

} // namespace

Model buildModel(const PuzzleGrid& grid) {
    Model model;
    model.letterCount = grid.letterCount;
    model.columnCount = grid.columnCount;
    model.addendCount = grid.rowCount - 1;
    nameLetters(grid, model);
    const GridRow& sum = grid.rows[grid.rowCount - 1];
    for (int r = 0; r < grid.rowCount; ++r) {
        const GridRow& row = grid.rows[r];
        if (row.charCount > 0 && row.leadingCell() < 0) {
            model.leading[-row.leadingCell()] = true;
        }
    }
    int carryBound = 0;
    for (int k = 1; k <= grid.columnCount; ++k) {
        Column column;
        column.place = k;
        int highest = 0; // the most the addends' cells can add up to
        for (int r = 0; r + 1 < grid.rowCount; ++r) {
            const GridRow& row = grid.rows[r];
            if (k > row.charCount) {
                continue;
            }
            const int cell = row.cells[k];
            column.addendCells.push_back(cell);
            if (cell < 0) {
                addTerm(column, -cell, 1);
                // Symbols are bounded by 9 each, ignoring that they must differ, so the bound may
                // be loose but is never too low.
                highest += 9;
            } else {
                column.constant += cell;
                highest += cell;
            }
        }
        column.sumReaches = k <= sum.charCount;
        if (column.sumReaches) {
            column.sumCell = sum.cells[k];
            if (column.sumCell < 0) {
                // The sum's side is moved over with a minus sign, so A + B = A leaves A with 0 and
                // only B with a count.
                addTerm(column, -column.sumCell, -1);
            } else {
                column.constant -= column.sumCell;
            }
        }
        std::erase_if(column.terms, [](const ColumnTerm& t) { return t.coefficient == 0; });
        for (int letter : column.letters) {
            model.columnsOfLetter[letter] |= std::uint32_t{1} << (k - 1);
        }
        // Two symbols in the units give 18 / 10 = 1; two more in the next column give (18 + 1) /
        // 10 = 1.
        carryBound = std::min(maxCarry, (highest + carryBound) / 10);
        // Nothing may be carried out of the top column. Index 0 keeps its initial 0, so nothing
        // enters the units either.
        model.carryBound[k] = k == grid.columnCount ? 0 : carryBound;
        model.columns.push_back(std::move(column));
    }
    const int top = grid.columnCount;
    bool sumAloneAtTop = sum.charCount == top && top > 1;
    for (int r = 0; r + 1 < grid.rowCount; ++r) {
        sumAloneAtTop = sumAloneAtTop && grid.rows[r].charCount < top;
    }
    // No addend reaches the top column, so its equation is just carry in = symbol. A written digit
    // there leaves lastCarryLetter at 0.
    if (sumAloneAtTop && sum.cells[top] < 0) {
        model.lastCarryLetter = -sum.cells[top];
    }
    return model;
}

// Place 4 is group 0, within 3, and reads as thousands. Place 5 is group 1, within 0, and takes
// the group name alone; place 6 puts ten before it. Place 25 falls in group 6, past the last group
// name, and is counted from the right instead.
std::string placeName(int place) {
    // 一 十 百 千 within each group of four; 万 億 兆 京 垓 name the groups.
    static constexpr std::string_view small[] = {phrase::one, phrase::ten, phrase::hundred,
                                                 phrase::thousand};
    static constexpr std::string_view groups[] = {phrase::man, phrase::oku, phrase::cho,
                                                  phrase::kei, phrase::gai};
    const int group = (place - 1) / 4;
    const int within = (place - 1) % 4;
    std::string name;
    if (group > 5) {
        name = std::string(phrase::fromRight) + fullWidthNumber(place) +
               std::string(phrase::columnCounter);
        return name;
    }
    if (group == 0 || within > 0) {
        name += small[within];
    }
    if (group > 0) {
        name += groups[group - 1];
    }
    name += phrase::placeOf;
    return name;
}

// Writes the higher digits first by recursion, each as the byte 0x82 and a byte from 0x4F up: 25
// becomes 82 51 82 54. The value must not be negative.
std::string fullWidthNumber(int value) {
    std::string text;
    if (value >= 10) {
        text += fullWidthNumber(value / 10);
        value %= 10;
    }
    text += '\x82';
    text += static_cast<char>(0x4F + value);
    return text;
}

} // namespace veltrum::deduction
