#include "solutionlist.h"

#include <bit>
#include <cassert>

namespace veltrum {
namespace {

// Rank of an assignment of distinct digits: letter i picks among the 10 - (i - 1) digits the
// earlier letters left, so the choices form a mixed-radix number below 10! / (10 - k)!.
std::uint32_t packDigits(std::span<const int> letterDigit) {
    std::uint32_t code = 0;
    unsigned used = 0;
    for (std::size_t i = 1; i < letterDigit.size(); ++i) {
        const unsigned digit = static_cast<unsigned>(letterDigit[i]);
        const unsigned below = (1u << digit) - 1;
        const unsigned choice = static_cast<unsigned>(std::popcount(below & ~used));
        code = code * static_cast<std::uint32_t>(11 - i) + choice;
        used |= 1u << digit;
    }
    return code;
}

LetterDigits unpackDigits(std::uint32_t code, int letterCount) {
    std::array<unsigned, maxLetters + 1> choice{};
    for (int i = letterCount; i >= 1; --i) {
        const auto radix = static_cast<std::uint32_t>(11 - i);
        choice[i] = code % radix;
        code /= radix;
    }
    LetterDigits digits;
    digits.fill(-1);
    unsigned used = 0;
    for (int i = 1; i <= letterCount; ++i) {
        unsigned skip = choice[i];
        int digit = 0;
        for (;; ++digit) {
            if (used & (1u << digit)) {
                continue;
            }
            if (skip == 0) {
                break;
            }
            --skip;
        }
        digits[i] = digit;
        used |= 1u << digit;
    }
    return digits;
}

} // namespace

void SolutionList::recordSolution(std::span<const int> letterDigit) {
    if (m_size == 0) {
        m_letterCount = static_cast<int>(letterDigit.size()) - 1;
    }
    assert(static_cast<int>(letterDigit.size()) - 1 == m_letterCount);
    if ((m_size >> chunkBits) == m_chunks.size()) {
        m_chunks.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(chunkSize));
    }
    m_chunks[m_size >> chunkBits][m_size & (chunkSize - 1)] = packDigits(letterDigit);
    ++m_size;
    ++solutionCount;
}

void SolutionList::releaseSolutions() {
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_size = 0;
    m_current = none;
    m_letterCount = 0;
}

bool SolutionList::goFirst() {
    m_current = m_size == 0 ? none : 0;
    return hasCurrent();
}

bool SolutionList::goLast() {
    m_current = m_size == 0 ? none : m_size - 1;
    return hasCurrent();
}

bool SolutionList::goPrevious() {
    if (!hasCurrent() || m_current == 0) {
        return false;
    }
    --m_current;
    return true;
}

bool SolutionList::goNext() {
    if (!hasCurrent() || m_current + 1 >= m_size) {
        return false;
    }
    ++m_current;
    return true;
}

LetterDigits SolutionList::letterDigits(std::size_t index) const {
    assert(index < m_size);
    return unpackDigits(m_chunks[index >> chunkBits][index & (chunkSize - 1)], m_letterCount);
}

void appendRowDigitText(std::string& out, const GridRow& row, const LetterDigits& digits) {
    for (int column = row.charCount; column >= 1; --column) {
        const int cell = row.cells[column];
        out.push_back(static_cast<char>('0' + (cell >= 0 ? cell : digits[-cell])));
    }
}

std::string rowDigitText(const GridRow& row, const LetterDigits& digits) {
    std::string text;
    text.reserve(static_cast<std::size_t>(row.charCount));
    appendRowDigitText(text, row, digits);
    return text;
}

SolutionRecord renderSolution(const PuzzleGrid& grid, const SolutionList& list, std::size_t index) {
    const LetterDigits digits = list.letterDigits(index);
    SolutionRecord record;
    record.number = static_cast<int>(index) + 1;
    record.rowText.reserve(static_cast<std::size_t>(grid.rowCount));
    for (int r = 0; r < grid.rowCount; ++r) {
        record.rowText.push_back(rowDigitText(grid.rows[r], digits));
    }
    return record;
}

} // namespace veltrum
