// What the searches of a layout by its own structure (divisionsearch.h, multiplicationsearch.h)
// have in common: the interface the digit search hands a run to, and the digits given to the
// unknowns as such a search decides them.
#pragma once

#include "puzzlemodel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace veltrum::equation::detail {

// Receives solutions in the order the search finds them (not in general the order of
// solutions), several at a time: `count` rows of one digit per unknown, unknown by unknown.
// False stops the search.
using FoundHook = std::function<bool(std::span<const std::uint8_t> rows, std::size_t count)>;
// Called every few hundred assignments with a rough fraction (0 .. 1) of this run's work
// done. False stops the search.
using PollHook = std::function<bool(double)>;

// The digits given so far to the unknowns of a puzzle: a symbol's digit is no other symbol's,
// no unknown goes below its smallest digit, and every digit set can be taken back.
class CellDigits {
public:
    using Value = unsigned __int128;

    explicit CellDigits(const CompiledPuzzle& puzzle);

    // Every unknown open but the prefix's, which are set.
    void reset(std::span<const std::uint8_t> prefix);
    // Whether the cell can take the digit now.
    bool compatible(Cell cell, int digit) const {
        if (isFixed(cell)) {
            return fixedDigit(cell) == digit;
        }
        const auto u = static_cast<std::size_t>(cell);
        if (m_digit[u] >= 0) {
            return m_digit[u] == digit;
        }
        return digit >= m_least[u] && (cell >= m_symbols || ((m_used >> digit) & 1) == 0);
    }
    // The digits (bits) the cell can take now.
    std::uint64_t allowedDigits(Cell cell) const {
        const int held = digitOf(cell);
        if (held >= 0) {
            return 1ULL << held;
        }
        const std::uint64_t all = (1ULL << m_base) - 1;
        const auto u = static_cast<std::size_t>(cell);
        return (cell < m_symbols ? all & ~m_used : all) & ~((1ULL << m_least[u]) - 1);
    }
    // The cell's digit, or -1 while open.
    int digitOf(Cell cell) const {
        return isFixed(cell) ? fixedDigit(cell) : m_digit[static_cast<std::size_t>(cell)];
    }
    // False, changing nothing, when the cell cannot take the digit.
    bool set(Cell cell, int digit);
    // Writes the value's digits into the cells (from the units up): false when it does not
    // fit them or a cell cannot take its digit. Digits set before a failure stay set until
    // undone.
    bool write(const std::vector<Cell>& cells, Value value);
    // Writes the value's low `count` digits into as many of the cells as there are.
    bool writeLow(const std::vector<Cell>& cells, Value value, std::size_t count);
    // The least and the largest value the cells (from the units up) can still take: an open
    // cell goes from its smallest digit to the base's largest, an open symbol over the digits
    // no symbol holds. No digit left for a cell makes the least above the largest.
    std::pair<Value, Value> range(const std::vector<Cell>& cells) const;
    std::size_t mark() const { return m_trail.size(); }
    void undo(std::size_t mark);
    // Every unknown's digit, unknown by unknown: a solution row once none is open.
    std::span<const std::uint8_t> row();

private:
    int m_base;
    int m_symbols;
    std::vector<int> m_digit;          // per unknown; -1 while open
    std::vector<std::uint8_t> m_least; // per unknown: its smallest digit
    std::uint64_t m_used = 0;          // digits held by symbols
    std::vector<int> m_trail;          // unknowns set, to undo
    std::vector<std::uint8_t> m_row;
};

// A search of one layout's structure, which finds its solutions in no particular order.
class LayoutSearch {
public:
    explicit LayoutSearch(const CompiledPuzzle& puzzle);
    virtual ~LayoutSearch() = default;
    LayoutSearch(const LayoutSearch&) = delete;
    LayoutSearch& operator=(const LayoutSearch&) = delete;

    // As DigitSearch::run, one solution at a time.
    bool run(std::span<const std::uint8_t> prefix, const FoundHook& found, const PollHook& poll);
    // Steps taken so far over every run: the search's effort, the same on every machine.
    std::uint64_t nodes() const { return m_nodes; }

protected:
    // The run itself, the prefix's digits set: false when a hook stopped it.
    virtual bool search() = 0;
    // Counts a step, now and then asking the poll hook whether to go on.
    bool pollNow();
    // Hands the digits, all decided, to the found hook.
    bool emit() { return (*m_found)(m_digits.row(), 1); }

    int m_base;
    CellDigits m_digits;
    std::vector<std::uint8_t> m_digitOf; // of d × q + carry (below base²): its low digit
    std::vector<std::uint8_t> m_carryOf; // and what it carries
    double m_fraction = 0;               // of the run done, roughly

private:
    std::uint64_t m_nodes = 0;
    const FoundHook* m_found = nullptr;
    const PollHook* m_poll = nullptr;
};

// Whether numbers of `digits` digits in the base leave the searches' 128-bit integers room for
// their products and sums.
bool fitsLayoutIntegers(int base, std::size_t digits);

// The search of the puzzle's layout, when it has one and its numbers fit the searches'
// integers; else nothing, and the digit search works through the equations.
std::unique_ptr<LayoutSearch> layoutSearchFor(const CompiledPuzzle& puzzle);

} // namespace veltrum::equation::detail
