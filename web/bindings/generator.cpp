// The puzzle generator over a word list the user opens in the page (one word a line, code
// page 932 or UTF-8, as the generator window reads a file).
#include "jsvalues.h"

#include "files/generatedproblem.h"
#include "files/wordlist.h"
#include "generator/puzzlegenerator.h"

#include <emscripten/bind.h>

#include <stdexcept>

namespace veltrum::web {
namespace {

using emscripten::val;

std::string memoText(LinesView lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text += toUtf8(line);
        text += '\n';
    }
    return text;
}

// options: { addends, minChars, maxChars, latin, kana, kanji, maxPuzzles, seed (or null) }.
// takePuzzle({ text, solution, difficulty, problem, annotation }) for each puzzle found,
// progress(fraction) now and then. Returns { found, usableWords, skippedLines, error }.
val generateFromWords(val wordFile, val options, val takePuzzle, val progress) {
    const WordList list = parseWordLines(bytesOf(wordFile));
    GeneratorOptions generator;
    generator.addends = options["addends"].as<int>();
    generator.minWordChars = options["minChars"].as<int>();
    generator.maxWordChars = options["maxChars"].as<int>();
    generator.symbols = {options["latin"].as<bool>(), options["kana"].as<bool>(),
                         options["kanji"].as<bool>()};
    generator.maxPuzzles = static_cast<std::int64_t>(options["maxPuzzles"].as<double>());
    if (!options["seed"].isNull()) {
        generator.seed = static_cast<std::uint64_t>(options["seed"].as<double>());
    }
    generator.onProgress = [&](double fraction) { progress(fraction); };
    val out = val::object();
    out.set("skippedLines", static_cast<double>(list.skipped));
    try {
        const GeneratorResult result =
            generatePuzzles(list.words, generator, [&](const GeneratedPuzzle& puzzle) {
                const ProblemFileContent problem = generatedProblem(puzzle, "Veltrum");
                val found = val::object();
                found.set("text", toUtf8(puzzleText(puzzle)));
                found.set("solution", toUtf8(solutionLine(puzzle)));
                found.set("difficulty", static_cast<double>(puzzle.difficulty));
                found.set("problem", memoText(problem.problemLines));
                found.set("annotation", memoText(problem.annotationLines));
                takePuzzle(found);
                return true;
            });
        out.set("found", static_cast<double>(result.found));
        out.set("usableWords", static_cast<double>(result.usableWords));
    } catch (const std::invalid_argument& error) {
        out.set("error", std::string(error.what()));
    }
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(veltrum_generator) {
    emscripten::function("generateFromWords", &generateFromWords);
}

} // namespace veltrum::web
