/*
 * Checks how found solutions are stored, walked and shown. Digit tables go into a SolutionList
 * through recordSolution and must come back unchanged as numbers and as characters, while
 * encodeDigits and decodeDigits are tested on their own for order and round trip. The remaining
 * tests move the list's cursor across storage chunks, empty the list by a move or a release, and
 * turn a grid row into digit text. Tables are indexed by letter number, which starts at 1, so slot
 * 0 holds a filler.
 */
#include "solver/solutionlist.h"

#include "solver/digitcode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace veltrum {
namespace {

// Puts the filler -1 in slot 0, so that assignment({1, 2}) gives {-1, 1, 2}: letter 1 has digit 1
// and letter 2 has digit 2.
std::vector<int> assignment(std::initializer_list<int> digits) {
    std::vector<int> table{-1};
    table.insert(table.end(), digits);
    return table;
}

TEST(SolutionList, PacksEveryAssignmentLosslessly) {
    // Random injective assignments of 0 .. 10 letters survive packing.
    std::mt19937 random(7);
    // Each number of letters gets a list of its own, so the records within one list have the same
    // length. With 0 letters the table is just the filler.
    for (int letters = 0; letters <= maxLetters; ++letters) {
        SolutionList list;
        std::vector<std::vector<int>> recorded;
        for (int i = 0; i < 200; ++i) {
            std::vector<int> digits(10);
            std::iota(digits.begin(), digits.end(), 0);
            std::shuffle(digits.begin(), digits.end(), random);
            std::vector<int> table{-1};
            // The first `letters` entries of a shuffled 0 .. 9 are distinct, as a solution's
            // digits are.
            table.insert(table.end(), digits.begin(), digits.begin() + letters);
            list.recordSolution(table);
            recorded.push_back(table);
        }
        // Reading starts after all 200 records are in, so a record damaged by a later one would
        // show.
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            const LetterDigits unpacked = list.letterDigits(i);
            DigitChars chars{};
            list.letterDigitChars(i, chars);
            for (int letter = 1; letter <= letters; ++letter) {
                ASSERT_EQ(unpacked[letter], recorded[i][letter]);
                // The place of a letter's character in the buffer comes from digitCharIndex and
                // need not be the letter number.
                ASSERT_EQ(chars[list.digitCharIndex(letter)], '0' + recorded[i][letter])
                    << letters << " letters, letter " << letter;
            }
        }
    }
}

// the linear search sorts its solutions by code: codes must ascend exactly as the digit
// sequences do, at every length, ten digits (whose last is not stored) included.
TEST(DigitCode, CodesAscendInTheOrderOfTheSequencesAndDecodeBack) {
    std::mt19937 random(11);
    // At length 0 the 300 sequences are the same empty one, and at length 1 just ten different
    // ones exist, so equal neighbours are tested as well as rising ones.
    for (int count = 0; count <= 10; ++count) {
        std::vector<std::vector<int>> sequences;
        for (int i = 0; i < 300; ++i) {
            std::vector<int> digits(10);
            std::iota(digits.begin(), digits.end(), 0);
            std::shuffle(digits.begin(), digits.end(), random);
            digits.resize(static_cast<std::size_t>(count));
            sequences.push_back(digits);
        }
        std::sort(sequences.begin(), sequences.end());
        std::uint32_t previous = 0;
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            const std::vector<int>& digits = sequences[i];
            const std::uint32_t code =
                encodeDigits(count, [&](int at) { return digits[static_cast<std::size_t>(at)]; });
            if (i > 0) {
                // After the sort a neighbour is either equal or greater, so the code must rise
                // exactly where the digits change. With {1, 2}, {1, 2}, {1, 3} it stays the same
                // once and then grows.
                ASSERT_EQ(code > previous, digits != sequences[i - 1]) << "length " << count;
            }
            previous = code;
            // The -1 filler makes a place that decodeDigits fails to write stand out from a real
            // 0. For ten digits the last one follows from the others: after 0 to 8 it can be
            // nothing but 9.
            std::vector<int> decoded(static_cast<std::size_t>(count), -1);
            decodeDigits(code, count,
                         [&](int at, int digit) { decoded[static_cast<std::size_t>(at)] = digit; });
            ASSERT_EQ(decoded, digits);
        }
    }
}

// A list handed on by a move is left empty and usable, not holding a count of records whose
// memory went with the move.
TEST(SolutionList, MovedFromListIsEmptyAndRecordsAgain) {
    SolutionList list;
    list.recordSolution(assignment({1, 2}));
    list.recordSolution(assignment({2, 1}));
    // Sets a current record first; otherwise hasCurrent() being false after the move would prove
    // nothing.
    ASSERT_TRUE(list.goFirst());
    SolutionList taken = std::move(list);
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(list.size(), 0u); // NOLINT(bugprone-use-after-move): the state after a move
    EXPECT_FALSE(list.hasCurrent());
    // The emptied list takes a record of one letter although it held records of two before, and
    // the list that received the old records keeps them.
    list.recordSolution(assignment({3}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.letterDigits(0)[1], 3);
    EXPECT_EQ(taken.letterDigits(1)[1], 2);
}

TEST(SolutionList, WalksForwardAndBackAcrossChunks) {
    SolutionList list;
    const std::size_t count = 2 * SolutionList::chunkSize + 5; // three storage chunks
    for (std::size_t i = 0; i < count; ++i) {
        // Record i holds the digit i % 10, so the walk can tell from the digit alone whether it
        // stands on the right record.
        list.recordSolution(assignment({static_cast<int>(i % 10)}));
    }
    EXPECT_EQ(list.size(), count);
    ASSERT_TRUE(list.goFirst());
    std::size_t steps = 0;
    // goNext returns false at the last record and stays there, so `count` records take count - 1
    // steps. The way back counts the same steps down and must end at exactly 0.
    while (list.goNext()) {
        ++steps;
        ASSERT_EQ(list.letterDigits(list.currentIndex())[1], static_cast<int>(steps % 10));
    }
    EXPECT_EQ(steps, count - 1);
    EXPECT_TRUE(list.isLast());
    while (list.goPrevious()) {
        --steps;
    }
    EXPECT_EQ(steps, 0u);
    EXPECT_TRUE(list.isFirst());
}

// With one record both moves are refused, and a refused move leaves the cursor where it was, at
// index 0.
TEST(SolutionList, SingleRecordIsFirstLastAndCurrent) {
    SolutionList list;
    list.recordSolution(assignment({3, 4}));
    ASSERT_TRUE(list.goFirst());
    EXPECT_TRUE(list.isFirst());
    EXPECT_TRUE(list.isLast());
    EXPECT_FALSE(list.goNext());
    EXPECT_FALSE(list.goPrevious());
    EXPECT_TRUE(list.goLast());
    EXPECT_EQ(list.currentIndex(), 0u);
}

TEST(SolutionList, ReleasedListHasNothingToShow) {
    SolutionList list;
    list.recordSolution(assignment({1}));
    list.recordSolution(assignment({2}));
    // The cursor stands on a record when the list is released, so the release has to clear it
    // along with the records.
    list.goLast();
    list.releaseSolutions();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_FALSE(list.hasCurrent());
    EXPECT_FALSE(list.goFirst());
    EXPECT_FALSE(list.goLast());
    EXPECT_FALSE(list.goNext());
    EXPECT_FALSE(list.goPrevious());
    EXPECT_TRUE(list.empty());
}

TEST(SolutionList, RowTextPutsPlainDigitsInPlaceAndHasOneDigitPerCharacter) {
    GridRow row; // the word 1ＡＢ: cells 3 .. 1 = 1, -1, -2
    row.charCount = 3;
    row.cells[3] = 1;
    row.cells[2] = -1;
    row.cells[1] = -2;
    LetterDigits digits{};
    digits[1] = 0;
    digits[2] = 7;
    // A positive cell is its own digit and a negative one names a letter: 1, then letter 1 = 0,
    // then letter 2 = 7. A full-width letter takes two bytes in the word but gives one digit here.
    // A row without characters gives an empty text.
    EXPECT_EQ(rowDigitText(row, digits), "107");
    EXPECT_EQ(rowDigitText(GridRow{}, digits), "");
}

} // namespace
} // namespace veltrum
