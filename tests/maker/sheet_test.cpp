// The sheets as a puzzle book prints them, read back by the equation engine.
#include "codec/cp932utf8.h"
#include "equation/engine.h"
#include "maker/sheet.h"

#include <gtest/gtest.h>

namespace veltrum::maker {
namespace {

// Every line gets a newline, the last one too, so the expected texts below must also end in one.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += decodeCp932(line) + "\n";
    }
    return text;
}

// A text that cannot be read marks the test as failed and yields an empty Computation, so the
// caller still gets a value.
Computation read(const char* text) {
    const ReadComputation read = readComputation(encodeCp932(text).bytes);
    EXPECT_TRUE(read.computation) << text;
    return read.computation.value_or(Computation{});
}

// One flag for each cell, in the order of the cell numbers, as render() takes them.
std::vector<bool> all(const Sheet& sheet, bool shown) {
    return std::vector<bool>(static_cast<std::size_t>(sheet.cellCount()), shown);
}

struct Layout {
    const char* computation;
    const char* printed;
};

class SheetLayout : public testing::TestWithParam<Layout> {};

TEST_P(SheetLayout, PrintsEveryRowAlignedByColumn) {
    const Sheet sheet(read(GetParam().computation));
    EXPECT_EQ(joined(sheet.render(all(sheet, true))), GetParam().printed);
}

// In 1000 / 7 each step brings down one digit: 10 - 7 leaves 3, 30 - 28 leaves 2, 20 - 14 leaves
// 6, the remainder. In 123 × 45 the row 492 is 123 × 4, set one column left because the 4 counts
// tens. With a one-digit multiplier, as in 7 * 8, the product follows at once without partial
// products.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SheetLayout,
    testing::Values(
        // A zero in the quotient brings down one more digit and prints no product.
        Layout{"12128316 ÷ 124", "　　　　　　　９７８０９\n"
                                 "　　　　────────\n"
                                 "１２４）１２１２８３１６\n"
                                 "　　　　１１１６\n"
                                 "　　　　────\n"
                                 "　　　　　　９６８\n"
                                 "　　　　　　８６８\n"
                                 "　　　　　　───\n"
                                 "　　　　　　１００３\n"
                                 "　　　　　　　９９２\n"
                                 "　　　　　　　───\n"
                                 "　　　　　　　　１１１６\n"
                                 "　　　　　　　　１１１６\n"
                                 "　　　　　　　　────\n"
                                 "　　　　　　　　　　　０\n"},
        Layout{"1000 / 7", "　　　１４２\n"
                           "　　────\n"
                           "７）１０００\n"
                           "　　　７\n"
                           "　　　─\n"
                           "　　　３０\n"
                           "　　　２８\n"
                           "　　　──\n"
                           "　　　　２０\n"
                           "　　　　１４\n"
                           "　　　　──\n"
                           "　　　　　６\n"},
        Layout{"123 × 45", "　１２３\n"
                           "　×４５\n"
                           "────\n"
                           "　６１５\n"
                           "４９２\n"
                           "────\n"
                           "５５３５\n"},
        Layout{"7 * 8", "　７\n×８\n──\n５６\n"},
        Layout{"123+456+789", "　１２３\n　４５６\n＋７８９\n────\n１３６８\n"},
        Layout{"500-123", "　５００\n－１２３\n────\n　３７７\n"}));

TEST(Sheet, NumbersCellsInReadingOrderAndHidesThemAsBoxes) {
    const Sheet sheet(read("123 × 45"));
    // The sum goes row by row: 123, 45, 615, 492, 5535. Only digits are cells; signs, blanks and
    // rules are not, so the 15 cells run from 0 to 14.
    ASSERT_EQ(sheet.cellCount(), 3 + 2 + 3 + 3 + 4);
    std::vector<bool> shown = all(sheet, false);
    shown[1] = true;  // the multiplicand's 2
    shown[14] = true; // the product's last 5
    EXPECT_EQ(joined(sheet.render(shown)), "　□２□\n"
                                           "　×□□\n"
                                           "────\n"
                                           "　□□□\n"
                                           "□□□\n"
                                           "────\n"
                                           "□□□５\n");
    // Lines and columns count from 0, and here the rules and blanks do count: the product is the
    // seventh printed line, and its last digit stands in the fourth column.
    EXPECT_EQ(sheet.lineOf(14), 6);
    EXPECT_EQ(sheet.columnOf(14), 3);
}

// Every sheet with every digit shown is a puzzle the equation engine reads, whose one
// solution is the computation itself.
TEST(Sheet, EverySheetReadsBackAsItsOwnComputation) {
    for (const char* text : {"123 × 45", "7 × 8", "987 × 654", "12128316 ÷ 124", "1000 ÷ 7",
                             "99 ÷ 9", "123+456+789", "1+2", "500-123", "1000-1"}) {
        const Sheet sheet(read(text));
        std::vector<bool> shown = all(sheet, true);
        shown[0] = false; // one hidden digit, so that there is something to solve
        // The rendered lines go to the engine as they are, without joined(), because both sides
        // work in code page 932.
        const equation::SolveResult solved = equation::solvePuzzle(sheet.render(shown));
        ASSERT_FALSE(solved.error) << text << ": " << decodeCp932(solved.error->text());
        ASSERT_EQ(solved.solutions.size(), 1u) << text;
        // An assignment holds the digits of the hidden cells. Only cell 0 is hidden, so it is a
        // single digit and must equal the one the sheet has there.
        EXPECT_EQ(solved.solutions[0],
                  equation::Assignment{static_cast<std::uint8_t>(sheet.digit(0))})
            << text;
    }
}

} // namespace
} // namespace veltrum::maker
