#include "generatemode.h"

#include "arguments.h"
#include "erroroutput.h"
#include "generateoptions.h"
#include "streamedoutput.h"

#include "codec/cp932utf8.h"
#include "files/generatedproblem.h"
#include "files/problemfile.h"
#include "files/safewrite.h"
#include "files/wordlist.h"

#include <cstdio>
#include <cstring>

namespace veltrum::cli {
namespace {

// The problem file of a puzzle: the solution and the difficulty as annotations, then one
// word a line.
std::string problemFileOf(const GeneratedPuzzle& puzzle) {
    const ProblemFileContent problem = generatedProblem(puzzle, "veltrum-cli generate");
    return problemFileText(problem.annotationLines, problem.problemLines);
}

bool writeProblemFile(const std::string& path, const std::string& text, Encoding encoding,
                      const ErrorOutput& errors) {
    SafeWriter file;
    if (!file.open(path, WriteMode::Overwrite)) {
        errors.say({},
                   path + ": cannot create the problem file (" + std::strerror(file.error()) + ")");
        return false;
    }
    if (!file.write(encoding == Encoding::Utf8 ? decodeCp932(text) : text) || !file.commit()) {
        errors.say({},
                   path + ": cannot write the problem file (" + std::strerror(file.error()) + ")");
        return false;
    }
    return true;
}

std::string problemFileName(const GenerateOptions& options, std::int64_t number) {
    char name[64];
    if (options.generator.shardCount > 1) {
        std::snprintf(name, sizeof name, "/%d-%06lld.txt", options.generator.shardIndex,
                      static_cast<long long>(number));
    } else {
        std::snprintf(name, sizeof name, "/%06lld.txt", static_cast<long long>(number));
    }
    return options.problemFolder + name;
}

std::optional<WordList> loadWords(const GenerateOptions& options, const ErrorOutput& errors) {
    if (!options.builtInList) {
        WordList list = loadWordFile(options.wordFile);
        if (!list.ok()) {
            errors.say({}, options.wordFile + ": cannot read the word list");
            return std::nullopt;
        }
        return list;
    }
    const std::string& name = *options.builtInList;
    const BuiltInList which = name == "english" ? BuiltInList::English
                              : name == "kana"  ? BuiltInList::Kana
                                                : BuiltInList::Kanji;
    WordList list = loadBuiltInList(which);
    if (list.error == WordListError::Missing) {
        errors.say({}, "the " + name + " word list " + list.path +
                           " is not installed; install the Debian package " + list.package +
                           " (sudo apt-get install " + list.package + ")");
        return std::nullopt;
    }
    if (!list.ok()) {
        errors.say({}, list.path + ": cannot read the word list");
        return std::nullopt;
    }
    return list;
}

} // namespace

int runGenerate(std::span<const std::string_view> arguments) {
    const ErrorOutput errors("veltrum-cli generate");
    std::string usageError;
    const std::optional<GenerateOptions> options = parseGenerateArguments(arguments, usageError);
    if (!options) {
        return errors.usageError(usageError, "veltrum-cli generate --help");
    }
    if (options->help) {
        return printHelp(generateUsageText());
    }
    const std::optional<WordList> words = loadWords(*options, errors);
    if (!words) {
        return exitFailure;
    }

    StreamedOutput output(options->encoding == Encoding::Utf8);
    bool failed = false;
    std::int64_t number = 0;
    generatePuzzles(words->words, options->generator, [&](const GeneratedPuzzle& puzzle) {
        ++number;
        if (!options->problemFolder.empty() &&
            !writeProblemFile(problemFileName(*options, number), problemFileOf(puzzle),
                              options->encoding, errors)) {
            failed = true;
            return false;
        }
        if (!output.write(puzzleText(puzzle) + '\t' + std::to_string(puzzle.difficulty) + '\n')) {
            errors.say({}, "cannot write to standard output");
            failed = true;
            return false;
        }
        return true;
    });
    if (!output.finish() && !failed) {
        errors.say({}, "cannot write to standard output");
        failed = true;
    }
    return failed ? exitFailure : exitSuccess;
}

} // namespace veltrum::cli
