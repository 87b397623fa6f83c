#include "equation/engine.h"
#include "tests/support/equationreference.h"
#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace veltrum::equation {
namespace {

using veltrum::testing::sjis;

Puzzle parsed(const std::vector<std::string>& utf8Lines, Rules rules = {}) {
    std::vector<std::string> lines;
    for (const auto& line : utf8Lines) {
        lines.push_back(sjis(line));
    }
    ParseResult result = parsePuzzle(lines, rules);
    if (result.error) {
        throw std::runtime_error("puzzle does not parse: " + result.error->text());
    }
    return *result.puzzle;
}

std::vector<std::string> allLines(const Puzzle& puzzle, const SearchOptions& options = {}) {
    std::vector<std::string> lines;
    forEachSolution(
        puzzle,
        [&](const FoundSolution& found) {
            lines.push_back(solutionLine(found.puzzle, found.digits));
            return true;
        },
        options);
    return lines;
}

struct KnownCase {
    const char* name;
    std::vector<std::string> lines;
    Rules rules;
    std::vector<std::string> solutions; // every solution line, in order (code page 932 = ASCII)
};

void PrintTo(const KnownCase& c, std::ostream* out) {
    *out << c.name;
}

class KnownAnswers : public ::testing::TestWithParam<KnownCase> {};

TEST_P(KnownAnswers, SolutionsInOrder) {
    const KnownCase& c = GetParam();
    const Puzzle puzzle = parsed(c.lines, c.rules);
    std::vector<std::string> expected;
    for (const auto& line : c.solutions) {
        expected.push_back(sjis(line));
    }
    EXPECT_EQ(allLines(puzzle), expected);
    EXPECT_EQ(countSolutions(puzzle, 0).count, static_cast<std::int64_t>(c.solutions.size()));

    // The same lines with only the changed digits written over the previous one, in order and
    // backwards.
    std::vector<Assignment> solutions;
    forEachSolution(puzzle, [&](const FoundSolution& found) {
        solutions.emplace_back(found.digits.begin(), found.digits.end());
        return true;
    });
    SolutionLines patched(puzzle, "\n");
    for (std::size_t i = 0; i < 2 * solutions.size(); ++i) {
        const std::size_t at = i < solutions.size() ? i : 2 * solutions.size() - 1 - i;
        ASSERT_EQ(patched.line(solutions[at]), expected[at] + "\n") << "solution " << at + 1;
    }

    // All of them made at once, after a line that left other digits showing.
    std::vector<std::uint8_t> rows;
    std::string joined;
    for (std::size_t i = 0; i < solutions.size(); ++i) {
        rows.insert(rows.end(), solutions[i].begin(), solutions[i].end());
        joined += expected[i] + "\n";
    }
    SolutionLines bulk(puzzle, "\n");
    if (!solutions.empty()) {
        bulk.line(solutions.back());
    }
    std::string made = "before ";
    bulk.appendLines(made, rows, solutions.size());
    EXPECT_EQ(made, "before " + joined);
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, KnownAnswers,
    ::testing::Values(
        KnownCase{"SendMoreMoney", {"SEND + MORE = MONEY"}, {}, {"9567 + 1085 = 10652"}},
        KnownCase{"FullWidthSubtraction",
                  {"ＳＩＸＴＹ − ＴＥＮ − ＴＥＮ ＝ ＦＯＲＴＹ"},
                  {},
                  {"31486 - 850 - 850 = 29786"}},
        // 6 = B × C, the symbols distinct from each other but free to equal the digit 6.
        KnownCase{"ExactDivision",
                  {"6 / B = C"},
                  {},
                  {"6 / 1 = 6", "6 / 2 = 3", "6 / 3 = 2", "6 / 6 = 1"}},
        KnownCase{"DivisionLeavingARemainder", {"7 ÷ 2 = C"}, {}, {}},
        KnownCase{"DivisionByZeroNeverHolds",
                  {"0 / A = 0"},
                  {10, true},
                  {"0 / 1 = 0", "0 / 2 = 0", "0 / 3 = 0", "0 / 4 = 0", "0 / 5 = 0", "0 / 6 = 0",
                   "0 / 7 = 0", "0 / 8 = 0", "0 / 9 = 0"}},
        KnownCase{
            "PrecedenceAndParentheses",
            {"(A + 1) * 2 = B + 2 * 3"},
            {},
            {"(3 + 1) * 2 = 2 + 2 * 3", "(5 + 1) * 2 = 6 + 2 * 3", "(6 + 1) * 2 = 8 + 2 * 3"}},
        KnownCase{"LeadingZeroAllowed", {"A + B = 1"}, {10, true}, {"0 + 1 = 1", "1 + 0 = 1"}},
        KnownCase{"LeadingZeroRefused", {"A + B = 1"}, {}, {}},
        KnownCase{"HiddenDigitMayBeZeroInsideAWord", {"□ + 1 = 1□"}, {}, {"9 + 1 = 10"}},
        KnownCase{"HiddenDigitNeverZeroAlone", {"□ + □ = 1"}, {}, {}},
        KnownCase{
            "HiddenDigitZeroWhenAllowed", {"□ + □ = 1"}, {10, true}, {"0 + 1 = 1", "1 + 0 = 1"}},
        KnownCase{"SymbolsBeforeHiddenDigitsInTheOrder",
                  {"A? = ?A", "A + 1 = B"},
                  {},
                  {"11 = 11 ; 1 + 1 = 2", "22 = 22 ; 2 + 1 = 3", "33 = 33 ; 3 + 1 = 4",
                   "44 = 44 ; 4 + 1 = 5", "55 = 55 ; 5 + 1 = 6", "66 = 66 ; 6 + 1 = 7",
                   "77 = 77 ; 7 + 1 = 8", "88 = 88 ; 8 + 1 = 9"}},
        KnownCase{"Base16DigitsAsLetters", {"F + 1 = A0"}, {16, true}, {"F + 1 = 10"}},
        KnownCase{"Base16",
                  {"A + A = 1E"},
                  {16, false},
                  {"8 + 8 = 10", "9 + 9 = 12", "A + A = 14", "B + B = 16", "C + C = 18",
                   "D + D = 1A", "E + E = 1C", "F + F = 1E"}},
        KnownCase{"LongMultiplicationLayout",
                  {"  1□3", "×  4□", "-----", "  □15", " 4□2", "-----", " 55□5"},
                  {},
                  {"123 ; × 45 ; 615 ; 492 ; 5535"}},
        // Four digits in five hidden, as a puzzle book prints it: each multiplier digit is
        // told only by the few shown digits of its partial product.
        KnownCase{"TwentyByTenDigitsMostlyHidden",
                  {"            ???8?????????????7??", "×                     ?16????7?1",
                   "--------------------------------", "            ???89???????????????",
                   "          ?????4????2??5??7???? ", "         1??62?0????7?????????  ",
                   "        ?????3??9?0??????????   ", "       ?????????????5???0???    ",
                   "      ??????7??????????87?0     ", "     ?4????9?96??25???????      ",
                   "    ??????92???9????70?6?       ", "    ?4????5???8???8?17??        ",
                   "  ???8?2????????9?5???6         ", "--------------------------------",
                   "  ????1??9??????4?37???????7????"},
                  {},
                  {"24089154938208861744 ; × 9166568761 ; 24089154938208861744 ; "
                   "144534929629253170464 ; 168624084567462032208 ; "
                   "192713239505670893952 ; 144534929629253170464 ; "
                   "120445774691044308720 ; 144534929629253170464 ; "
                   "144534929629253170464 ; 24089154938208861744 ; "
                   "216802394443879755696 ; 220814895135474237355918379184"}},
        KnownCase{"OneDigitMultiplierLayout",
                  {"1□", "× □", "--", "3□"},
                  {},
                  {"10 ; × 3 ; 30", "11 ; × 3 ; 33", "12 ; × 3 ; 36", "13 ; × 3 ; 39",
                   "15 ; × 2 ; 30", "16 ; × 2 ; 32", "17 ; × 2 ; 34", "18 ; × 2 ; 36",
                   "19 ; × 2 ; 38"}}));

TEST(EquationSearch, LayoutRowsShowTheFilledColumnLayout) {
    const Puzzle puzzle = parsed({"1□3", "×4□", "----", "□15", "4□2", "----", "55□5"});
    EXPECT_EQ(puzzle.form(), PuzzleForm::LongMultiplication);
    std::vector<std::vector<std::string>> rows;
    forEachSolution(puzzle, [&](const FoundSolution& found) {
        rows.push_back(solutionRows(puzzle, found.digits));
        return true;
    });
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::string> expected = {
        "  123",      //
        sjis("× 45"), //
        "-----",      //
        "  615",      //
        " 492",       //
        "-----",      //
        " 5535",
    };
    EXPECT_EQ(rows[0], expected);
}

// Each product under its quotient digit with a rule as wide as itself, each rest under the
// next product's end, the remainder under the dividend's: one column a digit, whatever the
// width of the typed characters.
TEST(EquationSearch, DivisionRowsShowTheFilledLayoutAlignedByItsColumns) {
    const Puzzle puzzle =
        parsed({"　　　　　２□", "　　　────", "□□）１３１６", "　　　　□□", "　　　　──",
                "　　　　□□□", "　　　　３□□", "　　　　───", "　　　　　　０"});
    ASSERT_EQ(puzzle.form(), PuzzleForm::LongDivision);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> lines;
    forEachSolution(puzzle, [&](const FoundSolution& found) {
        rows.push_back(solutionRows(puzzle, found.digits));
        lines.push_back(solutionLine(puzzle, found.digits));
        return true;
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(lines[0], "28 ; 47 ) 1316 ; 94 ; 376 ; 376 ; 0");
    const std::vector<std::string> expected = {
        "       28", //
        "     ----", //
        "47 ) 1316", //
        "      94",  //
        "      --",  //
        "      376", //
        "      376", //
        "      ---", //
        "        0",
    };
    EXPECT_EQ(rows[0], expected);
}

// More solutions than the search keeps at once: they must still come in order, each once,
// whether the search decides the symbols in that order (the digits cancel out), from the
// units up (it must sort them), or by a long division's own search (in no order at all, and
// rerun on parts of the key space when a part holds too many).
TEST(EquationSearch, ManySolutionsStreamInOrder) {
    const struct {
        std::vector<std::string> lines;
        std::int64_t count;
    } cases[] = {
        {{"ABCDEF - ABCDEF = 0"}, 9 * 9 * 8 * 7 * 6 * 5},
        {{"ABCDEF * A = ABCDEF * A"}, 9 * 9 * 8 * 7 * 6 * 5},
        // Every 3-digit divisor, digit and 3-digit remainder that give a 4-digit product and
        // dividend: counted by plain loops over the three.
        {{"　　　　　　　□", "□□□）□□□□", "　　　　□□□□", "　　　　────", "　　　　　□□□"},
         3109734},
    };
    for (const auto& c : cases) {
        const Puzzle puzzle = parsed(c.lines);
        std::int64_t count = 0;
        Assignment previous;
        bool ascending = true;
        const StreamResult result = forEachSolution(puzzle, [&](const FoundSolution& found) {
            Assignment current(found.digits.begin(), found.digits.end());
            ascending =
                ascending && (count == 0 || previous < current) && found.number == count + 1;
            previous = std::move(current);
            ++count;
            return true;
        });
        EXPECT_TRUE(ascending) << c.lines[0];
        EXPECT_EQ(count, c.count) << c.lines[0];
        EXPECT_EQ(result.delivered, count) << c.lines[0];
        EXPECT_EQ(countSolutions(puzzle, 0).count, count) << c.lines[0];
        EXPECT_FALSE(result.limitReached || result.stoppedEarly || result.cancelled) << c.lines[0];
    }
}

// Batches hold the same solutions as the one-by-one stream, numbered on from batch to batch,
// and the last stops exactly at the limit.
TEST(EquationSearch, BatchesAreTheStreamCutIntoPieces) {
    for (const char* line : {"ABCDE - ABCDE = 0", "ABCDE * A = ABCDE * A"}) {
        const Puzzle puzzle = parsed({line});
        std::vector<Assignment> single;
        forEachSolution(puzzle, [&](const FoundSolution& found) {
            single.emplace_back(found.digits.begin(), found.digits.end());
            return true;
        });
        for (const std::int64_t limit : {0, 1, 2500}) {
            SearchOptions options;
            options.limit = limit;
            std::vector<Assignment> batched;
            bool numbered = true;
            const StreamResult result = forEachSolutionBatch(
                puzzle,
                [&](const SolutionBatch& batch) {
                    numbered = numbered &&
                               batch.firstNumber == static_cast<std::int64_t>(batched.size()) + 1;
                    for (std::size_t i = 0; i < batch.size; ++i) {
                        batched.emplace_back(batch[i].begin(), batch[i].end());
                    }
                    return true;
                },
                options);
            const std::size_t expected =
                limit == 0 ? single.size() : static_cast<std::size_t>(limit);
            EXPECT_TRUE(numbered) << line << " limit " << limit;
            EXPECT_EQ(batched, std::vector<Assignment>(single.begin(), single.begin() + expected))
                << line << " limit " << limit;
            EXPECT_EQ(result.delivered, static_cast<std::int64_t>(expected));
            EXPECT_EQ(result.limitReached, limit > 0);
        }
    }
}

TEST(EquationSearch, LimitStopAndCancel) {
    const Puzzle puzzle = parsed({"ABCDE - ABCDE = 0"});
    const auto all = veltrum::testing::referenceSolutions(puzzle);

    SearchOptions limited;
    limited.limit = 3;
    std::vector<Assignment> firstThree;
    const StreamResult stream = forEachSolution(
        puzzle,
        [&](const FoundSolution& found) {
            firstThree.emplace_back(found.digits.begin(), found.digits.end());
            return true;
        },
        limited);
    EXPECT_TRUE(stream.limitReached);
    EXPECT_EQ(firstThree, std::vector<Assignment>(all.begin(), all.begin() + 3));
    const CountResult three = countSolutions(puzzle, 3);
    EXPECT_EQ(three.count, 3);
    EXPECT_TRUE(three.limitReached);

    int calls = 0;
    const StreamResult stopped =
        forEachSolution(puzzle, [&](const FoundSolution&) { return ++calls < 2; });
    EXPECT_TRUE(stopped.stoppedEarly);
    EXPECT_EQ(stopped.delivered, 2);

    std::atomic<bool> cancel{true};
    SearchOptions cancelled;
    cancelled.cancel = &cancel;
    EXPECT_TRUE(forEachSolution(
                    puzzle, [](const FoundSolution&) { return true; }, cancelled)
                    .cancelled);
    EXPECT_TRUE(countSolutions(puzzle, 0, cancelled).cancelled);
}

TEST(EquationSearch, ProgressRisesToOne) {
    const Puzzle puzzle = parsed({"ABCDEFG - ABCDEFG = 0"});
    std::vector<double> fractions;
    SearchOptions options;
    options.progress = [&](const Progress& progress) { fractions.push_back(progress.fraction); };
    forEachSolution(
        puzzle, [](const FoundSolution&) { return true; }, options);
    ASSERT_FALSE(fractions.empty());
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_EQ(fractions.back(), 1.0);
}

// Two 21-digit words that differ in their top and bottom columns only: the top digits decide
// most of the puzzle, the units are searched first. Its solutions are known in closed form
// (B = 5, the first □ = C, the second = G + 9 with no carry, every symbol a digit of its own),
// which lists them in order here by plain enumeration. The engine must list the same, in the
// same order, without searching the units below every top digit that cannot be.
TEST(EquationSearch, LongWordsDecidedAtTheTopListInOrder) {
    const std::string line = "AB?CDECFBEGCHIJFIEEDG + 9 = A5CCDECFBEGCHIJFIEED?";
    constexpr int symbols = 10; // A B C D E F G H I J, then the two □
    struct Case {
        int base;
        std::size_t first; // solutions compared; 0: all, and their count too
    };
    for (const Case c : {Case{10, 0}, Case{14, 3000}, Case{16, 3000}, Case{33, 3000}}) {
        const int base = c.base;
        std::vector<Assignment> expected;
        Assignment digits(symbols + 2, 0);
        std::uint64_t used = 0;
        const auto enumerate = [&](const auto& self, int symbol) -> void {
            if (expected.size() == c.first && c.first > 0) {
                return;
            }
            if (symbol == symbols) {
                digits[symbols] = digits[2];         // □1 = C
                digits[symbols + 1] = digits[6] + 9; // □2 = G + 9
                expected.push_back(digits);
                return;
            }
            for (int d = 0; d < base; ++d) {
                if (((used >> d) & 1) != 0 || (symbol == 1 && d != 5) ||
                    (symbol == 6 && d > base - 10)) {
                    continue;
                }
                digits[static_cast<std::size_t>(symbol)] = static_cast<std::uint8_t>(d);
                used |= 1ULL << d;
                self(self, symbol + 1);
                used &= ~(1ULL << d);
            }
        };
        enumerate(enumerate, 0);
        const Puzzle puzzle = parsed({line}, {.base = base, .allowLeadingZero = true});
        std::vector<Assignment> listed;
        SearchOptions options;
        options.limit = static_cast<std::int64_t>(c.first);
        forEachSolution(
            puzzle,
            [&](const FoundSolution& found) {
                listed.emplace_back(found.digits.begin(), found.digits.end());
                return true;
            },
            options);
        EXPECT_EQ(listed, expected) << "base " << base;
        if (c.first == 0) {
            EXPECT_EQ(countSolutions(puzzle, 0).count, static_cast<std::int64_t>(expected.size()))
                << "base " << base;
        }
    }
}

} // namespace
} // namespace veltrum::equation
