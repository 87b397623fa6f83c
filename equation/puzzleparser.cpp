// Reads the lines of an equation puzzle into a CompiledPuzzle, or the first fault in them: the
// content lines are sorted out, their form chosen, and the form's reader does the rest.
#include "engine.h"
#include "equationtext.h"
#include "linechars.h"
#include "puzzlemodel.h"
#include "readers.h"
#include "wordbuilder.h"

#include "text/cp932chars.h"

namespace veltrum::equation {
namespace detail {

PuzzleForm formOfLines(const std::vector<ContentLine>& lines) {
    for (const ContentLine& line : lines) {
        if (isRule(line.chars)) {
            return PuzzleForm::LongMultiplication;
        }
    }
    if (lines.size() >= 2) {
        const Char* mark = lines[1].firstMark();
        if (mark != nullptr && mark->kind == Char::Times) {
            return PuzzleForm::LongMultiplication;
        }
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
    if (puzzle.rules.base < minBase || puzzle.rules.base > maxBase) {
        detail::fail(0, 0, text::baseOutOfRange);
    }
    std::vector<ContentLine> content;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& raw = lines[i];
        if (raw.size() > static_cast<std::size_t>(maxLineBytes)) {
            failLineTooLong(static_cast<int>(i) + 1, raw);
        }
        if (raw.empty() || raw.front() == '#') {
            continue;
        }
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
    }
    words.finish();
    detail::compileSearchPlan(puzzle);
}

} // namespace

ParseResult parsePuzzle(std::span<const std::string> lines, const Rules& rules) {
    auto puzzle = std::make_shared<CompiledPuzzle>();
    puzzle->rules = rules;
    try {
        readPuzzle(lines, *puzzle);
    } catch (const detail::Fault& fault) {
        return {std::nullopt, fault.error};
    }
    return {Puzzle(std::move(puzzle)), std::nullopt};
}

} // namespace veltrum::equation
