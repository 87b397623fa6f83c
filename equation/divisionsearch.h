// The search of a long division by its own structure: the divisor's digits are tried from the
// units, each product row keeping only the quotient digits whose product can still match its
// low digits; once the divisor is whole, the quotient digits left, then the remainder, fix the
// dividend and every row, whose digits are written into the cells rather than tried.
#pragma once

#include "layoutsearch.h"
#include "puzzlemodel.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace veltrum::equation::detail {

class DivisionSearch final : public LayoutSearch {
public:
    // Nothing when the layout's numbers could outgrow the search's integers.
    static std::unique_ptr<DivisionSearch> of(const CompiledPuzzle& puzzle);
    explicit DivisionSearch(const CompiledPuzzle& puzzle);

private:
    using Value = CellDigits::Value;

    bool search() override;
    bool set(Cell cell, int digit) { return m_digits.set(cell, digit); }
    bool compatible(Cell cell, int digit) const { return m_digits.compatible(cell, digit); }
    bool fill(int word, Value value);
    void undo(std::size_t mark) { m_digits.undo(mark); }
    bool divisorDigit(std::size_t place, Value low, Value scale);
    bool quotientDigit(std::size_t step, Value quotient);
    bool remainders(Value quotient);
    bool rests(Value dividend, Value quotient);
    const std::vector<Cell>& cells(int word) const {
        return m_puzzle.words[static_cast<std::size_t>(word)].cells;
    }

    const CompiledPuzzle& m_puzzle;
    const DivisionRows& m_rows;
    std::vector<Value> m_power; // base^k, k = 0 .. the dividend's length + 1
    // Per product row and divisor place: the quotient digits (bits) still possible once the
    // divisor's digits up to that place are known; [0] from the quotient's own cell.
    std::vector<std::vector<std::uint64_t>> m_candidates;
    // [(step × (divisor digits + 1) + place) × 64 + q]: what the product of the divisor's
    // digits below the place and q carries into the place.
    std::vector<int> m_carry;
    Value m_divisor = 0;
};

} // namespace veltrum::equation::detail
