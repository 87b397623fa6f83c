/*
 * The constructor walks the grid once, building the text together with the offsets of its letter
 * cells; these stay valid because no method edits the text afterwards. lines() fills digits
 * through appendTo(), then splits the copy at the style's line end.
 */
#include "solutionlayout.h"

#include <algorithm>

namespace veltrum {

// Each row's digit text is its characters from the leading one (cells[charCount]) down to the
// units (cells[1]); a plain digit is written now, a letter's cell is remembered.
SolutionLayout::SolutionLayout(const PuzzleGrid& grid, LayoutStyle style)
    : m_style(style), m_columns(static_cast<std::size_t>(std::max(grid.columnCount, 0))),
      m_lineEnd(style == LayoutStyle::Report ? "\r\n" : "\n") {
    const bool aligned = style == LayoutStyle::Report;
    const int rowCount = std::clamp(grid.rowCount, 0, maxRows);
    for (int r = 0; r < rowCount; ++r) {
        const GridRow& row = grid.rows[r];
        const std::size_t digits = static_cast<std::size_t>(std::max(row.charCount, 0));
        // With 5 columns, a 4-character report row gets pad 1: three blanks, or "+ " and one
        // blank, so both end at byte 7.
        const std::size_t pad = aligned && digits < m_columns ? m_columns - digits : 0;
        // With fewer than two rows this never holds, so neither plus sign nor rule appears.
        const bool lastAddend = r == rowCount - 2;
        if (lastAddend) {
            m_text.append(plusSign);
            m_text.append(pad, ' ');
        } else {
            m_text.append(pad + (aligned ? plusSign.size() : 0), ' ');
        }
        for (int column = row.charCount; column >= 1; --column) {
            const int cell = row.cells[column];
            if (cell < 0) {
                // Taken before the placeholder is pushed, the size is that placeholder's own
                // offset.
                m_letterCells.push_back({m_text.size(), -cell});
            }
            m_text.push_back(static_cast<char>('0' + (cell >= 0 ? cell : 0)));
        }
        m_text.append(m_lineEnd);
        if (lastAddend) {
            m_text.append(ruleWidth(), '-');
            m_text.append(m_lineEnd);
        }
    }
}

std::vector<std::string> SolutionLayout::lines(const LetterDigits& digits) const {
    std::string text;
    appendTo(text, digits);
    std::vector<std::string> result;
    std::size_t start = 0;
    // Every line is ended, so no text remains after the last match.
    for (std::size_t end; (end = text.find(m_lineEnd, start)) != std::string::npos;
         start = end + m_lineEnd.size()) {
        result.push_back(text.substr(start, end - start));
    }
    return result;
}

} // namespace veltrum
