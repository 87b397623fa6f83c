// Whatever a solve ends with (solutions, none, a verdict, a conversion error, a stopped or
// failing callback), the list walks both ways over the same records, every record is a true
// solution, a stopped stream hands over the first of them, and solving again repeats it
// exactly.
#include "commands/solvecommand.h"
#include "commands/windowcommands.h"
#include "solver/engine.h"
#include "solver/puzzlereader.h"
#include "tests/support/fakewindow.h"
#include "tests/support/sjis.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

namespace veltrum {
namespace {

using testing::FakeWindow;
using testing::sjis;
using Lines = std::vector<std::string>;
using Solutions = std::vector<std::vector<std::string>>; // row texts of each record, in order

// Generates problem memos of every kind the reader meets, in code page 932.
class PuzzleGenerator {
public:
    explicit PuzzleGenerator(unsigned seed) : m_random(seed) {}

    Lines next() {
        switch (pick(0, 9)) {
        case 0:
            return tooFewWords();
        case 1:
            return withSymbols(pick(11, 13), 3, 4); // too many letters
        case 2:
            return badByte();
        case 3:
            return overLimits();
        case 4:
        case 5:
            return distinctLetters(); // few constraints: many solutions
        default:
            return withSymbols(pick(3, 7), pick(3, 6), 5);
        }
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }

    // Letters of several kinds: half- and full-width Latin (the same letter), kana, a symbol.
    std::string symbol(int index) const {
        static const Lines symbols{"A",        sjis("Ｂ"), "c", sjis("あ"), sjis("漢"), "+", "E",
                                   sjis("ｆ"), sjis("ア"), "#", "G",        sjis("ん"), "H"};
        return symbols[static_cast<std::size_t>(index)];
    }
    std::string digit() {
        const int d = pick(0, 9);
        return pick(0, 1) ? std::string(1, static_cast<char>('0' + d))
                          : sjis(std::string("０１２３４５６７８９").substr(3 * d, 3));
    }

    std::string word(int letters, int maxLength) {
        std::string word;
        for (int length = pick(1, maxLength); length > 0; --length) {
            word += pick(0, 6) == 0 ? digit() : symbol(pick(0, letters - 1));
        }
        return word;
    }

    // Words spread over lines, separated by blanks or full-width spaces, with annotation and
    // empty lines mixed in.
    Lines layOut(const Lines& words) {
        Lines lines;
        std::string line;
        for (const std::string& w : words) {
            if (!line.empty() && pick(0, 2) == 0) {
                lines.push_back(line);
                line.clear();
                if (pick(0, 4) == 0) {
                    lines.push_back(pick(0, 1) ? "" : "#" + w);
                }
            }
            line += (line.empty() ? "" : pick(0, 3) ? " " : sjis("　")) + w;
        }
        lines.push_back(line);
        return lines;
    }

    Lines withSymbols(int letters, int rows, int maxLength) {
        Lines words;
        for (int r = 0; r < rows; ++r) {
            words.push_back(word(letters, r + 1 == rows ? maxLength + 1 : maxLength));
        }
        return layOut(words);
    }
    Lines distinctLetters() {
        std::vector<int> order(13);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), m_random);
        Lines words;
        std::size_t next = 0;
        for (int rows = pick(3, 4), r = 0; r < rows; ++r) {
            std::string w;
            for (int length = pick(1, 2) + (r + 1 == rows); length > 0 && next < 10; --length) {
                w += symbol(order[next++]);
            }
            words.push_back(w.empty() ? digit() : w);
        }
        return layOut(words);
    }
    Lines tooFewWords() {
        Lines words(static_cast<std::size_t>(pick(0, 2)));
        for (auto& w : words) {
            w = word(4, 3);
        }
        return layOut(words);
    }
    Lines badByte() {
        Lines lines = withSymbols(3, 3, 3);
        const std::string bad[] = {"~", "\t", "\x7f", "\xb1", "\xfd"};
        lines.back() += bad[pick(0, 4)] + "A";
        return lines;
    }
    Lines overLimits() {
        switch (pick(0, 2)) {
        case 0:
            return Lines{std::string(32, 'A')}; // a line of 32 bytes
        case 1:
            return Lines(15, "A"); // fifteen lines
        default:
            return Lines{"A A A A A A A A", "A A A A A A A"}; // fifteen words
        }
    }

    std::mt19937 m_random;
};

// Decimal sum of digit texts of any length (an empty text is 0).
std::string addDecimal(const std::string& a, const std::string& b) {
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        sum.insert(sum.begin(), static_cast<char>('0' + (x + y + carry) % 10));
        carry = (x + y + carry) / 10;
    }
    return sum;
}
std::string withoutLeadingZeros(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// Every record is a true addition with distinct digits and no leading letter 0.
void expectTrueSolutions(const SolverState& state, const std::string& problem) {
    const PuzzleGrid& grid = state.grid;
    for (std::size_t i = 0; i < state.solutions.size(); ++i) {
        const LetterDigits digits = state.solutions.letterDigits(i);
        std::set<int> used;
        for (int letter = 1; letter <= grid.letterCount; ++letter) {
            ASSERT_TRUE(digits[letter] >= 0 && digits[letter] <= 9) << problem;
            used.insert(digits[letter]);
        }
        ASSERT_EQ(used.size(), static_cast<std::size_t>(grid.letterCount)) << problem;
        std::string total;
        for (int r = 0; r < grid.rowCount; ++r) {
            const GridRow& row = grid.rows[r];
            if (row.charCount > 0 && row.leadingCell() < 0) {
                ASSERT_NE(digits[-row.leadingCell()], 0) << problem << " solution " << i + 1;
            }
            if (r + 1 < grid.rowCount) {
                total = addDecimal(total, rowDigitText(row, digits));
            }
        }
        ASSERT_EQ(withoutLeadingZeros(total),
                  withoutLeadingZeros(rowDigitText(grid.rows[grid.rowCount - 1], digits)))
            << problem << " solution " << i + 1;
    }
}

// Walks the list from the first record forward and from the last one back; both walks must
// meet the same records, numbered 1 .. size(), and end on the list's ends.
Solutions walkBothWays(SolverState& state, const std::string& problem) {
    SolutionList& list = state.solutions;
    Solutions forward;
    if (list.goFirst()) {
        do {
            const SolutionRecord record = renderSolution(state.grid, list, list.currentIndex());
            EXPECT_EQ(record.number, static_cast<int>(forward.size()) + 1) << problem;
            forward.push_back(record.rowText);
        } while (list.goNext());
        EXPECT_TRUE(list.isLast()) << problem;
    }
    Solutions backward;
    if (list.goLast()) {
        do {
            backward.push_back(renderSolution(state.grid, list, list.currentIndex()).rowText);
        } while (list.goPrevious());
        EXPECT_TRUE(list.isFirst()) << problem;
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward) << problem;
    EXPECT_EQ(forward.size(), list.size()) << problem;
    list.goFirst(); // leave the view where the solve put it
    return forward;
}

struct Outcome {
    bool conversionError = false;
    Lines status; // Memo3
    Solutions solutions;
};

Outcome solve(SolverState& state, FakeWindow& window, const Lines& problem,
              const std::string& name) {
    window.memoLines(Memo::Memo1) = problem;
    Outcome outcome;
    try {
        Button1Click(state, window);
    } catch (const ConversionError&) {
        outcome.conversionError = true;
    }
    outcome.status = window.memoLines(Memo::Memo3);
    outcome.solutions = walkBothWays(state, name);
    if (!outcome.conversionError && state.parseMessage.empty()) {
        expectTrueSolutions(state, name);
    }
    return outcome;
}

// Streams the solutions, stopping after `limit` or throwing at the `limit`th: the stream hands
// over exactly the first solutions of the full solve, a throw passes out, and the next solve
// of the same lines is whole again.
void searchWithStops(const Lines& problem, const Solutions& all, int limit,
                     const std::string& name) {
    const std::size_t expected = std::min(all.size(), static_cast<std::size_t>(limit));
    for (bool fail : {false, true}) {
        Solutions streamed;
        const auto take = [&](const FoundSolution& found) {
            Lines rows;
            for (int r = 0; r < found.grid.rowCount; ++r) {
                rows.push_back(rowDigitText(found.grid.rows[r], found.digits));
            }
            streamed.push_back(rows);
            if (fail && found.number == limit) {
                throw std::bad_alloc();
            }
            return found.number < limit;
        };
        if (fail && all.size() >= static_cast<std::size_t>(limit)) {
            EXPECT_THROW(forEachSolution(problem, take), std::bad_alloc) << name;
        } else {
            const StreamResult result = forEachSolution(problem, take);
            EXPECT_EQ(static_cast<std::size_t>(result.delivered), expected) << name;
            EXPECT_EQ(result.stoppedEarly, all.size() >= static_cast<std::size_t>(limit)) << name;
        }
        ASSERT_EQ(streamed.size(), expected) << name;
        EXPECT_TRUE(std::equal(streamed.begin(), streamed.end(), all.begin())) << name;
        EXPECT_EQ(countSolutions(problem, 0).count, static_cast<std::int64_t>(all.size())) << name;
    }
}

std::string describe(const Lines& problem) {
    std::string text;
    for (const std::string& line : problem) {
        text += "[" + line + "]";
    }
    return text;
}

TEST(SolveInvariants, HoldOnGeneratedPuzzlesOfEveryOutcome) {
    PuzzleGenerator generator(20240605);
    int accepted = 0, rejected = 0, conversionErrors = 0, withMany = 0;
    for (int i = 0; i < 1000; ++i) {
        const Lines problem = generator.next();
        const std::string name = describe(problem);
        SolverState state;
        FakeWindow window;
        FormCreate(state, window);
        const Outcome first = solve(state, window, problem, name);
        const Outcome second = solve(state, window, problem, name);
        EXPECT_EQ(second.conversionError, first.conversionError) << name;
        EXPECT_EQ(second.status, first.status) << name;
        ASSERT_EQ(second.solutions, first.solutions) << name;

        if (first.conversionError) {
            ++conversionErrors;
        } else if (!state.parseMessage.empty()) {
            ++rejected;
        } else {
            ++accepted;
            withMany += first.solutions.size() >= 10;
            searchWithStops(problem, first.solutions, 1 + static_cast<int>(i % 7), name);
        }
    }
    // The generator must really reach every outcome, or the test proves less than it says.
    EXPECT_GT(accepted, 300);
    EXPECT_GT(withMany, 60);
    EXPECT_GT(rejected, 100);
    EXPECT_GT(conversionErrors, 40);
}

} // namespace
} // namespace veltrum
