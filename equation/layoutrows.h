// The rows of a layout as printed, read one by one: a number a row with the blanks that align it
// ignored, perhaps led by a mark (× + −); rules between them. Shared by the layouts' readers.
#pragma once

#include "linechars.h"
#include "wordbuilder.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace veltrum::equation::detail {

// A number row as read: its word and where its digits stand as printed.
struct NumberRow {
    int word = 0;
    int left = 0;  // the place of its leading digit
    int right = 0; // the place just past its last digit
    Char::Kind mark = Char::Blank;
    std::vector<const Char*> digits; // leading digit first
};

// The kinds a row may start with, for numberRow.
constexpr unsigned marksOf(Char::Kind kind) {
    return 1U << kind;
}
constexpr unsigned marksOf(Char::Kind kind, Char::Kind other) {
    return (1U << kind) | (1U << other);
}

class LayoutRowReader {
public:
    LayoutRowReader(const std::vector<ContentLine>& lines, WordBuilder& words)
        : m_lines(lines), m_words(words) {}

    std::size_t size() const { return m_lines.size(); }
    const ContentLine& line(std::size_t index) const { return m_lines[index]; }
    bool isRuleAt(std::size_t index) const {
        return index < m_lines.size() && isRule(m_lines[index].chars);
    }

    // The row at index as one number. With mark kinds given (marksOf), the row may start with
    // one of them; a digit before it is the fault missingMark when a mark is required.
    NumberRow numberRow(std::size_t index, unsigned marks = 0, bool markRequired = false,
                        std::string_view missingMark = {});
    // The row at index as two numbers with the separator between them (the divisor and the
    // dividend of a long division); a row without the separator is the fault missing.
    std::pair<NumberRow, NumberRow> numberPair(std::size_t index, Char::Kind separator,
                                               std::string_view missing);
    // A rule at index, or the fault that one is missing there.
    void expectRule(std::size_t index) const;

    // The fault at the first mark of the row at index.
    [[noreturn]] void failAt(std::size_t index, std::string_view message) const;
    // The fault just past the end of the last row.
    [[noreturn]] void failPastEnd(std::string_view message) const;

private:
    // The number in chars [begin, end) of the row at index, as numberRow reads it; endColumn
    // is where an empty one is reported.
    NumberRow numberIn(std::size_t index, std::size_t begin, std::size_t end, int endColumn,
                       unsigned marks, bool markRequired, std::string_view missingMark);

    const std::vector<ContentLine>& m_lines;
    WordBuilder& m_words;
};

} // namespace veltrum::equation::detail
