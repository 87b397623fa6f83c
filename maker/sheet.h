// A computation laid out as a puzzle book prints it (筆算), every digit a cell that is either
// shown or hidden (□). The lines it renders are the equation engine's layouts: the column
// addition and subtraction, the long multiplication, the long division.
#pragma once

#include "maker/computation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veltrum::maker {

class Sheet {
public:
    explicit Sheet(const Computation& computation);

    const Computation& computation() const { return m_computation; }
    int cellCount() const { return static_cast<int>(m_digits.size()); }
    // The digit of cell i; cells are numbered in reading order (lines from the top, each from
    // the left), so they are the hidden digits □1, □2, ... of a puzzle that hides them all.
    int digit(int cell) const { return m_digits[static_cast<std::size_t>(cell)]; }
    // The line cell i stands on, from 0 over the lines render gives, and its column there in
    // double-byte places from 0.
    int lineOf(int cell) const { return m_places[static_cast<std::size_t>(cell)].line; }
    int columnOf(int cell) const { return m_places[static_cast<std::size_t>(cell)].column; }

    // The lines in code page 932, every place a double-byte character so that columns align
    // in a fixed-pitch font: a shown cell is its full-width digit, a hidden one □. `shown`
    // has one flag per cell. Leading blanks are full-width spaces; no line has trailing ones.
    std::vector<std::string> render(const std::vector<bool>& shown) const;

private:
    struct Place {
        int line;
        int column;
    };
    // One printed line: marks (signs, the rule, the division's bracket) at fixed places and
    // the digits of one number ending at a place.
    struct Line {
        std::vector<std::pair<int, std::string>> marks; // column, code page 932 character
        bool rule = false;                              // the whole line is a rule
        int ruleFrom = 0;
        int ruleTo = 0; // exclusive
    };
    void addNumber(std::uint64_t value, int lastColumn);
    void addMark(int column, std::string_view mark);
    void addRule(int from, int to);
    void newLine();
    void layAddition();
    void laySubtraction();
    void layMultiplication();
    void layDivision();

    Computation m_computation;
    std::vector<int> m_digits;
    std::vector<Place> m_places;
    std::vector<Line> m_lines;
};

} // namespace veltrum::maker
