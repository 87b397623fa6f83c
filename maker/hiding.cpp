#include "hiding.h"

#include "equation/engine.h"

#include <algorithm>
#include <numeric>

namespace veltrum::maker {

Verdict countSheet(const Sheet& sheet, const std::vector<bool>& shown,
                   const std::atomic<bool>* cancel) {
    Verdict verdict;
    const std::vector<std::string> lines = sheet.render(shown);
    const equation::ParseResult parsed = equation::parsePuzzle(lines);
    if (parsed.error) {
        verdict.error = parsed.error->text();
        return verdict;
    }
    equation::SearchOptions options;
    options.cancel = cancel;
    const equation::CountResult count = equation::countSolutions(*parsed.puzzle, 2, options);
    verdict.solutions = count.count;
    verdict.nodes = count.nodesVisited;
    verdict.cancelled = count.cancelled;
    return verdict;
}

namespace {

class Hider {
public:
    Hider(const Sheet& sheet, const HidingOptions& options, std::mt19937_64& random)
        : m_sheet(sheet), m_options(options), m_random(random),
          m_deadline(std::chrono::steady_clock::now() + options.budget) {
        const auto cells = static_cast<std::size_t>(sheet.cellCount());
        m_movable.assign(cells, true);
        for (std::size_t cell = 0; cell < cells; ++cell) {
            if (cell < options.keep.size() && options.keep[cell]) {
                m_movable[cell] = false;
            } else if (options.onlyDigit &&
                       sheet.digit(static_cast<int>(cell)) != *options.onlyDigit) {
                m_movable[cell] = false;
            }
        }
    }

    std::optional<HiddenSheet> run() {
        std::vector<bool> start(m_movable.size());
        for (std::size_t cell = 0; cell < start.size(); ++cell) {
            const bool kept = cell < m_options.keep.size() && m_options.keep[cell];
            start[cell] = kept || m_movable[cell];
        }
        if (!unique(start)) {
            return std::nullopt;
        }
        std::optional<HiddenSheet> best;
        std::vector<bool> current = start;
        if (!pass(current)) {
            return std::nullopt; // cancelled or out of budget before the first pass ended
        }
        best = result(current, true);
        // Improve: mostly swaps around the best, now and then a pass from the start in a new
        // order, which reaches other minimal puzzles than the swaps' neighbourhood.
        std::int64_t tries = 0;
        while (!enough(*best) && !outOfTime()) {
            std::vector<bool> next = (++tries % 8 == 0) ? start : best->shown;
            if (tries % 8 != 0 && !swap(next)) {
                continue;
            }
            if (!pass(next)) {
                break;
            }
            const int given = countShown(next);
            if (given < best->given) {
                best = result(next, true);
            }
        }
        best->counts = m_counts;
        return best;
    }

private:
    bool unique(const std::vector<bool>& shown) {
        ++m_counts;
        return countSheet(m_sheet, shown, m_options.cancel).unique();
    }

    bool outOfTime() const {
        if (m_options.cancel && m_options.cancel->load(std::memory_order_relaxed)) {
            return true;
        }
        if (m_options.maxCounts > 0 && m_counts >= m_options.maxCounts) {
            return true;
        }
        return std::chrono::steady_clock::now() >= m_deadline;
    }

    bool enough(const HiddenSheet& sheet) const {
        return m_options.enoughGiven && sheet.given <= *m_options.enoughGiven;
    }

    // Tries each shown movable cell once in a random order, hiding it when the puzzle stays
    // unique. False when stopped before every cell was tried: the sheet is then still unique
    // but may not be minimal. The first pass of a run always completes: without it there is
    // nothing to give.
    bool pass(std::vector<bool>& shown) {
        std::vector<std::size_t> order;
        for (std::size_t cell = 0; cell < shown.size(); ++cell) {
            if (shown[cell] && m_movable[cell]) {
                order.push_back(cell);
            }
        }
        std::shuffle(order.begin(), order.end(), m_random);
        for (std::size_t cell : order) {
            if (m_passes > 0 && outOfTime()) {
                return false;
            }
            if (m_options.cancel && m_options.cancel->load(std::memory_order_relaxed)) {
                return false;
            }
            shown[cell] = false;
            if (!unique(shown)) {
                shown[cell] = true;
            }
        }
        ++m_passes;
        return true;
    }

    // Shows one hidden movable cell and hides two shown ones; false when the sheet has too few
    // of either or the result is not unique.
    bool swap(std::vector<bool>& shown) {
        std::vector<std::size_t> hidden;
        std::vector<std::size_t> given;
        for (std::size_t cell = 0; cell < shown.size(); ++cell) {
            if (m_movable[cell]) {
                (shown[cell] ? given : hidden).push_back(cell);
            }
        }
        if (hidden.empty() || given.size() < 2) {
            return false;
        }
        std::uniform_int_distribution<std::size_t> pickHidden(0, hidden.size() - 1);
        std::shuffle(given.begin(), given.end(), m_random);
        shown[hidden[pickHidden(m_random)]] = true;
        shown[given[0]] = false;
        shown[given[1]] = false;
        return unique(shown);
    }

    static int countShown(const std::vector<bool>& shown) {
        return static_cast<int>(std::count(shown.begin(), shown.end(), true));
    }

    HiddenSheet result(const std::vector<bool>& shown, bool minimal) const {
        return {shown, countShown(shown), minimal, m_counts};
    }

    const Sheet& m_sheet;
    const HidingOptions& m_options;
    std::mt19937_64& m_random;
    std::chrono::steady_clock::time_point m_deadline;
    std::vector<bool> m_movable;
    std::int64_t m_counts = 0;
    int m_passes = 0;
};

} // namespace

std::optional<HiddenSheet> hideDigits(const Sheet& sheet, const HidingOptions& options,
                                      std::mt19937_64& random) {
    return Hider(sheet, options, random).run();
}

} // namespace veltrum::maker
