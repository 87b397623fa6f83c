/*
 * Runs the generate mode: it checks the arguments, loads the words, opens the problem folder if
 * one is asked for, and then prints puzzles as the search delivers them. Each step can end the run
 * before the next one starts, so a bad list or folder is found before the search. One ErrorOutput
 * is passed to the helpers, which report their own faults. With grades chosen, the callback also
 * filters the puzzles and takes over the counting for --max.
 */
#include "generatemode.h"

#include "arguments.h"
#include "erroroutput.h"
#include "generateoptions.h"
#include "problemfolder.h"
#include "streamedoutput.h"

#include "codec/cp932utf8.h"
#include "deduction/deduction.h"
#include "files/generatedproblem.h"
#include "files/newfilefolder.h"
#include "files/problemfile.h"
#include "files/wordlist.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace veltrum::cli {
namespace {

// The problem file of a puzzle: the solution and the difficulty as annotations, then one
// word a line.
std::string problemFileOf(const GeneratedPuzzle& puzzle) {
    const ProblemFileContent problem = generatedProblem(puzzle, "veltrum-cli generate");
    return problemFileText(problem.annotationLines, problem.problemLines);
}

// Says why a word list cannot serve; nothing for one that can. Lines that were not of the
// file's encoding are named on the way (and the run goes on without them).
std::optional<std::string> wordListFault(const WordList& list) {
    switch (list.error) {
    case WordListError::None:
        break;
    case WordListError::Missing:
        return std::nullopt; // said with the package to install, by the caller
    case WordListError::Unreadable:
        return list.path + ": cannot read the word list" +
               (list.errorNumber != 0 ? " (" + std::string(std::strerror(list.errorNumber)) + ")"
                                      : std::string());
    case WordListError::TooLarge:
        return list.path + ": the word list is larger than " +
               std::to_string(maxWordListBytes >> 20) + " MiB";
    }
    // A file can be read without error and still hold no usable word; without this check the run
    // would end successfully with no output and no reason.
    if (list.words.empty()) {
        return list.path + ": the word list holds no words";
    }
    return std::nullopt;
}

// A warning only, as the run continues with the remaining words. At most ten line numbers are
// listed, so a file in the wrong encoding does not flood the terminal: with 13 bad lines the
// message gives ten numbers and "and 3 more".
void nameUndecodedLines(const WordList& list, const ErrorOutput& errors) {
    if (list.undecodedLines.empty()) {
        return;
    }
    constexpr std::size_t named = 10;
    std::string lines;
    for (std::size_t i = 0; i < list.undecodedLines.size() && i < named; ++i) {
        lines += (i > 0 ? ", " : "") + std::to_string(list.undecodedLines[i]);
    }
    if (list.undecodedLines.size() > named) {
        lines += " and " + std::to_string(list.undecodedLines.size() - named) + " more";
    }
    errors.say({}, list.path + ": " + (list.undecodedLines.size() == 1 ? "line " : "lines ") +
                       lines + (list.utf8 ? " not UTF-8" : " not code page 932") +
                       ", skipped (the file is read as " + (list.utf8 ? "UTF-8" : "code page 932") +
                       ")");
}

// Both sources end in the same checks, so an empty list is refused wherever it came from.
std::optional<WordList> loadWords(const GenerateOptions& options, const ErrorOutput& errors) {
    WordList list;
    if (options.builtInList) {
        const std::string& name = *options.builtInList;
        const BuiltInList which = name == "english" ? BuiltInList::English
                                  : name == "kana"  ? BuiltInList::Kana
                                                    : BuiltInList::Kanji;
        list = loadBuiltInList(which);
        // Must be handled before wordListFault, which reports nothing for Missing and would let
        // the list through.
        if (list.error == WordListError::Missing) {
            errors.say({}, "the " + name + " word list " + list.path +
                               " is not installed; install the Debian package " + list.package +
                               " (sudo apt-get install " + list.package + ")");
            return std::nullopt;
        }
    } else {
        list = loadWordFile(options.wordFile);
        // Messages then name the file just as the user typed it.
        list.path = options.wordFile;
    }
    if (const std::optional<std::string> fault = wordListFault(list)) {
        errors.say({}, *fault);
        return std::nullopt;
    }
    nameUndecodedLines(list, errors);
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
    NewFileFolder folder;
    // Opened before the search, so an unusable folder costs no search time and no puzzle is
    // printed without its file.
    if (options->problemFolder && !openProblemFolder(folder, *options->problemFolder, errors)) {
        return exitFailure;
    }

    StreamedOutput output(options->encoding == Encoding::Utf8);
    bool failed = false;
    std::int64_t number = 0;
    // With --grade the puzzles kept are counted here: --max means the puzzles printed.
    GeneratorOptions generator = options->generator;
    // Zero stands for no limit in this callback. It stays zero without --grade, because the
    // generator then applies the limit itself.
    const std::int64_t maxKept = options->grades ? generator.maxPuzzles : 0;
    if (options->grades) {
        // Left in place, the limit would count puzzles before grading: with --max 5 the search
        // could end after five puzzles of which none has a wanted grade.
        generator.maxPuzzles = 0;
    }
    generatePuzzles(words->words, generator, [&](const GeneratedPuzzle& puzzle) {
        std::string grade;
        if (options->grades) {
            const deduction::Grade g = deduction::explainPuzzle(puzzleProblemLines(puzzle)).grade;
            // The grade's number is the index into the flags, so the enum's order must match the
            // order in which the option parser fills them.
            if (!(*options->grades)[static_cast<std::size_t>(g)]) {
                // Goes on searching without raising number, so the files of the kept puzzles are
                // numbered without gaps.
                return true;
            }
            grade = '\t' + std::string(deduction::gradeName(g));
        }
        ++number;
        if (options->problemFolder &&
            !writeNewProblemFile(folder, *options->problemFolder,
                                 numberedFileName(options->generator.shardIndex,
                                                  options->generator.shardCount, number),
                                 problemFileOf(puzzle), options->encoding, errors)) {
            failed = true;
            return false;
        }
        if (!output.write(puzzleText(puzzle) + '\t' + std::to_string(puzzle.difficulty) + grade +
                          '\n')) {
            errors.say({}, "cannot write to standard output");
            failed = true;
            return false;
        }
        // With a limit of 5 the fifth kept puzzle is written first and then stops the search.
        // failed remains false, so this counts as success.
        return maxKept == 0 || number < maxKept;
    });
    // finish is called however the search ended; a second message is avoided when an error was
    // already given.
    if (!output.finish() && !failed) {
        errors.say({}, "cannot write to standard output");
        failed = true;
    }
    return failed ? exitFailure : exitSuccess;
}

} // namespace veltrum::cli
