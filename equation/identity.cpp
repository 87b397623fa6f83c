/*
 * Expands a postfix program into a polynomial with words as its variables and tells whether every
 * term cancels. Each operand on the stack is a polynomial: wordTerm makes the leaves, addInto
 * merges terms and product multiplies. Any of them can give up at a bound, and the answer is then
 * false, just as for a program that does not cancel. So true is a proof and false proves nothing.
 * No stored coefficient is ever 0 in a finished polynomial, which makes the empty map the only
 * form of zero.
 */
#include "identity.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace veltrum::equation::detail {
namespace {

// A product of words, each named by the first word with its cells, in ascending order.
using Monomial = std::vector<int>;
using Polynomial = std::map<Monomial, __int128>;

// Bounds that keep the expansion cheap beside the search it may save, and every coefficient
// far from overflowing 128 bits.
constexpr std::size_t mostTerms = 1024;
// The sum of two coefficients within this bound is at most 2^101, so addInto can add first and
// check afterwards.
constexpr __int128 largestCoefficient = static_cast<__int128>(1) << 100;

bool fits(__int128 value) {
    return value <= largestCoefficient && value >= -largestCoefficient;
}

std::optional<Polynomial> wordTerm(const CompiledPuzzle& puzzle, int word) {
    const auto& cells = puzzle.words[static_cast<std::size_t>(word)].cells;
    // One unknown cell is enough to make the whole word a variable; its fixed digits are then not
    // used as numbers.
    bool allFixed = true;
    for (const Cell cell : cells) {
        allFixed = allFixed && isFixed(cell);
    }
    if (!allFixed) {
        int first = word;
        // If words 2 and 5 have the same cells, both become variable 2. Under two names their
        // difference would not cancel.
        for (int w = 0; w < word; ++w) {
            if (puzzle.words[static_cast<std::size_t>(w)].cells == cells) {
                first = w;
                break;
            }
        }
        return Polynomial{{Monomial{first}, 1}};
    }
    __int128 value = 0;
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        value = value * puzzle.rules.base + fixedDigit(*cell);
        if (!fits(value)) {
            return std::nullopt;
        }
    }
    Polynomial constant;
    // A word of zeros gives the empty polynomial, since a stored 0 would keep the final emptiness
    // test from succeeding.
    if (value != 0) {
        constant.emplace(Monomial{}, value);
    }
    return constant;
}

// On false the sum has already been changed, so the caller must give up and not go on with it. A
// term that cancels is erased and needs no check, as the sum has just become smaller.
bool addInto(Polynomial& sum, const Monomial& monomial, __int128 coefficient) {
    auto [at, added] = sum.try_emplace(monomial, coefficient);
    if (!added) {
        at->second += coefficient;
        if (at->second == 0) {
            sum.erase(at);
            return true;
        }
    }
    return fits(at->second) && sum.size() <= mostTerms;
}

std::optional<Polynomial> product(const Polynomial& left, const Polynomial& right) {
    // Checked before any work: the result cannot have more terms than this. If either side is
    // empty, the loops do nothing and the result is zero.
    if (left.size() * right.size() > mostTerms) {
        return std::nullopt;
    }
    Polynomial result;
    for (const auto& [a, x] : left) {
        for (const auto& [b, y] : right) {
            Monomial monomial;
            monomial.reserve(a.size() + b.size());
            // Merging keeps the words in ascending order, so {0} × {1} and {1} × {0} both give {0,
            // 1} and meet under one key.
            std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(monomial));
            __int128 coefficient = 0;
            // Two coefficients of up to 2^100 can multiply to 2^200, so here the overflow has to
            // be caught in the multiplication itself.
            if (__builtin_mul_overflow(x, y, &coefficient) || !fits(coefficient) ||
                !addInto(result, monomial, coefficient)) {
                return std::nullopt;
            }
        }
    }
    return result;
}

} // namespace

bool vanishesIdentically(const CompiledPuzzle& puzzle, const Program& program) {
    std::vector<Polynomial> stack;
    for (const Instr& instr : program) {
        if (instr.op == Op::Push) {
            auto term = wordTerm(puzzle, instr.word);
            if (!term) {
                return false;
            }
            stack.push_back(std::move(*term));
            continue;
        }
        Polynomial right = std::move(stack.back());
        stack.pop_back();
        Polynomial& left = stack.back();
        switch (instr.op) {
        case Op::Add:
        case Op::Sub:
            for (const auto& [monomial, coefficient] : right) {
                // The bound is the same on both sides of 0, so the negated coefficient still fits.
                if (!addInto(left, monomial, instr.op == Op::Sub ? -coefficient : coefficient)) {
                    return false;
                }
            }
            break;
        case Op::Mul: {
            auto result = product(left, right);
            if (!result) {
                return false;
            }
            left = std::move(*result);
            break;
        }
        // A division ends up here, since its result is in general no polynomial.
        default:
            return false;
        }
    }
    return stack.size() == 1 && stack.back().empty();
}

} // namespace veltrum::equation::detail
