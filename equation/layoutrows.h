// The rows of a layout as printed, read one by one: a number a row with the blanks that align it
// ignored, perhaps led by a mark (× + −); rules between them. Shared by the layouts' readers.
#pragma once

#include "linechars.h"
#include "wordbuilder.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace veltrum::equation::detail {

// A number row as read: its word and where its digits stand as printed.
struct NumberRow {
    int word = 0;
    int left = 0;  // the place of its leading digit
    int right = 0; // the place just past its last digit
    Char::Kind mark = Char::Blank;
};

class LayoutRowReader {
public:
    LayoutRowReader(const std::vector<ContentLine>& lines, WordBuilder& words)
        : m_lines(lines), m_words(words) {}

    std::size_t size() const { return m_lines.size(); }
    const ContentLine& line(std::size_t index) const { return m_lines[index]; }
    bool isRuleAt(std::size_t index) const {
        return index < m_lines.size() && isRule(m_lines[index].chars);
    }

    // The row at index as one number. With a mark kind given, the row may start with that
    // mark; a digit before it is the fault missingMark when the mark is required.
    NumberRow numberRow(std::size_t index, Char::Kind mark = Char::Blank, bool markRequired = false,
                        std::string_view missingMark = {});
    // A rule at index, or the fault that one is missing there.
    void expectRule(std::size_t index) const;

    // The fault at the first mark of the row at index.
    [[noreturn]] void failAt(std::size_t index, std::string_view message) const;
    // The fault just past the end of the last row.
    [[noreturn]] void failPastEnd(std::string_view message) const;

private:
    const std::vector<ContentLine>& m_lines;
    WordBuilder& m_words;
};

} // namespace veltrum::equation::detail
