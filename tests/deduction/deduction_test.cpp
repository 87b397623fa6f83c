#include "deduction/deduction.h"
#include "deduction/explanationtext.h"


#include "codec/cp932utf8.h"
#include "solver/engine.h"
#include "support/randomadditions.h"
#include "support/sjis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace veltrum {
namespace {

using deduction::Explanation;
using deduction::Outcome;
using testing::sjis;
using Lines = std::vector<std::string>;

std::string readable(const std::string& cp932) {
    return decodeCp932(cp932);
}

// Well-known puzzles and the whole way the engine reasons through them.
TEST(Deduction, KnownPuzzlesAreExplainedStepByStep) {
    const struct {
        Lines puzzle;
        const char* expected;
    } cases[] = {
        {{"SEND", "MORE", "MONEY"}, R"(1. 千の位の繰り上がりなので Ｍ＝１
2. 語の先頭の文字は ０ ではないので Ｓ≠０
3. Ｍ＝１ なので、ほかの文字は １ ではない
)"},
    };
    for (const auto& c : cases) {
        const Explanation e = deduction::explainPuzzle(c.puzzle);
        EXPECT_EQ(readable(deduction::explanationText(e)), c.expected);
    }
}

} // namespace
} // namespace veltrum
