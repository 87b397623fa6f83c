/*
 * Turns the arguments into a GenerateOptions, loads one word list and streams the puzzles found
 * from it to standard output, with a numbered problem file for each when a folder is given.
 * Control starts in runGenerate: the options are settled before a word list is read, and the words
 * are loaded before the search begins. The callback handed to generatePuzzles then writes each
 * result as it arrives, so output appears during the search. The loading and writing helpers
 * report their own failure with sayError and return nothing or false, which leaves the caller only
 * the exit status to decide.
 */
#include "generatecommand.h"

#include "streamedoutput.h"

#include "codec/cp932utf8.h"
#include "files/generatedproblem.h"
#include "files/problemfile.h"
#include "files/safewrite.h"
#include "files/wordlist.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace veltrum::cli {
namespace {

constexpr int exitSuccess = 0;
// Shared by usage errors, word lists that cannot be loaded and failed writes, so a script can tell
// success from failure but not one failure from another.
constexpr int exitFailure = 2;

// Builds the whole line first and hands it over in one fwrite, so prefix, message and line end
// leave in a single call.
void sayError(std::string_view message) {
    std::string line = "veltrum-cli generate: ";
    line.append(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Accepts text only if from_chars consumes all of it: "12" passes, while "12x", " 12", "+12" and
// an empty text fail, as does a number too large for T. A minus sign is read for signed types, so
// callers check the range themselves. After "12x" value already holds 12, so it must not be used
// when the result is false.
template <typename T> bool parseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// "5" gives the range 5 to 5 and "3-7" gives 3 to 7. The first dash splits the text, so "-5" fails
// on its empty lower half and "3-7-9" fails because "7-9" is not one number. The options change
// only after both bounds have passed.
bool parseLengths(std::string_view text, GeneratorOptions& options) {
    const std::size_t dash = text.find('-');
    int low = 0;
    int high = 0;
    if (dash == std::string_view::npos) {
        if (!parseNumber(text, low)) {
            return false;
        }
        high = low;
    } else if (!parseNumber(text.substr(0, dash), low) ||
               !parseNumber(text.substr(dash + 1), high)) {
        return false;
    }
    if (low < 1 || high < low) {
        return false;
    }
    options.minWordChars = low;
    options.maxWordChars = high;
    return true;
}

// Clears the set first, so the names given replace the defaults instead of adding to them. A
// repeated name does no harm, an unknown or empty name between commas is refused, and an empty
// text reaches the end with no symbol set and fails there. On failure the set may be half filled;
// parseGenerateArguments then discards the options.
bool parseSymbols(std::string_view text, SymbolSet& symbols) {
    symbols = SymbolSet{false, false, false};
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // Without a comma, comma is npos and substr takes the whole rest, which is the last name.
        const std::string_view name = text.substr(0, comma);
        if (name == "latin") {
            symbols.latin = true;
        } else if (name == "kana") {
            symbols.kana = true;
        } else if (name == "kanji") {
            symbols.kanji = true;
        } else {
            return false;
        }
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return symbols.latin || symbols.kana || symbols.kanji;
}

// Parts count from 1: "1/4" to "4/4" are valid, "0/4" and "5/4" are not. Both fields are stored
// together, after every check, so index and count always belong to the same argument.
bool parseShard(std::string_view text, GeneratorOptions& options) {
    const std::size_t slash = text.find('/');
    int index = 0;
    int count = 0;
    if (slash == std::string_view::npos || !parseNumber(text.substr(0, slash), index) ||
        !parseNumber(text.substr(slash + 1), count) || count < 1 || index < 1 || index > count) {
        return false;
    }
    options.shardIndex = index;
    options.shardCount = count;
    return true;
}

// The problem file of a puzzle: the solution and the difficulty as annotations, then one
// word a line.
std::string problemFileOf(const GeneratedPuzzle& puzzle) {
    const ProblemFileContent problem = generatedProblem(puzzle, "veltrum-cli generate");
    return problemFileText(problem.annotationLines, problem.problemLines);
}

// The text arrives in code page 932 and is decoded only when UTF-8 is asked for. Overwrite mode
// lets a repeated run replace its earlier files. The file counts as written once commit has
// succeeded as well as write; commit is not tried after a failed write.
bool writeProblemFile(const std::string& path, const std::string& text, bool utf8) {
    SafeWriter file;
    if (!file.open(path, WriteMode::Overwrite)) {
        sayError(path + ": cannot create the problem file (" + std::strerror(file.error()) + ")");
        return false;
    }
    if (!file.write(utf8 ? decodeCp932(text) : text) || !file.commit()) {
        sayError(path + ": cannot write the problem file (" + std::strerror(file.error()) + ")");
        return false;
    }
    return true;
}

// Puzzle 12 becomes "/000012.txt" in an undivided run and "/3-000012.txt" in part 3 of several.
// The part prefix is needed because every part numbers its puzzles from 1 and the parts may share
// a folder. Six digits are a minimum width, so puzzle 1000000 simply gets a longer name, and the
// buffer has room for the longest values of both numbers.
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

// Gives back a list only when it loaded without error; otherwise the reason has already been
// printed.
std::optional<WordList> loadWords(const GenerateOptions& options) {
    if (!options.builtInList) {
        WordList list = loadWordFile(options.wordFile);
        if (!list.ok()) {
            sayError(options.wordFile + ": cannot read the word list");
            return std::nullopt;
        }
        return list;
    }
    const std::string& name = *options.builtInList;
    // The parser lets through just three names, so whatever is neither english nor kana must be
    // kanji. A new list name has to be added here as well as there, or it would load the kanji
    // words.
    const BuiltInList which = name == "english" ? BuiltInList::English
                              : name == "kana"  ? BuiltInList::Kana
                                                : BuiltInList::Kanji;
    WordList list = loadBuiltInList(which);
    // Tested before the general check so that a list that is not installed gets advice on the
    // package to install, not just a read error.
    if (list.error == WordListError::Missing) {
        sayError("the " + name + " word list " + list.path +
                 " is not installed; install the Debian package " + list.package +
                 " (sudo apt-get install " + list.package + ")");
        return std::nullopt;
    }
    if (!list.ok()) {
        sayError(list.path + ": cannot read the word list");
        return std::nullopt;
    }
    return list;
}

} // namespace

// The view refers to a string literal and so stays valid for the whole run. The limits 2 and 13
// are written out here and in the --addends message, while the check uses minAddends and
// maxAddends; a change to those constants must be carried into both texts.
std::string_view generateUsageText() {
    return "Usage: veltrum-cli generate (--words FILE | --list english|kana|kanji) [options]\n"
           "\n"
           "Finds addition puzzles with exactly one solution, every word from the list, and\n"
           "prints one a line: the addends and the sum separated by one blank, a tab, and the\n"
           "difficulty (the nodes the solver visits to count the solutions).\n"
           "\n"
           "  --words FILE         one word a line, code page 932 or UTF-8\n"
           "  --list english       the English words of wamerican (lower-case words only)\n"
           "  --list kana          the readings of the SKK dictionary (skkdic), hiragana\n"
           "  --list kanji         the kanji words of the SKK dictionary (skkdic)\n"
           "  --addends N          addends per puzzle, 2 to 13 (default 2)\n"
           "  --length N|MIN-MAX   word length in characters (default any)\n"
           "  --symbols LIST       characters words may hold: latin,kana,kanji (default: the\n"
           "                       list's own, or all three for --words)\n"
           "  --seed S             take the words in a random order made from S\n"
           "  --max N              stop after N puzzles (default: find all)\n"
           "  --shard I/N          do part I of N; the N parts together find exactly the\n"
           "                       puzzles of the whole run, none twice (--max counts per part)\n"
           "  --problem-files DIR  also write each puzzle as a problem file into DIR, its\n"
           "                       solution in the annotation\n"
           "  --encoding cp932     output and problem files in code page 932 (default)\n"
           "  --encoding utf-8     output and problem files in UTF-8\n"
           "  --help               show this help\n"
           "\n"
           "Exit status: 0 when the run ended as asked, 2 for a usage error, a missing word\n"
           "list or a file that cannot be written.\n";
}

// Reads the options in one pass and accepts them in any order, as "--name value" or
// "--name=value". Values go straight into the result, even before they are range checked, which is
// harmless because every failure returns nothing and drops the half-filled options. When an option
// other than the word list is repeated, the last value counts.
std::optional<GenerateOptions> parseGenerateArguments(std::span<const std::string_view> arguments,
                                                      std::string& error) {
    GenerateOptions options;
    bool haveWords = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        std::string_view value;
        bool inlineValue = false;
        if (const std::size_t equals = option.find('=');
            option.starts_with("--") && equals != std::string_view::npos) {
            // The value is cut off before option is shortened, since both come from the same view.
            // The first equals sign splits, so "--words=a=b" names the file "a=b".
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            inlineValue = true;
        }
        // Returns at once, so later arguments are not looked at and a missing word list is no
        // error. A mistake before --help is still reported.
        if (option == "--help" || option == "-h") {
            options.help = true;
            return options;
        }
        if (!inlineValue) {
            // Whatever follows is taken as the value, even if it begins with dashes: in "--seed
            // --max" the seed is "--max", which then fails as a number.
            if (i + 1 == arguments.size()) {
                error = option.starts_with("--")
                            ? "option " + std::string(option) + " needs a value"
                            : "unexpected argument '" + std::string(option) + "'";
                return std::nullopt;
            }
            value = arguments[++i];
        }
        // Sets the message and returns nullopt, so a branch can report and leave in one statement.
        const auto bad = [&](std::string_view what) {
            error = "option " + std::string(option) + ": " + std::string(what) + ", not '" +
                    std::string(value) + "'";
            return std::nullopt;
        };
        GeneratorOptions& g = options.generator;
        if (option == "--words" || option == "--list") {
            // Both options share this flag, so two lists are refused whether they come from the
            // same option or from one of each.
            if (haveWords) {
                error = "give one word list: --words FILE or --list NAME";
                return std::nullopt;
            }
            haveWords = true;
            if (option == "--words") {
                options.wordFile = std::string(value);
            } else if (value == "english" || value == "kana" || value == "kanji") {
                options.builtInList = std::string(value);
            } else {
                return bad("english, kana or kanji");
            }
        } else if (option == "--addends") {
            if (!parseNumber(value, g.addends) || g.addends < minAddends ||
                g.addends > maxAddends) {
                return bad("a number from 2 to 13");
            }
        } else if (option == "--length") {
            if (!parseLengths(value, g)) {
                return bad("N or MIN-MAX, from 1");
            }
        } else if (option == "--symbols") {
            if (!parseSymbols(value, g.symbols)) {
                return bad("latin, kana and kanji, separated by commas");
            }
            options.symbolsGiven = true;
        } else if (option == "--seed") {
            // An unsigned type makes from_chars refuse a minus sign, so "-1" is an error and does
            // not wrap to a huge seed. Zero is a valid seed.
            std::uint64_t seed = 0;
            if (!parseNumber(value, seed)) {
                return bad("a whole number");
            }
            g.seed = seed;
        } else if (option == "--max") {
            if (!parseNumber(value, g.maxPuzzles) || g.maxPuzzles < 1) {
                return bad("a number from 1");
            }
        } else if (option == "--shard") {
            if (!parseShard(value, g)) {
                return bad("I/N with 1 <= I <= N");
            }
        } else if (option == "--problem-files") {
            options.problemFolder = std::string(value);
        } else if (option == "--encoding") {
            if (value != "cp932" && value != "utf-8") {
                return bad("cp932 or utf-8");
            }
            options.utf8 = value == "utf-8";
        } else {
            error = "unknown option '" + std::string(option) + "'";
            return std::nullopt;
        }
    }
    // Can be checked only after the loop, because the list may be the last option given.
    if (!haveWords) {
        error = "no word list given (--words FILE or --list english|kana|kanji)";
        return std::nullopt;
    }
    // Waits until all options are read, so an explicit --symbols wins wherever it stands. "--list
    // kana" gives {false, true, false}; the order must match the fields of SymbolSet. With --words
    // the generator's defaults stay.
    if (!options.symbolsGiven && options.builtInList) {
        const std::string& list = *options.builtInList;
        options.generator.symbols = {list == "english", list == "kana", list == "kanji"};
    }
    return options;
}

int runGenerate(std::span<const std::string_view> arguments) {
    std::string usageError;
    const std::optional<GenerateOptions> options = parseGenerateArguments(arguments, usageError);
    if (!options) {
        sayError(usageError);
        sayError("try 'veltrum-cli generate --help'");
        return exitFailure;
    }
    if (options->help) {
        const std::string_view usage = generateUsageText();
        // The flush is part of the test, because buffered text may fail only when it is really
        // written, for example to a full disk.
        return std::fwrite(usage.data(), 1, usage.size(), stdout) == usage.size() &&
                       std::fflush(stdout) == 0
                   ? exitSuccess
                   : exitFailure;
    }
    const std::optional<WordList> words = loadWords(*options);
    if (!words) {
        return exitFailure;
    }

    StreamedOutput output(options->utf8);
    bool failed = false;
    // Counts from 1 and names the problem files, so file N belongs to output line N.
    std::int64_t number = 0;
    // Returning false asks the generator to stop, and failed records that the stop was an error
    // and not a normal end.
    generatePuzzles(words->words, options->generator, [&](const GeneratedPuzzle& puzzle) {
        ++number;
        // The file is written before the line is printed, so a puzzle on standard output already
        // has its problem file. writeProblemFile has named the fault, so nothing more is said
        // here.
        if (!options->problemFolder.empty() &&
            !writeProblemFile(problemFileName(*options, number), problemFileOf(puzzle),
                              options->utf8)) {
            failed = true;
            return false;
        }
        if (!output.write(puzzleText(puzzle) + '\t' + std::to_string(puzzle.difficulty) + '\n')) {
            sayError("cannot write to standard output");
            failed = true;
            return false;
        }
        return true;
    });
    // finish runs even after a failure, because it stands first in the condition; the message is
    // held back if an error has already been reported.
    if (!output.finish() && !failed) {
        sayError("cannot write to standard output");
        failed = true;
    }
    return failed ? exitFailure : exitSuccess;
}

} // namespace veltrum::cli
