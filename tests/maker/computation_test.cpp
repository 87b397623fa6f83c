/*
 * Checks how typed text becomes a computation and how random computations are drawn. Texts are
 * written here as UTF-8, turned into code page 932 bytes and handed to readComputation, which
 * yields either a computation or an error message, and both outcomes are compared with tables of
 * cases. The drawing test feeds one seeded generator through all four kinds in turn and checks the
 * sizes of the numbers that come back.
 */
#include "codec/cp932utf8.h"
#include "maker/computation.h"
#include "maker/makertext.h"

#include <gtest/gtest.h>

namespace veltrum::maker {
namespace {

struct Reading {
    const char* text; // UTF-8, converted to code page 932 before reading
    Kind kind;
    // For a division these are divisor, quotient and remainder, not the dividend: 12128316 ÷ 124
    // gives {124, 97809, 0}, since 124 × 97809 = 12128316, and 1000/7 gives {7, 142, 6}.
    std::vector<std::uint64_t> operands;
};

class ReadsComputation : public testing::TestWithParam<Reading> {};

TEST_P(ReadsComputation, InAnySpellingOfItsSigns) {
    const ReadComputation read = readComputation(encodeCp932(GetParam().text).bytes);
    // The assertion must end the test here, because the lines below dereference the optional.
    ASSERT_TRUE(read.computation) << GetParam().text << ": " << decodeCp932(read.error);
    EXPECT_EQ(read.computation->kind, GetParam().kind);
    EXPECT_EQ(read.computation->operands, GetParam().operands);
}

INSTANTIATE_TEST_SUITE_P(Signs, ReadsComputation,
                         testing::Values(Reading{"123 × 45", Kind::Multiplication, {123, 45}},
                                         Reading{"１２３＊４５", Kind::Multiplication, {123, 45}},
                                         Reading{"12128316 ÷ 124", Kind::Division, {124, 97809, 0}},
                                         Reading{"1000/7", Kind::Division, {7, 142, 6}},
                                         Reading{"1 + 2 + 3", Kind::Addition, {1, 2, 3}},
                                         Reading{"500 − 123", Kind::Subtraction, {500, 123}},
                                         Reading{"500 － 123", Kind::Subtraction, {500, 123}}));

// The limit on length also covers results: 12345678901 × 123456789 has factors of 11 and 9 digits,
// but a product of 19.
TEST(ReadComputation, RefusesWhatIsNoComputationWithItsReason) {
    const struct {
        const char* text;
        std::string_view message;
    } cases[] = {
        {"123", text::notAComputation},
        {"1 + 2 × 3", text::notAComputation},
        {"1 + + 2", text::notAComputation},
        {"12 ÷ 0", text::divisionByZero},
        {"3 - 5", text::negativeDifference},
        {"1+1+1+1+1+1+1", text::addendsOutOfRange},
        {"1234567890123456789 + 1", text::numberTooLong},
        {"12345678901 × 123456789", text::numberTooLong},
        {"A × B", text::notAComputation},
    };
    for (const auto& c : cases) {
        const ReadComputation read = readComputation(encodeCp932(c.text).bytes);
        EXPECT_FALSE(read.computation) << c.text;
        EXPECT_EQ(read.error, c.message) << c.text;
    }
}

TEST(DrawComputation, GivesNumbersOfTheAskedSizesForEverySeed) {
    Sizes sizes;
    sizes.addends = 4;
    sizes.operandDigits = 5;
    sizes.multiplicandDigits = 4;
    sizes.multiplierDigits = 3;
    sizes.divisorDigits = 3;
    sizes.quotientDigits = 5;
    sizes.remainder = true;
    const auto digits = [](std::uint64_t n) { return std::to_string(n).size(); };
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // The four draws share this generator, so adding or reordering one changes the numbers
        // that the later ones see for the same seed.
        std::mt19937_64 random(seed);
        const Computation sum = drawComputation(Kind::Addition, sizes, random);
        ASSERT_EQ(sum.operands.size(), 4u);
        for (std::uint64_t addend : sum.operands) {
            EXPECT_EQ(digits(addend), 5u);
        }
        const Computation difference = drawComputation(Kind::Subtraction, sizes, random);
        // Strictly less, so a drawn subtraction never comes to zero.
        EXPECT_LT(difference.operands[1], difference.operands[0]);
        const Computation product = drawComputation(Kind::Multiplication, sizes, random);
        EXPECT_EQ(digits(product.operands[0]), 4u);
        // A zero in the multiplier would make a partial product of nothing but zero.
        EXPECT_EQ(std::to_string(product.operands[1]).find('0'), std::string::npos);
        const Computation division = drawComputation(Kind::Division, sizes, random);
        EXPECT_EQ(digits(division.operands[0]), 3u);
        EXPECT_EQ(digits(division.operands[1]), 5u);
        // With sizes.remainder set, the remainder must be at least 1, and still below the divisor.
        EXPECT_GT(division.operands[2], 0u);
        EXPECT_LT(division.operands[2], division.operands[0]);
    }
}

} // namespace
} // namespace veltrum::maker
