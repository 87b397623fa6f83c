// A solution as text: one line for listings, rows for a fixed-pitch view.
#include "engine.h"
#include "equationtext.h"
#include "puzzlemodel.h"

#include "solver/messages.h"

#include <algorithm>

namespace veltrum::equation {
namespace {

using detail::CompiledPuzzle;
using detail::LineItem;

char digitChar(int digit) {
    return static_cast<char>(digit < 10 ? '0' + digit : 'A' + (digit - 10));
}

void appendWordDigits(std::string& text, const CompiledPuzzle& puzzle, int word,
                      AssignmentView digits) {
    const auto& cells = puzzle.words[static_cast<std::size_t>(word)].cells;
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        text.push_back(digitChar(detail::isFixed(*cell) ? detail::fixedDigit(*cell)
                                                        : digits[static_cast<std::size_t>(*cell)]));
    }
}

std::string wordDigits(const CompiledPuzzle& puzzle, int word, AssignmentView digits) {
    std::string text;
    appendWordDigits(text, puzzle, word, digits);
    return text;
}

void appendEquationText(std::string& text, const CompiledPuzzle& puzzle,
                        const std::vector<LineItem>& items, AssignmentView digits) {
    for (const LineItem& item : items) {
        switch (item.kind) {
        case LineItem::WordItem:
            appendWordDigits(text, puzzle, item.word, digits);
            break;
        case LineItem::OperatorItem:
            text += ' ';
            text += item.symbol;
            text += ' ';
            break;
        case LineItem::OpenItem:
            text += '(';
            break;
        case LineItem::CloseItem:
            text += ')';
            break;
        }
    }
}

std::string equationText(const CompiledPuzzle& puzzle, const std::vector<LineItem>& items,
                         AssignmentView digits) {
    std::string text;
    appendEquationText(text, puzzle, items, digits);
    return text;
}

// The layout's rows as numbers, top to bottom, with how far each is shifted left.
struct LayoutNumber {
    std::string digits;
    std::size_t shift = 0;
};

std::vector<LayoutNumber> layoutNumbers(const CompiledPuzzle& puzzle, AssignmentView digits) {
    const detail::LayoutRows& rows = puzzle.layoutRows;
    std::vector<LayoutNumber> numbers;
    numbers.push_back({wordDigits(puzzle, rows.multiplicand, digits), 0});
    numbers.push_back({wordDigits(puzzle, rows.multiplier, digits), 0});
    for (std::size_t place = 0; place < rows.partials.size(); ++place) {
        numbers.push_back({wordDigits(puzzle, rows.partials[place], digits), place});
    }
    numbers.push_back({wordDigits(puzzle, rows.product, digits), 0});
    return numbers;
}

} // namespace

void appendSolutionLine(std::string& line, const Puzzle& puzzle, AssignmentView digits) {
    const CompiledPuzzle& body = puzzle.body();
    if (body.layout) {
        const detail::LayoutRows& rows = body.layoutRows;
        appendWordDigits(line, body, rows.multiplicand, digits);
        line += " ; ";
        line += text::times;
        line += ' ';
        appendWordDigits(line, body, rows.multiplier, digits);
        for (const int partial : rows.partials) {
            line += " ; ";
            appendWordDigits(line, body, partial, digits);
        }
        line += " ; ";
        appendWordDigits(line, body, rows.product, digits);
        return;
    }
    for (std::size_t i = 0; i < body.lines.size(); ++i) {
        if (i > 0) {
            line += " ; ";
        }
        appendEquationText(line, body, body.lines[i], digits);
    }
}

std::string solutionLine(const Puzzle& puzzle, AssignmentView digits) {
    std::string line;
    appendSolutionLine(line, puzzle, digits);
    return line;
}

std::vector<std::string> solutionRows(const Puzzle& puzzle, AssignmentView digits) {
    const CompiledPuzzle& body = puzzle.body();
    std::vector<std::string> rows;
    if (!body.layout) {
        for (const auto& items : body.lines) {
            rows.push_back(equationText(body, items, digits));
        }
        return rows;
    }
    const std::vector<LayoutNumber> numbers = layoutNumbers(body, digits);
    const std::size_t timesWidth = 2; // × takes two columns, then a blank
    std::size_t width = numbers[1].digits.size() + timesWidth + 1;
    for (const LayoutNumber& number : numbers) {
        width = std::max(width, number.digits.size() + number.shift);
    }
    const auto aligned = [&](const LayoutNumber& number) {
        return std::string(width - number.shift - number.digits.size(), ' ') + number.digits;
    };
    const std::string rule(width, '-');
    rows.push_back(aligned(numbers[0]));
    std::string multiplier = aligned(numbers[1]);
    multiplier.replace(0, timesWidth, text::times);
    rows.push_back(multiplier);
    rows.push_back(rule);
    if (!body.layoutRows.partials.empty()) {
        for (std::size_t i = 2; i + 1 < numbers.size(); ++i) {
            rows.push_back(aligned(numbers[i]));
        }
        rows.push_back(rule);
    }
    rows.push_back(aligned(numbers.back()));
    return rows;
}

std::string statusLine(std::int64_t count, bool limitReached) {
    if (limitReached) {
        return std::string(text::limitReachedHead) + std::to_string(count) +
               std::string(text::limitReachedTail);
    }
    if (count == 0) {
        return std::string(veltrum::text::noSolution);
    }
    if (count == 1) {
        return std::string(veltrum::text::uniqueSolution);
    }
    return std::to_string(count) + std::string(veltrum::text::manySolutionsTail);
}

} // namespace veltrum::equation
