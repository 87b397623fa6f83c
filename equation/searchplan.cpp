// The search plan: which unknown to decide at each step, and what each new digit lets us check.
//
// Unknowns are decided column by column from the units: every cell in column 0 of every word,
// then column 1, and so on. Once the low k digits of all the words of an equation are known,
// the equation must hold modulo base^k (true for +, − and × alike), which settles most digits
// of a product or a sum as soon as its column is reached. The leading digits are checked with
// bounds instead, and the whole equation exactly once all its digits are known.
#include "puzzlemodel.h"

#include <algorithm>
#include <cmath>

namespace veltrum::equation::detail {
namespace {

// The largest k with base^k ≤ 2^62: modular checks go up to this many digits.
int modularLevels(int base) {
    int levels = 0;
    unsigned long long power = 1;
    while (power <= (1ULL << 62) / static_cast<unsigned long long>(base)) {
        power *= static_cast<unsigned long long>(base);
        ++levels;
    }
    return levels;
}

// Bounds are worked out in 128-bit integers: words up to about 2^60 keep every product of two
// of them inside; larger products are caught as overflow and simply not checked.
constexpr double boundsWordBits = 100;

void collectWordsAndUnknowns(const CompiledPuzzle& puzzle, Equation& equation) {
    for (const Instr& instr : equation.program) {
        if (instr.op != Op::Push || std::find(equation.words.begin(), equation.words.end(),
                                              instr.word) != equation.words.end()) {
            continue;
        }
        equation.words.push_back(instr.word);
    }
    for (const Program& divisor : equation.nonZero) {
        for (const Instr& instr : divisor) {
            if (instr.op == Op::Push && std::find(equation.words.begin(), equation.words.end(),
                                                  instr.word) == equation.words.end()) {
                equation.words.push_back(instr.word);
            }
        }
    }
    double largestBits = 0;
    for (int w : equation.words) {
        const auto& cells = puzzle.words[static_cast<std::size_t>(w)].cells;
        largestBits = std::max(largestBits, static_cast<double>(cells.size()) *
                                                std::log2(static_cast<double>(puzzle.rules.base)));
        for (Cell cell : cells) {
            if (!isFixed(cell) && std::find(equation.unknowns.begin(), equation.unknowns.end(),
                                            cell) == equation.unknowns.end()) {
                equation.unknowns.push_back(cell);
            }
        }
    }
    equation.boundsUsable = !equation.exactOnly && largestBits <= boundsWordBits;
}

std::size_t longestWord(const CompiledPuzzle& puzzle, const Equation& equation) {
    std::size_t longest = 0;
    for (int w : equation.words) {
        longest = std::max(longest, puzzle.words[static_cast<std::size_t>(w)].cells.size());
    }
    return longest;
}

} // namespace

void compileSearchPlan(CompiledPuzzle& puzzle) {
    for (Equation& equation : puzzle.equations) {
        collectWordsAndUnknowns(puzzle, equation);
    }
    const int unknownCount = puzzle.symbolCount + puzzle.hiddenCount;

    // The deciding order: column by column, equation by equation, word by word.
    std::vector<int> stepOf(static_cast<std::size_t>(unknownCount), -1);
    std::size_t columns = 0;
    for (const Equation& equation : puzzle.equations) {
        columns = std::max(columns, longestWord(puzzle, equation));
    }
    for (std::size_t column = 0; column < columns; ++column) {
        for (const Equation& equation : puzzle.equations) {
            for (int w : equation.words) {
                const auto& cells = puzzle.words[static_cast<std::size_t>(w)].cells;
                if (column >= cells.size() || isFixed(cells[column])) {
                    continue;
                }
                int& step = stepOf[static_cast<std::size_t>(cells[column])];
                if (step < 0) {
                    step = static_cast<int>(puzzle.plan.size());
                    puzzle.plan.push_back({cells[column], {}});
                }
            }
        }
    }
    // An unknown in no equation (a layout's multiplier always reaches them through the partial
    // products, so only for completeness): decided last, unchecked.
    for (int u = 0; u < unknownCount; ++u) {
        if (stepOf[static_cast<std::size_t>(u)] < 0) {
            stepOf[static_cast<std::size_t>(u)] = static_cast<int>(puzzle.plan.size());
            puzzle.plan.push_back({u, {}});
        }
    }

    const auto stepOfCell = [&](Cell cell) {
        return isFixed(cell) ? -1 : stepOf[static_cast<std::size_t>(cell)];
    };
    const auto place = [&](int step, Check check) {
        auto& checks =
            step < 0 ? puzzle.rootChecks : puzzle.plan[static_cast<std::size_t>(step)].checks;
        checks.push_back(check);
    };
    const int levels = modularLevels(puzzle.rules.base);
    for (std::size_t e = 0; e < puzzle.equations.size(); ++e) {
        const Equation& equation = puzzle.equations[e];
        const int eq = static_cast<int>(e);
        int complete = -1; // the step that decides the equation's last unknown
        for (int u : equation.unknowns) {
            complete = std::max(complete, stepOf[static_cast<std::size_t>(u)]);
        }
        if (!equation.exactOnly) {
            const auto longest = static_cast<int>(longestWord(puzzle, equation));
            int step = -1;
            for (int level = 0; level < std::min(longest, levels); ++level) {
                for (int w : equation.words) {
                    const auto& cells = puzzle.words[static_cast<std::size_t>(w)].cells;
                    if (static_cast<std::size_t>(level) < cells.size()) {
                        step = std::max(step, stepOfCell(cells[static_cast<std::size_t>(level)]));
                    }
                }
                place(step, {Check::Modular, eq, level});
            }
        }
        place(complete, {Check::Exact, eq, 0});
        if (equation.boundsUsable) {
            // Bounds pay off once a leading digit is known: check after each of the top two
            // digits of every word, while something is still open.
            std::vector<int> steps;
            for (int w : equation.words) {
                const auto& cells = puzzle.words[static_cast<std::size_t>(w)].cells;
                for (std::size_t j = cells.size() >= 2 ? cells.size() - 2 : 0; j < cells.size();
                     ++j) {
                    const int step = stepOfCell(cells[j]);
                    if (step >= 0 && step < complete &&
                        std::find(steps.begin(), steps.end(), step) == steps.end()) {
                        steps.push_back(step);
                    }
                }
            }
            for (int step : steps) {
                place(step, {Check::Bounds, eq, 0});
            }
        }
    }
    // Cheap and decisive checks first: modular by level, then exact, then bounds.
    const auto rank = [](const Check& check) {
        return check.kind == Check::Modular ? check.level
                                            : (check.kind == Check::Exact ? 1000 : 2000);
    };
    for (Step& step : puzzle.plan) {
        std::stable_sort(step.checks.begin(), step.checks.end(),
                         [&](const Check& a, const Check& b) { return rank(a) < rank(b); });
    }
    std::stable_sort(puzzle.rootChecks.begin(), puzzle.rootChecks.end(),
                     [&](const Check& a, const Check& b) { return rank(a) < rank(b); });
}

} // namespace veltrum::equation::detail
