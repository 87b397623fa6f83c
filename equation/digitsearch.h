// The equation engine's digit search: every solution of a compiled equation puzzle, found by
// trying the digits of its unknowns one by one in the order of the search plan (searchplan.cpp:
// column by column from the units of every word). After each digit the plan's checks run: each
// equation modulo base^k once the low k digits of its words are known, bounds on what the
// undecided digits can still make, the whole equation once all its digits are known; the last
// one or two unknowns of a linear equation are solved for instead of tried.
// A long division and a long multiplication go to searches of their own (layoutsearch.h).
#pragma once

#include "layoutsearch.h"
#include "puzzlemodel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace veltrum::equation::detail {

class DigitSearch {
public:
    explicit DigitSearch(const CompiledPuzzle& puzzle);
    ~DigitSearch();
    DigitSearch(const DigitSearch&) = delete;
    DigitSearch& operator=(const DigitSearch&) = delete;

    // Pre:  prefix gives the digits of unknowns 0 .. prefix.size() - 1, and obeys the rules
    //       (distinct symbol digits, no digit below the unknown's minimum).
    // Post: every assignment of the other unknowns that solves the puzzle went to found,
    //       unless a hook stopped the run; gives false then.
    // Solutions are held back until `batch` of them (at least 1) are found, the run ends, or
    // the search has gone on for a while since the first one held: a caller that wants the
    // first N at once asks for batches of N.
    bool run(std::span<const std::uint8_t> prefix, const FoundHook& found, const PollHook& poll,
             std::size_t batch);

    // Whether a run given the digits of the leading `fixed` unknowns finds its solutions in the
    // order of solutions: the plan decides the other unknowns in ascending order.
    bool findsInOrder(std::size_t fixed) const {
        return fixed >= (m_layout ? m_unknowns : m_inOrderFrom);
    }

    // Digits tried so far over every run of this object: the search's effort, the same on
    // every machine.
    std::uint64_t nodes() const;

private:
    bool descend(std::size_t step);
    std::uint64_t openDigits(std::size_t unknown) const;
    bool lastTwo(std::size_t first, std::size_t second);
    bool lastOne(std::size_t unknown, std::uint64_t open);
    bool solvedLastOne(std::size_t unknown);
    bool solvedLastTwo(std::size_t first, std::size_t second);
    int solvedDigit(std::int64_t rest) const;
    std::int64_t settledPart() const;
    // Whether the bounds of every equation admit a solution with the prefix's digits.
    bool prefixAdmitsSolutions() const;
    bool hold();
    bool flush();
    bool passes(const std::vector<Check>& checks);
    bool modularHolds(const Check& check);
    void raiseLowDigits(const Equation& equation, std::size_t from, std::size_t to);
    bool programHolds(const Equation& equation, std::size_t level);
    bool linearModularHolds(const Check& check);
    bool linearBoundsAdmitZero(const Equation& equation) const;
    __int128 linearValue(const Equation& equation) const;
    // Whether the equation's value can still be 0 (an inequality's: still below 0).
    bool boundsAdmitZero(const Check& check) const;
    bool boundsWorthChecking(const Check& check);
    bool exactHolds(const Check& check) const;
    int digitOf(Cell cell) const {
        return isFixed(cell) ? fixedDigit(cell) : m_digit[static_cast<std::size_t>(cell)];
    }
    double doneFraction() const;

    const CompiledPuzzle& m_puzzle;
    int m_base;
    int m_levels;                       // modular checks cover up to this many low digits
    std::vector<std::uint64_t> m_power; // base^k, k = 0 .. m_levels
    std::uint64_t m_allDigits;          // bit d set for every digit d of the base
    std::size_t m_unknowns;             // symbols and hidden digits
    std::size_t m_inOrderFrom = 0;      // see findsInOrder

    // Per run.
    std::vector<int> m_digit; // digit of each unknown; -1 while undecided
    // The same as a solution row (stale while undecided), with room to copy it by words.
    std::vector<std::uint8_t> m_row;
    std::vector<std::uint8_t> m_held; // solutions found and not yet handed over, as rows
    std::size_t m_heldCount = 0;
    std::size_t m_batch = 1;
    std::uint64_t m_heldSince = 0; // m_nodes when the oldest held solution was found
    // The last one or two steps check nothing and decide unknowns of their own: their digits
    // are tried in one plain loop rather than a call per digit.
    bool m_plainLastOne = false;
    bool m_plainLastTwo = false;
    // A last step that checks one linear equation only, whose value fits 64 bits: the one
    // digit that makes it hold is worked out rather than each digit tried. The step before,
    // when it checks nothing, is a plain loop around it.
    struct SolvedLast {
        std::int64_t coefficient = 0;       // of the last step's unknown, never 0
        std::int64_t constant = 0;          // the equation's
        std::int64_t beforeCoefficient = 0; // of the step before's unknown (0: not a term)
        std::vector<std::pair<std::size_t, std::int64_t>> others; // the other terms
        // The step before checks no more than whether the equation's bounds still admit 0,
        // which the worked-out digit tells as well.
        bool beforeIsPlain = false;
    };
    static std::optional<SolvedLast> solvedLastFor(const CompiledPuzzle& puzzle);
    std::optional<SolvedLast> m_solvedLast; // when the plan allows it
    bool m_solveLastOne = false;            // this run
    bool m_solveLastTwo = false;
    std::uint64_t m_used = 0;           // bit d set while a symbol holds digit d
    std::size_t m_fixed = 0;            // unknowns below this were given by the prefix
    std::vector<std::uint64_t> m_low;   // [word * m_levels + k]: the word's low k + 1 digits
    std::vector<std::uint64_t> m_stack; // modular evaluation
    // [equation * m_levels + k]: a linear equation's sum over its terms of first level ≤ k,
    // modulo base^m_levels.
    std::vector<std::uint64_t> m_linearSum;
    std::uint64_t m_nodes = 0;
    std::uint64_t m_nextPoll = 0;
    // Per bounds check, over the life of the object: how often it ran and how often it cut.
    // One that almost never cuts costs more than it saves and is switched off; that changes
    // the time, never the solutions.
    std::vector<std::uint64_t> m_boundsRuns;
    std::vector<std::uint64_t> m_boundsCuts;
    const FoundHook* m_found = nullptr;
    const PollHook* m_poll = nullptr;
    // A layout searched by its own structure instead, when its numbers allow.
    std::unique_ptr<LayoutSearch> m_layout;
};

} // namespace veltrum::equation::detail
