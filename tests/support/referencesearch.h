// A deliberately plain cell-by-cell search, kept as the reference that the fast search must
// match solution for solution and in the same order.
#pragma once

#include "solver/puzzlegrid.h"

#include <array>
#include <vector>

namespace veltrum::testing {

// searchCell() walks the addition column by column from the units, tries digits in rising order
// for unassigned letters in the addend rows, and lets the column sum fix the digit of the last
// row. That gives run() its order of solutions. The grid is held by reference, so it must outlive
// this object.
class ReferenceSearch {
public:
    explicit ReferenceSearch(const PuzzleGrid& grid)
        : m_grid(grid), m_letterMinimum(static_cast<std::size_t>(grid.letterCount) + 1, 0),
          m_letterDigit(static_cast<std::size_t>(grid.letterCount) + 1, -1) {
        m_digitFree.fill(1);
        // No number starts with 0: the letter leading a word takes 1 .. 9.
        for (int r = 0; r < grid.rowCount; ++r) {
            const GridRow& row = grid.rows[r];
            // Cells count from 1 at the units, so cells[charCount] is the leftmost. A negative
            // cell -k means letter k; slot 0 of the letter tables stays unused.
            if (row.charCount > 0 && row.cells[row.charCount] < 0) {
                m_letterMinimum[static_cast<std::size_t>(-row.cells[row.charCount])] = 1;
            }
        }
    }

    // Every solution as its letterDigit table, in the order found.
    std::vector<std::vector<int>> run() {
        m_solutions.clear();
        searchCell(0, true);
        return m_solutions;
    }

    const std::vector<int>& letterDigit() const { return m_letterDigit; }
    const std::array<unsigned char, 10>& digitFree() const { return m_digitFree; }

private:
    // Works by backtracking: a call puts the cursors, m_letterDigit and m_digitFree back as it
    // found them, or the caller's loop would go on from a wrong cell. columnSum comes in holding
    // the carry of the column before.
    void searchCell(int columnSum, bool start) {
        if (start) {
            m_rowCursor = 0;
            m_columnCursor = 0;
        }
        const int v = m_grid.rows[m_rowCursor].cells[m_columnCursor + 1];
        if (m_rowCursor < m_grid.rowCount - 1) {
            ++m_rowCursor;
            if (v < 0 && m_letterDigit[-v] == -1) {
                const int letter = -v;
                for (int t = m_letterMinimum[letter]; t <= 9; ++t) {
                    if (!m_digitFree[t]) {
                        continue;
                    }
                    m_letterDigit[letter] = t;
                    m_digitFree[t] = 0;
                    searchCell(columnSum + t, false);
                    m_digitFree[t] = 1;
                    m_letterDigit[letter] = -1;
                }
            } else if (v < 0) {
                searchCell(columnSum + m_letterDigit[-v], false);
            } else {
                searchCell(columnSum + v, false);
            }
            --m_rowCursor;
            return;
        }
        ++m_columnCursor;
        m_rowCursor = 0;
        // A sum of 17 needs a 7 in the last row and carries 1.
        const int d = columnSum % 10;
        const int carry = columnSum / 10;
        auto goOn = [&] {
            // A carry left after the leftmost column has no cell to go to, so that assignment is
            // dropped.
            if (m_columnCursor <= m_grid.columnCount - 1) {
                searchCell(carry, false);
            } else if (carry == 0) {
                m_solutions.push_back(m_letterDigit);
            }
        };
        if (v >= 0) {
            if (v == d) {
                goOn();
            }
        } else if (m_letterDigit[-v] == -1) {
            // One digit fits here, so no loop: it must be free, and not 0 for a leading letter.
            if (m_digitFree[d] && d >= m_letterMinimum[-v]) {
                m_letterDigit[-v] = d;
                m_digitFree[d] = 0;
                goOn();
                m_digitFree[d] = 1;
                m_letterDigit[-v] = -1;
            }
        } else if (m_letterDigit[-v] == d) {
            goOn();
        }
        --m_columnCursor;
        m_rowCursor = m_grid.rowCount - 1;
    }

    const PuzzleGrid& m_grid;
    std::vector<int> m_letterMinimum; // 1 for a letter that leads a word, else 0
    std::vector<int> m_letterDigit;
    std::array<unsigned char, 10> m_digitFree{};
    int m_rowCursor = 0;
    int m_columnCursor = 0;
    std::vector<std::vector<int>> m_solutions;
};

} // namespace veltrum::testing
