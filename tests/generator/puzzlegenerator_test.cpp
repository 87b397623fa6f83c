#include "generator/puzzlegenerator.h"

#include "solver/engine.h"
#include "tests/support/sjis.h"
#include "text/cp932chars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace veltrum {
namespace {

using testing::sjis;
using Words = std::vector<std::string>;

// Short words spread over a dictionary: enough two- and three-addend puzzles to see faults.
const Words smallList = {"aged",  "ammo",  "arson", "axons", "bat",   "best",  "blood", "bores",
                         "budge", "cage",  "cedes", "cites", "cod",   "costs", "cruet", "damps",
                         "derby", "dodos", "dress", "dyed",  "emery", "expel", "feet",  "fits",
                         "fob",   "frog",  "gangs", "girth", "gore",  "guff",  "harks", "heron",
                         "homy",  "husk",  "inlay", "jibe",  "kg",    "lags",  "least", "links"};

// Options that take every word of the list, whatever its length.
GeneratorOptions everyWord() {
    GeneratorOptions options;
    options.minWordChars = 1;
    return options;
}

std::vector<GeneratedPuzzle> generate(const Words& words, const GeneratorOptions& options,
                                      GeneratorResult* result = nullptr) {
    std::vector<GeneratedPuzzle> found;
    const GeneratorResult r = generatePuzzles(words, options, [&](const GeneratedPuzzle& p) {
        found.push_back(p);
        return true;
    });
    if (result != nullptr) {
        *result = r;
    }
    return found;
}

std::multiset<std::string> texts(const std::vector<GeneratedPuzzle>& puzzles) {
    std::multiset<std::string> all;
    for (const GeneratedPuzzle& p : puzzles) {
        all.insert(puzzleText(p));
    }
    return all;
}

// The puzzle as a set of addends and a sum: the same puzzle whatever the addends' order.
std::pair<std::multiset<std::string>, std::string> identity(const GeneratedPuzzle& p) {
    return {std::multiset<std::string>(p.addends.begin(), p.addends.end()), p.sum};
}

long long valueOf(const std::string& digits) {
    return std::stoll(digits);
}

// Every puzzle found has exactly one solution when solved again, its recorded solution adds
// up and fits its words, and no puzzle comes twice, in any order of its addends.
void expectSoundPuzzles(const std::vector<GeneratedPuzzle>& puzzles) {
    std::set<std::pair<std::multiset<std::string>, std::string>> seen;
    for (const GeneratedPuzzle& p : puzzles) {
        const std::string text = puzzleText(p);
        const CountResult count = countSolutions(puzzleProblemLines(p), 0);
        EXPECT_EQ(count.count, 1) << text;
        EXPECT_GT(p.difficulty, 0) << text;
        ASSERT_EQ(p.solution.size(), p.addends.size() + 1) << text;
        long long total = 0;
        for (std::size_t i = 0; i < p.addends.size(); ++i) {
            EXPECT_EQ(static_cast<int>(p.solution[i].size()), countChars(p.addends[i])) << text;
            total += valueOf(p.solution[i]);
        }
        EXPECT_EQ(total, valueOf(p.solution.back())) << text;
        EXPECT_TRUE(seen.insert(identity(p)).second) << "repeated: " << text;
        for (const std::string& word : p.addends) {
            EXPECT_NE(word, p.sum) << text;
        }
    }
}

// Every combination of `addends` words and every other word as the sum, asked of the engine one
// by one: the puzzles none may miss, as the generator writes them (addends in list order).
std::set<std::string> engineUniquePuzzles(const Words& words, int addends = 2) {
    std::set<std::string> unique;
    std::vector<std::size_t> chosen;
    const auto choose = [&](const auto& self, std::size_t from) -> void {
        if (chosen.size() == static_cast<std::size_t>(addends)) {
            for (std::size_t s = 0; s < words.size(); ++s) {
                if (std::find(chosen.begin(), chosen.end(), s) != chosen.end()) {
                    continue;
                }
                Words lines;
                std::string text;
                for (std::size_t a : chosen) {
                    lines.push_back(words[a]);
                    text += words[a] + " ";
                }
                lines.push_back(words[s]);
                if (countSolutions(lines, 2).count == 1) {
                    unique.insert(text + words[s]);
                }
            }
            return;
        }
        for (std::size_t a = from; a < words.size(); ++a) {
            chosen.push_back(a);
            self(self, a + 1);
            chosen.pop_back();
        }
    };
    choose(choose, 0);
    return unique;
}

// The puzzles of a run, found again with every combination asked of the engine: none missed,
// none that is not unique, each sound.
void expectTheEngineUniquePuzzles(const Words& words, const GeneratorOptions& options) {
    const std::vector<GeneratedPuzzle> found = generate(words, options);
    ASSERT_FALSE(found.empty());
    expectSoundPuzzles(found);
    const std::multiset<std::string> got = texts(found);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()),
              engineUniquePuzzles(words, options.addends));
}

TEST(PuzzleGenerator, FindsExactlyTheUniquePuzzlesOfTwoAddends) {
    const std::vector<GeneratedPuzzle> found = generate(smallList, everyWord());
    ASSERT_FALSE(found.empty());
    expectSoundPuzzles(found);

    const std::multiset<std::string> got = texts(found);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), engineUniquePuzzles(smallList));
}

// Two letters of one weight can swap digits in any solution, so such a puzzle is never unique,
// unless one of them leads a word and the other does not. Here b leads bassos and g stands
// alone in agitate, both in the hundred thousands; the puzzles must still be found.
TEST(PuzzleGenerator, LettersOfOneWeightOneOfThemLeading) {
    const Words words = {"addenda", "agitate", "attempt", "bassos", "boosts", "camels", "cellar"};
    const std::multiset<std::string> got = texts(generate(words, {}));
    EXPECT_EQ(got.count("agitate bassos attempt"), 1u);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), engineUniquePuzzles(words));
}

// Sums as long as an addend two or more letters longer than the other: where that addend
// stands alone the sum repeats it down to a column taking a carry, then has 0s over its 9s
// (ch + hwwwh = lrrlc), which the generator checks on the letters before counting. Words
// that almost fit that shape must not hide a puzzle.
TEST(PuzzleGenerator, SumsAsLongAsTheLongerOfUnequalAddends) {
    const Words words = {"aoooa", "ch",    "ckkaa", "czzll", "di",    "fc",    "hddwv", "hwwwh",
                         "keeee", "lrrlc", "lw",    "oppgo", "siihd", "wppqz", "wvvct", "ya",
                         "yg",    "hwwwc", "lrrlh", "lrwlc", "hwwrh", "lrrwc", "keeek", "ckkca"};
    const std::vector<GeneratedPuzzle> found = generate(words, everyWord());
    expectSoundPuzzles(found);
    const std::multiset<std::string> got = texts(found);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), engineUniquePuzzles(words));
    EXPECT_TRUE(got.contains("ch hwwwh lrrlc"));
}

// Three addends, which the generator counts as one linear equation (two go column by column),
// on words of shared letters: no puzzle lost or wrongly kept by its tests and counts.
TEST(PuzzleGenerator, FindsExactlyTheUniquePuzzlesOfThreeAddends) {
    GeneratorOptions options;
    options.addends = 3;
    expectTheEngineUniquePuzzles(Words(smallList.begin(), smallList.begin() + 24), options);
}

// More than 64 letters in the run, so that letters share the bits of the masks the
// generator sifts sums with: the kana words come first and take the first 64 letter numbers,
// and every letter of the Latin words shares a bit with one of theirs; each candidate is then
// counted under letters numbered its own way. No puzzle may be lost, with two addends or three.
TEST(PuzzleGenerator, RunsOfMoreThan64LettersLoseNoPuzzle) {
    Words words = {sjis("あいうえおかきく"), sjis("けこさしすせそた"), sjis("ちつてとなにぬね"),
                   sjis("のはひふへほまみ"), sjis("むめもやゆよらり"), sjis("るれろわをんがぎ"),
                   sjis("ぐげござじずぜぞ"), sjis("だぢづでどばびぶ")};
    words.insert(words.end(), smallList.begin(), smallList.end());
    expectTheEngineUniquePuzzles(words, everyWord());

    words.resize(8 + 16);
    GeneratorOptions threeAddends;
    threeAddends.addends = 3;
    expectTheEngineUniquePuzzles(words, threeAddends);
}

TEST(PuzzleGenerator, ThreeAddendsAndSeededOrder) {
    GeneratorOptions options;
    options.addends = 3;
    options.seed = 11;
    const Words words(smallList.begin(), smallList.begin() + 24);
    const std::vector<GeneratedPuzzle> found = generate(words, options);
    ASSERT_FALSE(found.empty());
    expectSoundPuzzles(found);
    for (const GeneratedPuzzle& p : found) {
        EXPECT_EQ(p.addends.size(), 3u) << puzzleText(p);
    }

    // The same seed gives the same puzzles in the same order; another seed another order
    // of the same puzzles (as sets of addends and a sum).
    const std::vector<GeneratedPuzzle> again = generate(words, options);
    ASSERT_EQ(texts(again), texts(found));
    EXPECT_TRUE(
        std::equal(found.begin(), found.end(), again.begin(), again.end(),
                   [](const auto& x, const auto& y) { return puzzleText(x) == puzzleText(y); }));
    options.seed = 12;
    const std::vector<GeneratedPuzzle> other = generate(words, options);
    std::set<std::pair<std::multiset<std::string>, std::string>> a, b;
    for (const auto& p : found) {
        a.insert(identity(p));
    }
    for (const auto& p : other) {
        b.insert(identity(p));
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(puzzleText(found.front()), puzzleText(other.front()));
}

TEST(PuzzleGenerator, ShardsTogetherFindTheWholeRunOnce) {
    GeneratorOptions whole;
    whole.seed = 5;
    const std::multiset<std::string> all = texts(generate(smallList, whole));
    for (int count : {2, 3}) {
        std::multiset<std::string> joined;
        for (int index = 1; index <= count; ++index) {
            GeneratorOptions part = whole;
            part.shardIndex = index;
            part.shardCount = count;
            const std::multiset<std::string> found = texts(generate(smallList, part));
            EXPECT_FALSE(found.empty()) << index << "/" << count;
            joined.insert(found.begin(), found.end());
        }
        EXPECT_EQ(joined, all) << count << " shards";
    }
}

TEST(PuzzleGenerator, StopsAtTheLimitTheCallbackOrTheCancel) {
    GeneratorOptions options;
    options.maxPuzzles = 3;
    GeneratorResult result;
    const std::vector<GeneratedPuzzle> first = generate(smallList, options, &result);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(result.found, 3);
    // The first puzzles of the whole run, in order.
    const std::vector<GeneratedPuzzle> all = generate(smallList, {});
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(puzzleText(first[i]), puzzleText(all[i]));
    }

    int taken = 0;
    result = generatePuzzles(smallList, {}, [&](const GeneratedPuzzle&) { return ++taken < 2; });
    EXPECT_EQ(taken, 2);
    EXPECT_TRUE(result.stoppedByCallback);

    std::atomic<bool> cancel{true};
    options = {};
    options.cancel = &cancel;
    result = generatePuzzles(smallList, options, [](const GeneratedPuzzle&) { return true; });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.found, 0);
}

TEST(PuzzleGenerator, RejectsOptionsOutOfRange) {
    const auto with = [](auto change) {
        GeneratorOptions options;
        change(options);
        return options;
    };
    const GeneratorOptions bad[] = {
        with([](GeneratorOptions& o) { o.addends = 1; }),
        with([](GeneratorOptions& o) { o.addends = 14; }),
        with([](GeneratorOptions& o) { o.shardIndex = 3, o.shardCount = 2; }),
        with([](GeneratorOptions& o) { o.shardIndex = 0; }),
    };
    for (const GeneratorOptions& options : bad) {
        EXPECT_THROW(
            generatePuzzles(smallList, options, [](const GeneratedPuzzle&) { return true; }),
            std::invalid_argument);
    }
}

TEST(PuzzleGenerator, UsableWordsFollowTheReaderAndTheOptions) {
    struct Case {
        const char* name;
        Words words;
        GeneratorOptions options;
        Words usable;
    };
    const GeneratorOptions every = everyWord();
    GeneratorOptions latinOnly = every;
    latinOnly.symbols = {true, false, false};
    GeneratorOptions kanaOnly = every;
    kanaOnly.symbols = {false, true, false};
    GeneratorOptions threeToFour;
    threeToFour.minWordChars = 3;
    threeToFour.maxWordChars = 4;
    GeneratorOptions withMarks = every;
    withMarks.markOnlyWords = true;
    const std::string kana = sjis("かな");
    const std::string katakana = sjis("ラーメン");
    const std::string kanji = sjis("人々");
    const std::string fullWidth = sjis("ＡＢ");
    const std::string marks = sjis("ーー");
    const std::vector<Case> cases{
        {"same letters once, first kept", {"AB", fullWidth, "ab"}, every, {"AB", "ab"}},
        {"digits, blanks and signs are no symbols", {"a1", "a b", "a-b", "ok"}, every, {"ok"}},
        {"more than ten letters", {"abcdefghijk", "abcdefghij"}, every, {"abcdefghij"}},
        {"more than 31 bytes",
         {std::string(32, 'a'), std::string(31, 'a')},
         every,
         {std::string(31, 'a')}},
        {"half-width katakana is refused by the reader", {"\xB1\xB2", kana}, every, {kana}},
        {"kinds of symbol", {"ab", kana, katakana, kanji}, kanaOnly, {kana, katakana}},
        {"Latin only", {"ab", kana, kanji, fullWidth}, latinOnly, {"ab", fullWidth}},
        {"lengths in characters",
         {"ab", "abc", kanji + kana, "abcde"},
         threeToFour,
         {"abc", kanji + kana}},
        {"by default three characters or more",
         {"a", "ab", "abc", kana, katakana, kanji, kanji + kana},
         {},
         {"abc", katakana, kanji + kana}},
        {"marks alone are no word, among others they are",
         {sjis("ー"), marks, sjis("々"), sjis("ー々ー"), sjis("ーあ"), kanji},
         every,
         {sjis("ーあ"), kanji}},
        {"marks alone when asked",
         {sjis("ー"), marks, sjis("々"), kana},
         withMarks,
         {sjis("ー"), marks, sjis("々"), kana}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usableWords(c.words, c.options), c.usable) << c.name;
    }
}

// The measure read off the one solution: its distinct digits are the letters, its digit texts
// the words; the letters rank first, so every digit used in short words beats long words.
TEST(PuzzleGenerator, InterestRanksLettersThenTheShortestWordThenAllCharacters) {
    const auto solved = [](Words digits) {
        GeneratedPuzzle puzzle;
        puzzle.solution = std::move(digits);
        return puzzle;
    };
    struct Case {
        const char* name;
        GeneratedPuzzle puzzle;
        PuzzleInterest interest;
    };
    const Case cases[] = {
        {"send + more = money", solved({"9567", "1085", "10652"}), {8, 4, 13}},
        {"every digit", solved({"246", "789", "1035"}), {10, 3, 10}},
        {"a word of two", solved({"96", "1085", "1181"}), {6, 2, 10}},
        {"three addends", solved({"12", "34", "56", "102"}), {7, 2, 9}},
    };
    for (const Case& c : cases) {
        const PuzzleInterest got = puzzleInterest(c.puzzle);
        EXPECT_EQ(got, c.interest)
            << c.name << ": " << got.letters << " " << got.shortestWord << " " << got.characters;
    }
    EXPECT_GT(puzzleInterest(cases[1].puzzle), puzzleInterest(cases[0].puzzle));
}

TEST(PuzzleGenerator, KanaPuzzlesAreUnique) {
    // さくら + さくら is no puzzle (one word twice), but words sharing their kana make some.
    const Words words = {sjis("あか"), sjis("あお"), sjis("かお"), sjis("おかし"),   sjis("しお"),
                         sjis("かし"), sjis("あし"), sjis("いか"), sjis("かいしゃ"), sjis("おおい"),
                         sjis("さか"), sjis("あさ"), sjis("かさ"), sjis("しかい"),   sjis("いし")};
    const std::vector<GeneratedPuzzle> found = generate(words, everyWord());
    ASSERT_FALSE(found.empty());
    expectSoundPuzzles(found);
}

} // namespace
} // namespace veltrum
