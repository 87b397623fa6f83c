/*
 * Keeps each solution as one integer code in a list of chunks and decodes it only when its digits
 * are wanted. The first chunk grows by copying until it is whole; after that whole chunks are
 * appended and recorded codes stay where they are. The letter count taken while the list is empty
 * applies to every code in it, and a cursor steps through the indices 0 .. m_size - 1.
 */
#include "solutionlist.h"

#include "digitcode.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

namespace veltrum {
namespace {

// The code of `count` letters' digits, with the count fixed so that the loop unrolls: a list
// records millions of solutions of one count.
template <int Count> std::uint32_t encodeLetters(const int* digit) {
    return encodeDigits(Count, [&](int i) { return digit[i]; });
}

template <std::size_t... Counts>
constexpr std::array<std::uint32_t (*)(const int*), sizeof...(Counts)>
encoderTable(std::index_sequence<Counts...>) {
    return {&encodeLetters<static_cast<int>(Counts)>...};
}

// Indexed by the letter count, 0 .. 10.
constexpr auto encoders = encoderTable(std::make_index_sequence<maxLetters + 1>());

} // namespace

SolutionList::SolutionList(SolutionList&& other) noexcept {
    *this = std::move(other);
}

SolutionList& SolutionList::operator=(SolutionList&& other) noexcept {
    if (this != &other) {
        // Resetting the counters too leaves other empty; merely copying them would have it claim
        // solutions whose chunks are gone.
        m_chunks = std::exchange(other.m_chunks, {});
        m_capacity = std::exchange(other.m_capacity, 0);
        m_size = std::exchange(other.m_size, 0);
        m_current = std::exchange(other.m_current, none);
        m_letterCount = std::exchange(other.m_letterCount, 0);
    }
    return *this;
}

void SolutionList::recordSolution(std::span<const int> letterDigit) {
    const int letterCount = static_cast<int>(letterDigit.size()) - 1;
    assert(m_size == 0 || letterCount == m_letterCount);
    // Element 0 is skipped because letters are numbered from 1: eight letters come as nine
    // elements.
    recordCode(encoders[static_cast<std::size_t>(letterCount)](letterDigit.data() + 1),
               letterCount);
}

// Beyond this many codes the first chunk is made whole at once: the list is then a long one.
constexpr std::size_t largestGrowingChunk = std::size_t{1} << 14;

void SolutionList::grow(int letterCount) {
    if (m_size == 0) {
        m_letterCount = letterCount;
    }
    if (m_capacity < chunkSize) {
        // Capacities run 16, 32, 64 and so on to 16384, then jump to chunkSize.
        const std::size_t capacity = m_capacity == 0                    ? 16
                                     : m_capacity < largestGrowingChunk ? m_capacity * 2
                                                                        : chunkSize;
        // Allocated before anything is replaced, so if this throws the list keeps the codes it
        // had.
        CodeBlock grown = allocateCodes(capacity);
        if (m_chunks.empty()) {
            m_chunks.push_back(std::move(grown));
        } else {
            std::copy_n(m_chunks.front().get(), m_size, grown.get());
            m_chunks.front() = std::move(grown);
        }
        m_capacity = capacity;
        return;
    }
    m_chunks.push_back(allocateCodes(chunkSize));
    m_capacity += chunkSize;
}

void SolutionList::releaseSolutions() {
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_capacity = 0;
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
    LetterDigits digits;
    digits.fill(-1);
    // The high bits of index pick the chunk and the low ones the place in it. This also holds
    // while the first chunk is growing, as index is then below chunkSize and picks chunk 0. Entry
    // 0 and letters beyond the count stay -1.
    decodeDigits(m_chunks[index >> chunkBits][index & (chunkSize - 1)], m_letterCount,
                 [&](int i, int digit) { digits[static_cast<std::size_t>(i) + 1] = digit; });
    return digits;
}

void appendRowDigitText(std::string& out, const GridRow& row, const LetterDigits& digits) {
    for (int column = row.charCount; column >= 1; --column) {
        const int cell = row.cells[column];
        // With digits 4 and 9 for letters 1 and 2, the cells -1, 7, -2 give "479".
        out.push_back(static_cast<char>('0' + (cell >= 0 ? cell : digits[-cell])));
    }
}

std::string rowDigitText(const GridRow& row, const LetterDigits& digits) {
    std::string text;
    text.reserve(static_cast<std::size_t>(row.charCount));
    appendRowDigitText(text, row, digits);
    return text;
}

// The grid must be the one the list was recorded from, since a code holds digits by letter number
// only.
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
