// The maker of 虫食い算: hides the digits of true computations until exactly one solution is
// left, down to as few given digits as its budget allows. Read this header first.
//
//     MakerOptions options;
//     options.kind = Kind::Division;
//     options.sizes.divisorDigits = 3;
//     options.sizes.quotientDigits = 5;
//     options.onlyDigit = 7;             // 孤独の7: every digit shown is a 7
//     options.puzzles = 5;
//     makePuzzles(options, [](const MadePuzzle& p) { print(p.lines); return true; });
//
// A computation is drawn at random from the seed (or given), laid out as printed (sheet.h),
// and its digits hidden while the equation engine still counts one solution (hiding.h). Every
// puzzle handed out was counted once more, afresh, from its own lines: exactly one solution.
// The run is repeatable for a seed and a count bound; a time budget makes the result depend on
// the machine's speed, never its soundness.
//
// Plain C++, no window; the callback runs on the caller's thread, which may be a worker.
#pragma once

#include "maker/computation.h"
#include "maker/hiding.h"
#include "maker/sheet.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veltrum::maker {

struct MakerOptions {
    Kind kind = Kind::Multiplication;
    Sizes sizes;
    // A computation to hide the digits of instead of drawn ones; every puzzle is then made
    // from it (in other hidings). Its kind overrides `kind`.
    std::optional<Computation> given;
    std::uint64_t seed = 1;
    std::int64_t puzzles = 1; // how many to make; 0: until cancelled or out of tries
    // This run is shard shardIndex of shardCount (1-based): it makes the puzzles of the tries
    // that fall to it, each try drawing from a generator of its own, so the shards together
    // make the puzzles of the whole run (with puzzles 0; a limit applies to each shard).
    int shardIndex = 1;
    int shardCount = 1;
    // The themes.
    std::optional<int> onlyDigit; // every shown digit is this one
    // Places that stay shown, as (line, column) of the printed sheet (Sheet::lineOf and
    // columnOf); a computation whose sheet has no digit at one of them is passed over.
    std::vector<std::pair<int, int>> keep;
    std::optional<int> maxGiven; // a puzzle shows at most this many digits
    // Time spent improving each puzzle after its first minimal hiding.
    std::chrono::steady_clock::duration budget = std::chrono::seconds(1);
    std::int64_t maxCountsPerPuzzle = 0; // see HidingOptions::maxCounts
    // Computations drawn before the run gives up (a theme that few computations allow).
    std::int64_t maxComputations = 100'000;
    const std::atomic<bool>* cancel = nullptr;
};

struct MadePuzzle {
    Computation computation;
    std::vector<std::string> lines;  // the puzzle, code page 932, □ for hidden digits
    std::vector<std::string> answer; // the same with every digit shown
    int given = 0;                   // digits shown
    bool minimal = false;            // no shown digit can be hidden alone
    std::int64_t difficulty = 0;     // nodes of the engine's count of the puzzle
    std::int64_t number = 0;         // from 1 in the order made
};

using MadeCallback = std::function<bool(const MadePuzzle&)>; // false ends the run

struct MakerResult {
    std::int64_t made = 0;
    std::int64_t computationsTried = 0;
    bool cancelled = false;
    bool stoppedByCallback = false;
    std::string error; // the options cannot make a puzzle (Japanese, code page 932)
};

MakerResult makePuzzles(const MakerOptions& options, const MadeCallback& onPuzzle);

} // namespace veltrum::maker
