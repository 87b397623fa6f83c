// Turns the lines of the problem memo into a PuzzleGrid.
#pragma once

#include "puzzlegrid.h"
#include "text/linesview.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrum {

// A single-byte character in a word that is not a digit. The message is code page 932:
// "'%s' は整数ではありません" with the offending byte in place of %s.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(unsigned char offendingByte);
    unsigned char offendingByte() const { return m_byte; }

    // The message as a person can read it, still code page 932: the offending byte written
    // as '\xNN' when it is a control byte (NUL would cut the message short, ESC would start a
    // terminal sequence) and, with `escapeUnassigned`, when code page 932 assigns it no
    // character (0x80, 0xA0, 0xFD .. 0xFF), which a converting reader could only show as a
    // replacement mark. Any other byte stays as what() has it.
    std::string readableMessage(bool escapeUnassigned = true) const;

private:
    unsigned char m_byte;
};

// Splits a trimmed line into words at runs of blanks (0x20 only).
class WordSplitter {
public:
    explicit WordSplitter(std::string_view line) : m_line(line) {}
    // The next word; `more` tells whether a blank ended it (another word follows).
    std::string_view nextWord(bool& more);

private:
    std::string_view m_line;
    std::size_t m_position = 0;
    bool m_first = true;
};

// Pre:  grid.clearGrid() has run since the last read.
// Post: either parseMessage is empty and rows 0 .. rowCount - 1, columnCount and letterCount
//       describe the puzzle, or parseMessage holds exactly one of the reader's verdicts and the
//       grid must not be searched. Nothing is ever stored past the grid's limits.
// Throws ConversionError for a single-byte non-digit in a word; rows read before stay filled.
void readPuzzle(LinesView problemLines, PuzzleGrid& grid, std::string& parseMessage);

} // namespace veltrum
