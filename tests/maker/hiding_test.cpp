// Every puzzle the maker hands out has exactly one solution, counted afresh from its printed
// lines, and shows no digit that could be hidden alone.
#include "codec/cp932utf8.h"
#include "equation/engine.h"
#include "maker/maker.h"

#include <gtest/gtest.h>

#include <set>

namespace veltrum::maker {
namespace {

// Two bytes, as wide as a full-width digit, so putting one in place of a digit leaves every other
// byte offset in the line valid.
constexpr std::string_view box = "\x81\xa0"; // □

// Counting up to 2 is enough to tell a unique puzzle from an ambiguous one. Lines that do not
// parse give -1, which meets neither the "exactly 1" nor the "at least 2" that callers ask for.
std::int64_t count(const std::vector<std::string>& lines) {
    const equation::ParseResult parsed = equation::parsePuzzle(lines);
    EXPECT_FALSE(parsed.error);
    return parsed.puzzle ? equation::countSolutions(*parsed.puzzle, 2).count : -1;
}

// Where the shown digits stand: line and byte of each full-width digit.
std::vector<std::pair<std::size_t, std::size_t>>
shownDigits(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Steps by whole two-byte characters, so a trail byte is never taken for a lead byte. This
        // relies on the lines holding no single-byte characters.
        for (std::size_t b = 0; b + 1 < lines[l].size(); b += 2) {
            const auto lead = static_cast<unsigned char>(lines[l][b]);
            const auto trail = static_cast<unsigned char>(lines[l][b + 1]);
            // The full-width digits ０ to ９ are 0x82 followed by 0x4f to 0x58; ７, for instance, is
            // 0x82 0x56, as 0x4f + 7 = 0x56.
            if (lead == 0x82 && trail >= 0x4f && trail <= 0x58) {
                places.emplace_back(l, b);
            }
        }
    }
    return places;
}

// Takes the options by value, because it overrides both limits whatever the caller set. A time
// budget that ran out would make the outcome depend on the speed of the machine.
std::vector<MadePuzzle> make(MakerOptions options) {
    options.budget = std::chrono::hours(1); // bounded by counts instead, so runs repeat
    options.maxCountsPerPuzzle = 300;
    std::vector<MadePuzzle> made;
    const MakerResult result = makePuzzles(options, [&](const MadePuzzle& puzzle) {
        made.push_back(puzzle);
        return true;
    });
    EXPECT_TRUE(result.error.empty());
    return made;
}

// Returns void because the fatal assertions need it. A failing one leaves only this helper, and
// the calling test goes on with its next puzzle.
void expectUniqueAndMinimal(const MadePuzzle& puzzle) {
    SCOPED_TRACE(puzzle.computation.text());
    ASSERT_EQ(count(puzzle.lines), 1);
    const auto places = shownDigits(puzzle.lines);
    EXPECT_EQ(static_cast<int>(places.size()), puzzle.given);
    ASSERT_TRUE(puzzle.minimal);
    for (const auto& [line, byte] : places) {
        // Each digit is hidden in a fresh copy, so the digits are tried one at a time and never
        // together. If the count stayed at 1, that digit could have been hidden as well and the
        // puzzle would not be minimal.
        std::vector<std::string> fewer = puzzle.lines;
        fewer[line].replace(byte, 2, box);
        EXPECT_GE(count(fewer), 2) << "line " << line << " byte " << byte;
    }
}

TEST(MakePuzzles, EveryPuzzleIsUniqueAndMinimalForEveryKindOfMultiplication) {
    for (const auto& [multiplicand, multiplier] : {std::pair{2, 1}, {2, 2}, {3, 2}, {3, 3}}) {
        MakerOptions options;
        options.kind = Kind::Multiplication;
        options.sizes.multiplicandDigits = multiplicand;
        options.sizes.multiplierDigits = multiplier;
        options.puzzles = 3;
        // Gives each pair of sizes a seed of its own: 21, 22, 32 and 33.
        options.seed = static_cast<std::uint64_t>(multiplicand * 10 + multiplier);
        const std::vector<MadePuzzle> made = make(options);
        ASSERT_EQ(made.size(), 3u);
        for (const MadePuzzle& puzzle : made) {
            expectUniqueAndMinimal(puzzle);
        }
    }
}

TEST(MakePuzzles, TheSameSeedMakesTheSamePuzzles) {
    MakerOptions options;
    options.kind = Kind::Multiplication;
    options.puzzles = 2;
    options.seed = 5;
    const std::vector<MadePuzzle> first = make(options);
    const std::vector<MadePuzzle> second = make(options);
    // Equal sizes must be certain before the loop indexes both lists with the same i.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].lines, second[i].lines);
        EXPECT_EQ(first[i].difficulty, second[i].difficulty);
    }
}

TEST(MakePuzzles, ThemesBindEveryPuzzle) {
    MakerOptions options;
    options.kind = Kind::Multiplication;
    options.sizes.multiplicandDigits = 3;
    options.sizes.multiplierDigits = 2;
    options.puzzles = 2;

    MakerOptions sevens = options;
    sevens.onlyDigit = 7;
    for (const MadePuzzle& puzzle : make(sevens)) {
        for (const auto& [line, byte] : shownDigits(puzzle.lines)) {
            EXPECT_EQ(puzzle.lines[line].substr(byte, 2), "\x82\x56") << "a shown digit not 7";
        }
        EXPECT_EQ(count(puzzle.lines), 1);
    }

    MakerOptions few = options;
    few.maxGiven = 5;
    for (const MadePuzzle& puzzle : make(few)) {
        EXPECT_LE(puzzle.given, 5);
        EXPECT_EQ(count(puzzle.lines), 1);
    }

    // A pattern: the multiplicand's three digits (line 0, columns 1 to 3 of 123 × 45) stay.
    MakerOptions pattern = options;
    // The computation is fixed here instead of drawn, so that the kept places are known to hold 1,
    // 2 and 3. Column 0 of that line is blank, which is why the digits start at column 1.
    pattern.given = readComputation("123*45").computation;
    pattern.keep = {{0, 1}, {0, 2}, {0, 3}};
    for (const MadePuzzle& puzzle : make(pattern)) {
        EXPECT_TRUE(puzzle.lines[0].ends_with("\x82\x50\x82\x51\x82\x52")) << "１２３ kept";
        EXPECT_EQ(count(puzzle.lines), 1);
    }
}

TEST(MakePuzzles, ShardsTogetherMakeTheWholeRun) {
    MakerOptions options;
    options.kind = Kind::Multiplication;
    options.sizes.multiplicandDigits = 2;
    options.sizes.multiplierDigits = 2;
    // No number of puzzles ends this run; the 12 computations do. One puzzle comes from each,
    // hence the 12 expected below.
    options.puzzles = 0;
    options.maxComputations = 12;
    // Multisets ignore the order in which shards deliver but still count repeats, so a puzzle made
    // by two shards would show up as a difference.
    std::multiset<std::vector<std::string>> whole;
    for (const MadePuzzle& puzzle : make(options)) {
        whole.insert(puzzle.lines);
    }
    std::multiset<std::vector<std::string>> parts;
    // Shards are numbered from 1 up to shardCount, not from 0.
    for (int shard = 1; shard <= 3; ++shard) {
        MakerOptions part = options;
        part.shardIndex = shard;
        part.shardCount = 3;
        for (const MadePuzzle& puzzle : make(part)) {
            parts.insert(puzzle.lines);
        }
    }
    EXPECT_EQ(whole.size(), 12u);
    EXPECT_EQ(parts, whole);
}

TEST(MakePuzzles, NamesSizesItCannotMake) {
    MakerOptions options;
    options.kind = Kind::Addition;
    options.sizes.addends = 9;
    // Calls makePuzzles directly, since make() expects an empty error.
    const MakerResult result = makePuzzles(options, [](const MadePuzzle&) { return true; });
    EXPECT_EQ(result.made, 0);
    EXPECT_FALSE(result.error.empty());
}

} // namespace
} // namespace veltrum::maker
