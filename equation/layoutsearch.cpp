/*
 * Holds what the searches for long division and long multiplication share: the choice between
 * them, the start of a run, the polling, and CellDigits, the digits assigned so far. CellDigits
 * logs each assignment on a trail, and undo takes back everything after a given length of it. set,
 * write and writeLow report a clash by returning false, but the two writers leave the digits they
 * had already set. A caller that wants to try another branch must therefore note the trail's
 * length first and undo to it, after a failure as well.
 */
#include "layoutsearch.h"

#include "divisionsearch.h"
#include "multiplicationsearch.h"

#include <algorithm>
#include <bit>

namespace veltrum::equation::detail {

// The other forms have no layout search and give a null pointer, which the caller has to check
// for.
std::unique_ptr<LayoutSearch> layoutSearchFor(const CompiledPuzzle& puzzle) {
    switch (puzzle.form) {
    case PuzzleForm::LongDivision:
        return DivisionSearch::of(puzzle);
    case PuzzleForm::LongMultiplication:
        return MultiplicationSearch::of(puzzle);
    default:
        return nullptr;
    }
}

namespace {

constexpr std::uint64_t pollEvery = 1024; // steps between polls

} // namespace

LayoutSearch::LayoutSearch(const CompiledPuzzle& puzzle)
    : m_base(puzzle.rules.base), m_digits(puzzle) {
    // Tables that replace a division at each column. In base 10 a column sum of 47 gives digit 7
    // and carry 4. Sums up to base² − 1 are covered, which is enough for a product of two digits
    // plus a carry: 9 × 9 + 9 = 90.
    for (int sum = 0; sum < m_base * m_base; ++sum) {
        m_digitOf.push_back(static_cast<std::uint8_t>(sum % m_base));
        m_carryOf.push_back(static_cast<std::uint8_t>(sum / m_base));
    }
}

bool LayoutSearch::run(std::span<const std::uint8_t> prefix, const FoundHook& found,
                       const PollHook& poll) {
    // Only the addresses are kept, so the hooks are good for the length of this call and no
    // longer.
    m_found = &found;
    m_poll = &poll;
    m_digits.reset(prefix);
    m_fraction = 0;
    return search();
}

bool LayoutSearch::pollNow() {
    // Most calls just count and return true; each 1024th asks the hook and passes its answer on.
    if (++m_nodes % pollEvery != 0) {
        return true;
    }
    return (*m_poll)(m_fraction);
}

bool fitsLayoutIntegers(int base, std::size_t digits) {
    using Value = CellDigits::Value;
    Value power = 1;
    for (std::size_t i = 0; i < digits; ++i) {
        // Divides the limit instead of multiplying first, so power never passes 2^120. In base 10,
        // 36 digits fit, as 10^36 is just below 2^120, and 37 do not.
        if (power > (static_cast<Value>(1) << 120) / static_cast<Value>(base)) {
            return false;
        }
        power *= static_cast<Value>(base);
    }
    return true;
}

CellDigits::CellDigits(const CompiledPuzzle& puzzle)
    : m_base(puzzle.rules.base), m_symbols(puzzle.symbolCount),
      m_digit(static_cast<std::size_t>(puzzle.symbolCount + puzzle.hiddenCount), -1),
      m_least(puzzle.minDigit.begin(), puzzle.minDigit.end()), m_row(m_digit.size(), 0) {}

void CellDigits::reset(std::span<const std::uint8_t> prefix) {
    // -1 marks an unknown without a digit. The prefix is entered through set and so is on the
    // trail too: undo(0) would remove it as well.
    std::fill(m_digit.begin(), m_digit.end(), -1);
    m_used = 0;
    m_trail.clear();
    for (std::size_t u = 0; u < prefix.size(); ++u) {
        set(static_cast<Cell>(u), prefix[u]);
    }
}

bool CellDigits::set(Cell cell, int digit) {
    if (!compatible(cell, digit)) {
        return false;
    }
    // A fixed cell or one that already has a digit needs no change and no entry on the trail, so
    // undo will not clear what an earlier step has set.
    if (isFixed(cell)) {
        return true;
    }
    const auto u = static_cast<std::size_t>(cell);
    if (m_digit[u] >= 0) {
        return true;
    }
    // Symbols come before the hidden cells in the numbering. Only a symbol marks its digit as
    // used; a hidden cell does not.
    if (cell < m_symbols) {
        m_used |= 1ULL << digit;
    }
    m_digit[u] = digit;
    m_trail.push_back(cell);
    return true;
}

void CellDigits::undo(std::size_t mark) {
    while (m_trail.size() > mark) {
        const int u = m_trail.back();
        m_trail.pop_back();
        if (u < m_symbols) {
            // The bit is found from the digit, so it must be cleared before the digit is reset to
            // -1.
            m_used &= ~(1ULL << m_digit[static_cast<std::size_t>(u)]);
        }
        m_digit[static_cast<std::size_t>(u)] = -1;
    }
}

// Cells run from the lowest place up. Writing 507 into two cells sets 7 and 0, leaves 5 over and
// returns false; into four cells it also asks for a 0 in the top one.
bool CellDigits::write(const std::vector<Cell>& cells, Value value) {
    const auto base = static_cast<std::uint64_t>(m_base);
    if (value <= ~std::uint64_t{0}) { // as a rule: 64-bit divisions are many times faster
        auto small = static_cast<std::uint64_t>(value);
        for (const Cell cell : cells) {
            if (!set(cell, static_cast<int>(small % base))) {
                return false;
            }
            small /= base;
        }
        return small == 0;
    }
    for (const Cell cell : cells) {
        if (!set(cell, static_cast<int>(value % base))) {
            return false;
        }
        value /= base;
    }
    return value == 0;
}

// Like write, but only for the lowest count places, and what is left of the value is no fault: 507
// with count 2 sets 7 and 0.
bool CellDigits::writeLow(const std::vector<Cell>& cells, Value value, std::size_t count) {
    const auto base = static_cast<Value>(m_base);
    for (std::size_t i = 0; i < std::min(count, cells.size()); ++i, value /= base) {
        if (!set(cells[i], static_cast<int>(value % base))) {
            return false;
        }
    }
    return true;
}

// Takes the smallest and the largest open digit of each cell by itself. With 2 or 5 open in the
// tens and 1 or 7 in the units, the range is 21 to 57. Digits that exclude each other between
// cells are not considered, so the ends need not be reachable.
std::pair<CellDigits::Value, CellDigits::Value>
CellDigits::range(const std::vector<Cell>& cells) const {
    const auto base = static_cast<Value>(m_base);
    Value low = 0;
    Value high = 0;
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        const std::uint64_t open = allowedDigits(*cell);
        // Bit d of open stands for digit d. An empty mask has no lowest or highest bit, so it
        // counts as base − 1 in low and 0 in high.
        low = low * base + static_cast<Value>(open == 0 ? m_base - 1 : std::countr_zero(open));
        high = high * base + static_cast<Value>(open == 0 ? 0 : 63 - std::countl_zero(open));
    }
    return {low, high};
}

std::span<const std::uint8_t> CellDigits::row() {
    // The span returned shows m_row itself, so the next call overwrites it. An unknown still at -1
    // would appear as 255.
    for (std::size_t u = 0; u < m_digit.size(); ++u) {
        m_row[u] = static_cast<std::uint8_t>(m_digit[u]);
    }
    return m_row;
}

} // namespace veltrum::equation::detail
