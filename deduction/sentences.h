// The pieces of a step's Japanese sentence, in code page 932.
#pragma once

#include "casesplit.h"
#include "propagation.h"

#include <string>
#include <vector>

namespace veltrum::deduction::sentence {

// 「Ｓ、Ｍ」
std::string letters(const Model& model, const std::vector<int>& letters);
// 「２、５」
std::string digits(DigitSet set);
// 「Ｍ＝１」
std::string fixedLetter(const Model& model, int letter, int digit);
// What changed from `before` to `after`: 「Ｍ＝１、Ｓ≠０、千の位の繰り上がりは １」.
// Empty when nothing did.
std::string effects(const Model& model, const State& before, const State& after,
                    bool withCarries = true);
// Only the symbols that became fixed: 「Ｍ＝１、Ｏ＝０」.
std::string newlyFixed(const Model& model, const State& before, const State& after);
// Whether a symbol or a carry has no value left.
bool emptied(const Model& model, const State& state);
// Column k's sum as written: 「Ｎ＋Ｒ＋繰上＝Ｅ＋１０×繰上」, known carries as digits.
std::string equation(const Model& model, const Column& column, const State& state);
// The group's remainders by 9: 「Ａ＋２Ｂ≡４（ｍｏｄ ９）」.
std::string congruence(const Model& model, const NinesGroup& group);
// What a branch ran into: 「百の位の式が成り立たない」.
std::string conflict(const Model& model, const Branch& branch);

} // namespace veltrum::deduction::sentence
