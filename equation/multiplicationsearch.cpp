#include "multiplicationsearch.h"

#include <algorithm>
#include <bit>

namespace veltrum::equation::detail {
namespace {

// One bit set: without a popcount instruction in the target, std::has_single_bit is a call.
constexpr bool isSingleDigit(std::uint64_t digits) {
    return digits != 0 && (digits & (digits - 1)) == 0;
}

// Whether a row's range [rowLow, rowHigh] meets the multiplicand's [low, high] times q.
bool rangesMeet(CellDigits::Value low, CellDigits::Value high, int q, CellDigits::Value rowLow,
                CellDigits::Value rowHigh) {
    const auto times = static_cast<CellDigits::Value>(q);
    return high * times >= rowLow && low * times <= rowHigh;
}

const std::vector<Cell>& cellsOf(const CompiledPuzzle& puzzle, int word) {
    return puzzle.words[static_cast<std::size_t>(word)].cells;
}

} // namespace

// The most digits of any value the search works out: the product of the multiplicand and
// the multiplier, the cells' ranges (a row or the product may be written longer, with leading
// zeros), the rows' sum at their places, with a digit to spare and room for the sum's carries.
std::size_t MultiplicationSearch::reach(const CompiledPuzzle& puzzle) {
    const auto& rows = puzzle.multiplication;
    const std::size_t multiplier = cellsOf(puzzle, rows.multiplier).size();
    std::size_t longest = std::max(cellsOf(puzzle, rows.multiplicand).size() + multiplier,
                                   cellsOf(puzzle, rows.product).size());
    for (const int partial : rows.partials) {
        longest = std::max(longest, cellsOf(puzzle, partial).size() + multiplier);
    }
    return longest + 1 + static_cast<std::size_t>(std::bit_width(multiplier));
}

std::unique_ptr<MultiplicationSearch> MultiplicationSearch::of(const CompiledPuzzle& puzzle) {
    return fitsLayoutIntegers(puzzle.rules.base, reach(puzzle))
               ? std::make_unique<MultiplicationSearch>(puzzle)
               : nullptr;
}

MultiplicationSearch::MultiplicationSearch(const CompiledPuzzle& puzzle)
    : LayoutSearch(puzzle), m_multiplicand(cellsOf(puzzle, puzzle.multiplication.multiplicand)),
      m_multiplier(cellsOf(puzzle, puzzle.multiplication.multiplier)),
      m_product(cellsOf(puzzle, puzzle.multiplication.product)),
      m_productIsSum(!puzzle.multiplication.partials.empty()), m_symbols(puzzle.symbolCount) {
    if (m_productIsSum) {
        for (const int partial : puzzle.multiplication.partials) {
            m_rows.push_back(&cellsOf(puzzle, partial));
        }
    } else {
        m_rows.push_back(&m_product);
    }
    const std::size_t length = reach(puzzle);
    m_power.push_back(1);
    for (std::size_t i = 0; i < length; ++i) {
        m_power.push_back(m_power.back() * static_cast<Value>(m_base));
    }
    const std::size_t levels = m_rows.size() * (m_multiplicand.size() + 1);
    m_candidates.assign(levels, 0);
    m_carry.assign(levels * 64, 0);
}

bool MultiplicationSearch::search() {
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        candidates(row, 0) = m_digits.allowedDigits(m_multiplier[row]);
        std::fill_n(carries(row, 0), 64, 0);
    }
    return !boundsAdmitSolutions(0, true) || multiplicandDigit(0, 0);
}

// Whether the ranges the cells still allow admit a solution: each row's against the
// multiplicand's times the row's multiplier digits, the product's against the multiplicand's
// times the multiplier's and against the rows' sum. Top digits known early (given, or a symbol met
// lower down) rule out most of the multiplicand's values at once, where the search from the units
// would only find that out at the top. With `narrow`, a row's multiplier digits outside its range
// are dropped from those allowed at the level.
bool MultiplicationSearch::boundsAdmitSolutions(std::size_t level, bool narrow) {
    const auto [low, high] = m_digits.range(m_multiplicand);
    Value multiplierLow = 0;
    Value multiplierHigh = 0;
    Value sumLow = 0; // of the rows, each at its place
    Value sumHigh = 0;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const auto [rowLow, rowHigh] = m_digits.range(*m_rows[row]);
        sumLow += rowLow * m_power[row];
        sumHigh += rowHigh * m_power[row];
        std::uint64_t& allowed = candidates(row, level);
        std::uint64_t kept = allowed;
        for (std::uint64_t left = allowed; left != 0; left &= left - 1) {
            const int q = std::countr_zero(left);
            if (!rangesMeet(low, high, q, rowLow, rowHigh)) {
                kept &= ~(1ULL << q);
            }
        }
        if (kept == 0) {
            return false;
        }
        if (narrow) {
            allowed = kept;
        }
        multiplierLow += static_cast<Value>(std::countr_zero(kept)) * m_power[row];
        multiplierHigh += static_cast<Value>(63 - std::countl_zero(kept)) * m_power[row];
    }
    const auto [productLow, productHigh] = m_digits.range(m_product);
    return !m_productIsSum ||
           (high * multiplierHigh >= productLow && low * multiplierLow <= productHigh &&
            sumHigh >= productLow && sumLow <= productHigh);
}

// Whether the row's range meets the multiplicand's times q, the row's multiplier digit.
bool MultiplicationSearch::rowRangeHolds(std::size_t row, int q) const {
    const auto [low, high] = m_digits.range(m_multiplicand);
    const auto [rowLow, rowHigh] = m_digits.range(*m_rows[row]);
    return rangesMeet(low, high, q, rowLow, rowHigh);
}

// The bounds at a place, unless they have seldom ruled anything out: then they cost more than
// they save, and are no longer checked (which changes the time, never the solutions).
bool MultiplicationSearch::boundsHoldAt(std::size_t place) {
    constexpr std::uint64_t trial = 4096; // checks before judging
    if (m_boundsRuns >= trial && m_boundsCuts * 64 < m_boundsRuns) {
        return true;
    }
    ++m_boundsRuns;
    if (boundsAdmitSolutions(place + 1, false)) {
        return true;
    }
    ++m_boundsCuts;
    return false;
}

// The multiplicand's digit at `place` (from the units), low being its digits below.
bool MultiplicationSearch::multiplicandDigit(std::size_t place, Value low) {
    if (place == m_multiplicand.size()) {
        return finishRows(0, low, 0);
    }
    const Cell cell = m_multiplicand[place];
    for (int d = 0; d < m_base; ++d) {
        if (!m_digits.compatible(cell, d)) {
            continue;
        }
        if (place == 0) {
            m_fraction = static_cast<double>(d) / m_base;
        }
        if (!pollNow()) {
            return false;
        }
        const std::size_t mark = m_digits.mark();
        const Value next = low + static_cast<Value>(d) * m_power[place];
        if (m_digits.set(cell, d) && keepRows(place, d, next)) {
            const bool go = decideRows(0, place, next, productColumnMatters(place));
            if (!go) {
                m_digits.undo(mark);
                return false;
            }
        }
        m_digits.undo(mark);
    }
    return true;
}

// Narrows each row's multiplier digits to those whose product with the multiplicand's digits
// up to `place` (its digit there being `digit`) agrees with the row's digits so far: false when
// a row allows none. `low` is the multiplicand's digits up to the place.
bool MultiplicationSearch::keepRows(std::size_t place, int digit, Value low) {
    const bool leading = place + 1 == m_multiplicand.size();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const std::vector<Cell>& cells = *m_rows[row];
        const std::uint8_t* carry = carries(row, place);
        std::uint8_t* carried = carries(row, place + 1);
        const std::uint64_t allowed = candidates(row, place);
        if (place > 0 && isSingleDigit(allowed)) { // settled: its digit here is worked out
            const int q = std::countr_zero(allowed);
            const int sum = digit * q + carry[q];
            const int at = m_digitOf[static_cast<std::size_t>(sum)];
            const int out = m_carryOf[static_cast<std::size_t>(sum)];
            carried[q] = static_cast<std::uint8_t>(out);
            if (!(place < cells.size() ? m_digits.set(cells[place], at) : at == 0) ||
                (leading && !topFits(cells, place, out))) {
                return false;
            }
            candidates(row, place + 1) = allowed;
            continue;
        }
        std::uint64_t kept = 0;
        // Less the digits a symbol among the multiplicand's took.
        for (std::uint64_t left = allowed & m_digits.allowedDigits(m_multiplier[row]); left != 0;
             left &= left - 1) {
            const int q = std::countr_zero(left);
            const int sum = digit * q + carry[q];
            const int at = m_digitOf[static_cast<std::size_t>(sum)];
            const int out = m_carryOf[static_cast<std::size_t>(sum)];
            carried[q] = static_cast<std::uint8_t>(out);
            if ((place < cells.size() ? m_digits.compatible(cells[place], at) : at == 0) &&
                (!leading || topFits(cells, place, out))) {
                kept |= 1ULL << q;
            }
        }
        candidates(row, place + 1) = kept;
        // A row left with one multiplier digit has its digits so far: written into its cells,
        // a symbol among them then has its digit for every check that follows.
        if (kept == 0 ||
            (isSingleDigit(kept) && !settleRow(row, std::countr_zero(kept), place, low))) {
            return false;
        }
    }
    return true;
}

// Past the multiplicand's leading digit at `place`, what the row carries is its top digit (the
// rest of the row, if any, being zeros), or nothing.
bool MultiplicationSearch::topFits(const std::vector<Cell>& cells, std::size_t place,
                                   int out) const {
    if (cells.size() <= place + 1) {
        return out == 0;
    }
    if (!m_digits.compatible(cells[place + 1], out)) {
        return false;
    }
    for (std::size_t above = place + 2; above < cells.size(); ++above) {
        if (!m_digits.compatible(cells[above], 0)) {
            return false;
        }
    }
    return true;
}

// The row's multiplier digit is q: it and the row's digits up to the place (the multiplicand's
// digits so far being `low`) go into their cells.
bool MultiplicationSearch::settleRow(std::size_t row, int q, std::size_t place, Value low) {
    return m_digits.set(m_multiplier[row], q) &&
           m_digits.writeLow(*m_rows[row], low * static_cast<Value>(q), place + 1);
}

// Whether the product's digit in the column is worth deciding the multiplier's digits up to
// the column for: a shown digit to check, or a symbol to give its digit (a hidden digit says
// nothing).
bool MultiplicationSearch::productColumnMatters(std::size_t column) const {
    return m_productIsSum && column < m_product.size() &&
           (isFixed(m_product[column]) || m_product[column] < m_symbols);
}

// Whether the row's multiplier digit is to be decided at the place: the product's column
// needs it, or the row has a symbol there that would otherwise go unchecked.
bool MultiplicationSearch::rowNeeded(std::size_t row, std::size_t place, bool column) {
    if (isSingleDigit(candidates(row, place + 1))) {
        return false; // settled
    }
    const std::vector<Cell>& cells = *m_rows[row];
    return (column && row <= place) ||
           (place < cells.size() && !isFixed(cells[place]) && cells[place] < m_symbols);
}

// Decides the multiplier digits from `row` on that the place needs (the multiplicand's digits
// up to it being `low`), then gives the product its digit in the column when that matters, and
// goes on to the next place.
bool MultiplicationSearch::decideRows(std::size_t row, std::size_t place, Value low, bool column) {
    while (row < m_rows.size() && !rowNeeded(row, place, column)) {
        ++row;
    }
    if (row == m_rows.size()) {
        return (column && !productColumnAgrees(place, low)) || multiplicandDigit(place + 1, low);
    }
    std::uint64_t& slot = candidates(row, place + 1);
    const std::uint64_t allowed = slot;
    for (std::uint64_t left = allowed; left != 0; left &= left - 1) {
        const int q = std::countr_zero(left);
        if (!pollNow()) {
            slot = allowed;
            return false;
        }
        const std::size_t mark = m_digits.mark();
        slot = 1ULL << q;
        const bool go = !settleRow(row, q, place, low) || !rowRangeHolds(row, q) ||
                        decideRows(row + 1, place, low, column);
        m_digits.undo(mark);
        if (!go) {
            slot = allowed;
            return false;
        }
    }
    slot = allowed;
    return true;
}

// The product's low digits are those of the numbers' low digits multiplied: its digit in the
// column from the multiplicand's digits up to the column (`low`) and the multiplier's, which
// are decided that far. Gives the product's cell that digit.
bool MultiplicationSearch::productColumnAgrees(std::size_t column, Value low) {
    Value multiplier = 0;
    for (std::size_t row = std::min(column, m_multiplier.size() - 1) + 1; row-- > 0;) {
        multiplier = multiplier * static_cast<Value>(m_base) +
                     static_cast<Value>(m_digits.digitOf(m_multiplier[row]));
    }
    const Value below = low * multiplier % m_power[column + 1];
    return m_digits.set(m_product[column], static_cast<int>(below / m_power[column]));
}

// The multiplicand is whole: each row's multiplier digit (from those it allows) and the row's
// digits, worked out; then the product.
bool MultiplicationSearch::finishRows(std::size_t row, Value multiplicand, Value multiplier) {
    if (row == m_rows.size()) {
        if (!m_productIsSum) {
            return emit();
        }
        const std::size_t mark = m_digits.mark();
        const bool go = !m_digits.write(m_product, multiplicand * multiplier) || emit();
        m_digits.undo(mark);
        return go;
    }
    const std::size_t place = m_multiplicand.size();
    for (std::uint64_t left = candidates(row, place); left != 0; left &= left - 1) {
        const int q = std::countr_zero(left);
        if (!pollNow()) {
            return false;
        }
        const Value next = multiplier + static_cast<Value>(q) * m_power[row];
        const std::size_t mark = m_digits.mark();
        const bool go = !m_digits.set(m_multiplier[row], q) ||
                        !m_digits.write(*m_rows[row], multiplicand * static_cast<Value>(q)) ||
                        (productColumnMatters(row) && !productColumnAgrees(row, multiplicand)) ||
                        finishRows(row + 1, multiplicand, next);
        m_digits.undo(mark);
        if (!go) {
            return false;
        }
    }
    return true;
}

} // namespace veltrum::equation::detail
