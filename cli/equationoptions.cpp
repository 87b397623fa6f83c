/*
 * Decides whether a command line belongs to the equation mode and turns its arguments into
 * EquationOptions. asksForEquations only looks for the options that select the mode;
 * parseEquationArguments reads the arguments one by one and then checks how they combine. The
 * first error ends the parsing, with its text left in `error` for the caller to print. A result
 * without help set has either a file or at least one equation, never both.
 */
#include "equationoptions.h"

#include "equation/engine.h"

namespace veltrum::cli {

// A plain scan that does not pair options with their values: an -e standing where another option's
// value would go counts too. Only the exact word -e matches, not one with text joined to it.
bool asksForEquations(std::span<const std::string_view> arguments) {
    for (const std::string_view argument : arguments) {
        // An -e after -- does not select this mode, though one before it already has.
        if (argument == "--") {
            return false;
        }
        if (argument == "-e" || argument == "--equations" || argument.starts_with("--equations=")) {
            return true;
        }
    }
    return false;
}

// The help below names the limits of the equation text.
static_assert(equation::maxLineBytes == 4096 && equation::maxNesting == 100);

// The static_assert above guards only the line length and the nesting. The bases 2 to 36 and the
// 1,048,576 bytes are typed into the text, so a change of equation::minBase, equation::maxBase or
// maxEquationFileBytes has to be carried over here by hand.
std::string_view equationUsageText() {
    return "Usage: veltrum-cli -e EQUATION [-e EQUATION ...] [options]\n"
           "       veltrum-cli --equations FILE [options]\n"
           "\n"
           "Solves an equation puzzle and prints every solution, one a line, in the order of\n"
           "solutions, then an empty line and the number of solutions.\n"
           "\n"
           "  -e EQUATION           one line of the puzzle: an equation such as\n"
           "                        'SEND + MORE = MONEY', or a row of a layout (below);\n"
           "                        give -e once per line (a line feed also starts a line)\n"
           "  --equations FILE      read the puzzle's lines from FILE (- reads standard input);\n"
           "                        blank lines and lines starting with # are skipped; up to\n"
           "                        1,048,576 bytes\n"
           "  --allow-leading-zero  let a word start with 0 (and a one-character word be 0)\n"
           "  --base N              solve in base N, 2 to 36 (default 10); digits above 9 are\n"
           "                        printed as A to Z\n"
           "  --limit N             stop after N solutions\n"
           "  --count               print the number of solutions only; when --limit stopped\n"
           "                        the count, standard error says so\n"
           "  --json                print one JSON object a line (UTF-8):\n"
           "                        {\"solution\": 1, \"assignment\": {\"Ｓ\": 9, ...}}, the "
           "symbols in\n"
           "                        order of first appearance, then the hidden digits □1, □2 ...\n"
           "  --encoding cp932      FILE and output in code page 932 (default)\n"
           "  --encoding utf-8      FILE and output in UTF-8\n"
           "  --help                show this help\n"
           "\n"
           "Operators: + - * / = ( ), their full-width forms, and × ÷ −; the usual precedence.\n"
           "□, ？ and ? are hidden digits, each its own unknown. Division must be exact.\n"
           "Layouts as printed (筆算), a row a line: the long multiplication (the multiplier\n"
           "led by ×, a rule, the partial products, a rule, the product); the long division\n"
           "(the quotient, divisor ) dividend, then per quotient digit that is not 0 its\n"
           "product under it, a rule and what is left with the digits brought down, the last\n"
           "being the remainder; columns as typed, a double-byte character two wide); the\n"
           "column addition and subtraction (the rows led by + or -, a rule, the sum). A\n"
           "solution of a layout is its rows with their digits, the rules left out.\n"
           "A line may hold up to 4,096 bytes (in code page 932, comments included) and up\n"
           "to 100 parentheses open at once; a longer line or a deeper nesting is refused.\n"
           "The text of -e is taken in the terminal's character set (UTF-8, or Shift_JIS when\n"
           "the locale says so).\n"
           "\n"
           "Exit status: 0 when the search ran to its end or to the limit, whatever the number\n"
           "of solutions; 2 for a usage error, a file that cannot be read, a puzzle that cannot\n"
           "be solved as written (the message names the line and the column) or an output that\n"
           "cannot be written.\n";
}

std::optional<EquationOptions> parseEquationArguments(std::span<const std::string_view> arguments,
                                                      std::string& error) {
    EquationOptions options;
    // --help anywhere, even where a value would go: "veltrum-cli -e --help" is how the
    // addition mode's help points here.
    if (asksForHelp(arguments)) {
        // Nothing else has been parsed or checked at this point, so the caller must look at help
        // before it uses file or equations; both are still empty.
        options.help = true;
        return options;
    }
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const Argument argument = reader.next();
        // The three flags are settled first and skip the rest of the loop body. Further down, a
        // long option is asked for a value, so --count followed by --json would otherwise go
        // looking for one.
        if (argument.text == "--allow-leading-zero") {
            options.allowLeadingZero = true;
            continue;
        }
        if (argument.text == "--count") {
            options.countOnly = true;
            continue;
        }
        if (argument.text == "--json") {
            options.json = true;
            continue;
        }
        const std::string_view option = argument.name;
        std::string_view value;
        // -e is named separately because it is not a long option. A bare word asks for no value,
        // so value stays empty and the word itself is in option, ready for the message at the end
        // of the chain.
        if (argument.attachedValue || option == "-e" || argument.isLongOption()) {
            const std::optional<std::string_view> given = reader.valueOf(argument);
            if (!given) {
                error = needsValue(option);
                return std::nullopt;
            }
            value = *given;
        }
        // Sets the error and gives std::nullopt, so that `return bad(...)` leaves the whole
        // function. It refers to this round's option and value, so it must not outlive the loop
        // body.
        const auto bad = [&](std::string_view expected) {
            error = badValue(option, expected, value);
            return std::nullopt;
        };
        if (option == "-e") {
            // May be repeated; the order typed is kept, as it is the order of the puzzle's lines.
            options.equations.emplace_back(value);
        } else if (option == "--equations") {
            // A second --equations is refused rather than replacing the first.
            if (options.file) {
                error = "give one --equations file";
                return std::nullopt;
            }
            options.file = std::string(value);
        } else if (option == "--base") {
            // parseNumber writes straight into options.base, so the range is checked afterwards:
            // 37 is parsed and then refused. The bounds in the message are typed in and have to
            // follow equation::minBase and equation::maxBase.
            if (!parseNumber(value, options.base) || options.base < equation::minBase ||
                options.base > equation::maxBase) {
                return bad("a number from 2 to 36");
            }
        } else if (option == "--limit") {
            // 0 is refused because a stored 0 means that no limit was given; accepting it would
            // list every solution instead of none.
            if (!parseNumber(value, options.limit) || options.limit < 1) {
                return bad("a number from 1");
            }
        } else if (option == "--encoding") {
            const std::optional<Encoding> encoding = parseEncoding(value);
            if (!encoding) {
                return bad(encodingChoices);
            }
            // Replaces an earlier --encoding, so the last one given counts, as with --base and
            // --limit.
            options.encoding = *encoding;
        } else if (option.starts_with("-")) {
            // A lone - ends here too: standard input can be named only as the value of
            // --equations.
            error = unknownOption(option);
            return std::nullopt;
        } else {
            error = unexpectedArgument(option) +
                    " (an equation goes after -e, a file after --equations)";
            return std::nullopt;
        }
    }
    // The combinations are checked after the loop because options may come in any order: -e before
    // --equations is refused just as the reverse is.
    if (options.file && !options.equations.empty()) {
        error = "give the puzzle either with -e or with --equations, not both";
        return std::nullopt;
    }
    // What counts is that an option was given, not what it holds; an empty -e text passes here and
    // is left to the later stages.
    if (!options.file && options.equations.empty()) {
        error = "no equation given (-e EQUATION or --equations FILE)";
        return std::nullopt;
    }
    if (options.countOnly && options.json) {
        error = "--count prints the number only; leave out --json";
        return std::nullopt;
    }
    return options;
}

} // namespace veltrum::cli
