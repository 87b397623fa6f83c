// The search of a long multiplication by its own structure. The multiplicand's digits are
// tried from the units; each partial product row keeps only the multiplier digits whose product
// with the multiplicand's digits so far still matches its own low digits, carried digit by
// digit, so a row's shown digits narrow its multiplier digit without trying it. A multiplier
// digit is decided only when a shown digit of the product needs it (the product's low k
// digits are those of the multiplicand's low k digits times the multiplier's) or once the
// multiplicand is whole. The partial products and the product are then worked out and written
// into their cells, never tried digit by digit.
#pragma once

#include "layoutsearch.h"
#include "puzzlemodel.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace veltrum::equation::detail {

class MultiplicationSearch final : public LayoutSearch {
public:
    // Nothing when the layout's numbers could outgrow the search's integers.
    static std::unique_ptr<MultiplicationSearch> of(const CompiledPuzzle& puzzle);
    explicit MultiplicationSearch(const CompiledPuzzle& puzzle);

private:
    bool search() override;
    using Value = CellDigits::Value;

    static std::size_t reach(const CompiledPuzzle& puzzle);

    bool boundsAdmitSolutions(std::size_t level, bool narrow);
    bool boundsHoldAt(std::size_t place);
    bool rowRangeHolds(std::size_t row, int q) const;
    bool multiplicandDigit(std::size_t place, Value low);
    bool keepRows(std::size_t place, int digit, Value low);
    bool topFits(const std::vector<Cell>& cells, std::size_t place, int out) const;
    bool settleRow(std::size_t row, int q, std::size_t place, Value low);
    bool rowNeeded(std::size_t row, std::size_t place, bool column);
    bool decideRows(std::size_t row, std::size_t place, Value low, bool column);
    bool productColumnMatters(std::size_t column) const;
    bool productColumnAgrees(std::size_t column, Value low);
    bool finishRows(std::size_t row, Value multiplicand, Value multiplier);
    std::uint64_t& candidates(std::size_t row, std::size_t level) {
        return m_candidates[row * (m_multiplicand.size() + 1) + level];
    }
    std::uint8_t* carries(std::size_t row, std::size_t level) {
        return &m_carry[(row * (m_multiplicand.size() + 1) + level) * 64];
    }

    const std::vector<Cell>& m_multiplicand;
    const std::vector<Cell>& m_multiplier;
    const std::vector<Cell>& m_product;
    // Per multiplier digit, from the units: the row that is the multiplicand times it (the
    // partial product, or the product itself for a multiplier of one digit).
    std::vector<const std::vector<Cell>*> m_rows;
    bool m_productIsSum; // the product is the partial products' sum, not a row of its own
    int m_symbols;
    std::vector<Value> m_power; // base^k, k = 0 .. reach(puzzle)
    // [row × (multiplicand digits + 1) + level]: the multiplier digits (bits) the row still
    // allows once the multiplicand's low `level` digits are known.
    std::vector<std::uint64_t> m_candidates;
    // [(row × (multiplicand digits + 1) + level) × 64 + q]: what the multiplicand's low `level`
    // digits times q carry into the place `level`.
    std::vector<std::uint8_t> m_carry;
    std::uint64_t m_boundsRuns = 0; // over the life of the object: bounds checked
    std::uint64_t m_boundsCuts = 0; // and how often they ruled the place out
};

} // namespace veltrum::equation::detail
