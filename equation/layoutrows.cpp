// Reading a layout's rows.
#include "layoutrows.h"

#include "equationtext.h"

namespace veltrum::equation::detail {

// Hands the whole row to numberIn; an empty row is reported at the row's end.
NumberRow LayoutRowReader::numberRow(std::size_t index, unsigned marks, bool markRequired,
                                     std::string_view missingMark) {
    const ContentLine& line = m_lines[index];
    return numberIn(index, 0, line.chars.size(), line.endColumn(), marks, markRequired,
                    missingMark);
}

std::pair<NumberRow, NumberRow> LayoutRowReader::numberPair(std::size_t index, Char::Kind separator,
                                                            std::string_view missing) {
    const ContentLine& line = m_lines[index];
    std::size_t at = 0;
    // Splits at the first separator. A second one falls into the right part, where numberIn allows
    // no marks and reports it.
    while (at < line.chars.size() && line.chars[at].kind != separator) {
        ++at;
    }
    if (at == line.chars.size()) {
        failAt(index, missing);
    }
    const int column = line.chars[at].column;
    // An empty left number is reported at the separator, an empty right one at the end of the row.
    // The left one is read first, so its word is added first.
    NumberRow left = numberIn(index, 0, at, column, 0, false, {});
    NumberRow right = numberIn(index, at + 1, line.chars.size(), line.endColumn(), 0, false, {});
    return {left, right};
}

NumberRow LayoutRowReader::numberIn(std::size_t index, std::size_t begin, std::size_t end,
                                    int endColumn, unsigned marks, bool markRequired,
                                    std::string_view missingMark) {
    const ContentLine& line = m_lines[index];
    std::vector<const Char*> word;
    NumberRow row;
    // markSeen starts true when no mark is required, so the test at the first digit cannot fail.
    // markAllowed holds only until a mark or a digit has been read, so a row has at most one mark
    // and it stands in front.
    bool markSeen = marks == 0 || !markRequired;
    bool markAllowed = marks != 0;
    for (std::size_t i = begin; i < end; ++i) {
        const Char& c = line.chars[i];
        switch (c.kind) {
        // Blanks are skipped even between digits: "1 2 3" is read as the one number 123.
        case Char::Blank:
            break;
        case Char::Digit:
        case Char::Symbol:
        case Char::Hidden:
            if (!markSeen) {
                fail(line.number, c.column, missingMark);
            }
            markAllowed = false;
            word.push_back(&c);
            break;
        default:
            // marks has one bit for each kind allowed, as marksOf builds it, and the shift brings
            // the bit of this kind to the bottom.
            if (((marks >> c.kind) & 1) != 0 && markAllowed && word.empty()) {
                markSeen = true;
                markAllowed = false;
                row.mark = c.kind;
                break;
            }
            // A character that is no symbol at all gets its own message before the general one.
            if (c.kind == Char::Invalid) {
                failNotASymbol(line.number, c);
            }
            fail(line.number, c.column, text::layoutRowNotOneNumber);
        }
    }
    if (word.empty()) {
        fail(line.number, endColumn, text::layoutRowNotOneNumber);
    }
    row.word = m_words.addWord(word, line.number);
    // Taken from the printed places, not from the number of digits, so blanks inside the number
    // count in its extent. right is exclusive: a last digit at place 6 with width 1 gives 7.
    row.left = word.front()->place;
    row.right = word.back()->place + word.back()->width;
    // Moved last, because the lines above still read word.
    row.digits = std::move(word);
    return row;
}

void LayoutRowReader::expectRule(std::size_t index) const {
    // Tested first, since the row is indexed below; a layout that ends too early is reported after
    // its last row.
    if (index >= m_lines.size()) {
        failPastEnd(text::layoutRuleMissing);
    }
    if (!isRule(m_lines[index].chars)) {
        failAt(index, text::layoutRuleMissing);
    }
}

void LayoutRowReader::failAt(std::size_t index, std::string_view message) const {
    fail(m_lines[index].number, m_lines[index].firstColumn(), message);
}

void LayoutRowReader::failPastEnd(std::string_view message) const {
    // Needs at least one row, as back() of an empty vector is not defined.
    const ContentLine& last = m_lines.back();
    fail(last.number, last.endColumn(), message);
}

} // namespace veltrum::equation::detail
