#include "explanationtext.h"

#include "deduction/phrasetexts.h"
#include "model.h"

namespace veltrum::deduction {

std::string stepLine(const Explanation& explanation, std::size_t index) {
    return std::to_string(index + 1) + ". " + explanation.steps[index].sentence;
}

std::string answerLine(const Explanation& explanation) {
    std::string line(phrase::answerHead);
    switch (explanation.outcome) {
    case Outcome::Solved:
        for (int letter = 1; letter <= explanation.grid.letterCount; ++letter) {
            if (letter > 1) {
                line += phrase::comma;
            }
            line += explanation.letterNames[letter];
            line += phrase::equals;
            line += fullWidthNumber(explanation.solution[letter]);
        }
        break;
    case Outcome::NoSolution:
        line += phrase::noSolution;
        break;
    case Outcome::SeveralSolutions:
    case Outcome::Cancelled:
        line += phrase::severalAnswers;
        break;
    }
    return line;
}

std::string gradeLine(const Explanation& explanation) {
    return std::string(phrase::gradeHead) + std::string(gradeName(explanation.grade)) +
           std::string(phrase::splitsHead) + fullWidthNumber(explanation.caseSplits) +
           std::string(phrase::timesTail);
}

std::string explanationText(const Explanation& explanation) {
    std::string text;
    for (std::size_t i = 0; i < explanation.steps.size(); ++i) {
        text += stepLine(explanation, i) + "\n";
    }
    return text + answerLine(explanation) + "\n" + gradeLine(explanation) + "\n";
}

} // namespace veltrum::deduction
