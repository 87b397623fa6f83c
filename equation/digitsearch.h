// The column search over the unknowns of a compiled puzzle.
#pragma once

#include "puzzlemodel.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace veltrum::equation::detail {

// Receives each solution as the digit of every unknown (indexed by unknown), in the order the
// search finds them (not the order of solutions). False stops the search.
using FoundHook = std::function<bool(std::span<const int>)>;
// Called every few hundred assignments with a rough fraction (0 .. 1) of this run's work
// done. False stops the search.
using PollHook = std::function<bool(double)>;

class DigitSearch {
public:
    explicit DigitSearch(const CompiledPuzzle& puzzle);

    // Pre:  prefix gives the digits of unknowns 0 .. prefix.size() - 1, and obeys the rules
    //       (distinct symbol digits, no digit below the unknown's minimum).
    // Post: every assignment of the other unknowns that solves the puzzle went to found,
    //       unless a hook stopped the run; gives false then.
    bool run(std::span<const std::uint8_t> prefix, const FoundHook& found, const PollHook& poll);

private:
    bool descend(std::size_t step);
    bool passes(const std::vector<Check>& checks);
    bool modularHolds(const Check& check);
    bool linearModularHolds(const Check& check);
    bool linearBoundsAdmitZero(const Equation& equation) const;
    __int128 linearValue(const Equation& equation) const;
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

    // Per run.
    std::vector<int> m_digit;           // digit of each unknown; -1 while undecided
    std::uint64_t m_used = 0;           // bit d set while a symbol holds digit d
    std::size_t m_fixed = 0;            // unknowns below this were given by the prefix
    std::vector<std::uint64_t> m_low;   // [word * m_levels + k]: the word's low k + 1 digits
    std::vector<std::uint64_t> m_stack; // modular evaluation
    // [equation * m_levels + k]: a linear equation's sum over its terms of first level ≤ k,
    // modulo base^m_levels.
    std::vector<std::uint64_t> m_linearSum;
    std::uint64_t m_nodes = 0;
    // Per bounds check, over the life of the object: how often it ran and how often it cut.
    // One that almost never cuts costs more than it saves and is switched off; that changes
    // the time, never the solutions.
    std::vector<std::uint64_t> m_boundsRuns;
    std::vector<std::uint64_t> m_boundsCuts;
    const FoundHook* m_found = nullptr;
    const PollHook* m_poll = nullptr;
};

} // namespace veltrum::equation::detail
