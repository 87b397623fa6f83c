// Every solution of the last search, in the order found, with a current record for the view.
//
// A solution is kept as the digits of its letters only, as one 32-bit digit code
// (digitcode.h), so that even the 3,628,800 solutions of the largest puzzles take about 14 MB
// and a record decodes with a few multiplications. The digit text of a row is rendered from
// the grid when a solution is shown or written.
#pragma once

#include "codeblock.h"
#include "digitcode.h"
#include "puzzlegrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace veltrum {

// Digit of each letter, indexed by letter number 1 .. letterCount; -1 = none. Entry 0 is unused.
using LetterDigits = std::array<int, maxLetters + 1>;

class SolutionList {
public:
    // Codes a chunk of the list holds: one huge page of them (codeblock.h).
    static constexpr std::size_t chunkBits = 19;
    static constexpr std::size_t chunkSize = std::size_t{1} << chunkBits;
    static_assert(chunkSize * sizeof(std::uint32_t) == hugePageBytes);

    SolutionList() = default;
    // A list moved from is left empty: nothing can then be recorded into chunks it no longer
    // holds.
    SolutionList(SolutionList&& other) noexcept;
    SolutionList& operator=(SolutionList&& other) noexcept;

    // Appends one solution. letterDigit holds letterCount + 1 entries and every letter has a
    // digit. Throws std::bad_alloc when memory runs out; the records
    // made before stay intact.
    void recordSolution(std::span<const int> letterDigit);

    // Drops every record; there is no current record any more.
    void releaseSolutions();

    // Walking on the current record. goFirst/goLast tell whether there is now a current
    // record; goPrevious/goNext whether they moved.
    bool goFirst();
    bool goLast();
    bool goPrevious();
    bool goNext();
    bool isFirst() const { return m_current == 0; }
    bool isLast() const { return m_current + 1 == m_size; }
    bool hasCurrent() const { return m_current != none; }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // 0-based position of the current record; only when hasCurrent().
    std::size_t currentIndex() const { return m_current; }

    // The solution's `number` is its index + 1.
    LetterDigits letterDigits(std::size_t index) const;
    // The same as characters '0' .. '9', the cheap form for rendering every record: the digit
    // of letter L lies at out[digitCharIndex(L)].
    void letterDigitChars(std::size_t index, DigitChars& out) const {
        decodeDigitChars(m_chunks[index >> chunkBits][index & (chunkSize - 1)], out);
    }
    std::size_t digitCharIndex(int letter) const {
        return static_cast<std::size_t>(veltrum::digitCharIndex(m_letterCount, letter - 1));
    }

private:
    // Appends a solution's digit code over letterCount letters, with no call unless a chunk
    // is full.
    void recordCode(std::uint32_t code, int letterCount) {
        if (m_size == m_capacity) {
            grow(letterCount);
        }
        m_chunks.back()[m_size & (chunkSize - 1)] = code;
        ++m_size;
    }
    // Makes room for one more code.
    void grow(int letterCount);

    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // Digit codes of letters 1 .. m_letterCount, chunkSize to a chunk. The first chunk grows as
    // needed, so the usual solve of a few solutions allocates a few bytes, not a whole chunk.
    std::vector<CodeBlock> m_chunks;
    std::size_t m_capacity = 0;   // codes the chunks have room for
    std::size_t m_size = 0;       // records held
    std::size_t m_current = none; // current record or none
    int m_letterCount = 0;        // letters per solution, fixed by the first record
};

// Digit text of one row for the given letter digits: one character '0' .. '9' per character
// of the word, leading character first. Appends charCount bytes to out.
void appendRowDigitText(std::string& out, const GridRow& row, const LetterDigits& digits);
std::string rowDigitText(const GridRow& row, const LetterDigits& digits);

// One solution ready for display.
struct SolutionRecord {
    int number = 0;                   // position in the order found, from 1
    std::vector<std::string> rowText; // digit text of rows 0 .. rowCount - 1
};

SolutionRecord renderSolution(const PuzzleGrid& grid, const SolutionList& list, std::size_t index);

} // namespace veltrum
