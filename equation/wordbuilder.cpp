// Words and unknowns in reading order.
#include "wordbuilder.h"

#include "equationtext.h"

namespace veltrum::equation::detail {

// Needs at least one character, since the word's last cell is taken as its head. Written words
// must all come before derived ones, so that m_heads[w] belongs to words[w].
int WordBuilder::addWord(const std::vector<const Char*>& chars, int line) {
    if (chars.size() > static_cast<std::size_t>(maxWordLength)) {
        fail(line, chars.front()->column, text::wordTooLong);
    }
    Word word;
    word.cells.resize(chars.size());
    // Cells are stored lowest place first but numbered in reading order: for a first word AB, A
    // becomes 0 in cells[1] and B becomes 1 in cells[0].
    for (std::size_t i = 0; i < chars.size(); ++i) {
        word.cells[chars.size() - 1 - i] = cellOf(*chars[i], line);
    }
    m_puzzle.words.push_back(std::move(word));
    m_heads.push_back(m_puzzle.words.back().cells.back());
    return static_cast<int>(m_puzzle.words.size()) - 1;
}

void WordBuilder::finish() {
    const int symbols = static_cast<int>(m_puzzle.symbolTexts.size());
    m_puzzle.symbolCount = symbols;
    m_puzzle.hiddenCount = m_hiddenCount;
    // With 5 symbols, the third hidden digit goes from hiddenTag + 2 to 7.
    const auto renumber = [&](Cell& cell) {
        if (cell >= hiddenTag) {
            cell = symbols + (cell - hiddenTag);
        }
    };
    for (Word& word : m_puzzle.words) {
        for (Cell& cell : word.cells) {
            renumber(cell);
        }
    }
    // The heads are copies of cells, so they need the same renumbering before they can index
    // minDigit.
    for (Cell& head : m_heads) {
        renumber(head);
    }
    // Counted from the heads, because words may also hold derived ones.
    m_puzzle.writtenWordCount = static_cast<int>(m_heads.size());
    m_puzzle.minDigit.assign(static_cast<std::size_t>(symbols + m_hiddenCount), 0);
    // A long division's rows of one digit may be 0 (what is left after a subtraction).
    const bool singleDigitMayBeZero = m_puzzle.form == PuzzleForm::LongDivision;
    if (!m_puzzle.rules.allowLeadingZero) {
        for (std::size_t w = 0; w < m_heads.size(); ++w) {
            const Cell head = m_heads[w];
            if (!isFixed(head) && !(singleDigitMayBeZero && m_puzzle.words[w].cells.size() == 1)) {
                // One word that forbids 0 is enough, whatever other words the unknown heads.
                m_puzzle.minDigit[static_cast<std::size_t>(head)] = 1;
            }
        }
    }
}

Cell WordBuilder::cellOf(const Char& c, int line) {
    const int base = m_puzzle.rules.base;
    switch (c.kind) {
    case Char::Digit: {
        const int digit = c.folded[0] - '0';
        if (digit >= base) {
            fail(line, c.column, text::digitNotInBase);
        }
        return fixedDigitCell(digit);
    }
    case Char::Hidden:
        return hiddenTag + m_hiddenCount++;
    case Char::Symbol: {
        auto [slot, isNew] =
            m_symbols.try_emplace(c.folded, static_cast<int>(m_puzzle.symbolTexts.size()));
        if (isNew) {
            // Numbers start at 0, so in base 10 the eleventh distinct symbol, number 10, fails.
            if (slot->second >= base) {
                fail(line, c.column, text::tooManySymbols);
            }
            m_puzzle.symbolTexts.push_back(c.folded);
        }
        return slot->second;
    }
    default:
        failNotASymbol(line, c);
    }
}

// Records no head, so the word puts no lower bound on its leading digit.
int addDerivedWord(CompiledPuzzle& puzzle, std::vector<Cell> cells) {
    puzzle.words.push_back({std::move(cells)});
    return static_cast<int>(puzzle.words.size()) - 1;
}

} // namespace veltrum::equation::detail
