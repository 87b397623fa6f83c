// An explanation as lines of code page 932 text, as the command line prints it and the
// window shows it.
#pragma once

#include "deduction.h"

#include <cstddef>
#include <string>
#include <vector>

namespace veltrum::deduction {

// 「3. Ｍ＝１ なので、ほかの文字は １ ではない」 for steps[index].
std::string stepLine(const Explanation& explanation, std::size_t index);
// 「答え：Ｓ＝９、Ｅ＝５、…」, 「答え：解はない」 or 「答え：解は一つに決まらない」.
std::string answerLine(const Explanation& explanation);
// 「難易度：中級（場合分け ０ 回）」
std::string gradeLine(const Explanation& explanation);
// Every step line, the answer and the grade, each ended by "\n".
std::string explanationText(const Explanation& explanation);

// The puzzle as a column addition with what is known after `stepsTaken` steps: each fixed
// symbol as its digit, each open one as itself (「９ＥＮＤ」), "+ " before the last addend
// and a rule under it, as the solution view lays a solution out.
std::vector<std::string> knownDigitRows(const Explanation& explanation, std::size_t stepsTaken);

} // namespace veltrum::deduction
