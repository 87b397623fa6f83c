/*
 * Checks the column search and the engine around it from two sides: fixed puzzles with known
 * answers, and generated ones compared with a separate reference search. The order of the
 * solutions is part of what is tested, so lists are compared position by position and not as sets.
 * Puzzles run through solvePuzzle from their text, while the tests of single parts read a
 * PuzzleGrid first and hand it to the function under test. The last test solves a whole data file
 * and counts its puzzles.
 */
#include "solver/columnsearch.h"

#include "solver/engine.h"
#include "solver/puzzlereader.h"
#include "tests/support/referencesearch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace veltrum {
namespace {

using Rows = std::vector<std::string>;

// Keeps the grid beside the list because rendering a solution needs both; row() gives one string
// per puzzle row, such as {"1", "2", "3"} for A + B = C.
struct Solved {
    PuzzleGrid grid;
    SolutionList list;
    std::string message;
    Rows row(std::size_t index) const { return renderSolution(grid, list, index).rowText; }
};

Solved solve(const std::vector<std::string>& lines) {
    SolveResult result = solvePuzzle(lines);
    return Solved{std::move(result.grid), std::move(result.solutions), result.parseMessage};
}

// An empty `second` or `last` means that row is not checked. `first` is always compared unless
// `count` is 0, so a new case with solutions must fill it in.
struct KnownAnswer {
    const char* name;
    std::vector<std::string> lines;
    int count;
    Rows first;
    Rows second;
    Rows last;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const KnownAnswer& c, std::ostream* out) {
    *out << c.name;
}

class SearchKnownAnswers : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(SearchKnownAnswers, CountFirstAndLast) {
    const KnownAnswer& c = GetParam();
    const Solved solved = solve(c.lines);
    ASSERT_EQ(solved.message, "");
    ASSERT_EQ(solved.list.size(), static_cast<std::size_t>(c.count));
    // Without solutions there is no row 0 to render.
    if (c.count == 0) {
        return;
    }
    EXPECT_EQ(solved.row(0), c.first);
    if (!c.second.empty()) {
        EXPECT_EQ(solved.row(1), c.second);
    }
    if (!c.last.empty()) {
        EXPECT_EQ(solved.row(solved.list.size() - 1), c.last);
    }
}

// The counts can be checked by hand. A + B = C has 36 ordered pairs of non-zero digits with a sum
// up to 9, less the 4 with A = B, which leaves 32. Ten different letters give 10! - 9! =
// 3,265,920, since A may not be 0. The expected rows also fix the order: in AB + CD = EFG, 42 + 63
// comes before 62 + 43 because the units are the same and the tens letter A then counts up from 4
// to 6.
INSTANTIATE_TEST_SUITE_P(
    Puzzles, SearchKnownAnswers,
    ::testing::Values(
        KnownAnswer{"ABC", {"A B C"}, 32, {"1", "2", "3"}, {"1", "3", "4"}, {"8", "1", "9"}},
        KnownAnswer{"SendMoreMoney", {"SEND MORE MONEY"}, 1, {"9567", "1085", "10652"}, {}, {}},
        KnownAnswer{"DigitsTrue", {"1 2 3"}, 1, {"1", "2", "3"}, {}, {}},
        KnownAnswer{"DigitsFalse", {"1 2 4"}, 0, {}, {}, {}},
        KnownAnswer{"SameLetterSameDigit", {"A A B"}, 4, {"1", "1", "2"}, {}, {"4", "4", "8"}},
        KnownAnswer{"OneLetterWordIsNeverZero", {"X Y X"}, 0, {}, {}, {}},
        KnownAnswer{"PlainDigitDoesNotTakeItsDigit", {"AB 1 AC"}, 64, {"20", "1", "21"}, {}, {}},
        KnownAnswer{"PlainZeroMayLead", {"0A B C"}, 32, {"01", "2", "3"}, {}, {}},
        KnownAnswer{"ShortSumDemandsZero", {"AB C D"}, 0, {}, {}, {}},
        KnownAnswer{"SumTakesFinalCarry", {"A B CD"}, 30, {"2", "8", "10"}, {}, {}},
        // Weights too large for the linear search's 32-bit table of the lightest letters.
        KnownAnswer{"OnlyHeavyLetters",
                    {"A0000000000", "B0000000000", "C0000000000"},
                    32,
                    {"10000000000", "20000000000", "30000000000"},
                    {},
                    {"80000000000", "10000000000", "90000000000"}},
        KnownAnswer{"OrderByDecidingCells",
                    {"AB CD EFG"},
                    284,
                    {"42", "63", "105"},
                    {"62", "43", "105"},
                    {}},
        KnownAnswer{"AllRowsEmpty", {" ", " ", " "}, 1, {"", "", ""}, {}, {}},
        KnownAnswer{"AllPermutationsButLeadingZero",
                    {"ABCDEFGHIJ 0 ABCDEFGHIJ"},
                    3265920,
                    {"9876543210", "0", "9876543210"},
                    {"8976543210", "0", "8976543210"},
                    {"1023456789", "0", "1023456789"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Random small puzzles: the fast search must give the reference's solutions in its order.
TEST(ColumnSearch, MatchesTheReferenceSearchOnGeneratedPuzzles) {
    // The fixed seed repeats the same puzzles on each run with one standard library; another
    // library may draw others, as the algorithm of uniform_int_distribution is not prescribed.
    std::mt19937 random(20261215);
    const std::string alphabet = "ABCDEFGH01";
    for (int puzzle = 0; puzzle < 3000; ++puzzle) {
        const int rows = std::uniform_int_distribution(3, 7)(random);
        std::vector<std::string> lines; // one word a line; " " makes an empty row
        for (int r = 0; r < rows; ++r) {
            // Only the last row, the sum, needs at least one character; an addend of length 0
            // becomes an empty row.
            const int length = std::uniform_int_distribution(r + 1 == rows ? 1 : 0, 4)(random);
            std::string word;
            for (int i = 0; i < length; ++i) {
                word += alphabet[random() % alphabet.size()];
            }
            lines.push_back(word.empty() ? " " : word);
        }
        // Serves only as the label in failure messages, with "|" closing each row so that empty
        // ones show.
        std::string line;
        for (const std::string& word : lines) {
            line += word + "|";
        }
        PuzzleGrid grid;
        std::string message;
        readPuzzle(lines, grid, message);
        // Drawn text that the reader rejects has no solutions to compare.
        if (!message.empty()) {
            continue;
        }
        const auto expected = testing::ReferenceSearch(grid).run();
        // Both strategies, and the hand-over between them, must give the reference's list.
        for (std::int64_t trial : {std::int64_t{0}, std::int64_t{50}, std::int64_t{1'000'000}}) {
            const SolutionList list = solvePuzzle(lines, EngineOptions{trial}).solutions;
            // Must come before the loop, which indexes both lists with the same i.
            ASSERT_EQ(list.size(), expected.size()) << line << " trial " << trial;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const LetterDigits digits = list.letterDigits(i);
                // Letters are numbered from 1. The numbers come from the grid read above, so
                // solvePuzzle has to number the letters of the same lines alike.
                for (int letter = 1; letter <= grid.letterCount; ++letter) {
                    ASSERT_EQ(digits[letter], expected[i][letter])
                        << line << " trial " << trial << " solution " << i + 1;
                }
            }
        }
        // A count up to a limit stops there, whichever order it finds them in.
        const CountResult two = countSolutions(lines, 2);
        EXPECT_EQ(two.count, std::min<std::int64_t>(2, static_cast<std::int64_t>(expected.size())))
            << line;
        // Reaching the limit is enough, even when nothing lies beyond it: a puzzle with exactly 2
        // solutions reports true, one with a single solution gives count 1 and false.
        EXPECT_EQ(two.limitReached, expected.size() >= 2) << line;
    }
}

// The expected array is indexed by letter number, so entry 0 stands for no letter and A to F take
// 1 to 6; entries 7 to 10 stay 0 because the puzzle has only six letters.
TEST(ColumnSearch, LeadingLettersOfEveryWordHaveMinimumOne) {
    PuzzleGrid grid;
    std::string message;
    const std::vector<std::string> lines{"AB 0C D  EF"};
    readPuzzle(lines, grid, message);
    // A B C D E F: A, D and E lead words; C follows a plain 0.
    EXPECT_EQ(letterMinima(grid), (LetterMinima{0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0}));
}

TEST(ColumnSearch, SinkCanStopTheSearch) {
    PuzzleGrid grid;
    std::string message;
    const std::vector<std::string> lines{"A B C"};
    readPuzzle(lines, grid, message);
    struct FirstThree : SolutionSink {
        int taken = 0;
        // Returns true for the first two solutions and false for the third, which asks the search
        // to end. A search that ignored the answer would push `taken` on to all 32 solutions of A
        // + B = C.
        bool take(std::span<const int>) override { return ++taken < 3; }
    } sink;
    const LetterMinima minima = letterMinima(grid);
    SearchStats stats;
    searchSolutions(grid, minima, sink, SearchOptions{}, stats);
    EXPECT_EQ(sink.taken, 3);
}

// The real-world collection: every puzzle there has exactly one solution.
TEST(ColumnSearch, EveryPuzzleOfTheCollectionHasExactlyOneSolution) {
    std::ifstream file(VELTRUM_TEST_DATA_DIR "/cryptator-additions.txt");
    // Stops here when the file is absent, so that the failure names the path and not just a wrong
    // count at the end.
    ASSERT_TRUE(file) << "cannot read " VELTRUM_TEST_DATA_DIR "/cryptator-additions.txt";
    std::string line;
    int puzzles = 0;
    while (std::getline(file, line)) {
        // One word a line: some puzzles are longer than a problem line may be.
        std::vector<std::string> words;
        std::istringstream split(line);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        const Solved solved = solve(words);
        ASSERT_EQ(solved.message, "") << line;
        ASSERT_EQ(solved.list.size(), 1u) << line;
        ++puzzles;
    }
    // Guards against a shortened file or a loop that ends early, either of which would pass the
    // checks above; the number has to change along with the data file.
    EXPECT_EQ(puzzles, 20158);
}

} // namespace
} // namespace veltrum
