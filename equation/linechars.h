// The characters of a line of an equation puzzle, each folded as the addition reader folds a
// word and sorted by what it can be (a digit, a symbol, an operator, part of a rule), and the
// fault that stops a reader at a line and column.
#pragma once

#include "engine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum::equation::detail {

// Thrown inside the readers only; parsePuzzle turns it into its result.
struct Fault {
    ParseError error;
};

[[noreturn]] inline void fail(int line, int column, std::string_view message) {
    throw Fault{ParseError{line, column, std::string(message)}};
}

struct Char {
    enum Kind : std::uint8_t {
        Blank,
        Digit,
        Symbol,
        Hidden,
        Plus,
        Minus, // also a rule character
        Times,
        Divide,
        Equals,
        Open,
        Close,
        RuleOnly, // ─ ―: only in a rule
        Invalid,
    };
    Kind kind = Invalid;
    std::string folded; // the symbol's bytes for Symbol, the digit for Digit
    int column = 0;     // from 1, a double-byte character being one
    int place = 0;      // where it starts as printed, from 0: a double-byte character is two wide
    int width = 1;      // as printed: 2 for a double-byte character
};

std::vector<Char> splitChars(std::string_view line);

// The fault of a character that cannot stand in a word (kind Invalid): bytes that are no
// code page 932 character are named as such, by their values; a character that is one is
// named as no symbol.
[[noreturn]] void failNotASymbol(int line, const Char& c);

bool isBlankLine(const std::vector<Char>& chars);
// A line of − ─ ― and blanks only, at least one of them not blank.
bool isRule(const std::vector<Char>& chars);

// A line that is neither blank nor a comment.
struct ContentLine {
    int number = 0; // from 1, over the lines as given
    std::vector<Char> chars;

    // The first character that is not blank, or nullptr.
    const Char* firstMark() const;
    // The column of the first character that is not blank (1 for none).
    int firstColumn() const;
    // The column just past the line's end.
    int endColumn() const { return static_cast<int>(chars.size()) + 1; }
};

} // namespace veltrum::equation::detail
