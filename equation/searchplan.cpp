// The search plan: which unknown to decide at each step, and what each new digit lets us check.
//
// Unknowns are decided column by column from the units: every cell in column 0 of every word,
// then column 1, and so on. Once the low k digits of all the words of an equation are known,
// the equation must hold modulo base^k (true for +, − and × alike), which settles most digits
// of a product or a sum as soon as its column is reached. The leading digits are checked with
// bounds instead, and the whole equation exactly once all its digits are known.
#include "identity.h"
#include "puzzlemodel.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// The largest |left − right| over all digits, when the 128-bit arithmetic can tell.
std::optional<unsigned __int128> largestMagnitude(const CompiledPuzzle& puzzle,
                                                  const Program& program) {
    using Int = __int128;
    struct Range {
        Int low;
        Int high;
    };
    std::vector<Range> stack;
    for (const Instr& instr : program) {
        if (instr.op == Op::Push) {
            Int largest = 0;
            for (std::size_t i = 0;
                 i < puzzle.words[static_cast<std::size_t>(instr.word)].cells.size(); ++i) {
                if (__builtin_mul_overflow(largest, Int{puzzle.rules.base}, &largest) ||
                    __builtin_add_overflow(largest, Int{puzzle.rules.base - 1}, &largest)) {
                    return std::nullopt;
                }
            }
            stack.push_back({0, largest});
            continue;
        }
        const Range right = stack.back();
        stack.pop_back();
        Range& left = stack.back();
        Int corners[4];
        bool overflow = false;
        switch (instr.op) {
        case Op::Add:
            overflow = __builtin_add_overflow(left.low, right.low, &left.low) ||
                       __builtin_add_overflow(left.high, right.high, &left.high);
            break;
        case Op::Sub: {
            const Int low = left.low;
            overflow = __builtin_sub_overflow(low, right.high, &left.low) ||
                       __builtin_sub_overflow(left.high, right.low, &left.high);
            break;
        }
        case Op::Mul:
            overflow = __builtin_mul_overflow(left.low, right.low, &corners[0]) ||
                       __builtin_mul_overflow(left.low, right.high, &corners[1]) ||
                       __builtin_mul_overflow(left.high, right.low, &corners[2]) ||
                       __builtin_mul_overflow(left.high, right.high, &corners[3]);
            if (!overflow) {
                left = {*std::min_element(corners, corners + 4),
                        *std::max_element(corners, corners + 4)};
            }
            break;
        default:
            return std::nullopt;
        }
        if (overflow) {
            return std::nullopt;
        }
    }
    const Range whole = stack.back();
    return static_cast<unsigned __int128>(std::max(-whole.low, whole.high));
}

// left − right as Σ coefficient × word + constant, when the program is sums and differences of
// words, each perhaps times a number written in fixed digits (ABC × 2, or ABC × 0, which drops
// out). Words of fixed digits only are part of the constant.
struct WordSum {
    std::vector<std::pair<int, __int128>> words;
    __int128 constant = 0;
};

// Coefficients stay far inside 128 bits, so that the search's sums of coefficient × digit over
// every unknown cannot overflow.
bool small(__int128 value) {
    constexpr __int128 largest = static_cast<__int128>(1) << 96;
    return value <= largest && value >= -largest;
}

// A place value (or a coefficient) of a linear form: a digit times it, summed over a few
// hundred cells, stays inside 128 bits.
constexpr __int128 largestPlace = static_cast<__int128>(1) << 112;
constexpr __int128 largestReach = static_cast<__int128>(1) << 120;
bool withinPlaces(__int128 value) {
    return value <= largestPlace && value >= -largestPlace;
}

std::optional<WordSum> wordSum(const CompiledPuzzle& puzzle, const Program& program) {
    std::vector<WordSum> stack;
    for (const Instr& instr : program) {
        if (instr.op == Op::Push) {
            const auto& cells = puzzle.words[static_cast<std::size_t>(instr.word)].cells;
            if (std::any_of(cells.begin(), cells.end(), [](Cell cell) { return !isFixed(cell); })) {
                stack.push_back({{{instr.word, 1}}, 0});
                continue;
            }
            __int128 value = 0;
            for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
                value = value * puzzle.rules.base + fixedDigit(*cell);
                if (!small(value)) {
                    return std::nullopt;
                }
            }
            stack.push_back({{}, value});
            continue;
        }
        WordSum right = std::move(stack.back());
        stack.pop_back();
        WordSum& left = stack.back();
        switch (instr.op) {
        case Op::Add:
        case Op::Sub: {
            const __int128 sign = instr.op == Op::Sub ? -1 : 1;
            for (const auto& [word, coefficient] : right.words) {
                left.words.emplace_back(word, sign * coefficient);
            }
            left.constant += sign * right.constant;
            break;
        }
        case Op::Mul: {
            if (!left.words.empty() && !right.words.empty()) {
                return std::nullopt; // a product of two unknown numbers
            }
            if (left.words.empty()) {
                std::swap(left, right); // left: the sum, right: the fixed factor
            }
            const __int128 factor = right.constant;
            if (!small(factor)) {
                return std::nullopt;
            }
            for (auto& entry : left.words) {
                if (__builtin_mul_overflow(entry.second, factor, &entry.second) ||
                    !small(entry.second)) {
                    return std::nullopt;
                }
            }
            if (__builtin_mul_overflow(left.constant, factor, &left.constant)) {
                return std::nullopt;
            }
            break;
        }
        default:
            return std::nullopt;
        }
        if (!small(left.constant)) {
            return std::nullopt;
        }
    }
    return std::move(stack.back());
}

void buildLinearForm(const CompiledPuzzle& puzzle, Equation& equation) {
    if (equation.exactOnly || !equation.nonZero.empty()) {
        return;
    }
    auto sum = wordSum(puzzle, equation.program);
    if (!sum && !equation.below && vanishesIdentically(puzzle, equation.program)) {
        // Products that cancel out (AB × CD = CD × AB) leave a sum of no words: the equation
        // reads no digit, so its symbols only have to differ and wait for the end of the plan.
        sum = WordSum{};
    }
    if (!sum) {
        return;
    }
    const int base = puzzle.rules.base;
    const int levels = puzzle.modularLevels;
    std::vector<__int128> coefficient(
        static_cast<std::size_t>(puzzle.symbolCount + puzzle.hiddenCount));
    std::vector<int> firstLevel(coefficient.size(), levels);
    LinearForm form;
    form.constant = sum->constant;
    // A word may reach past the modular levels: its digits there are only ever checked by
    // bounds and exactly, where a digit the same on both sides cancels out as well.
    for (const auto& [word, factor] : sum->words) {
        const auto& cells = puzzle.words[static_cast<std::size_t>(word)].cells;
        __int128 place = factor;
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (isFixed(cells[j])) {
                if (__builtin_add_overflow(form.constant, place * fixedDigit(cells[j]),
                                           &form.constant)) {
                    return;
                }
            } else {
                const auto u = static_cast<std::size_t>(cells[j]);
                if (__builtin_add_overflow(coefficient[u], place, &coefficient[u])) {
                    return;
                }
                firstLevel[u] = std::min(firstLevel[u], static_cast<int>(j));
            }
            if (j + 1 < cells.size() &&
                (__builtin_mul_overflow(place, base, &place) || !withinPlaces(place))) {
                return;
            }
        }
    }
    // Every sum the search forms, Σ coefficient × digit + constant and its bounds, stays
    // within the largest value this allows.
    __int128 reach = form.constant < 0 ? -form.constant : form.constant;
    for (const __int128 c : coefficient) {
        if (!withinPlaces(c) ||
            __builtin_add_overflow(reach, (c < 0 ? -c : c) * (base - 1), &reach) ||
            reach > largestReach) {
            return;
        }
    }
    __int128 modulus = 1;
    for (int k = 0; k < levels; ++k) {
        modulus *= base;
    }
    const auto reduced = [&](__int128 value) {
        value %= modulus;
        return static_cast<std::uint64_t>(value < 0 ? value + modulus : value);
    };
    for (std::size_t u = 0; u < coefficient.size(); ++u) {
        if (coefficient[u] == 0) {
            continue; // the digit cancels out
        }
        LinearTerm term{static_cast<int>(u), firstLevel[u], coefficient[u], {}};
        for (int d = 0; d < base; ++d) {
            term.byDigit.push_back(reduced(coefficient[u] * d));
        }
        form.terms.push_back(std::move(term));
    }
    std::stable_sort(
        form.terms.begin(), form.terms.end(),
        [](const LinearTerm& a, const LinearTerm& b) { return a.firstLevel < b.firstLevel; });
    for (int k = 0; k < levels; ++k) {
        std::size_t end = 0;
        while (end < form.terms.size() && form.terms[end].firstLevel <= k) {
            ++end;
        }
        form.levelEnd.push_back(end);
    }
    form.constantModulo = reduced(form.constant);
    equation.form = std::move(form);
    equation.linear = true;
    // The bounds of a sum come from its coefficients, whatever the size of its words.
    equation.boundsUsable = true;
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
    puzzle.modularLevels = modularLevels(puzzle.rules.base);
    for (Equation& equation : puzzle.equations) {
        collectWordsAndUnknowns(puzzle, equation);
        buildLinearForm(puzzle, equation);
    }
    const int unknownCount = puzzle.symbolCount + puzzle.hiddenCount;

    // An unknown whose digit no equation reads (it cancels out, as in AB + C = C + AB) only
    // has to differ from the others: deciding it early would repeat the work below it once per
    // digit, so it waits until the end.
    std::vector<bool> read(static_cast<std::size_t>(unknownCount), false);
    for (const Equation& equation : puzzle.equations) {
        if (equation.linear) {
            for (const LinearTerm& term : equation.form.terms) {
                read[static_cast<std::size_t>(term.unknown)] = true;
            }
        } else {
            for (int u : equation.unknowns) {
                read[static_cast<std::size_t>(u)] = true;
            }
        }
    }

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
                if (column >= cells.size() || isFixed(cells[column]) ||
                    !read[static_cast<std::size_t>(cells[column])]) {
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
    // Then the unknowns no equation reads, in the order of solutions: when they are all there
    // is, the search finds the solutions in order. An unknown in no equation at all would land
    // here too (a layout's multiplier always reaches its digits through the partial products,
    // so only for completeness).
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
    const int levels = puzzle.modularLevels;
    for (std::size_t e = 0; e < puzzle.equations.size(); ++e) {
        const Equation& equation = puzzle.equations[e];
        const int eq = static_cast<int>(e);
        int complete = -1; // the step that decides the equation's last unknown that matters
        if (equation.linear) {
            for (const LinearTerm& term : equation.form.terms) {
                complete = std::max(complete, stepOf[static_cast<std::size_t>(term.unknown)]);
            }
        } else {
            for (int u : equation.unknowns) {
                complete = std::max(complete, stepOf[static_cast<std::size_t>(u)]);
            }
        }
        // Whether the modular check at some level settles the equation exactly: once base^level
        // exceeds every value left − right can take, left ≡ right means left = right.
        int exactLevels = 0;
        if (!equation.exactOnly && !equation.below && equation.nonZero.empty()) {
            if (const auto largest = largestMagnitude(puzzle, equation.program)) {
                unsigned __int128 power = 1;
                while (exactLevels <= levels && power <= *largest) {
                    power *= static_cast<unsigned>(puzzle.rules.base);
                    ++exactLevels;
                }
                exactLevels = exactLevels <= levels ? exactLevels : 0;
            }
        }
        if (!equation.exactOnly && !equation.below) {
            const auto longest = static_cast<int>(longestWord(puzzle, equation));
            int step = -1;
            for (int level = 0; level < std::max(std::min(longest, levels), exactLevels); ++level) {
                if (equation.linear) {
                    // Only the digits that survive modulo base^(level + 1) are needed.
                    const auto& terms = equation.form.terms;
                    for (std::size_t t = 0;
                         t < equation.form.levelEnd[static_cast<std::size_t>(level)]; ++t) {
                        step = std::max(step, stepOf[static_cast<std::size_t>(terms[t].unknown)]);
                    }
                    place(step, {Check::Modular, eq, level, 0, level});
                    continue;
                }
                for (int w : equation.words) {
                    const auto& cells = puzzle.words[static_cast<std::size_t>(w)].cells;
                    if (static_cast<std::size_t>(level) < cells.size()) {
                        step = std::max(step, stepOfCell(cells[static_cast<std::size_t>(level)]));
                    }
                }
                place(step, {Check::Modular, eq, level, 0, level});
            }
        }
        if (exactLevels == 0) {
            place(complete, {Check::Exact, eq, 0});
        }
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
                place(step, {Check::Bounds, eq, 0, puzzle.boundsSlots++});
            }
        }
    }
    // Cheap and decisive checks first: modular by level, then exact, then bounds.
    const auto rank = [](const Check& check) {
        return check.kind == Check::Modular ? check.level
                                            : (check.kind == Check::Exact ? 1000 : 2000);
    };
    // An equation that holds modulo base^(k + 1) holds modulo every lower power: of the levels
    // one step reaches, only the highest is worth working out. It takes the place of the
    // lowest, being as decisive.
    const auto mergeLevels = [](std::vector<Check>& checks) {
        std::vector<Check> merged;
        for (const Check& check : checks) {
            const auto same = std::find_if(merged.begin(), merged.end(), [&](const Check& m) {
                return m.kind == Check::Modular && check.kind == Check::Modular &&
                       m.equation == check.equation;
            });
            if (same == merged.end()) {
                merged.push_back(check);
            } else {
                same->lowestLevel = std::min(same->lowestLevel, check.lowestLevel);
                same->level = std::max(same->level, check.level);
            }
        }
        checks = std::move(merged);
    };
    for (Step& step : puzzle.plan) {
        std::stable_sort(step.checks.begin(), step.checks.end(),
                         [&](const Check& a, const Check& b) { return rank(a) < rank(b); });
        mergeLevels(step.checks);
    }
    std::stable_sort(puzzle.rootChecks.begin(), puzzle.rootChecks.end(),
                     [&](const Check& a, const Check& b) { return rank(a) < rank(b); });
    mergeLevels(puzzle.rootChecks);
}

} // namespace veltrum::equation::detail
