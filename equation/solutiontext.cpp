// A solution as text: one line for listings, rows for a fixed-pitch view.
#include "engine.h"
#include "equationtext.h"
#include "puzzlemodel.h"

#include "text/messages.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace veltrum::equation {
namespace {

using detail::CompiledPuzzle;
using detail::LineItem;

char digitChar(int digit) {
    return static_cast<char>(digit < 10 ? '0' + digit : 'A' + (digit - 10));
}

// Appends a word's cells from the leading one, each by cellText(text, cell).
template <typename CellText>
void appendWord(std::string& text, const CompiledPuzzle& puzzle, int word, CellText& cellText) {
    const auto& cells = puzzle.words[static_cast<std::size_t>(word)].cells;
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        cellText(text, *cell);
    }
}

// The digit of a cell, given the digits of the unknowns.
struct DigitOfCell {
    AssignmentView digits;
    void operator()(std::string& text, detail::Cell cell) const {
        text.push_back(digitChar(detail::isFixed(cell) ? detail::fixedDigit(cell)
                                                       : digits[static_cast<std::size_t>(cell)]));
    }
};

void appendWordDigits(std::string& text, const CompiledPuzzle& puzzle, int word,
                      AssignmentView digits) {
    DigitOfCell cellText{digits};
    appendWord(text, puzzle, word, cellText);
}

std::string wordDigits(const CompiledPuzzle& puzzle, int word, AssignmentView digits) {
    std::string text;
    appendWordDigits(text, puzzle, word, digits);
    return text;
}

template <typename CellText>
void appendEquation(std::string& text, const CompiledPuzzle& puzzle,
                    const std::vector<LineItem>& items, CellText& cellText) {
    for (const LineItem& item : items) {
        switch (item.kind) {
        case LineItem::WordItem:
            appendWord(text, puzzle, item.word, cellText);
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
    DigitOfCell cellText{digits};
    appendEquation(text, puzzle, items, cellText);
    return text;
}

// A solution's line, each cell written by cellText(line, cell).
template <typename CellText>
void appendLine(std::string& line, const CompiledPuzzle& body, CellText& cellText) {
    if (body.layout) {
        const detail::LayoutRows& rows = body.layoutRows;
        appendWord(line, body, rows.multiplicand, cellText);
        line += " ; ";
        line += text::times;
        line += ' ';
        appendWord(line, body, rows.multiplier, cellText);
        for (const int partial : rows.partials) {
            line += " ; ";
            appendWord(line, body, partial, cellText);
        }
        line += " ; ";
        appendWord(line, body, rows.product, cellText);
        return;
    }
    for (std::size_t i = 0; i < body.lines.size(); ++i) {
        if (i > 0) {
            line += " ; ";
        }
        appendEquation(line, body, body.lines[i], cellText);
    }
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
    DigitOfCell cellText{digits};
    appendLine(line, puzzle.body(), cellText);
}

namespace {

constexpr std::size_t copyChunk = 16; // bytes a line is copied by
constexpr std::string_view digitChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

} // namespace

SolutionLines::SolutionLines(const Puzzle& puzzle, std::string_view lineEnd)
    : m_shown(static_cast<std::size_t>(puzzle.unknownCount()), 0) {
    // The line of all zeros, noting where each unknown's digit went.
    std::vector<std::vector<std::size_t>> places(m_shown.size());
    const auto cellText = [&](std::string& text, detail::Cell cell) {
        if (detail::isFixed(cell)) {
            text.push_back(digitChar(detail::fixedDigit(cell)));
            return;
        }
        places[static_cast<std::size_t>(cell)].push_back(text.size());
        text.push_back('0');
    };
    std::string line;
    appendLine(line, puzzle.body(), cellText);
    line += lineEnd;
    m_length = line.size();
    m_text.assign(line.begin(), line.end());
    m_text.resize(m_length + copyChunk);
    m_placesStart.push_back(0);
    for (const auto& at : places) {
        m_places.insert(m_places.end(), at.begin(), at.end());
        m_placesStart.push_back(m_places.size());
    }
}

std::string_view SolutionLines::line(AssignmentView digits) {
    show(digits.data());
    return {m_text.data(), m_length};
}

void SolutionLines::appendLines(std::string& out, std::span<const std::uint8_t> rows,
                                std::size_t count) {
    const std::size_t width = m_shown.size();
    const std::size_t length = m_length;
    // Each line copied whole chunks at a time: what runs past its end is written over by the
    // next line, or falls into slack cut off at the end.
    const std::size_t start = out.size();
    out.resize(start + count * length + copyChunk);
    char* to = out.data() + start;
    const char* text = m_text.data();
    const std::uint8_t* row = rows.data();
    for (std::size_t i = 0; i < count; ++i, row += width, to += length) {
        show(row);
        for (std::size_t at = 0; at < length; at += copyChunk) {
            std::memcpy(to + at, text + at, copyChunk);
        }
    }
    out.resize(start + count * length);
}

// Writes over the line the digits that differ from those it shows.
inline void SolutionLines::show(const std::uint8_t* digits) {
    // Locals, not members: a store into the line's characters could alias any of them.
    const std::size_t count = m_shown.size();
    std::uint8_t* shown = m_shown.data();
    const std::size_t* places = m_places.data();
    const std::size_t* start = m_placesStart.data();
    char* text = m_text.data();
    // The leading unknowns, as a rule unchanged in the order of solutions, eight at a time up
    // to the first that changed; from there one by one.
    std::size_t u = 0;
    for (; count - u >= 8; u += 8) {
        std::uint64_t next = 0;
        std::uint64_t was = 0;
        std::memcpy(&next, digits + u, 8);
        std::memcpy(&was, shown + u, 8);
        if (next != was) {
            if constexpr (std::endian::native == std::endian::little) {
                u += static_cast<std::size_t>(std::countr_zero(next ^ was)) / 8;
            }
            break;
        }
    }
    for (; u < count; ++u) {
        if (digits[u] == shown[u]) {
            continue;
        }
        shown[u] = digits[u];
        const char digit = digitChars[digits[u]];
        for (std::size_t i = start[u]; i < start[u + 1]; ++i) {
            text[places[i]] = digit;
        }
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
