// Fuzzes the equation parser and the renderers of what it accepts. The first byte picks the
// rules (the base, leading zeros allowed or not), the rest is split into lines.
//
// - The parser never throws: every input gives exactly one of a puzzle or a fault.
// - A fault names a line that holds text and a column within it (or one past its end), and
//   its message and text are whole code page 932.
// - An accepted puzzle has no more symbols than the base, and every symbol is one whole code
//   page 932 character.
// - A solution rendered in one go and by the line that only rewrites the digits that changed
//   are the same text.
#include "fuzzinput.h"

#include "codec/cp932utf8.h"
#include "equation/engine.h"
#include "text/cp932chars.h"

using namespace veltrum;

namespace {

// Characters as the parser counts them: a lead byte and the byte after it are one.
int characterCount(std::string_view line) {
    int count = 0;
    for (std::size_t i = 0; i < line.size(); ++count) {
        i += isLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size() ? 2 : 1;
    }
    return count;
}

void checkFault(const equation::ParseError& error, const std::vector<std::string>& lines) {
    VELTRUM_FUZZ_CHECK(!error.message.empty() && decodesAsCp932(error.message));
    VELTRUM_FUZZ_CHECK(decodesAsCp932(error.text()));
    if (error.line == 0) {
        VELTRUM_FUZZ_CHECK(error.column == 0);
        return;
    }
    VELTRUM_FUZZ_CHECK(error.line >= 1 && static_cast<std::size_t>(error.line) <= lines.size());
    const std::string& line = lines[static_cast<std::size_t>(error.line) - 1];
    VELTRUM_FUZZ_CHECK(!line.empty() && line.front() != '#');
    VELTRUM_FUZZ_CHECK(error.column >= 1 && error.column <= characterCount(line) + 1);
}

void checkPuzzle(const equation::Puzzle& puzzle, std::string_view seed) {
    const int base = puzzle.rules().base;
    VELTRUM_FUZZ_CHECK(puzzle.symbolCount() <= base);
    for (int s = 0; s < puzzle.symbolCount(); ++s) {
        const std::string& symbol = puzzle.symbolText(s);
        VELTRUM_FUZZ_CHECK(symbol.size() == 2 && decodesAsCp932(symbol));
    }
    for (int u = 0; u < puzzle.unknownCount(); ++u) {
        VELTRUM_FUZZ_CHECK(!puzzle.unknownName(u).empty());
    }

    // Two assignments drawn from the input; the second differs from the first in places.
    equation::Assignment digits(static_cast<std::size_t>(puzzle.unknownCount()));
    for (std::size_t u = 0; u < digits.size(); ++u) {
        const unsigned char byte =
            seed.empty() ? 0 : static_cast<unsigned char>(seed[u % seed.size()]);
        digits[u] = static_cast<std::uint8_t>(byte % base);
    }
    equation::SolutionLines incremental(puzzle);
    for (int round = 0; round < 2; ++round) {
        const std::string whole = equation::solutionLine(puzzle, digits);
        VELTRUM_FUZZ_CHECK(decodesAsCp932(whole));
        VELTRUM_FUZZ_CHECK(incremental.line(digits) == whole);
        for (const std::string& row : equation::solutionRows(puzzle, digits)) {
            VELTRUM_FUZZ_CHECK(decodesAsCp932(row));
        }
        for (std::size_t u = 0; u < digits.size(); u += 2) {
            digits[u] = static_cast<std::uint8_t>((digits[u] + 1 + u) % base);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // Bases 2 .. 36, now and then one out of range.
    const int pick = data[0] & 0x3F;
    const equation::Rules rules{.base = pick < 62 ? 2 + pick % 35 : (pick == 62 ? 1 : 37),
                                .allowLeadingZero = (data[0] & 0x40) != 0};
    const std::string_view text = fuzz::asText(data + 1, size - 1);
    const std::vector<std::string> lines = fuzz::splitLines(text);

    const equation::ParseResult parsed = equation::parsePuzzle(lines, rules);
    VELTRUM_FUZZ_CHECK(parsed.puzzle.has_value() != parsed.error.has_value());
    if (parsed.error) {
        checkFault(*parsed.error, lines);
    } else {
        checkPuzzle(*parsed.puzzle, text);
    }
    return 0;
}
