/*
 * Builds the text of a finished Explanation from its steps, solution, grade and letter names,
 * which must already be filled in. explanationText puts the step lines, the answer and the grade
 * together in that order by calling the three line builders. knownDigitRows stands apart from
 * them: it draws the addition from the grid and the candidate sets kept with a single step.
 * Nothing here reasons about the puzzle or changes the Explanation.
 */
#include "explanationtext.h"

#include "deduction/phrasetexts.h"
#include "model.h"

#include <algorithm>
#include <bit>

namespace veltrum::deduction {

std::string stepLine(const Explanation& explanation, std::size_t index) {
    return std::to_string(index + 1) + ". " + explanation.steps[index].sentence;
}

std::string answerLine(const Explanation& explanation) {
    std::string line(phrase::answerHead);
    switch (explanation.outcome) {
    case Outcome::Solved:
        for (int letter = 1; letter <= explanation.grid.letterCount; ++letter) {
            if (letter > 1) {
                line += phrase::comma;
            }
            line += explanation.letterNames[letter];
            line += phrase::equals;
            line += fullWidthNumber(explanation.solution[letter]);
        }
        break;
    case Outcome::NoSolution:
        line += phrase::noSolution;
        break;
    case Outcome::SeveralSolutions:
    case Outcome::Cancelled:
        line += phrase::severalAnswers;
        break;
    }
    return line;
}

std::string gradeLine(const Explanation& explanation) {
    return std::string(phrase::gradeHead) + std::string(gradeName(explanation.grade)) +
           std::string(phrase::splitsHead) + fullWidthNumber(explanation.caseSplits) +
           std::string(phrase::timesTail);
}

std::string explanationText(const Explanation& explanation) {
    std::string text;
    for (std::size_t i = 0; i < explanation.steps.size(); ++i) {
        text += stepLine(explanation, i) + "\n";
    }
    return text + answerLine(explanation) + "\n" + gradeLine(explanation) + "\n";
}

std::vector<std::string> knownDigitRows(const Explanation& explanation, std::size_t stepsTaken) {
    const PuzzleGrid& grid = explanation.grid;
    std::vector<std::string> rows;
    std::size_t widest = 0;
    std::size_t rule = 0;
    for (int r = 0; r < grid.rowCount; ++r) {
        const GridRow& row = grid.rows[r];
        // The last row is the sum, so rowCount - 2 is the last addend.
        std::string text = r == grid.rowCount - 2 ? "+ " : "";
        // Cells are numbered from the units up, so counting down writes the word left to right.
        for (int k = row.charCount; k >= 1; --k) {
            const int cell = row.cells[k];
            if (cell >= 0) {
                text += static_cast<char>('0' + cell);
                continue;
            }
            const int letter = -cell;
            // With no steps taken there is no step to read, and the empty set makes each symbol
            // show as itself.
            const DigitMask known = stepsTaken == 0
                                        ? DigitMask{0}
                                        : explanation.steps[stepsTaken - 1].candidatesAfter[letter];
            // Clearing the lowest set bit leaves 0 only for a single digit: 0x200 & 0x1FF is 0,
            // giving digit 9. The empty set would pass that test too, hence the first check.
            if (known != 0 && (known & (known - 1)) == 0) {
                text += static_cast<char>('0' + std::countr_zero(known));
            } else {
                text += explanation.letterNames[letter];
            }
        }
        widest = std::max(widest, text.size());
        rows.push_back(std::move(text));
        if (r == grid.rowCount - 2) {
            // The row's index is kept because the sum row, still to come, may be the widest.
            rule = rows.size();
            rows.emplace_back(); // the rule, as wide as the widest row
        }
    }
    // As wide as the widest row, and never narrower than the solution view's own rule.
    rows[rule].assign(std::max(widest, static_cast<std::size_t>(grid.columnCount) + 2), '-');
    return rows;
}

} // namespace veltrum::deduction
