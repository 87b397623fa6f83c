// Hints for the addition puzzle from the deduction engine: its steps in order, each with its
// reason, the answer they reach and the puzzle's grade, for the page to show one at a time.
#include "jsvalues.h"

#include "deduction/deduction.h"
#include "deduction/explanationtext.h"

#include <emscripten/bind.h>

namespace veltrum::web {
namespace {

using emscripten::val;

// { steps, answer, grade } or { error } with the reader's verdict or the window's refusal.
val explainAddition(const std::string& memoText) {
    val out = val::object();
    const MemoLines lines = memoLines(memoText);
    if (!lines.refusal.empty()) {
        out.set("error", lines.refusal);
        return out;
    }
    const deduction::Explanation explanation = deduction::explainPuzzle(lines.lines);
    if (explanation.conversionError) {
        out.set("error", toUtf8(explanation.conversionError->readableMessage()));
        return out;
    }
    if (!explanation.parseMessage.empty()) {
        out.set("error", toUtf8(explanation.parseMessage));
        return out;
    }
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < explanation.steps.size(); ++i) {
        steps.push_back(toUtf8(deduction::stepLine(explanation, i)));
    }
    out.set("steps", stringArray(steps));
    out.set("answer", toUtf8(deduction::answerLine(explanation)));
    out.set("grade", toUtf8(deduction::gradeLine(explanation)));
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(veltrum_hints) {
    emscripten::function("explainAddition", &explainAddition);
}

} // namespace veltrum::web
