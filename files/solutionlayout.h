// A solution laid out as a column addition: one row per word, "+ " before the last addend,
// and a rule under it; the view and the report both draw it from here.
//
// The layout is made once per puzzle as a text with the letters' digits left to fill. Every
// solution shares the blanks, the "+ ", the rule and the plain digits; only the letters'
// digits differ, so a solution is a copy of the text and one store per letter cell, with no
// allocation once the output has room.
#pragma once

#include "solver/puzzlegrid.h"
#include "solver/solutionlist.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum {

enum class LayoutStyle {
    // The solution view: each row's digits alone (the memo aligns them), line feeds, a rule
    // as wide as a row.
    View,
    // The report: rows right-aligned in a row's width, CR LF, a rule one byte wider.
    Report
};

class SolutionLayout {
public:
    SolutionLayout(const PuzzleGrid& grid, LayoutStyle style);

    // Bytes of a report row without its line end: the widest word's characters and "+ ".
    std::size_t rowWidth() const { return m_columns + plusSign.size(); }
    // Bytes of the rule under the last addend.
    std::size_t ruleWidth() const { return rowWidth() + (m_style == LayoutStyle::Report ? 1 : 0); }

    // Appends one solution's lines, every line ended, the rule after the last addend.
    void appendTo(std::string& out, const LetterDigits& digits) const {
        const std::size_t start = out.size();
        out.append(m_text);
        char* const lines = out.data() + start;
        for (const LetterCell& cell : m_letterCells) {
            lines[cell.offset] = static_cast<char>('0' + digits[cell.letter]);
        }
    }
    // The same as separate lines without their ends, for a memo.
    std::vector<std::string> lines(const LetterDigits& digits) const;

    static constexpr std::string_view plusSign = "+ ";

    struct LetterCell {
        std::size_t offset; // position in text()
        int letter;         // letter number 1 .. 10
    };
    // The lines with a 0 in every letter's cell, and where those cells are: for a writer of
    // many solutions that keeps its own copy and patches only what changes.
    std::string_view text() const { return m_text; }
    std::span<const LetterCell> letterCells() const { return m_letterCells; }

private:
    LayoutStyle m_style;
    std::size_t m_columns;
    std::string_view m_lineEnd;
    std::string m_text;
    std::vector<LetterCell> m_letterCells;
};

} // namespace veltrum
