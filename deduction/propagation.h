// What a state of candidates and carries lets follow: each column's sum, all different, the
// digits all used, casting out nines. These are the rules without their sentences; the
// explainer (explainer.cpp) applies them one step at a time and the case split (casesplit.h)
// runs them to a fixed point inside a branch.
#pragma once

#include "model.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace veltrum::deduction {

// What is still possible. A symbol with one candidate is fixed.
struct State {
    std::array<DigitSet, maxLetters + 1> candidates{}; // index 1 .. letterCount
    std::array<CarrySet, maxCells + 1> carries{};      // carries[k]: carry out of column k
};

// Every digit for every symbol, every carry a column's cells allow, nothing carried into the
// units column or out of the top one.
State initialState(const Model& model);

inline bool isSingle(std::uint16_t set) {
    return set != 0 && (set & (set - 1)) == 0;
}
inline int lowestValue(std::uint16_t set) {
    return std::countr_zero(set);
}
bool allFixed(const Model& model, const State& state);

// Keeps of the symbols and carries of columns first .. last (one column, or two side by side)
// only the values that some choice of the others there completes, different symbols taking
// different digits. False when none remains for one of them.
bool narrowColumns(const Model& model, int first, int last, State& state);

// Casting out nines over columns first .. last, whose carry in and carry out are fixed: the
// digits of the addends there, with the carry in, leave the same remainder by 9 as the sum's
// digits with the carry out. Keeps only values some choice of the other open symbols
// completes; the narrowing is skipped (true, nothing changed) when more than `maxOpen` symbols
// are open in the group, where the remainder alone rarely tells anything. False on a clash.
struct NinesGroup {
    int first = 0;
    int last = 0;
    std::array<int, maxLetters + 1> coefficient{}; // net count of each symbol in the group
    int constant = 0;                              // digits written, carry in minus carry out
    std::vector<int> open;                         // open symbols whose count is not 0 mod 9
};
inline constexpr int ninesMaxOpen = 4;
// The group of columns first .. last in this state, or nothing when a carry at its ends is
// not fixed.
bool ninesGroup(const Model& model, const State& state, int first, int last, NinesGroup& group);
bool narrowNines(const NinesGroup& group, State& state);

// Why a branch failed.
struct Conflict {
    enum class Kind { None, Column, SameDigit, NoDigitLeft, UnusedDigit, Nines } kind = Kind::None;
    int place = 0;  // Column: the column; Nines: the group's first column
    int letter = 0; // SameDigit, NoDigitLeft: the symbol; UnusedDigit: the digit
    int other = 0;  // SameDigit: the symbol that holds the digit first; Nines: the last column
};

// A symbol fixed to a digit.
struct Fix {
    int letter = 0;
    int digit = 0;
};

// Runs the rules above to a fixed point: fixed symbols' digits leave the others, columns are
// narrowed, with ten symbols a digit only one can take goes to it, and the whole puzzle is
// cast out by nines. `fixedInOrder`, when given, gets each symbol as it becomes fixed.
// False with `conflict` set when the state has no solution.
bool propagate(const Model& model, State& state, Conflict& conflict,
               std::vector<Fix>* fixedInOrder = nullptr);

} // namespace veltrum::deduction
