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
using detail::PrintedPiece;
using detail::PrintedRow;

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

template <typename CellText>
void appendPieces(std::string& text, const CompiledPuzzle& puzzle, const PrintedRow& row,
                  CellText& cellText) {
    for (const PrintedPiece& piece : row.pieces) {
        if (piece.word >= 0) {
            appendWord(text, puzzle, piece.word, cellText);
        } else {
            text += piece.text;
        }
    }
}

std::string rowText(const CompiledPuzzle& puzzle, const PrintedRow& row, AssignmentView digits) {
    std::string text;
    DigitOfCell cellText{digits};
    appendPieces(text, puzzle, row, cellText);
    return text;
}

// A solution's line: the printed rows but the rules, joined by " ; ", each cell written by
// cellText(line, cell).
template <typename CellText>
void appendLine(std::string& line, const CompiledPuzzle& body, CellText& cellText) {
    bool first = true;
    for (const PrintedRow& row : body.printed) {
        if (row.isRule()) {
            continue;
        }
        if (!first) {
            line += " ; ";
        }
        first = false;
        if (!row.mark.empty()) {
            line += row.mark;
            line += ' ';
        }
        appendPieces(line, body, row, cellText);
    }
}

// A layout in a fixed pitch: each row right-aligned at its shift from the right edge, a mark
// flush left, a rule as a run of '-'. Digits take one column each, a mark its bytes.
std::vector<std::string> alignedLayout(const CompiledPuzzle& body, AssignmentView digits) {
    std::vector<std::string> texts;
    std::size_t width = 0;
    for (const PrintedRow& row : body.printed) {
        texts.push_back(rowText(body, row, digits));
        const auto shift = static_cast<std::size_t>(row.shift);
        const std::size_t rowWidth =
            row.isRule() ? static_cast<std::size_t>(row.ruleWidth)
                         : texts.back().size() + (row.mark.empty() ? 0 : row.mark.size() + 1);
        width = std::max(width, rowWidth + shift);
    }
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < body.printed.size(); ++i) {
        const PrintedRow& row = body.printed[i];
        const auto shift = static_cast<std::size_t>(row.shift);
        if (row.isRule()) {
            const std::size_t ruleWidth =
                row.ruleWidth > 0 ? static_cast<std::size_t>(row.ruleWidth) : width;
            rows.push_back(std::string(width - shift - ruleWidth, ' ') +
                           std::string(ruleWidth, '-'));
            continue;
        }
        std::string text = std::string(width - shift - texts[i].size(), ' ') + texts[i];
        text.replace(0, row.mark.size(), row.mark);
        rows.push_back(std::move(text));
    }
    return rows;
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
    switch (body.form) {
    case PuzzleForm::Equations:
        break;
    case PuzzleForm::LongMultiplication:
    case PuzzleForm::LongDivision:
    case PuzzleForm::ColumnSum:
        return alignedLayout(body, digits);
    }
    std::vector<std::string> rows;
    for (const PrintedRow& row : body.printed) {
        rows.push_back(rowText(body, row, digits));
    }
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
