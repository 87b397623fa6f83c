// Reads the lines of an equation puzzle into a CompiledPuzzle, or the first fault in them: the
// content lines are sorted out, their form chosen, and the form's reader does the rest.
#include "engine.h"
#include "equationtext.h"
#include "linechars.h"
#include "puzzlemodel.h"
#include "readers.h"
#include "wordbuilder.h"

#include "text/cp932chars.h"

#include <algorithm>
#include <iterator>

namespace veltrum::equation {
namespace detail {

namespace {

bool holds(const ContentLine& line, Char::Kind kind) {
    return std::any_of(line.chars.begin(), line.chars.end(),
                       [&](const Char& c) { return c.kind == kind; });
}

// A row of divisor ) dividend: one closing parenthesis with a number on each side of it.
bool isDivisorRow(const ContentLine& line) {
    int closes = 0;
    bool before = false;
    bool after = false;
    for (const Char& c : line.chars) {
        switch (c.kind) {
        case Char::Blank:
            break;
        case Char::Digit:
        case Char::Symbol:
        // The side is judged by the parentheses seen so far: in 12 ) 345 the 1 and 2 set before,
        // and 3, 4 and 5 set after.
        case Char::Hidden:
            (closes == 0 ? before : after) = true;
            break;
        case Char::Close:
            ++closes;
            break;
        // Any other mark, an operator for instance, rules the row out at once.
        default:
            return false;
        }
    }
    return closes == 1 && before && after;
}

// A divisor row among the first three, or a rule right under the first row (the quotient's),
// and no equation anywhere.
bool looksLikeDivision(const std::vector<ContentLine>& lines) {
    // This test comes first because an equals sign on any line outweighs both division shapes
    // below.
    if (std::any_of(lines.begin(), lines.end(),
                    [](const ContentLine& line) { return holds(line, Char::Equals); })) {
        return false;
    }
    if (lines.size() >= 2 && isRule(lines[1].chars)) {
        return true;
    }
    // The end is capped at the number of lines, so a puzzle of one or two lines is not read past
    // its end.
    return std::any_of(lines.begin(),
                       lines.begin() +
                           std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(lines.size()), 3),
                       isDivisorRow);
}

} // namespace

// The order of the tests decides between overlapping shapes. Division goes first, since a rule on
// the second line would otherwise be taken as a sign of one of the layouts below.
PuzzleForm formOfLines(const std::vector<ContentLine>& lines) {
    if (looksLikeDivision(lines)) {
        return PuzzleForm::LongDivision;
    }
    const auto rule = std::find_if(lines.begin(), lines.end(),
                                   [](const ContentLine& line) { return isRule(line.chars); });
    const Char* second = lines.size() >= 2 ? lines[1].firstMark() : nullptr;
    const bool times = second != nullptr && second->kind == Char::Times;
    // A rule on the first line has no row above it for std::prev to reach. A × leading the second
    // line settles on multiplication, even if a later row above the rule starts with + or −.
    if (rule != lines.end() && rule != lines.begin() && !times) {
        // The mark is read without a null test, which counts on this row having one; readPuzzle
        // leaves out blank lines before it calls here.
        const Char* sign = std::prev(rule)->firstMark();
        if (sign->kind == Char::Plus || sign->kind == Char::Minus) {
            return PuzzleForm::ColumnSum;
        }
    }
    if (rule != lines.end() || times) {
        return PuzzleForm::LongMultiplication;
    }
    return PuzzleForm::Equations;
}

} // namespace detail

namespace {

using detail::CompiledPuzzle;
using detail::ContentLine;

// A line past the size limit, named at its first character that does not fit.
[[noreturn]] void failLineTooLong(int line, std::string_view raw) {
    int column = 1;
    // The loop has no test for the end of the line: the caller must pass more than maxLineBytes
    // bytes. Columns count characters, not bytes, so if maxLineBytes - 1 single bytes are followed
    // by a pair, the pair ends one byte past the limit and column is maxLineBytes.
    for (std::size_t at = 0;; ++column) {
        const bool pair = isLeadByte(static_cast<unsigned char>(raw[at])) && at + 1 < raw.size();
        at += pair ? 2 : 1;
        if (at > static_cast<std::size_t>(maxLineBytes)) {
            break;
        }
    }
    detail::fail(line, column,
                 std::string(text::lineTooLongHead) + std::to_string(maxLineBytes) +
                     std::string(text::lineTooLongTail));
}

void readPuzzle(std::span<const std::string> lines, CompiledPuzzle& puzzle) {
    // This must precede compileSearchPlan, which divides by the base and multiplies by it until a
    // limit is passed: 0 would divide by zero and 1 would never end. Line and column 0 stand for a
    // fault tied to no place in the text.
    if (puzzle.rules.base < minBase || puzzle.rules.base > maxBase) {
        detail::fail(0, 0, text::baseOutOfRange);
    }
    std::vector<ContentLine> content;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& raw = lines[i];
        // The length is tested before the # is looked at, so an overlong comment line fails too.
        if (raw.size() > static_cast<std::size_t>(maxLineBytes)) {
            failLineTooLong(static_cast<int>(i) + 1, raw);
        }
        if (raw.empty() || raw.front() == '#') {
            continue;
        }
        // The number comes from the input index, so skipped lines still count and faults point at
        // the line as given.
        ContentLine line{static_cast<int>(i) + 1, detail::splitChars(raw)};
        if (!detail::isBlankLine(line.chars)) {
            content.push_back(std::move(line));
        }
    }
    if (content.empty()) {
        detail::fail(0, 0, text::noEquation);
    }
    detail::WordBuilder words(puzzle);
    puzzle.form = detail::formOfLines(content);
    switch (puzzle.form) {
    case PuzzleForm::Equations:
        detail::readEquationLines(content, words, puzzle);
        break;
    case PuzzleForm::LongMultiplication:
        detail::readLongMultiplication(content, words, puzzle);
        break;
    case PuzzleForm::LongDivision:
        detail::readLongDivision(content, words, puzzle);
        break;
    case PuzzleForm::ColumnSum:
        detail::readColumnSum(content, words, puzzle);
        break;
    }
    // The unknowns must be numbered before the plan is compiled, because compileSearchPlan sizes
    // its tables by their count and indexes them by cell.
    words.finish();
    detail::compileSearchPlan(puzzle);
}

} // namespace

ParseResult parsePuzzle(std::span<const std::string> lines, const Rules& rules) {
    auto puzzle = std::make_shared<CompiledPuzzle>();
    puzzle->rules = rules;
    try {
        // Only a Fault becomes a result, and the half-filled puzzle is then dropped; other
        // exceptions pass on to the caller.
        readPuzzle(lines, *puzzle);
    } catch (const detail::Fault& fault) {
        return {std::nullopt, fault.error};
    }
    return {Puzzle(std::move(puzzle)), std::nullopt};
}

} // namespace veltrum::equation
