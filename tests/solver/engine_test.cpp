/*
 * Runs small puzzles through solvePuzzle, countSolutions and forEachSolution and checks that the
 * three agree on counts, order and refusals. The solved list serves as the yardstick: the count
 * must equal its size, and the stream must repeat it entry by entry. Later tests vary the
 * EngineOptions, with linearTrial at 0 and at 200'000, and check what a limit, a callback that
 * returns false and a raised cancel flag do to the result.
 */
#include "solver/engine.h"

#include "text/messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrum {
namespace {

using Lines = std::vector<std::string>;

// The 14-row, 31-column grid whose sum can never be reached: a long search with no solution.
Lines fullGridWithoutSolution() {
    // Rows 1 to 13 add up to the number X under the first row, because the twelve others are 0.
    // The last row is the same 30 letters behind a 1, so it is worth 10^30 + X. The two differ by
    // 10^30 whatever digits the letters take.
    const std::string digits31 = "0ABCDEFGHIJABCDEFGHIJABCDEFGHIJ";
    Lines lines{digits31};
    lines.insert(lines.end(), 12, "0");
    lines.push_back("1" + digits31.substr(1));
    return lines;
}

struct Case {
    const char* name;
    Lines lines;
    std::int64_t count;
};

// The three ways in agree on every count, and the stream hands over the list's solutions in
// the list's order.
TEST(Engine, SolveCountAndStreamAgree) {
    // The last word is the sum of the others, so "1 2 4" fails as 1 + 2 is not 4. ABCDEFGHIJ + 0
    // holds for every order of the ten digits except those with A = 0, a leading zero: 10! - 9! =
    // 3265920.
    const std::vector<Case> cases{
        {"ABC", {"A B C"}, 32},
        {"SendMoreMoney", {"SEND MORE MONEY"}, 1},
        {"NoSolution", {"1 2 4"}, 0},
        {"TwoWordsOfTwo", {"AB CD EFG"}, 284},
        {"LongerThanTheLinearTrial", {"ABCDEFGHIJ 0 ABCDEFGHIJ"}, 3265920},
    };
    for (const Case& c : cases) {
        const SolveResult solved = solvePuzzle(c.lines);
        ASSERT_TRUE(solved.accepted()) << c.name;
        EXPECT_FALSE(solved.outOfMemory || solved.cancelled) << c.name;
        // Asserted rather than expected, because the stream's callback below reads this list by
        // index and would run past the end of a short one.
        ASSERT_EQ(solved.solutions.size(), static_cast<std::size_t>(c.count)) << c.name;

        // A limit of 0 means no limit, so limitReached stays false even for millions of solutions.
        const CountResult all = countSolutions(c.lines, 0);
        EXPECT_EQ(all.count, c.count) << c.name;
        EXPECT_FALSE(all.limitReached) << c.name;

        // With a limit of 2, ABC stops at 2 of its 32 and reports the limit, while SendMoreMoney
        // ends at 1 and NoSolution at 0 without reaching it.
        const CountResult two = countSolutions(c.lines, 2);
        EXPECT_EQ(two.count, std::min<std::int64_t>(c.count, 2)) << c.name;
        EXPECT_EQ(two.limitReached, c.count >= 2) << c.name;

        std::int64_t index = 0;
        bool sameAsList = true;
        const StreamResult streamed = forEachSolution(c.lines, [&](const FoundSolution& found) {
            // found.number starts at 1 and the list's index at 0. One flag gathers the outcome of
            // up to 3265920 comparisons, and after a first mismatch the && no longer reads the
            // list.
            sameAsList =
                sameAsList && found.number == index + 1 &&
                found.digits == solved.solutions.letterDigits(static_cast<std::size_t>(index));
            ++index;
            return true;
        });
        EXPECT_EQ(streamed.delivered, c.count) << c.name;
        EXPECT_TRUE(sameAsList) << c.name;
        EXPECT_FALSE(streamed.stoppedEarly) << c.name;
    }
}

// The single solution is 9567 + 1085 = 10652. The text is made from the grid kept in the result,
// so the caller needs no second read of the puzzle.
TEST(Engine, SolveResultRendersFromItsGrid) {
    const SolveResult solved = solvePuzzle(Lines{"SEND", "MORE", "MONEY"});
    ASSERT_EQ(solved.solutions.size(), 1u);
    EXPECT_EQ(renderSolution(solved.grid, solved.solutions, 0).rowText,
              (Lines{"9567", "1085", "10652"}));
}

// A rejected puzzle and a conversion error come back as values, from every call, and nothing
// is searched.
TEST(Engine, ReaderVerdictsAreValues) {
    const SolveResult tooFew = solvePuzzle(Lines{"A B"});
    EXPECT_EQ(tooFew.parseMessage, text::tooFewWords);
    EXPECT_FALSE(tooFew.accepted());
    EXPECT_TRUE(tooFew.solutions.empty());

    const Lines tilde{"A~ B C"}; // '~' is neither widened to a letter nor a digit
    const SolveResult solved = solvePuzzle(tilde);
    ASSERT_TRUE(solved.conversionError.has_value());
    EXPECT_EQ(solved.conversionError->offendingByte(), '~');
    // The two refusals stay apart: a conversion error leaves parseMessage empty, so a caller has
    // to look at both or ask accepted().
    EXPECT_EQ(solved.parseMessage, "");
    EXPECT_FALSE(solved.accepted());

    const CountResult counted = countSolutions(tilde, 2);
    ASSERT_TRUE(counted.conversionError.has_value());
    EXPECT_EQ(counted.count, 0);
    EXPECT_EQ(counted.nodesVisited, 0);

    int calls = 0;
    const StreamResult streamed = forEachSolution(tilde, [&](const FoundSolution&) {
        ++calls;
        return true;
    });
    EXPECT_TRUE(streamed.conversionError.has_value());
    EXPECT_EQ(calls, 0);

    // A to K are eleven letters, one more than there are digits.
    EXPECT_EQ(countSolutions(Lines{"A B C D E F G H I J K"}, 2).parseMessage, text::tooManyLetters);
}

// The callback returns true for calls 1 and 2 and false for call 3. The solution it refuses has
// already been handed over, so delivered is 3 and not 2.
TEST(Engine, CallbackCanStopTheStream) {
    int calls = 0;
    const StreamResult streamed =
        forEachSolution(Lines{"A B C"}, [&](const FoundSolution&) { return ++calls < 3; });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(streamed.delivered, 3);
    EXPECT_TRUE(streamed.stoppedEarly);
}

// Effort is the same from run to run, and a limit saves it.
TEST(Engine, NodesVisitedAreRepeatableAndALimitSavesThem) {
    const Lines lines{"AB CD EFG"};
    const CountResult first = countSolutions(lines, 0);
    const CountResult again = countSolutions(lines, 0);
    EXPECT_GT(first.nodesVisited, 0);
    EXPECT_EQ(first.nodesVisited, again.nodesVisited);
    // The saving must show at both settings of linearTrial. The puzzle has 284 solutions, so a
    // search that ends at the first has work left to skip.
    for (std::int64_t trial : {std::int64_t{0}, std::int64_t{200'000}}) {
        EngineOptions options;
        options.linearTrial = trial;
        const CountResult whole = countSolutions(lines, 0, options);
        const CountResult one = countSolutions(lines, 1, options);
        EXPECT_EQ(one.count, 1);
        EXPECT_TRUE(one.limitReached);
        EXPECT_LT(one.nodesVisited, whole.nodesVisited) << "trial " << trial;
    }
}

// A cancel is seen both between solutions and deep in a search that finds none.
TEST(Engine, CancelEndsEveryKindOfSearch) {
    // The flag is up before the search begins, so no solution may be counted. The options hold its
    // address, so the atomic has to outlive the calls that use them.
    std::atomic<bool> cancel{true};
    EngineOptions options;
    options.cancel = &cancel;
    for (std::int64_t trial : {std::int64_t{0}, std::int64_t{200'000}}) {
        options.linearTrial = trial;
        const CountResult many = countSolutions(Lines{"ABCDEFGHIJ 0 ABCDEFGHIJ"}, 0, options);
        EXPECT_TRUE(many.cancelled) << "trial " << trial;
        EXPECT_EQ(many.count, 0) << "trial " << trial;

        const CountResult none = countSolutions(fullGridWithoutSolution(), 0, options);
        EXPECT_TRUE(none.cancelled) << "trial " << trial;

        const SolveResult solved = solvePuzzle(Lines{"A B C"}, options);
        EXPECT_TRUE(solved.cancelled) << "trial " << trial;
        EXPECT_TRUE(solved.solutions.empty()) << "trial " << trial;
    }

    // Here the flag goes up in the middle of a search, from inside the callback. The callback
    // still returns true, so it is the flag that ends the stream. It must be seen before the next
    // delivery, which makes delivered exactly 1000, and stoppedEarly stays false because it
    // reports a callback's refusal.
    std::atomic<bool> later{false};
    options.cancel = &later;
    options.linearTrial = 0;
    const StreamResult streamed = forEachSolution(
        Lines{"ABCDEFGHIJ 0 ABCDEFGHIJ"},
        [&](const FoundSolution& found) {
            if (found.number == 1000) {
                later = true;
            }
            return true;
        },
        options);
    EXPECT_TRUE(streamed.cancelled);
    EXPECT_EQ(streamed.delivered, 1000);
    EXPECT_FALSE(streamed.stoppedEarly);
}

} // namespace
} // namespace veltrum
