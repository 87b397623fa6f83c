/*
 * Turns the make command line into MakeOptions in one pass from left to right. Values are checked
 * as they are read, and the first one refused ends the parse with its message in `error`. A
 * repeated option with a value replaces the earlier one. Sizes and themes go straight into the
 * maker's options, while the computation text and the file names are only stored, for runMake to
 * read or open. The one rule between two options is tested after the loop.
 */
#include "makeoptions.h"

namespace veltrum::cli {
namespace {

// "30s", "500ms", "2m" or a number of seconds.
bool parseBudget(std::string_view text, std::chrono::steady_clock::duration& budget) {
    std::int64_t amount = 0;
    // Each try writes into the shared amount, which the branch taken then turns into a duration.
    const auto number = [&](std::string_view digits) { return parseNumber(digits, amount); };
    // "ms" has to be tried before "s", since "500ms" ends in both: two characters are cut, and 500
    // becomes 500 milliseconds. "2m" passes the first two tests by and becomes two minutes; a bare
    // "30" reaches the last branch as seconds.
    if (text.ends_with("ms") && number(text.substr(0, text.size() - 2))) {
        budget = std::chrono::milliseconds(amount);
    } else if (text.ends_with('s') && number(text.substr(0, text.size() - 1))) {
        budget = std::chrono::seconds(amount);
    } else if (text.ends_with('m') && number(text.substr(0, text.size() - 1))) {
        budget = std::chrono::minutes(amount);
    } else if (number(text)) {
        budget = std::chrono::seconds(amount);
    } else {
        return false;
    }
    // budget has been set by now even if this gives false, so a caller must not use it then;
    // parseMakeArguments drops the whole options object.
    return amount >= 0 && amount <= 24 * 3600;
}

// Matches the full lower-case name only. A new kind has to be added here, in kindName and in the
// usage text together.
std::optional<maker::Kind> parseKind(std::string_view name) {
    if (name == "addition") {
        return maker::Kind::Addition;
    }
    if (name == "subtraction") {
        return maker::Kind::Subtraction;
    }
    if (name == "multiplication") {
        return maker::Kind::Multiplication;
    }
    if (name == "division") {
        return maker::Kind::Division;
    }
    return std::nullopt;
}

} // namespace

// The ranges and defaults are spelled out by hand, so a changed check in parseMakeArguments, such
// as the 2 to 6 addends, must be changed here too.
std::string_view makeUsageText() {
    return "Usage: veltrum-cli make (--kind KIND | --computation TEXT) [options]\n"
           "\n"
           "Makes hidden-digit puzzles (mushikuizan): a true computation laid out as printed,\n"
           "its digits hidden while exactly one solution is left, then as few digits given\n"
           "as the budget allows. Prints each puzzle as its layout (a comment line with its\n"
           "number, the digits given and the difficulty, then the rows), a blank line between\n"
           "puzzles; a layout is read back by veltrum-cli --equations.\n"
           "\n"
           "  --kind KIND              addition, subtraction, multiplication or division\n"
           "                           (default multiplication)\n"
           "  --computation TEXT       hide the digits of this computation instead, e.g.\n"
           "                           '123 x 45', '12128316 / 124', '123 + 456' (x * X / and\n"
           "                           their full-width forms)\n"
           "  --addends N              addition: addends, 2 to 6 (default 2)\n"
           "  --digits N               addition, subtraction: digits of each number (default 3)\n"
           "  --multiplicand-digits N  multiplication (default 3)\n"
           "  --multiplier-digits N    multiplication (default 2)\n"
           "  --divisor-digits N       division (default 3)\n"
           "  --quotient-digits N      division (default 5)\n"
           "  --remainder              division: leave a remainder (default exact)\n"
           "  --only-digit D           show no digit but D (as in the puzzles of lone sevens)\n"
           "  --max-given N            show at most N digits\n"
           "  --pattern FILE           keep shown the places of FILE that hold a digit, ● or\n"
           "                           ■ (a layout of the same shape, in --encoding)\n"
           "  --budget TIME            time to improve each puzzle: 30s, 500ms, 2m or seconds\n"
           "                           (default 1s)\n"
           "  --seed S                 draw the computations from S (default 1)\n"
           "  --max N                  make N puzzles (default 1)\n"
           "  --shard I/N              do part I of N; the N parts together make the puzzles\n"
           "                           of the whole run (--max counts per part)\n"
           "  --problem-files DIR      also write each puzzle as a layout file into DIR\n"
           "                           (NNNNNN.txt, never replacing a file that is there)\n"
           "  --pdf FILE               also print the puzzles and an answer sheet as PDF\n"
           "  --svg DIR                the same as SVG, one file a page, into DIR\n"
           "  --json                   one JSON object a puzzle, UTF-8\n"
           "  --encoding cp932         output, pattern and files in code page 932 (default)\n"
           "  --encoding utf-8         output, pattern and files in UTF-8\n"
           "  --help                   show this help\n"
           "\n"
           "Every puzzle printed was counted afresh from its own rows: exactly one solution.\n"
           "Exit status: 0 when the run ended as asked, 1 when fewer puzzles than asked were\n"
           "found, 2 for a usage error or a file that cannot be read or written.\n";
}

std::optional<MakeOptions> parseMakeArguments(std::span<const std::string_view> arguments,
                                              std::string& error) {
    // Begins with the defaults of both structs; an option that is not given leaves its field
    // alone.
    MakeOptions options;
    maker::MakerOptions& m = options.maker;
    ArgumentReader reader(arguments);
    // m.kind holds a value even without --kind, so only this flag can tell that a kind was typed.
    bool kindGiven = false;
    while (!reader.atEnd()) {
        const Argument argument = reader.next();
        const std::string_view option = argument.name;
        if (option == "--help" || option == "-h") {
            // Leaves at once: arguments after --help are not looked at, and the check at the end
            // is skipped. A bad argument before it has already ended the parse.
            options.help = true;
            return options;
        }
        // These two take no value, so they are dealt with before valueOf is asked for one. A value
        // attached to the name is refused rather than ignored.
        if (option == "--remainder" || option == "--json") {
            if (argument.attachedValue) {
                error = badValue(option, "no value", *argument.attachedValue);
                return std::nullopt;
            }
            (option == "--json" ? options.json : m.sizes.remainder) = true;
            continue;
        }
        const std::optional<std::string_view> given = reader.valueOf(argument);
        if (!given) {
            // The form of the argument picks the message: a long option such as --kind at the end
            // of the line lacks its value, while a stray word is unexpected.
            error = argument.isLongOption() ? needsValue(option) : unexpectedArgument(option);
            return std::nullopt;
        }
        const std::string_view value = *given;
        // Sets the message and gives std::nullopt, which converts to the return type, so a branch
        // can refuse its value in one return statement.
        const auto bad = [&](std::string_view expected) {
            error = badValue(option, expected, value);
            return std::nullopt;
        };
        // The field is written before its range is tested. A refused number stays in it, but each
        // use then returns through bad, and options is dropped.
        const auto digits = [&](int& field, int most) {
            return parseNumber(value, field) && field >= 1 && field <= most;
        };
        if (option == "--kind") {
            const std::optional<maker::Kind> kind = parseKind(value);
            if (!kind) {
                return bad("addition, subtraction, multiplication or division");
            }
            m.kind = *kind;
            kindGiven = true;
        } else if (option == "--computation") {
            options.computationText = std::string(value);
        } else if (option == "--addends") {
            if (!parseNumber(value, m.sizes.addends) || m.sizes.addends < 2 ||
                m.sizes.addends > 6) {
                return bad("a number from 2 to 6");
            }
        } else if (option == "--digits") {
            if (!digits(m.sizes.operandDigits, maker::maxDigits - 1)) {
                // The 17 in the text is maker::maxDigits - 1 written out, and has to follow if
                // that constant changes.
                return bad("a number from 1 to 17");
            }
        } else if (option == "--multiplicand-digits" || option == "--multiplier-digits" ||
                   option == "--divisor-digits" || option == "--quotient-digits") {
            // The reference picks the field, so one range check serves four options. The last arm
            // can only be --quotient-digits, as the condition above lets no other name in.
            int& field = option == "--multiplicand-digits" ? m.sizes.multiplicandDigits
                         : option == "--multiplier-digits" ? m.sizes.multiplierDigits
                         : option == "--divisor-digits"    ? m.sizes.divisorDigits
                                                           : m.sizes.quotientDigits;
            if (!digits(field, 9)) {
                return bad("a number from 1 to 9");
            }
        } else if (option == "--only-digit") {
            // Read into a local, so m.onlyDigit is assigned only after the number has passed.
            int digit = 0;
            if (!parseNumber(value, digit) || digit > 9) {
                return bad("a digit from 0 to 9");
            }
            m.onlyDigit = digit;
        } else if (option == "--max-given") {
            int most = 0;
            if (!parseNumber(value, most)) {
                return bad("a number from 0");
            }
            m.maxGiven = most;
        } else if (option == "--pattern") {
            options.patternFile = std::string(value);
        } else if (option == "--budget") {
            if (!parseBudget(value, m.budget)) {
                return bad("a time such as 30s, 500ms or 2m");
            }
        } else if (option == "--seed") {
            if (!parseNumber(value, m.seed)) {
                return bad("a whole number");
            }
        } else if (option == "--max") {
            // At least one puzzle must be asked for, which gives runMake a target to compare the
            // number made with.
            if (!parseNumber(value, m.puzzles) || m.puzzles < 1) {
                return bad("a number from 1");
            }
        } else if (option == "--shard") {
            // When N is above 1, numberedFileName puts the shard index before the puzzle number,
            // which keeps the files of different parts apart in one folder.
            if (!parseShard(value, m.shardIndex, m.shardCount)) {
                return bad("I/N with 1 <= I <= N");
            }
        } else if (option == "--problem-files" || option == "--pdf" || option == "--svg") {
            // runMake takes an empty name to mean that the option was not given, so an empty value
            // is refused here; otherwise the output asked for would be left out without a word.
            if (value.empty()) {
                return bad("a file or folder name");
            }
            (option == "--pdf"   ? options.pdfFile
             : option == "--svg" ? options.svgFolder
                                 : options.problemFolder) = std::string(value);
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
    // Tested after the loop, so the clash is found in whichever order the two stand. A typed
    // --kind multiplication clashes too, though it names the default.
    if (kindGiven && !options.computationText.empty()) {
        error = "give --kind or --computation, not both";
        return std::nullopt;
    }
    return options;
}

} // namespace veltrum::cli
