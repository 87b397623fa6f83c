/*
 * Searches depth first for digits that solve every equation of a compiled puzzle. The constructor
 * sizes the tables and looks for shortcuts; each run then loads a prefix of fixed digits and
 * descends through the plan, one unknown a step, dropping a branch when a modular, bounds or exact
 * check fails. Decided digits, the mask of used ones and the partial sums of the modular checks
 * are shared by all levels of the descent, so one object can do one run at a time. Solutions
 * gather in a batch that goes to the caller's hook, and a false from a hook travels up and ends
 * the search. When a layout search exists for the puzzle, it does the whole run instead.
 */
#include "digitsearch.h"

#include "exactvalue.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace veltrum::equation::detail {
namespace {

using Int = __int128;

// A closed range, both ends possible as far as the check knows. It may be wider than the true
// range but must not be narrower, or solutions would be cut.
struct Interval {
    Int low = 0;
    Int high = 0;
};

constexpr std::uint64_t pollEvery = 1024; // assignments between polls: well under 1 ms
// Assignments after which held solutions go out even when their batch is not full: a search
// that finds few solutions still hands each over within a millisecond or so.
constexpr std::uint64_t longestHold = 1 << 16;
// The row and batch buffers are this much longer than their content, so the last copy may run past
// the end of a row and stay in memory.
constexpr std::size_t rowChunk = 8; // bytes a solution row is copied by

} // namespace

DigitSearch::DigitSearch(const CompiledPuzzle& puzzle)
    : m_puzzle(puzzle), m_base(puzzle.rules.base), m_levels(0),
      m_allDigits((1ULL << puzzle.rules.base) - 1),
      m_unknowns(static_cast<std::size_t>(puzzle.symbolCount + puzzle.hiddenCount)) {
    // Powers of the base up to at most 2^62, so that two remainders added still fit 64 bits. In
    // base 10 the last one is 10^18, which gives 18 levels; m_power has one entry more than there
    // are levels.
    m_power.push_back(1);
    while (m_power.back() <= (1ULL << 62) / static_cast<std::uint64_t>(m_base)) {
        m_power.push_back(m_power.back() * static_cast<std::uint64_t>(m_base));
        ++m_levels;
    }
    // A program cannot hold more values at once than it has instructions, so with this size
    // programHolds can push without checking for room.
    std::size_t longestProgram = 1;
    for (const Equation& equation : puzzle.equations) {
        longestProgram = std::max(longestProgram, equation.program.size());
    }
    m_stack.resize(longestProgram);
    // One row of m_levels entries per word, and below it one per equation: entry k holds the value
    // modulo a power of the base that is enough for level k.
    m_low.resize(puzzle.words.size() * static_cast<std::size_t>(m_levels));
    m_linearSum.resize(puzzle.equations.size() * static_cast<std::size_t>(m_levels));
    m_boundsRuns.resize(static_cast<std::size_t>(puzzle.boundsSlots));
    m_boundsCuts.resize(static_cast<std::size_t>(puzzle.boundsSlots));
    // A run is in order once every unknown decided after a larger one is fixed.
    const auto& plan = puzzle.plan;
    // For a plan that decides unknowns 2, 0, 1, both 0 and 1 come after the larger 2, so the
    // result is 2: a prefix that fixes unknowns 0 and 1 leaves a run in order.
    for (std::size_t i = 0; i < plan.size(); ++i) {
        for (std::size_t j = i + 1; j < plan.size(); ++j) {
            if (plan[j].unknown < plan[i].unknown) {
                m_inOrderFrom =
                    std::max(m_inOrderFrom, static_cast<std::size_t>(plan[j].unknown) + 1);
            }
        }
    }
    m_solvedLast = solvedLastFor(puzzle);
    m_layout = layoutSearchFor(puzzle);
}

DigitSearch::~DigitSearch() = default;

// Pre: plan is the compiled plan. The last step qualifies when every check it runs is of one
//      linear equation that has its unknown as a term and whose value stays well inside 64
//      bits: that the equation holds then says all the checks say.
std::optional<DigitSearch::SolvedLast> DigitSearch::solvedLastFor(const CompiledPuzzle& puzzle) {
    const auto& plan = puzzle.plan;
    if (plan.empty() || plan.back().checks.empty()) {
        return std::nullopt;
    }
    const Step& last = plan.back();
    const int e = last.checks.front().equation;
    // Modular and exact checks both follow from the equation being zero, so solving it replaces
    // them. A second equation would still need its own test, so it rules the shortcut out.
    for (const Check& check : last.checks) {
        if (check.equation != e || check.kind == Check::Bounds) {
            return std::nullopt;
        }
    }
    const Equation& equation = puzzle.equations[static_cast<std::size_t>(e)];
    // An equation marked below asks for a value under zero, which many digits can give, so there
    // is no single digit to solve for.
    if (!equation.linear || equation.below) {
        return std::nullopt;
    }
    constexpr __int128 largest = static_cast<__int128>(1) << 62;
    // With a one-step plan this is -1, which matches no term, so beforeCoefficient stays 0 and
    // solvedLastOne does not look for a step before the last.
    const int before = plan.size() >= 2 ? plan[plan.size() - 2].unknown : -1;
    // The largest size the value can reach: the constant plus each coefficient times the highest
    // digit, signs dropped. For 3A - 2B + 5 in base 10 that is 27 + 18 + 5 = 50. Partial sums stay
    // within it too.
    __int128 reach = equation.form.constant < 0 ? -equation.form.constant : equation.form.constant;
    SolvedLast solved;
    // A constant too large for 64 bits is cut short here, but reach already counts it in full, so
    // the first term then rejects the equation.
    solved.constant = static_cast<std::int64_t>(equation.form.constant);
    for (const LinearTerm& term : equation.form.terms) {
        reach +=
            (term.coefficient < 0 ? -term.coefficient : term.coefficient) * (puzzle.rules.base - 1);
        if (reach > largest) {
            return std::nullopt;
        }
        const auto coefficient = static_cast<std::int64_t>(term.coefficient);
        if (term.unknown == last.unknown) {
            solved.coefficient = coefficient;
        } else if (term.unknown == before) {
            solved.beforeCoefficient = coefficient;
        } else {
            solved.others.emplace_back(static_cast<std::size_t>(term.unknown), coefficient);
        }
    }
    // Without the last unknown among its terms the equation cannot give its digit, and solvedDigit
    // would divide by zero.
    if (solved.coefficient == 0) {
        return std::nullopt;
    }
    // Bounds checks of the same equation rule out only digits that the solved equation rejects
    // anyway, so the last two steps can be taken together. A step with no checks qualifies as
    // well.
    solved.beforeIsPlain =
        before >= 0 && std::all_of(plan[plan.size() - 2].checks.begin(),
                                   plan[plan.size() - 2].checks.end(), [&](const Check& check) {
                                       return check.kind == Check::Bounds && check.equation == e;
                                   });
    return solved;
}

bool DigitSearch::boundsWorthChecking(const Check& check) {
    constexpr std::uint64_t trial = 4096; // runs before judging
    const auto slot = static_cast<std::size_t>(check.slot);
    // After 4096 runs a check must have cut at least one time in 64, so 64 cuts at that point.
    // Once it falls short both counters stand still, so the slot stays off for the life of this
    // object, later runs included.
    if (m_boundsRuns[slot] >= trial && m_boundsCuts[slot] * 64 < m_boundsRuns[slot]) {
        return false;
    }
    ++m_boundsRuns[slot];
    return true;
}

std::uint64_t DigitSearch::nodes() const {
    return m_layout ? m_layout->nodes() : m_nodes;
}

// Returns true when the search ran to its end, with or without solutions, and false when a hook
// stopped it. The prefix gives the digits of unknowns 0, 1, 2 and so on; those of symbols must
// differ, since repeats would merge unnoticed in m_used.
bool DigitSearch::run(std::span<const std::uint8_t> prefix, const FoundHook& found,
                      const PollHook& poll, std::size_t batch) {
    if (m_layout) {
        return m_layout->run(prefix, found, poll);
    }
    // -1 marks an unknown as undecided; the bounds checks and doneFraction rely on it.
    m_digit.assign(m_unknowns, -1);
    m_row.assign(m_unknowns + rowChunk, 0);
    m_used = 0;
    m_fixed = prefix.size();
    for (std::size_t u = 0; u < prefix.size(); ++u) {
        m_digit[u] = prefix[u];
        m_row[u] = prefix[u];
        // Only symbols claim their digit. The hidden unknowns, numbered after them, may share a
        // digit with anything.
        if (u < static_cast<std::size_t>(m_puzzle.symbolCount)) {
            m_used |= 1ULL << prefix[u];
        }
    }
    // A batch of 0 counts as 1, so each solution is then handed over at once.
    m_batch = std::max<std::size_t>(batch, 1);
    m_held.resize(m_batch * m_unknowns + rowChunk);
    m_heldCount = 0;
    // m_nodes is not reset between runs, so the next poll is set from where it stands.
    m_nextPoll = m_nodes + pollEvery;
    const auto& plan = m_puzzle.plan;
    // Tells whether the step at this place from the end checks nothing and is still open. A step
    // fixed by the prefix does not count, as the shortcuts would try other digits for it.
    const auto plain = [&](std::size_t fromEnd) {
        if (plan.size() < fromEnd) {
            return false;
        }
        const Step& step = plan[plan.size() - fromEnd];
        return step.checks.empty() && static_cast<std::size_t>(step.unknown) >= m_fixed;
    };
    // These flags depend on the length of the prefix, so they are set anew in each run.
    m_plainLastOne = plain(1);
    m_plainLastTwo = m_plainLastOne && plain(2);
    m_solveLastOne = m_solvedLast && static_cast<std::size_t>(plan.back().unknown) >= m_fixed;
    m_solveLastTwo = m_solveLastOne && m_solvedLast->beforeIsPlain &&
                     static_cast<std::size_t>(plan[plan.size() - 2].unknown) >= m_fixed;
    // The hooks are kept by address and belong to the caller; they are good for the length of this
    // run.
    m_found = &found;
    m_poll = &poll;
    // A failure here means that no solution exists, which is a finished search and not a stopped
    // one, hence true.
    if (!passes(m_puzzle.rootChecks) || (!prefix.empty() && !prefixAdmitsSolutions())) {
        return true;
    }
    // Hands over the last, partly filled batch. After a stop nothing more is sent.
    return descend(0) && flush();
}

// The ordered listing fixes the leading unknowns, which are as a rule the top digits of the
// words, while the plan decides them last: a prefix that the bounds already rule out would
// otherwise cost the whole search below it.
bool DigitSearch::prefixAdmitsSolutions() const {
    for (std::size_t e = 0; e < m_puzzle.equations.size(); ++e) {
        // Calls the bounds test directly, past boundsWorthChecking, so the counters of real checks
        // are untouched; the test reads just the kind of equation named, not the slot.
        if (m_puzzle.equations[e].boundsUsable &&
            !boundsAdmitZero({Check::Bounds, static_cast<int>(e), 0, 0})) {
            return false;
        }
    }
    return true;
}

bool DigitSearch::hold() {
    if (m_heldCount == 0) {
        // Notes when the oldest row of the batch came in, so that descend can send a batch that
        // has waited too long.
        m_heldSince = m_nodes;
    }
    // Eight bytes at a time, past the row's end into the next row (written over next) or
    // into the padding after the last.
    std::uint8_t* to = m_held.data() + m_heldCount * m_unknowns;
    // With 10 unknowns this copies bytes 0 to 7 and 8 to 15, six more than the row holds. Rows
    // must therefore be written in ascending order, each covering the spill of the one before.
    for (std::size_t i = 0; i < m_unknowns; i += rowChunk) {
        std::memcpy(to + i, m_row.data() + i, rowChunk);
    }
    return ++m_heldCount < m_batch || flush();
}

bool DigitSearch::flush() {
    if (m_heldCount == 0) {
        return true;
    }
    // The count is cleared before the hook is called, so a batch is handed over once even when the
    // hook asks to stop.
    const std::size_t count = std::exchange(m_heldCount, 0);
    return (*m_found)(std::span<const std::uint8_t>(m_held.data(), count * m_unknowns), count);
}

// The digits the unknown may take beside those decided.
std::uint64_t DigitSearch::openDigits(std::size_t unknown) const {
    // Subtracting 1 from the bit of the lowest allowed digit masks everything under it: a minimum
    // of 1 gives the mask 1 and removes digit 0.
    const std::uint64_t open = m_allDigits & ~((1ULL << m_puzzle.minDigit[unknown]) - 1);
    return unknown < static_cast<std::size_t>(m_puzzle.symbolCount) ? open & ~m_used : open;
}

// Pre: the last step checks nothing; open holds the digits its unknown may take.
bool DigitSearch::lastOne(std::size_t unknown, std::uint64_t open) {
    // Writes the output row alone: no step follows that would read m_digit or m_used.
    for (; open != 0; open &= open - 1) {
        m_row[unknown] = static_cast<std::uint8_t>(std::countr_zero(open));
        if (!hold()) {
            return false;
        }
    }
    return true;
}

// Pre: the last two steps check nothing and decide `first`, then `second`.
bool DigitSearch::lastTwo(std::size_t first, std::size_t second) {
    const auto symbols = static_cast<std::size_t>(m_puzzle.symbolCount);
    const bool exclusive = first < symbols && second < symbols;
    std::uint64_t open = openDigits(first);
    // Taken once before the loop, because the first unknown's digit is not entered in m_used here.
    // The line in the loop removes it instead: from 2, 5, 7 with digit 5 taken, 2 and 7 remain.
    const std::uint64_t then = openDigits(second);
    for (; open != 0; open &= open - 1) {
        const int digit = std::countr_zero(open);
        m_row[first] = static_cast<std::uint8_t>(digit);
        const std::uint64_t last = exclusive ? then & ~(1ULL << digit) : then;
        m_nodes += static_cast<std::uint64_t>(m_base); // at most; only the polls go by it
        if (!lastOne(second, last)) {
            return false;
        }
    }
    return true;
}

// The digit d with coefficient × d + rest = 0, or -1 when no digit of the base does it.
int DigitSearch::solvedDigit(std::int64_t rest) const {
    const std::int64_t coefficient = m_solvedLast->coefficient;
    std::int64_t digit = 0;
    if (coefficient == 1 || coefficient == -1) { // sums of single symbols: no division
        digit = coefficient == 1 ? -rest : rest;
    } else {
        // With coefficient 3, a rest of -12 gives digit 4, while -10 leaves a remainder and has no
        // digit.
        if (rest % coefficient != 0) {
            return -1;
        }
        digit = -rest / coefficient;
    }
    // A whole result can still lie outside the base, such as 12 or -3 in base 10.
    return digit >= 0 && digit < m_base ? static_cast<int>(digit) : -1;
}

// The solved equation's constant and its terms of the unknowns before the last two.
std::int64_t DigitSearch::settledPart() const {
    std::int64_t part = m_solvedLast->constant;
    // Reads m_digit, so each of these unknowns must be decided, by the prefix or by an earlier
    // step.
    for (const auto& [other, coefficient] : m_solvedLast->others) {
        part += coefficient * m_digit[other];
    }
    return part;
}

// Pre: m_solveLastOne; every unknown but the last has its digit.
bool DigitSearch::solvedLastOne(std::size_t unknown) {
    const SolvedLast& solved = *m_solvedLast;
    std::int64_t rest = settledPart();
    // A count other than 0 means the plan has a step before the last, so the index below is in
    // range.
    if (solved.beforeCoefficient != 0) {
        const auto before =
            static_cast<std::size_t>(m_puzzle.plan[m_puzzle.plan.size() - 2].unknown);
        rest += solved.beforeCoefficient * m_digit[before];
    }
    ++m_nodes;
    const int digit = solvedDigit(rest);
    // The equation alone does not know which digits are taken or below the minimum. True here
    // means that the search goes on, not that a solution was found.
    if (digit < 0 || ((openDigits(unknown) >> digit) & 1) == 0) {
        return true;
    }
    m_row[unknown] = static_cast<std::uint8_t>(digit);
    return hold();
}

// Pre: m_solveLastTwo; every unknown but the last two has its digit.
bool DigitSearch::solvedLastTwo(std::size_t first, std::size_t second) {
    const SolvedLast& solved = *m_solvedLast;
    const std::int64_t rest = settledPart();
    const auto symbols = static_cast<std::size_t>(m_puzzle.symbolCount);
    const bool exclusive = first < symbols && second < symbols;
    const std::uint64_t then = openDigits(second);
    for (std::uint64_t open = openDigits(first); open != 0; open &= open - 1) {
        const int digit = std::countr_zero(open);
        // With rest 4, a count of 1 for the first and -1 for the second, digit 3 makes 7, and 7 -
        // d = 0 gives 7 for the second. One division at most replaces a loop over its digits.
        const int last = solvedDigit(rest + solved.beforeCoefficient * digit);
        // m_used does not hold the first unknown's digit here, so two symbols meeting on one digit
        // need the separate test.
        if (last < 0 || ((then >> last) & 1) == 0 || (exclusive && last == digit)) {
            continue;
        }
        m_row[first] = static_cast<std::uint8_t>(digit);
        m_row[second] = static_cast<std::uint8_t>(last);
        if (!hold()) {
            return false;
        }
    }
    m_nodes += static_cast<std::uint64_t>(m_base); // at most; only the polls go by it
    return true;
}

// Pre:  the unknowns of plan steps 0 .. step - 1 have digits that pass every check so far.
// Post: every completion that solves the puzzle went to the found hook; false when a hook
//       stopped the search (the digits are then left as they were).
bool DigitSearch::descend(std::size_t step) {
    const auto& plan = m_puzzle.plan;
    // All checks have passed on the way down, so the row is a solution.
    if (step == plan.size()) {
        return hold();
    }
    const Step& current = plan[step];
    const auto u = static_cast<std::size_t>(current.unknown);
    // The shortcuts for the last steps come before the general loop and skip its bookkeeping. They
    // add to m_nodes but do not poll; the next pass through the loop further up sees the count and
    // polls then.
    if (step + 2 == plan.size() && m_plainLastTwo) {
        return lastTwo(u, static_cast<std::size_t>(plan[step + 1].unknown));
    }
    if (step + 1 == plan.size() && m_plainLastOne) {
        m_nodes += static_cast<std::uint64_t>(m_base);
        return lastOne(u, openDigits(u));
    }
    if (step + 2 == plan.size() && m_solveLastTwo) {
        return solvedLastTwo(u, static_cast<std::size_t>(plan[step + 1].unknown));
    }
    if (step + 1 == plan.size() && m_solveLastOne) {
        return solvedLastOne(u);
    }
    // The digit is already in place, but the checks planned for this step still have to run, since
    // they may join it with unknowns decided since. A failed check returns true: this branch is
    // done, the search is not.
    if (u < m_fixed) {
        return !passes(current.checks) || descend(step + 1);
    }
    const bool symbol = u < static_cast<std::size_t>(m_puzzle.symbolCount);
    for (std::uint64_t open = openDigits(u); open != 0; open &= open - 1) {
        const int d = std::countr_zero(open);
        if (++m_nodes >= m_nextPoll) {
            m_nextPoll = m_nodes + pollEvery;
            // A waiting batch goes out first, then the poll; either can stop the search. At this
            // moment m_digit still holds the previous digit of this unknown, or -1 on its first,
            // and doneFraction works from that.
            if ((m_heldCount > 0 && m_nodes - m_heldSince >= longestHold && !flush()) ||
                !(*m_poll)(doneFraction())) {
                m_digit[u] = -1;
                return false;
            }
        }
        // Both must be set before the checks run: those read m_digit and m_used, while m_row is
        // what hold copies.
        m_digit[u] = d;
        m_row[u] = static_cast<std::uint8_t>(d);
        if (symbol) {
            m_used |= 1ULL << d;
        }
        // True both for a digit that a check ruled out and for a branch searched to its end; false
        // comes only from a hook.
        const bool go = (!current.checks.empty() && !passes(current.checks)) || descend(step + 1);
        if (symbol) {
            // Freed before the stop is looked at, so the mask is right again on either way out.
            m_used &= ~(1ULL << d);
        }
        if (!go) {
            m_digit[u] = -1;
            return false;
        }
    }
    // Back to undecided, or the bounds checks of earlier steps would take the last digit tried for
    // a settled one.
    m_digit[u] = -1;
    return true;
}

bool DigitSearch::passes(const std::vector<Check>& checks) {
    // Stops at the first failure, so later checks of the step leave their stored sums stale. That
    // does no harm: the branch is dropped, and the next digit runs the checks again.
    for (const Check& check : checks) {
        bool holds = true;
        switch (check.kind) {
        case Check::Modular:
            holds = modularHolds(check);
            break;
        case Check::Bounds:
            // A check that boundsWorthChecking has switched off counts as passed, so it adds no
            // cut either.
            holds = !boundsWorthChecking(check) || boundsAdmitZero(check);
            if (!holds) {
                ++m_boundsCuts[static_cast<std::size_t>(check.slot)];
            }
            break;
        case Check::Exact:
            holds = exactHolds(check);
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Pre: the check of the same equation below check.lowestLevel ran since its words' lower
//      digits were set.
// The lowest level first, cheap and as a rule decisive; the highest only when it holds.
bool DigitSearch::linearModularHolds(const Check& check) {
    const LinearForm& form = m_puzzle.equations[static_cast<std::size_t>(check.equation)].form;
    const auto level = static_cast<std::size_t>(check.level);
    const auto lowest = static_cast<std::size_t>(check.lowestLevel);
    const std::uint64_t whole = m_power[static_cast<std::size_t>(m_levels)];
    std::uint64_t* sums =
        &m_linearSum[static_cast<std::size_t>(check.equation) * static_cast<std::size_t>(m_levels)];
    // Takes up the sum left at the level just below, so work done higher in the tree is not
    // repeated. The earlier check must have ended exactly at that level, since only its highest
    // level is stored.
    std::uint64_t sum = lowest == 0 ? 0 : sums[lowest - 1];
    const auto addTerms = [&](std::size_t begin, std::size_t end) {
        // The terms are grouped by the level at which they begin to count, so each level adds its
        // own group and each of those unknowns must be decided.
        for (std::size_t t = begin; t < end; ++t) {
            const LinearTerm& term = form.terms[t];
            sum += term.byDigit[static_cast<std::size_t>(
                m_digit[static_cast<std::size_t>(term.unknown)])];
            // Sums are kept modulo the largest power, which every smaller power divides, so one
            // sum serves all levels. A single subtraction is enough as long as the sum and the
            // table entry are both below that power.
            if (sum >= whole) {
                sum -= whole;
            }
        }
    };
    const auto holdsAt = [&](std::size_t k) {
        std::uint64_t total = sum + form.constantModulo;
        if (total >= whole) {
            total -= whole;
        }
        // Level k looks at the lowest k + 1 digits: in base 10, level 1 asks whether the total is
        // a multiple of 100.
        return total % m_power[k + 1] == 0;
    };
    addTerms(lowest == 0 ? 0 : form.levelEnd[lowest - 1], form.levelEnd[lowest]);
    if (lowest < level) {
        if (!holdsAt(lowest)) {
            return false;
        }
        addTerms(form.levelEnd[lowest], form.levelEnd[level]);
    }
    // Stored after the lowest level has held; a later check of this equation starts from here.
    sums[level] = sum;
    return holdsAt(level);
}

__int128 DigitSearch::linearValue(const Equation& equation) const {
    // Needs every unknown of the equation decided, as an open one would count as digit -1.
    __int128 value = equation.form.constant;
    for (const LinearTerm& term : equation.form.terms) {
        value += term.coefficient * m_digit[static_cast<std::size_t>(term.unknown)];
    }
    return value;
}

bool DigitSearch::linearBoundsAdmitZero(const Equation& equation) const {
    const std::uint64_t free = m_allDigits & ~m_used;
    __int128 low = equation.form.constant;
    __int128 high = low;
    for (const LinearTerm& term : equation.form.terms) {
        const auto u = static_cast<std::size_t>(term.unknown);
        int least = m_digit[u];
        int most = least;
        if (least < 0) {
            least = m_puzzle.minDigit[u];
            most = m_base - 1;
            if (u < static_cast<std::size_t>(m_puzzle.symbolCount)) {
                // An open symbol ranges from the smallest to the largest free digit. Two open
                // symbols may both be given the same one, which widens the range but loses no
                // solution.
                const std::uint64_t open = free & ~((1ULL << least) - 1);
                if (open == 0) {
                    return false;
                }
                least = std::countr_zero(open);
                most = 63 - std::countl_zero(open);
            }
        }
        // A negative coefficient is lowest at the largest digit, so the ends swap. For 10A - B
        // with A from 1 to 9 and B from 0 to 9 the range is 1 to 90, which leaves out 0 and cuts
        // the branch.
        if (term.coefficient > 0) {
            low += term.coefficient * least;
            high += term.coefficient * most;
        } else {
            low += term.coefficient * most;
            high += term.coefficient * least;
        }
    }
    // For a value that must be under zero the low end alone decides; otherwise zero has to lie
    // within the range.
    return equation.below ? low < 0 : low <= 0 && high >= 0;
}

// The words' low digits at levels from .. to, from those below `from`.
inline void DigitSearch::raiseLowDigits(const Equation& equation, std::size_t from,
                                        std::size_t to) {
    const auto levels = static_cast<std::size_t>(m_levels);
    for (int w : equation.words) {
        const auto& cells = m_puzzle.words[static_cast<std::size_t>(w)].cells;
        std::uint64_t* low = &m_low[static_cast<std::size_t>(w) * levels];
        // Continues from the level below, which an earlier check must have filled for the digits
        // now in place.
        std::uint64_t value = from == 0 ? 0 : low[from - 1];
        if (from == to) { // the usual case: one level
            low[to] = to < cells.size()
                          ? value + static_cast<std::uint64_t>(digitOf(cells[to])) * m_power[to]
                          : value;
            continue;
        }
        std::size_t k = from;
        // Cells run from the units up: 427 stores 7, 27, 427. Levels above the top digit repeat
        // the full value, so programHolds can read any level of any word.
        for (const std::size_t digits = std::min(cells.size(), to + 1); k < digits; ++k) {
            value += static_cast<std::uint64_t>(digitOf(cells[k])) * m_power[k];
            low[k] = value;
        }
        for (; k <= to; ++k) {
            low[k] = value;
        }
    }
}

// Whether left − right ≡ 0 modulo base^(level + 1), from the words' low digits.
inline bool DigitSearch::programHolds(const Equation& equation, std::size_t level) {
    const auto levels = static_cast<std::size_t>(m_levels);
    const std::uint64_t modulus = m_power[level + 1];
    std::uint64_t* top = m_stack.data();
    for (const Instr& instr : equation.program) {
        if (instr.op == Op::Push) {
            *top++ = m_low[static_cast<std::size_t>(instr.word) * levels + level];
            continue;
        }
        const std::uint64_t right = *--top;
        // The result replaces the left operand in place, which leaves it on top of the stack.
        std::uint64_t& left = top[-1];
        switch (instr.op) {
        case Op::Add:
            // Both operands are below the modulus, itself at most 2^62, so the sum fits and one
            // subtraction brings it back in range.
            left += right;
            if (left >= modulus) {
                left -= modulus;
            }
            break;
        case Op::Sub:
            // Unsigned numbers cannot go below zero, so the modulus is added: 3 - 7 modulo 10
            // becomes 3 + (10 - 7) = 6.
            left = left >= right ? left - right : left + (modulus - right);
            break;
        case Op::Mul: {
            // Most products fit 64 bits: a 128-bit remainder is a library call.
            std::uint64_t product = 0;
            left = !__builtin_mul_overflow(left, right, &product)
                       ? product % modulus
                       : static_cast<std::uint64_t>(static_cast<unsigned __int128>(left) * right %
                                                    modulus);
            break;
        }
        default: // divisions never reach a modular check
            break;
        }
    }
    return m_stack[0] == 0;
}

// Pre: as for linearModularHolds. The lowest level first, then the highest.
bool DigitSearch::modularHolds(const Check& check) {
    const Equation& equation = m_puzzle.equations[static_cast<std::size_t>(check.equation)];
    if (equation.linear) {
        return linearModularHolds(check);
    }
    const auto level = static_cast<std::size_t>(check.level);
    const auto lowest = static_cast<std::size_t>(check.lowestLevel);
    // Raises the words one level first, as most of the work for higher levels is wasted when this
    // one fails. The levels above are filled only once it holds.
    raiseLowDigits(equation, lowest, lowest);
    if (lowest < level) {
        if (!programHolds(equation, lowest)) {
            return false;
        }
        raiseLowDigits(equation, lowest + 1, level);
    }
    return programHolds(equation, level);
}

bool DigitSearch::boundsAdmitZero(const Check& check) const {
    const Equation& equation = m_puzzle.equations[static_cast<std::size_t>(check.equation)];
    if (equation.linear) {
        return linearBoundsAdmitZero(equation);
    }
    const std::uint64_t free = m_allDigits & ~m_used;
    Interval stack[64];
    // The stack has a fixed size; a longer program is not judged, and true means no cut.
    if (equation.program.size() > std::size(stack)) {
        return true;
    }
    Interval* top = stack;
    for (const Instr& instr : equation.program) {
        if (instr.op == Op::Push) {
            Interval value;
            const auto& cells = m_puzzle.words[static_cast<std::size_t>(instr.word)].cells;
            for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
                int low = 0;
                int high = 0;
                // Negative means undecided, and the cell is then the index of an unknown.
                const int digit = digitOf(*cell);
                if (digit >= 0) {
                    low = high = digit;
                } else {
                    const auto u = static_cast<std::size_t>(*cell);
                    low = m_puzzle.minDigit[u];
                    high = m_base - 1;
                    if (u < static_cast<std::size_t>(m_puzzle.symbolCount)) {
                        const std::uint64_t open = free & ~((1ULL << low) - 1);
                        if (open == 0) {
                            return false;
                        }
                        low = std::countr_zero(open);
                        high = 63 - std::countl_zero(open);
                    }
                }
                // Built from the top digit down: a decided 4 followed by an open digit from 0 to 9
                // gives 40 to 49.
                value.low = value.low * m_base + low;
                value.high = value.high * m_base + high;
            }
            *top++ = value;
            continue;
        }
        const Interval right = *--top;
        Interval& left = top[-1];
        switch (instr.op) {
        case Op::Add:
            left = {left.low + right.low, left.high + right.high};
            break;
        case Op::Sub:
            // The smallest difference takes the largest right side: 40 to 49 less 10 to 19 is 21
            // to 39.
            left = {left.low - right.high, left.high - right.low};
            break;
        case Op::Mul: {
            // With negative ends any corner can be the extreme: -2 to 3 times 4 to 5 has corners
            // -8, -10, 12, 15, so the range is -10 to 15.
            Int corners[4];
            if (__builtin_mul_overflow(left.low, right.low, &corners[0]) ||
                __builtin_mul_overflow(left.low, right.high, &corners[1]) ||
                __builtin_mul_overflow(left.high, right.low, &corners[2]) ||
                __builtin_mul_overflow(left.high, right.high, &corners[3])) {
                return true; // too large to judge here
            }
            left = {*std::min_element(corners, corners + 4),
                    *std::max_element(corners, corners + 4)};
            break;
        }
        // Other operations, such as division, get no range here, so the branch is kept for the
        // other checks to decide.
        default:
            return true;
        }
    }
    return equation.below ? stack[0].low < 0 : stack[0].low <= 0 && stack[0].high >= 0;
}

bool DigitSearch::exactHolds(const Check& check) const {
    const Equation& equation = m_puzzle.equations[static_cast<std::size_t>(check.equation)];
    if (equation.linear) {
        const __int128 value = linearValue(equation);
        return equation.below ? value < 0 : value == 0;
    }
    // Each divisor must come out as plainly negative or positive. Zero, or a result with no sign,
    // rejects the digits before the equation itself is evaluated.
    for (const Program& divisor : equation.nonZero) {
        const ExactValue value = evaluateExact(m_puzzle, divisor, m_digit);
        if (value != ExactValue::Negative && value != ExactValue::Positive) {
            return false;
        }
    }
    return evaluateExact(m_puzzle, equation.program, m_digit) ==
           (equation.below ? ExactValue::Negative : ExactValue::Zero);
}

// Rough: how far the first two open unknowns have gone through their digits.
double DigitSearch::doneFraction() const {
    double fraction = 0;
    double width = 1;
    int seen = 0;
    for (const Step& step : m_puzzle.plan) {
        const auto u = static_cast<std::size_t>(step.unknown);
        if (u < m_fixed) {
            continue;
        }
        const int digit = m_digit[u];
        if (digit < 0 || seen == 2) {
            break;
        }
        const int low = m_puzzle.minDigit[u];
        // Each open unknown splits the share of the one before. In base 10, a first unknown from 1
        // at digit 4 gives 3/9, and a second from 0 at digit 5 adds 5/90, about 0.39 in all.
        width /= m_base - low;
        fraction += width * (digit - low);
        ++seen;
    }
    return fraction;
}

} // namespace veltrum::equation::detail
