#include "deduction/deduction.h"
#include "deduction/explanationtext.h"

#include "codec/cp932utf8.h"
#include "generator/puzzlegenerator.h"
#include "solver/engine.h"
#include "tests/support/randomadditions.h"
#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace veltrum {
namespace {

using deduction::Explanation;
using deduction::Outcome;
using testing::sjis;
using Lines = std::vector<std::string>;

// Carry out of every column (index 1 = units) when the letters take these digits.
std::vector<int> carriesOf(const PuzzleGrid& grid, const LetterDigits& digits) {
    std::vector<int> carries(static_cast<std::size_t>(grid.columnCount) + 1, 0);
    int carry = 0;
    for (int k = 1; k <= grid.columnCount; ++k) {
        int total = carry;
        for (int r = 0; r + 1 < grid.rowCount; ++r) {
            const int cell = grid.rows[r].cells[k];
            total += cell < 0 ? digits[-cell] : cell;
        }
        carry = total / 10;
        carries[static_cast<std::size_t>(k)] = carry;
    }
    return carries;
}

// Checks the explanation against every solution the addition engine finds: no step removes a
// digit or a carry that a solution has, and the end is the right one.
void expectSoundAndComplete(const Lines& puzzle, const std::string& name) {
    const Explanation e = deduction::explainPuzzle(puzzle);
    ASSERT_TRUE(e.accepted()) << name;
    const SolveResult solved = solvePuzzle(puzzle);
    ASSERT_FALSE(solved.outOfMemory) << name;
    for (std::size_t i = 0; i < solved.solutions.size(); ++i) {
        const LetterDigits digits = solved.solutions.letterDigits(i);
        const std::vector<int> carries = carriesOf(solved.grid, digits);
        for (std::size_t s = 0; s < e.steps.size(); ++s) {
            const deduction::Step& step = e.steps[s];
            for (const deduction::LetterChange& change : step.changes) {
                ASSERT_FALSE(change.removed >> digits[change.letter] & 1)
                    << name << ": step " << s + 1 << " removes a solution's digit";
            }
            for (const deduction::CarryChange& change : step.carryChanges) {
                ASSERT_FALSE(change.removed >> carries[change.place] & 1)
                    << name << ": step " << s + 1 << " removes a solution's carry";
            }
        }
    }
    switch (solved.solutions.size()) {
    case 0:
        EXPECT_EQ(e.outcome, Outcome::NoSolution) << name;
        EXPECT_TRUE(!e.steps.empty() && e.steps.back().contradiction) << name;
        break;
    case 1:
        ASSERT_EQ(e.outcome, Outcome::Solved) << name;
        for (int letter = 1; letter <= solved.grid.letterCount; ++letter) {
            EXPECT_EQ(e.solution[letter], solved.solutions.letterDigits(0)[letter]) << name;
        }
        break;
    default:
        EXPECT_EQ(e.outcome, Outcome::SeveralSolutions) << name;
        EXPECT_TRUE(!e.steps.empty() && e.steps.back().severalSolutions) << name;
    }
}

// Well-known puzzles: each must be explained with this run of lines in its text.
TEST(Deduction, KnownPuzzlesShowTheirKeySteps) {
    const struct {
        Lines puzzle;
        const char* lines;
    } cases[] = {
        // The classic opens with its last carry.
        {{"SEND", "MORE", "MONEY"}, R"(1. 千の位の繰り上がりなので Ｍ＝１
2. 語の先頭の文字は ０ ではないので Ｓ≠０
3. Ｍ＝１ なので、ほかの文字は １ ではない
)"},
        {{"SEND", "MORE", "MONEY"},
         R"(答え：Ｓ＝９、Ｅ＝５、Ｎ＝６、Ｄ＝７、Ｍ＝１、Ｏ＝０、Ｒ＝８、Ｙ＝２
難易度：中級（場合分け ０ 回）
)"},
        // A column X + X = X leaves X only 0; a word of X alone may not be 0.
        {{"AX", "BX", "CX"}, R"(1. 語の先頭の文字は ０ ではないので Ａ≠０、Ｂ≠０、Ｃ≠０
2. 一の位の式 Ｘ＋Ｘ＝Ｘ＋１０×繰上 より Ｘ＝０、一の位の繰り上がりは ０
3. 十の位の式 Ａ＋Ｂ＝Ｃ より Ａ≠９、Ｂ≠９、Ｃ は １、２ ではない
4. Ｃ の候補は ３、４、５、６、７、８、９。どの場合にも解があるので、解は一つに決まらない。残る候補は Ａ：１・２・３・４・５・６・７・８、Ｂ：１・２・３・４・５・６・７・８、Ｃ：３・４・５・６・７・８・９
答え：解は一つに決まらない
難易度：初級（場合分け ０ 回）
)"},
        {{"X", "X", "X"}, R"(1. 語の先頭の文字は ０ ではないので Ｘ≠０
2. 一の位の式 Ｘ＋Ｘ＝Ｘ を満たす数字がないので、解はない
答え：解はない
難易度：初級（場合分け ０ 回）
)"},
        // A case split names the digits the branch fixed and where it ran into a wall.
        {{"poetess", "finder", "dittoed"},
         R"(16. ｐ の候補は １、２、３、４、５。ｐ＝１ とすると ｄ＝２、ｒ＝３ となり、万の位の式が成り立たない。よって ｐ≠１
)"},
        // A written digit stands in its column as the digit it is.
        {{"A", "B", "C", "1D"}, R"(2. 十の位の式 ０＋繰上＝１ より 一の位の繰り上がりは １
)"},
    };
    for (const auto& c : cases) {
        const std::string text =
            decodeCp932(deduction::explanationText(deduction::explainPuzzle(c.puzzle)));
        EXPECT_NE(text.find(c.lines), std::string::npos) << "expected\n"
                                                         << c.lines << "in\n"
                                                         << text;
    }
}

// Every form the reader takes: full-width and half-width letters alike, kana, written digits,
// words spread over lines.
TEST(Deduction, ReadsThePuzzleAsTheAdditionEngineDoes) {
    const Lines forms[] = {
        {"send more", "money"},
        {sjis("ＳＥＮＤ　ＭＯＲＥ　ＭＯＮＥＹ")},
        {sjis("あいう"), sjis("えおう"), sjis("かきおく")},
        {"1AB", "C2D", "EFG"},
        {"12", "34", "46"},
        {"12", "34", "47"},
        {"# note", "AB", "", "BA", "CC"},
    };
    for (const Lines& form : forms) {
        expectSoundAndComplete(form, form.front());
    }
    EXPECT_EQ(deduction::explainPuzzle(Lines{"AB", "CD"}).parseMessage, sjis("問題行数が不足。"));
}

// The whole real-world collection, in parts so that they run side by side.
class DeductionCollection : public ::testing::TestWithParam<int> {};
constexpr int collectionParts = 8;

TEST_P(DeductionCollection, EveryStepIsSoundAndEveryPuzzleEndsAtItsSolution) {
    std::ifstream file(VELTRUM_TEST_DATA_DIR "/cryptator-additions.txt");
    ASSERT_TRUE(file) << "cannot read the collection";
    std::string line;
    for (int index = 0; std::getline(file, line); ++index) {
        if (index % collectionParts != GetParam()) {
            continue;
        }
        Lines words; // one word a line: some puzzles are longer than a problem line may be
        std::istringstream split(line);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        expectSoundAndComplete(words, line);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, DeductionCollection, ::testing::Range(0, collectionParts));

// Random additions of two to four addends, spelled from true sums (one or more solutions)
// or of random words (often none).
TEST(Deduction, RandomAdditionsAreExplainedSoundly) {
    testing::RandomAdditions random(20261219);
    for (int trial = 0; trial < 3000; ++trial) {
        const int addends = 2 + trial % 3;
        Lines lines;
        if (trial % 4 != 3) {
            long long sum = 0;
            for (int a = 0; a < addends; ++a) {
                const std::string number = random.number(1 + random.below(5));
                sum += std::stoll(number);
                lines.push_back(number);
            }
            lines.push_back(std::to_string(sum));
            testing::RandomAdditions::spell(lines, random.letterOfDigits());
        } else {
            for (int a = 0; a <= addends; ++a) {
                lines.push_back(random.word(1 + random.below(5), 4 + random.below(6)));
            }
        }
        std::string name;
        for (const std::string& word : lines) {
            name += word + " ";
        }
        expectSoundAndComplete(lines, name);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

// Puzzles of the generator, of two, three and four addends and of kana as well as Latin
// letters, each with exactly one solution: every one ends at it, soundly.
TEST(Deduction, GeneratorPuzzlesEndAtTheirOneSolution) {
    testing::RandomAdditions random(7);
    std::vector<std::string> latin;
    std::vector<std::string> kana;
    for (int i = 0; i < 400; ++i) {
        latin.push_back(random.word(3 + random.below(4), 10));
        std::string word;
        for (int c = random.below(3) + 3; c > 0; --c) {
            word += sjis(std::string("あいうえおかきくけこ")
                             .substr(3 * static_cast<std::size_t>(random.below(10)), 3));
        }
        kana.push_back(word);
    }
    int checked = 0;
    for (const auto* words : {&latin, &kana}) {
        for (int addends = 2; addends <= 4; ++addends) {
            GeneratorOptions options;
            options.addends = addends;
            options.maxPuzzles = 500;
            generatePuzzles(*words, options, [&](const GeneratedPuzzle& puzzle) {
                expectSoundAndComplete(puzzleProblemLines(puzzle), puzzleText(puzzle));
                ++checked;
                return !::testing::Test::HasFatalFailure();
            });
        }
    }
    EXPECT_GT(checked, 1000); // the lists made enough puzzles to tell
}

} // namespace
} // namespace veltrum
