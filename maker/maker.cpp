#include "maker.h"

#include <algorithm>
#include <stdexcept>

namespace veltrum::maker {

namespace {

bool cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// The seed of try `index` of a run: a mix of the run's seed and the index (splitmix64), so
// that each try draws the same numbers in every shard and every run.
std::uint64_t trySeed(std::uint64_t seed, std::uint64_t index) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (index + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The cells at the kept places, or nothing when the sheet has no digit at one of them.
std::optional<std::vector<bool>> keptCells(const Sheet& sheet,
                                           const std::vector<std::pair<int, int>>& places) {
    std::vector<bool> keep(static_cast<std::size_t>(sheet.cellCount()), false);
    for (const auto& [line, column] : places) {
        bool found = false;
        for (int cell = 0; cell < sheet.cellCount() && !found; ++cell) {
            if (sheet.lineOf(cell) == line && sheet.columnOf(cell) == column) {
                keep[static_cast<std::size_t>(cell)] = true;
                found = true;
            }
        }
        if (!found) {
            return std::nullopt;
        }
    }
    return keep;
}

} // namespace

MakerResult makePuzzles(const MakerOptions& options, const MadeCallback& onPuzzle) {
    MakerResult result;
    const Kind kind = options.given ? options.given->kind : options.kind;
    if (!options.given) {
        if (auto error = checkSizes(kind, options.sizes)) {
            result.error = *error;
            return result;
        }
    }
    if (options.shardCount < 1 || options.shardIndex < 1 ||
        options.shardIndex > options.shardCount) {
        throw std::invalid_argument("shard out of range");
    }
    Sizes sizes = options.sizes;
    if (options.onlyDigit) {
        sizes.favouredDigit = options.onlyDigit;
    }
    HidingOptions hiding;
    hiding.onlyDigit = options.onlyDigit;
    hiding.enoughGiven = options.maxGiven;
    hiding.budget = options.budget;
    hiding.maxCounts = options.maxCountsPerPuzzle;
    hiding.cancel = options.cancel;

    while (options.puzzles == 0 || result.made < options.puzzles) {
        if (cancelled(options.cancel)) {
            result.cancelled = true;
            break;
        }
        // A given computation fails the same way most times: far fewer tries of it.
        if (result.computationsTried >= (options.given
                                             ? std::min<std::int64_t>(options.maxComputations, 1000)
                                             : options.maxComputations)) {
            break;
        }
        const auto index = static_cast<std::uint64_t>(result.computationsTried++);
        if (index % static_cast<std::uint64_t>(options.shardCount) !=
            static_cast<std::uint64_t>(options.shardIndex - 1)) {
            continue;
        }
        std::mt19937_64 random(trySeed(options.seed, index));
        const Computation computation =
            options.given ? *options.given : drawComputation(kind, sizes, random);
        const Sheet sheet(computation);
        const std::optional<std::vector<bool>> keep = keptCells(sheet, options.keep);
        if (!keep) {
            continue; // the pattern is for another shape of sheet
        }
        hiding.keep = *keep;
        const std::optional<HiddenSheet> hidden = hideDigits(sheet, hiding, random);
        if (!hidden || (options.maxGiven && hidden->given > *options.maxGiven)) {
            continue;
        }
        MadePuzzle puzzle;
        puzzle.computation = computation;
        puzzle.lines = sheet.render(hidden->shown);
        puzzle.answer =
            sheet.render(std::vector<bool>(static_cast<std::size_t>(sheet.cellCount()), true));
        // The fresh count: from the lines as they will be printed, not from the hider's state.
        const Verdict check = countSheet(sheet, hidden->shown, options.cancel);
        if (!check.unique()) {
            if (check.cancelled) {
                result.cancelled = true;
                break;
            }
            continue;
        }
        puzzle.given = hidden->given;
        puzzle.minimal = hidden->minimal;
        puzzle.difficulty = check.nodes;
        puzzle.number = ++result.made;
        if (!onPuzzle(puzzle)) {
            result.stoppedByCallback = true;
            break;
        }
    }
    return result;
}

} // namespace veltrum::maker
