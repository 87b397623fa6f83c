// The generator, the front door: finds addition puzzles with exactly one solution, every word
// taken from a word list. It stands on the addition engine; letterequation.h and
// pairadditioncount.h are its quick counts, which decide most candidates before the engine.
//
//     GeneratorOptions options;   // two addends, words of three characters or more, all symbols
//     options.maxPuzzles = 100;
//     generatePuzzles(words, options, [](const GeneratedPuzzle& p) { ...; return true; });
//
// A puzzle is a set of distinct addend words and a sum word, all distinct words of the list,
// that the puzzle reader accepts (at most 31 bytes a word, at most 10 distinct letters) and
// that has exactly one solution: it is counted with a limit of 2 by the engine, and the
// nodes that count visited are the puzzle's difficulty figure. A+B=C and B+A=C are one
// puzzle: the addends are always a combination, never a permutation, so no puzzle is found
// twice in one run.
//
// The run is deterministic: the same words and options give the same puzzles in the same
// order. Shards split a run: shard I of N (1 <= I <= N) finds exactly the puzzles of the whole
// run whose addend pair falls to it, so the N shards together find the whole run's puzzles,
// none twice (with maxPuzzles 0; a limit applies to each shard alone).
//
// Plain C++, no window; the callbacks run on the caller's thread, which may be a worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum {

inline constexpr int minAddends = 2;
inline constexpr int maxAddends = 13; // 13 addends and the sum fill the reader's 14 rows

// Kinds of character a word may be made of; a word with any other character is left out.
struct SymbolSet {
    bool latin = true; // A-Z, a-z, half- or full-width
    bool kana = true;  // hiragana, katakana and the long vowel mark
    bool kanji = true; // kanji and the repeat mark
};

// The defaults are what a maker of puzzles wants: words of one or two characters make sums such
// as "a + ad = bib", and a word of marks alone ("ー" + "あ" = "あい") is no word at all.
struct GeneratorOptions {
    int addends = 2;       // addend words per puzzle, minAddends .. maxAddends
    int minWordChars = 3;  // word lengths in characters (a double-byte character is one)
    int maxWordChars = 31; // inclusive; words outside are left out
    SymbolSet symbols;     // characters a word may hold
    // Also take words made of marks alone: the long vowel mark and the repeat mark, the only
    // marks a word may hold (ー, ーー, 々).
    bool markOnlyWords = false;
    std::optional<std::uint64_t> seed; // shuffles the words into a random order; none keeps
                                       // the list's order (the same seed, the same order)
    std::int64_t maxPuzzles = 0;       // stop after this many; 0 finds all
    int shardIndex = 1;                // this run is shard shardIndex of shardCount, 1-based
    int shardCount = 1;
    // Polled between puzzles and inside every count; once it reads true the run ends soon
    // with `cancelled` set. Null: never cancelled.
    const std::atomic<bool>* cancel = nullptr;
    // Called now and then with the part of the run done, 0 .. 1 (may be left empty).
    std::function<void(double)> onProgress;
};

// One puzzle found. Words are code page 932 bytes as they stand in the list.
struct GeneratedPuzzle {
    std::vector<std::string> addends; // in the order the puzzle is written
    std::string sum;
    // The one solution: the digit text of each addend, then of the sum, one '0' .. '9' per
    // character ("9567", "1085", "10652").
    std::vector<std::string> solution;
    std::int64_t difficulty = 0; // nodes the count visited: larger is harder to solve
};

// How interesting a puzzle is to a maker, compared in this order, more first: the letters it
// uses (ten uses every digit), the characters of its shortest word (no short word carried by
// the others), the characters of all its words. The found puzzles shown best first are sorted
// by it; the search itself keeps its order.
struct PuzzleInterest {
    int letters = 0;
    int shortestWord = 0;
    int characters = 0;
    auto operator<=>(const PuzzleInterest&) const = default;
};

PuzzleInterest puzzleInterest(const GeneratedPuzzle& puzzle);

// Return false to end the run.
using PuzzleCallback = std::function<bool(const GeneratedPuzzle&)>;

struct GeneratorResult {
    std::int64_t found = 0;             // puzzles handed to the callback
    std::int64_t usableWords = 0;       // words left after the options' filters and duplicates
    std::int64_t candidatesCounted = 0; // puzzles that passed the quick tests and were counted
    bool cancelled = false;
    bool stoppedByCallback = false;
};

// The words of `words` a puzzle may use under `options`, duplicates dropped (two words that
// the reader takes for the same letters, such as AB and ＡＢ, count once), in the run's order.
std::vector<std::string> usableWords(std::span<const std::string> words,
                                     const GeneratorOptions& options);

// Runs the search described above. Throws std::invalid_argument for options out of range.
GeneratorResult generatePuzzles(std::span<const std::string> words, const GeneratorOptions& options,
                                const PuzzleCallback& onPuzzle);

// The problem lines of a puzzle: one word a line, the sum last (so no line passes the
// reader's 31 bytes).
std::vector<std::string> puzzleProblemLines(const GeneratedPuzzle& puzzle);

// One line: the words separated by one blank, the sum last, no line end.
std::string puzzleText(const GeneratedPuzzle& puzzle);

} // namespace veltrum
