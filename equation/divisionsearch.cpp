#include "divisionsearch.h"

#include <algorithm>
#include <bit>

namespace veltrum::equation::detail {

std::unique_ptr<DivisionSearch> DivisionSearch::of(const CompiledPuzzle& puzzle) {
    // Products of the divisor and the quotient stay below base^(the dividend's length + 1),
    // which must leave room in 128 bits.
    const std::size_t length =
        puzzle.words[static_cast<std::size_t>(puzzle.division.dividend)].cells.size() + 1;
    return fitsLayoutIntegers(puzzle.rules.base, length) ? std::make_unique<DivisionSearch>(puzzle)
                                                         : nullptr;
}

DivisionSearch::DivisionSearch(const CompiledPuzzle& puzzle)
    : LayoutSearch(puzzle), m_puzzle(puzzle), m_rows(puzzle.division) {
    const std::size_t length = cells(m_rows.dividend).size() + 1;
    m_power.push_back(1);
    for (std::size_t i = 0; i < length; ++i) {
        m_power.push_back(m_power.back() * static_cast<Value>(m_base));
    }
    m_candidates.assign(m_rows.steps.size(),
                        std::vector<std::uint64_t>(cells(m_rows.divisor).size() + 1, 0));
    m_carry.assign(m_rows.steps.size() * (cells(m_rows.divisor).size() + 1) * 64, 0);
}

// Writes the value's digits into the word's cells: the value must have the word's length
// exactly (no leading zero but in the single digit 0) and agree with every cell.
bool DivisionSearch::fill(int word, Value value) {
    const auto& of = cells(word);
    if (value >= m_power[of.size()] || (of.size() > 1 && value < m_power[of.size() - 1])) {
        return false;
    }
    return m_digits.write(of, value);
}

bool DivisionSearch::search() {
    const auto& quotient = cells(m_rows.quotient);
    for (std::size_t i = 0; i < m_rows.steps.size(); ++i) {
        const Cell cell = quotient[static_cast<std::size_t>(m_rows.steps[i].position)];
        m_candidates[i][0] = m_digits.allowedDigits(cell) & ~1ULL; // a product row is never 0
    }
    return divisorDigit(0, 0, 1);
}

// The divisor's digit at `place` (from the units), low being the digits below it.
bool DivisionSearch::divisorDigit(std::size_t place, Value low, Value scale) {
    const auto& divisor = cells(m_rows.divisor);
    if (place == divisor.size()) {
        m_divisor = low;
        if (low == 0) {
            return true;
        }
        return quotientDigit(0, 0);
    }
    const Cell cell = divisor[place];
    const bool leading = place + 1 == divisor.size();
    for (int d = leading && divisor.size() > 1 ? 1 : 0; d < m_base; ++d) {
        if (!compatible(cell, d)) {
            continue;
        }
        if (place == 0) {
            m_fraction = static_cast<double>(d) / m_base;
        }
        if (!pollNow()) {
            return false;
        }
        const Value next = low + scale * static_cast<Value>(d);
        // Each product row keeps the quotient digits whose product with the divisor's digits
        // so far agrees with its own digits up to this place, carried digit by digit.
        bool open = true;
        for (std::size_t i = 0; i < m_rows.steps.size() && open; ++i) {
            const auto& product = cells(m_rows.steps[i].product);
            const int* carry = &m_carry[(i * (divisor.size() + 1) + place) * 64];
            int* carried = &m_carry[(i * (divisor.size() + 1) + place + 1) * 64];
            std::uint64_t kept = 0;
            for (std::uint64_t left = m_candidates[i][place]; left != 0; left &= left - 1) {
                const int q = std::countr_zero(left);
                const int sum = d * q + carry[q];
                const int digit = m_digitOf[static_cast<std::size_t>(sum)];
                const int out = m_carryOf[static_cast<std::size_t>(sum)];
                carried[q] = out;
                if (!(place >= product.size() ? digit == 0 : compatible(product[place], digit))) {
                    continue;
                }
                // Past the divisor's leading digit, what it carries out is the product's top
                // digit, or nothing.
                if (leading && (product.size() == place + 1
                                    ? out != 0
                                    : product.size() != place + 2 ||
                                          !compatible(product[place + 1], out) || out == 0)) {
                    continue;
                }
                kept |= 1ULL << q;
            }
            m_candidates[i][place + 1] = kept;
            open = kept != 0;
        }
        if (!open) {
            continue;
        }
        const std::size_t mark = m_digits.mark();
        if (set(cell, d) && !divisorDigit(place + 1, next, scale * static_cast<Value>(m_base))) {
            undo(mark);
            return false;
        }
        undo(mark);
    }
    return true;
}

// The quotient digit of product row `step`, the product written into its row.
bool DivisionSearch::quotientDigit(std::size_t step, Value quotient) {
    if (step == m_rows.steps.size()) {
        return remainders(quotient);
    }
    const auto& at = m_rows.steps[step];
    const Cell cell = cells(m_rows.quotient)[static_cast<std::size_t>(at.position)];
    const std::size_t place = cells(m_rows.divisor).size();
    for (std::uint64_t left = m_candidates[step][place]; left != 0; left &= left - 1) {
        const int q = std::countr_zero(left);
        const std::size_t mark = m_digits.mark();
        if (set(cell, q) && fill(at.product, m_divisor * static_cast<Value>(q)) &&
            !quotientDigit(step + 1,
                           quotient + static_cast<Value>(q) *
                                          m_power[static_cast<std::size_t>(at.position)])) {
            undo(mark);
            return false;
        }
        undo(mark);
    }
    return true;
}

// The quotient's other digits are 0; every remainder below the divisor that its row takes.
bool DivisionSearch::remainders(Value quotient) {
    // The dividend is below base^(its length): a larger product of divisor and quotient fits
    // no row, and is never worked out (it could outgrow the integers).
    const std::size_t dividendLength = cells(m_rows.dividend).size();
    if (quotient > (m_power[dividendLength] - 1) / m_divisor) {
        return true;
    }
    const std::size_t mark = m_digits.mark();
    if (!fill(m_rows.quotient, quotient)) {
        undo(mark);
        return true;
    }
    const int last = m_rows.steps.back().rest;
    const std::size_t length = cells(last).size();
    const Value low = length == 1 ? 0 : m_power[length - 1];
    const Value high = std::min(m_power[length], m_divisor);
    for (Value remainder = low; remainder < high; ++remainder) {
        if (!pollNow()) {
            undo(mark);
            return false;
        }
        const std::size_t before = m_digits.mark();
        const bool go = !fill(last, remainder) ||
                        !fill(m_rows.dividend, m_divisor * quotient + remainder) ||
                        rests(m_divisor * quotient + remainder, quotient);
        undo(before);
        if (!go) {
            undo(mark);
            return false;
        }
    }
    undo(mark);
    return true;
}

// Each rest but the last: the dividend down to the next product's place, less the products
// so far at their places.
bool DivisionSearch::rests(Value dividend, Value quotient) {
    const auto& steps = m_rows.steps;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const Value scale = m_power[static_cast<std::size_t>(steps[i + 1].position)];
        const Value above = m_power[static_cast<std::size_t>(steps[i].position)];
        const Value done = quotient / above * above;
        if (!fill(steps[i].rest, dividend / scale - m_divisor * done / scale)) {
            return true;
        }
    }
    return emit();
}

} // namespace veltrum::equation::detail
