// Reading a layout's rows.
#include "layoutrows.h"

#include "equationtext.h"

namespace veltrum::equation::detail {

NumberRow LayoutRowReader::numberRow(std::size_t index, Char::Kind mark, bool markRequired,
                                     std::string_view missingMark) {
    const ContentLine& line = m_lines[index];
    std::vector<const Char*> word;
    NumberRow row;
    bool markSeen = mark == Char::Blank || !markRequired;
    bool markAllowed = mark != Char::Blank;
    for (const Char& c : line.chars) {
        switch (c.kind) {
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
            if (c.kind == mark && markAllowed && word.empty()) {
                markSeen = true;
                markAllowed = false;
                row.mark = mark;
                break;
            }
            if (c.kind == Char::Invalid) {
                failNotASymbol(line.number, c);
            }
            fail(line.number, c.column, text::layoutRowNotOneNumber);
        }
    }
    if (word.empty()) {
        fail(line.number, line.endColumn(), text::layoutRowNotOneNumber);
    }
    row.word = m_words.addWord(word, line.number);
    row.left = word.front()->place;
    row.right = word.back()->place + word.back()->width;
    return row;
}

void LayoutRowReader::expectRule(std::size_t index) const {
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
    const ContentLine& last = m_lines.back();
    fail(last.number, last.endColumn(), message);
}

} // namespace veltrum::equation::detail
