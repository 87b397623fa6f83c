/*
 * Drives the window's button handlers through a fake window and checks what each click leaves in
 * the memos, the button states and the solution list. The fixture runs FormCreate first, so every
 * test starts from an opened window; solve() then writes a problem into Memo1 and clicks Button1.
 * The handlers share one SolverState, so a navigation, clear or exit click works on the list that
 * the last solve left there.
 */
#include "commands/solvecommand.h"

#include "commands/solutionview.h"
#include "commands/windowcommands.h"
#include "solver/puzzlereader.h"
#include "tests/support/fakewindow.h"
#include "tests/support/sjis.h"
#include "text/messages.h"

#include <gtest/gtest.h>

namespace veltrum {
namespace {

using testing::FakeWindow;
using testing::sjis;
using Lines = std::vector<std::string>;

class SolveCommand : public ::testing::Test {
protected:
    void SetUp() override { FormCreate(state, window); }

    void solve(const Lines& problem) {
        window.memoLines(Memo::Memo1) = problem;
        Button1Click(state, window);
    }
    const Lines& memo(Memo m) { return window.memoLines(m); }

    SolverState state;
    FakeWindow window;
};

TEST_F(SolveCommand, WindowOpensWithOnlyTheCommandButtonsEnabled) {
    // One digit for each button from Button1 to Button10, 1 meaning enabled: navigation (4 to 7)
    // and Button10 start off.
    EXPECT_EQ(window.buttonStates(), "1110000110");
    EXPECT_EQ(window.outputMode, WriteMode::Append);
    for (const auto& lines : window.memos) {
        EXPECT_TRUE(lines.empty());
    }
}

struct StatusCase {
    const char* name;
    Lines problem;
    std::string first;
    // A view, so it needs text that outlives the test run; first is an owned string because the
    // cases build it with sjis().
    std::string_view second;
    std::string buttons;
    Lines view;
};

void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

class SolveStatus : public SolveCommand, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(SolveStatus, LeavesStatusLinesViewAndButtons) {
    const StatusCase& c = GetParam();
    solve(c.problem);
    // Compares the whole memo, so a leftover line fails too. The extra parentheses keep the
    // preprocessor from splitting the macro's arguments at the comma inside the braces.
    EXPECT_EQ(memo(Memo::Memo3), (Lines{c.first, std::string(c.second)}));
    EXPECT_EQ(window.buttonStates(), c.buttons);
    EXPECT_EQ(memo(Memo::Memo2), c.view);
}

// In the views the plus sign stands before the last addend only, and the rule is two dashes longer
// than the longest number: 10652 has five digits, so seven dashes. A + B = C with different
// nonzero digits has 32 solutions, the first being 1 + 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SolveStatus,
    ::testing::Values(
        StatusCase{"EmptyMemo", {}, sjis("解はありません。"), text::tooFewWords, "1110000111", {}},
        StatusCase{"ElevenLetters",
                   {"ABCDEF GHIJK L"},
                   sjis("解はありません。"),
                   text::tooManyLetters,
                   "1110000111",
                   {}},
        StatusCase{"NoSolution", {"1 2 4"}, sjis("解はありません。"), "", "1110000111", {}},
        StatusCase{"Unique",
                   {"SEND MORE MONEY"},
                   sjis("一意解です。"),
                   "",
                   "1110000111",
                   {"9567", "+ 1085", "-------", "10652"}},
        StatusCase{"Many",
                   {"A B C"},
                   "32" + sjis("個の解があります。"),
                   "",
                   "1110011111",
                   {"1", "+ 2", "---", "3"}},
        StatusCase{"FourRowsAndAShortRow",
                   {"12 3 1 16"},
                   sjis("一意解です。"),
                   "",
                   "1110000111",
                   {"12", "3", "+ 1", "----", "16"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolveCommand, ChangesButtonsInTheDocumentedOrder) {
    // Drops the entries from opening the window, so that the log holds only what the solve does.
    window.buttonLog.clear();
    solve({"A B C"});
    using B = Button;
    // The log also keeps calls that change nothing, such as the second false for Button10. All ten
    // buttons go off first, then the opening state 1110000110 returns, and only after that do
    // Button10 and the forward pair 6 and 7 come on.
    const std::vector<std::pair<Button, bool>> expected{
        {B::Button4, false}, {B::Button5, false},  {B::Button6, false}, {B::Button7, false},
        {B::Button1, false}, {B::Button2, false},  {B::Button3, false}, {B::Button8, false},
        {B::Button9, false}, {B::Button10, false}, {B::Button1, true},  {B::Button2, true},
        {B::Button3, true},  {B::Button8, true},   {B::Button9, true},  {B::Button10, false},
        {B::Button10, true}, {B::Button4, false},  {B::Button5, false}, {B::Button6, true},
        {B::Button7, true}};
    EXPECT_EQ(window.buttonLog, expected);
}

TEST_F(SolveCommand, NavigationFollowsThePosition) {
    solve({"A A B"}); // 4 solutions
    struct Step {
        void (*click)(SolverState&, WindowOperations&);
        const char* number;
        const char* navigation;
    };
    // Stepping past either end stays put: Button6 at 4 gives 4 again, and Button5 at 1 gives 1.
    const Step steps[] = {
        {Button6Click, "2", "1111"}, {Button7Click, "4", "1100"}, {Button6Click, "4", "1100"},
        {Button5Click, "3", "1111"}, {Button4Click, "1", "0011"}, {Button5Click, "1", "0011"},
    };
    for (const Step& step : steps) {
        step.click(state, window);
        EXPECT_EQ(memo(Memo::Memo4), Lines{step.number});
        EXPECT_EQ(memo(Memo::Memo6), Lines{"4"});
        // Picks Button4 to Button7: the back pair is off at the first solution, the forward pair
        // at the last.
        EXPECT_EQ(window.buttonStates().substr(3, 4), step.navigation) << step.number;
    }
    Button7Click(state, window);
    EXPECT_EQ(memo(Memo::Memo2), (Lines{"4", "+ 4", "---", "8"}));
}

TEST_F(SolveCommand, SolvingAgainStartsAFreshList) {
    solve({"A B C"});
    // Moves to solution 32, a position the next list of four does not have, so a position carried
    // over would show in Memo4.
    Button7Click(state, window);
    solve({"A A B"});
    EXPECT_EQ(state.solutions.size(), 4u);
    EXPECT_EQ(memo(Memo::Memo4), Lines{"1"});
    EXPECT_EQ(memo(Memo::Memo6), Lines{"4"});
}

TEST_F(SolveCommand, ConversionErrorPassesOutWithTheWindowUsable) {
    solve({"A B C"});
    window.memoLines(Memo::Memo1) = {"A B~ C"};
    // The exception leaves the handler, yet the buttons must be back in their opening state and
    // the previous result gone, or an old sum would stand beside the new problem.
    EXPECT_THROW(Button1Click(state, window), ConversionError);
    EXPECT_EQ(window.buttonStates(), "1110000110");
    EXPECT_TRUE(memo(Memo::Memo3).empty());
    EXPECT_TRUE(memo(Memo::Memo2).empty());
    solve({"SEND MORE MONEY"});
    EXPECT_EQ(memo(Memo::Memo3).front(), sjis("一意解です。"));
}

TEST_F(SolveCommand, ClearEmptiesTheMemosAndLeavesNavigationInert) {
    solve({"A B C"});
    Button6Click(state, window);
    window.memoLines(Memo::Memo5) = {"#note"};
    Button2Click(state, window);
    for (const auto& lines : window.memos) {
        EXPECT_TRUE(lines.empty());
    }
    // Clearing leaves the navigation buttons on, so their handlers must do nothing when clicked,
    // as the loop below checks.
    EXPECT_EQ(window.buttonStates(), "1111111110");
    EXPECT_EQ(window.focused, Memo::Memo1);
    for (auto click : {Button4Click, Button5Click, Button6Click, Button7Click}) {
        click(state, window);
    }
    EXPECT_TRUE(memo(Memo::Memo2).empty());
    EXPECT_TRUE(memo(Memo::Memo4).empty());
}

TEST_F(SolveCommand, ExitButtonReleasesTheListAndClosesTheWindow) {
    solve({"A B C"});
    Button3Click(state, window);
    EXPECT_TRUE(window.closed);
    EXPECT_TRUE(state.solutions.empty());
}

} // namespace
} // namespace veltrum
