/*
 * Searches by cases: fix an undecided letter to one digit, propagate, and repeat on what remains.
 * followBranch examines one chosen digit and records its consequences, while solve searches below
 * it; both take the next letter from splitLetter and share one budget for node count and
 * cancellation.
 */
#include "casesplit.h"

#include <bit>

namespace veltrum::deduction {
namespace {

// Polls the flag only when the node count is a multiple of 256. Once set, budget.cancelled stays
// set, so the whole recursion unwinds.
bool cancelled(SplitBudget& budget) {
    if (budget.cancel != nullptr && (budget.nodes & 255) == 0 &&
        budget.cancel->load(std::memory_order_relaxed)) {
        budget.cancelled = true;
    }
    return budget.cancelled;
}

// Depth first under the rules: whether the propagated state has a solution.
bool solve(const Model& model, const State& state, SplitBudget& budget, State& solution) {
    const int letter = splitLetter(model, state);
    if (letter == 0) {
        solution = state;
        return true;
    }
    // Takes the lowest digit first: candidates {2, 4} are 10100 in binary, tried as 00100 and then
    // 10000.
    for (DigitSet rest = state.candidates[letter]; rest != 0; rest &= rest - 1) {
        ++budget.nodes;
        if (cancelled(budget)) {
            return false;
        }
        State next = state;
        next.candidates[letter] = rest & -rest;
        Conflict conflict;
        if (propagate(model, next, conflict) && solve(model, next, budget, solution)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Picks the letter with the fewest open digits, the lower number on a tie: counts 3, 2, 2 give
// letter 2. Zero means no letter has several candidates left.
int splitLetter(const Model& model, const State& state) {
    int best = 0;
    int fewest = 11;
    for (int letter = 1; letter <= model.letterCount; ++letter) {
        const int count = std::popcount(state.candidates[letter]);
        if (count > 1 && count < fewest) {
            best = letter;
            fewest = count;
        }
    }
    return best;
}

Branch followBranch(const Model& model, const State& state, int letter, int digit,
                    SplitBudget& budget) {
    Branch branch;
    State next = state;
    next.candidates[letter] = static_cast<DigitSet>(1u << digit);
    ++budget.nodes;
    const bool holds = propagate(model, next, branch.conflict, &branch.fixedInOrder);
    // The assumed letter is not a consequence, so it is dropped, even when the branch fails.
    std::erase_if(branch.fixedInOrder, [letter](const Fix& f) { return f.letter == letter; });
    if (!holds) {
        return branch;
    }
    branch.nestedLetter = splitLetter(model, next);
    if (branch.nestedLetter == 0) {
        branch.outcome = Branch::Outcome::Solution;
        branch.solution = next;
        return branch;
    }
    // A false result proves there is no solution only if the search was not cancelled, hence the
    // test before nested is set.
    if (solve(model, next, budget, branch.solution)) {
        branch.outcome = Branch::Outcome::Solution;
    } else if (budget.cancelled) {
        branch.outcome = Branch::Outcome::Cancelled;
    } else {
        branch.nested = true;
    }
    return branch;
}

} // namespace veltrum::deduction
