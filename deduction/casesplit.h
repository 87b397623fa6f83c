// The last resort when no rule moves: take the symbol with the fewest candidates and follow
// each of its digits until it contradicts or solves.
#pragma once

#include "propagation.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace veltrum::deduction {

// What following branches cost, and the way to stop them.
struct SplitBudget {
    const std::atomic<bool>* cancel = nullptr;
    std::int64_t nodes = 0; // states propagated inside branches
    bool cancelled = false;
};

// The open symbol with the fewest candidates; the lowest number among equals. 0 when every
// symbol is fixed.
int splitLetter(const Model& model, const State& state);

struct Branch {
    enum class Outcome { Contradiction, Solution, Cancelled } outcome = Outcome::Contradiction;
    // A contradiction the rules reach at once: the symbols they fixed on the way, in order,
    // and what clashed. When `nested`, the rules stalled and splitting `nestedLetter` further
    // contradicted in every case.
    std::vector<Fix> fixedInOrder;
    Conflict conflict;
    bool nested = false;
    int nestedLetter = 0;
    State solution; // with Solution: every symbol fixed
};

// Follows `letter` = `digit` from `state` to a contradiction or a solution.
Branch followBranch(const Model& model, const State& state, int letter, int digit,
                    SplitBudget& budget);

} // namespace veltrum::deduction
