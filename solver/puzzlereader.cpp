/*
 * Fills the grid word by word: memo lines are trimmed and split at blanks, and each word becomes
 * the next row. Letters are numbered by first appearance through a map that lives for one read, so
 * a letter has the same negative cell value in every row. Exceeding a limit ends the read with a
 * message, while a stray single byte leaves by exception.
 */
#include "puzzlereader.h"

#include "text/cp932chars.h"
#include "text/messages.h"

#include <map>

namespace veltrum {
namespace {

std::string conversionMessage(std::string_view shownByte) {
    std::string message = "'";
    message += shownByte;
    message += text::notAnIntegerTail;
    return message;
}

bool isControlByte(unsigned char b) {
    return b < 0x20 || b == 0x7F;
}

bool isUnassignedByte(unsigned char b) {
    return b == 0x80 || b == 0xA0 || b >= 0xFD;
}

std::string_view trimmed(std::string_view line) {
    // Without the cast, bytes from 0x80 up could be negative chars, pass the test and be cut off
    // double-byte characters.
    auto isSpaceOrControl = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!line.empty() && isSpaceOrControl(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && isSpaceOrControl(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// Letter identity across one read: a letter's bytes after normalisation to its cell value.
using LetterMap = std::map<std::string, int>;

enum class WordOutcome { Read, TooManyLetters };

// Writes to row rowCount without a check, so the caller must have made sure it exists. A
// four-character word has its first character in cells[4] and its last in cells[1].
WordOutcome readWord(std::string_view word, PuzzleGrid& grid, LetterMap& letterMap) {
    GridRow& row = grid.rows[grid.rowCount];
    row.wordText = std::string(word);
    row.byteLength = static_cast<int>(word.size());
    row.charCount = countChars(word);

    const std::string normalised = narrowDigits(widenAscii(word));
    int c = 0;
    for (std::size_t i = 0; i < normalised.size(); ++c) {
        const auto b = static_cast<unsigned char>(normalised[i]);
        int value;
        if (isLeadByte(b)) {
            // A lead byte at the very end has no partner and counts as a one-byte letter.
            const std::size_t length = i + 1 < normalised.size() ? 2 : 1;
            auto [slot, isNew] = letterMap.try_emplace(normalised.substr(i, length), 0);
            if (isNew) {
                if (grid.letterCount == maxLetters) {
                    return WordOutcome::TooManyLetters;
                }
                // The first letter becomes -1 and the tenth -10, which leaves 0 .. 9 for plain
                // digits.
                slot->second = -++grid.letterCount;
            }
            value = slot->second;
            i += length;
        } else if (b >= '0' && b <= '9') {
            value = b - '0';
            ++i;
        } else {
            throw ConversionError(b);
        }
        row.cells[row.charCount - c] = value;
    }
    grid.columnCount = std::max(grid.columnCount, c);
    // Counted only once complete, so a word that fails halfway is not in use.
    ++grid.rowCount;
    return WordOutcome::Read;
}

} // namespace

ConversionError::ConversionError(unsigned char offendingByte)
    : std::runtime_error(conversionMessage(std::string(1, static_cast<char>(offendingByte)))),
      m_byte(offendingByte) {}

std::string ConversionError::readableMessage(bool escapeUnassigned) const {
    if (!isControlByte(m_byte) && !(escapeUnassigned && isUnassignedByte(m_byte))) {
        return conversionMessage(std::string(1, static_cast<char>(m_byte)));
    }
    constexpr char hex[] = "0123456789ABCDEF";
    const char escaped[] = {'\\', 'x', hex[m_byte >> 4], hex[m_byte & 0xF]};
    return conversionMessage(std::string_view(escaped, sizeof escaped));
}

std::string_view WordSplitter::nextWord(bool& more) {
    if (!m_first) {
        while (m_position < m_line.size() && m_line[m_position] == ' ') {
            ++m_position;
        }
    }
    m_first = false;
    const std::size_t start = m_position;
    while (m_position < m_line.size() && m_line[m_position] != ' ') {
        ++m_position;
    }
    // A trimmed line does not end in a blank, so stopping at one means another word follows: "AB
    // CD" gives "AB" with more true, then "CD" with more false.
    more = m_position < m_line.size();
    return m_line.substr(start, m_position - start);
}

void readPuzzle(LinesView problemLines, PuzzleGrid& grid, std::string& parseMessage) {
    parseMessage.clear();
    grid.columnCount = 0;
    grid.rowCount = 0;
    if (problemLines.size() > static_cast<std::size_t>(maxProblemLines)) {
        parseMessage = text::tooManyLines;
        return;
    }

    LetterMap letterMap;
    for (const std::string_view rawLine : problemLines) {
        if (rawLine.empty() || rawLine.front() == '#') {
            continue;
        }
        // The line and its words are views into this string, which must outlive them.
        const std::string spaced = fullWidthSpacesToBlanks(rawLine);
        const std::string_view line = trimmed(spaced);
        // At most 31 bytes means at most 31 characters, which keeps the cell indices within the
        // row's 32.
        if (line.size() > static_cast<std::size_t>(maxLineBytes)) {
            parseMessage = text::lineTooLong;
            return;
        }
        WordSplitter splitter(line);
        // A line of blanks alone still yields one empty word and so takes up a row.
        bool more = true;
        while (more) {
            const std::string_view word = splitter.nextWord(more);
            if (grid.rowCount == maxRows) {
                parseMessage = text::tooManyWords;
                return;
            }
            if (readWord(word, grid, letterMap) == WordOutcome::TooManyLetters) {
                parseMessage = text::tooManyLetters;
                return;
            }
        }
    }
    if (grid.rowCount < 3) {
        parseMessage = text::tooFewWords;
    }
}

} // namespace veltrum
