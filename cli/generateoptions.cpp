/*
 * Checks the arguments of the generate mode and turns them into a GenerateOptions, or into one
 * error message for the caller to print. parseGenerateArguments walks through an ArgumentReader
 * and passes values with an inner structure to the small parsers above it, which only answer true
 * or false; the wording of the error is chosen in the loop. Defaults that depend on more than one
 * option are settled after the loop, so the order of the options does not matter.
 */
#include "generateoptions.h"

namespace veltrum::cli {
namespace {

// A single number sets both bounds, so "4" means exactly four characters, and "3-31" sets 3 and
// 31. "7-3" and "0-4" are refused by the range check, and "3-" because its upper half is empty.
// Nothing is stored until both bounds are known to be good.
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

bool parseSymbols(std::string_view text, SymbolSet& symbols) {
    // Starts from nothing, so "--symbols kana" means kana alone and not kana on top of the
    // defaults.
    symbols = SymbolSet{false, false, false};
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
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
    // Catches the empty text, for which the loop does not run; a set without symbols would leave
    // no word to use.
    return symbols.latin || symbols.kana || symbols.kanji;
}

// "beginner,advanced", "all": the grades to keep.
bool parseGrades(std::string_view text, std::array<bool, 4>& grades) {
    // The position of a name is its index in grades, and the generate mode looks a puzzle's grade
    // up by its number. A new or moved grade must therefore change here, in the array size and in
    // the enum together.
    constexpr std::string_view names[] = {"beginner", "intermediate", "advanced", "expert"};
    grades.fill(false);
    // Tests the name before looking for the end, so an empty text and the empty name after a final
    // comma are both refused as unknown.
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        // "all" matches at every index and sets the four flags in one pass. It may stand beside
        // other names: "all,expert" gives the same result as "all".
        const bool all = name == "all";
        bool known = all;
        for (std::size_t g = 0; g < grades.size(); ++g) {
            if (all || name == names[g]) {
                grades[g] = true;
                known = true;
            }
        }
        if (!known) {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        text = text.substr(comma + 1);
    }
}

} // namespace

// Some facts in this text are kept elsewhere as well, such as the addend limits, the accepted
// names and the form of the file names. Whoever changes one of those has to change the help by
// hand.
std::string_view generateUsageText() {
    return "Usage: veltrum-cli generate (--words FILE | --list english|kana|kanji) [options]\n"
           "\n"
           "Finds addition puzzles with exactly one solution, every word from the list, and\n"
           "prints one a line: the addends and the sum separated by one blank, a tab, and the\n"
           "difficulty (the nodes the solver visits to count the solutions).\n"
           "\n"
           "  --words FILE         one word a line, code page 932 or UTF-8, up to 64 MiB; lines\n"
           "                       not in the file's encoding are named and skipped\n"
           "  --list english       the English words of wamerican (lower-case words only)\n"
           "  --list kana          the readings of the SKK dictionary (skkdic), hiragana\n"
           "  --list kanji         the kanji words of the SKK dictionary (skkdic)\n"
           "  --addends N          addends per puzzle, 2 to 13 (default 2)\n"
           "  --length N|MIN-MAX   word length in characters (default 3-31)\n"
           "  --mark-words keep    also take words made of marks alone (ー, 々), which are\n"
           "                       skipped by default (--mark-words skip)\n"
           "  --symbols LIST       characters words may hold: latin,kana,kanji (default: the\n"
           "                       list's own, or all three for --words)\n"
           "  --seed S             take the words in a random order made from S\n"
           "  --max N              stop after N puzzles (default: find all)\n"
           "  --shard I/N          do part I of N; the N parts together find exactly the\n"
           "                       puzzles of the whole run, none twice (--max counts per part)\n"
           "  --problem-files DIR  also write each puzzle as a problem file into DIR, its\n"
           "                       solution in the annotation: 000001.txt, 000002.txt ... (with\n"
           "                       --shard I/N, I-000001.txt ...). Each file is made new: a\n"
           "                       name that is taken already (a file, a link) ends the run\n"
           "                       with status 2 and is never replaced, and no link is followed\n"
           "  --grade LIST         keep only puzzles of these grades, and print each one's grade\n"
           "                       after its difficulty: beginner (初級), intermediate (中級),\n"
           "                       advanced (上級), expert (難問), separated by commas, or all;\n"
           "                       the grade is that of veltrum-cli explain (--max then counts\n"
           "                       the puzzles kept)\n"
           "  --encoding cp932     output and problem files in code page 932 (default)\n"
           "  --encoding utf-8     output and problem files in UTF-8\n"
           "  --help               show this help\n"
           "\n"
           "Exit status: 0 when the run ended as asked, 2 for a usage error, a missing or\n"
           "empty word list or a file that cannot be written.\n";
}

// Stops at the first mistake and returns nothing, so options that are already partly filled do not
// reach the caller.
std::optional<GenerateOptions> parseGenerateArguments(std::span<const std::string_view> arguments,
                                                      std::string& error) {
    GenerateOptions options;
    bool haveWords = false;
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const Argument argument = reader.next();
        const std::string_view option = argument.name;
        // Tested before a value is asked for, since help takes none. The return skips the
        // remaining arguments and the check for a word list.
        if (option == "--help" || option == "-h") {
            options.help = true;
            return options;
        }
        // Every option of this mode takes a value.
        const std::optional<std::string_view> given = reader.valueOf(argument);
        if (!given) {
            // Without a value to take, a long option is reported as incomplete and other text as
            // an argument that does not belong here.
            error = argument.isLongOption() ? needsValue(option) : unexpectedArgument(option);
            return std::nullopt;
        }
        const std::string_view value = *given;
        // Captures option and value by reference, so a branch names only what was expected; the
        // nullopt it returns becomes the function's result.
        const auto bad = [&](std::string_view expected) {
            error = badValue(option, expected, value);
            return std::nullopt;
        };
        GeneratorOptions& g = options.generator;
        if (option == "--words" || option == "--list") {
            // The flag is raised by either option, so "--words a --list kana" is refused instead
            // of one of them silently winning.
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
            // parseNumber must come first: the range is meaningful only for a number that was
            // fully read. The message spells out the limits that the two constants hold.
            if (!parseNumber(value, g.addends) || g.addends < minAddends ||
                g.addends > maxAddends) {
                return bad("a number from 2 to 13");
            }
        } else if (option == "--length") {
            if (!parseLengths(value, g)) {
                return bad("N or MIN-MAX, from 1");
            }
        } else if (option == "--mark-words") {
            if (value != "keep" && value != "skip") {
                return bad("keep or skip");
            }
            // By this point value is one of two words, so a single comparison decides: keep gives
            // true, skip gives false.
            g.markOnlyWords = value == "keep";
        } else if (option == "--symbols") {
            if (!parseSymbols(value, g.symbols)) {
                return bad("latin, kana and kanji, separated by commas");
            }
            options.symbolsGiven = true;
        } else if (option == "--seed") {
            // Parsed into a local number first, so g.seed is assigned only from text that was read
            // in full.
            std::uint64_t seed = 0;
            if (!parseNumber(value, seed)) {
                return bad("a whole number");
            }
            g.seed = seed;
        } else if (option == "--max") {
            // Zero is refused because the generate mode uses it for "no limit"; finding all
            // puzzles is asked for by leaving the option out.
            if (!parseNumber(value, g.maxPuzzles) || g.maxPuzzles < 1) {
                return bad("a number from 1");
            }
        } else if (option == "--shard") {
            if (!parseShard(value, g.shardIndex, g.shardCount)) {
                return bad("I/N with 1 <= I <= N");
            }
        } else if (option == "--problem-files") {
            // An empty value, as in "--problem-files=", is refused here, so a folder that is set
            // has a name.
            if (value.empty()) {
                return bad("a folder");
            }
            options.problemFolder = std::string(value);
        } else if (option == "--grade") {
            // Filled separately because the mere presence of options.grades switches grading on;
            // it stays unset unless the whole list was valid.
            std::array<bool, 4> grades{};
            if (!parseGrades(value, grades)) {
                return bad("beginner, intermediate, advanced, expert (separated by commas) or all");
            }
            options.grades = grades;
        } else if (option == "--encoding") {
            const std::optional<Encoding> encoding = parseEncoding(value);
            if (!encoding) {
                return bad(encodingChoices);
            }
            options.encoding = *encoding;
        } else {
            error = unknownOption(option);
            return std::nullopt;
        }
    }
    if (!haveWords) {
        error = "no word list given (--words FILE or --list english|kana|kanji)";
        return std::nullopt;
    }
    // A built-in list brings its own kind of symbol: english gives {true, false, false}. It must
    // run after the loop, when it is known whether --symbols was given, and the three values must
    // follow the field order of SymbolSet. For --words the generator's default is left alone.
    if (!options.symbolsGiven && options.builtInList) {
        const std::string& list = *options.builtInList;
        options.generator.symbols = {list == "english", list == "kana", list == "kanji"};
    }
    return options;
}

} // namespace veltrum::cli
