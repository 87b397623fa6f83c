#include "maker.h"

namespace veltrum::maker {

namespace {

bool cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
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
    std::mt19937_64 random(options.seed);
    HidingOptions hiding;
    hiding.keep = options.keep;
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
        if (result.computationsTried >= options.maxComputations) {
            break;
        }
        ++result.computationsTried;
        const Computation computation =
            options.given ? *options.given : drawComputation(kind, options.sizes, random);
        const Sheet sheet(computation);
        if (!options.keep.empty() && static_cast<int>(options.keep.size()) != sheet.cellCount()) {
            continue; // the pattern is for another shape of sheet
        }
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
