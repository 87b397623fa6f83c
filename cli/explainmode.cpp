/*
 * Solves an addition puzzle as a chain of reasoned steps and writes them as text or as one JSON
 * object. runExplain parses the arguments and runs explainAndWrite inside reportingFailures, which
 * turns exceptions into a message and exitFailure. The problem is loaded, explained and checked
 * for refusal before any output is started, so a refused problem leaves standard output empty.
 * Both forms come from the same Explanation, whose strings are code page 932: JSON decodes them
 * piece by piece, while text is converted as a whole, and only for --encoding utf-8.
 */
#include "explainmode.h"

#include "arguments.h"
#include "erroroutput.h"
#include "jsontext.h"
#include "problemload.h"
#include "utf8sink.h"

#include "codec/cp932utf8.h"
#include "deduction/deduction.h"
#include "deduction/explanationtext.h"
#include "files/outputfile.h"
#include "text/messages.h"

#include <new>
#include <optional>
#include <string>
#include <unistd.h>

namespace veltrum::cli {
namespace {

struct ExplainOptions {
    Encoding encoding = Encoding::Cp932;
    bool json = false;
    std::string problemPath;
    bool help = false;
};

std::string_view explainUsageText() {
    return "Usage: veltrum-cli explain [--encoding cp932|utf-8] [--json] PROBLEM_FILE\n"
           "\n"
           "Solves the addition cryptarithm in PROBLEM_FILE (a problem file; - reads standard\n"
           "input) the way a person does, in numbered steps, each a rule with its reason in\n"
           "Japanese; then the answer and the grade (初級, 中級, 上級, 難問) with the number of\n"
           "case splits the steps needed.\n"
           "\n"
           "  --encoding cp932   problem file and output in code page 932, unchanged (default)\n"
           "  --encoding utf-8   read the problem file and write the steps as UTF-8\n"
           "  --json             one JSON object (UTF-8): the steps as objects with their rule,\n"
           "                     level, columns, symbols, removed and fixed digits and text,\n"
           "                     then the outcome, the solution and the grade\n"
           "  --help             show this help\n"
           "\n"
           "Exit status: 0 when the steps were written; 2 for a usage error, a file that cannot\n"
           "be read, or a problem the reader refuses (its message goes to standard error).\n";
}

// `error` must be empty on entry: the loop reads it to tell whether a path argument was accepted.
std::optional<ExplainOptions> parseExplainArguments(std::span<const std::string_view> arguments,
                                                    std::string& error) {
    ExplainOptions options;
    ProblemPathArgument problemFile;
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const Argument argument = reader.next();
        // The path gets the first look at each argument. take answers true when the argument was
        // its business, even if it was wrong, and a text in error tells the two apart.
        if (problemFile.take(argument, options.problemPath, error)) {
            if (!error.empty()) {
                return std::nullopt;
            }
        } else if (argument.text == "--help" || argument.text == "-h") {
            // Returns before the check for a missing file, so --help works alone. Arguments are
            // read from left to right, so an error before --help is still the one reported.
            options.help = true;
            return options;
        } else if (argument.text == "--json") {
            options.json = true;
        } else if (argument.name == "--encoding") {
            const std::optional<std::string_view> value = reader.valueOf(argument);
            if (!value) {
                error = needsValue(argument.name, encodingChoices);
                return std::nullopt;
            }
            const std::optional<Encoding> encoding = parseEncoding(*value);
            if (!encoding) {
                error = badValue(argument.name, encodingChoices, *value);
                return std::nullopt;
            }
            options.encoding = *encoding;
        } else {
            error = unknownOption(argument.text);
            return std::nullopt;
        }
    }
    // Whether a file was named is known only after the last argument, as options may stand on
    // either side of it.
    if (!problemFile.given(error)) {
        return std::nullopt;
    }
    return options;
}

// Appends "," before every item but the first.
void separate(std::string& out, std::size_t index) {
    if (index > 0) {
        out += ',';
    }
}

// An empty list gives "[]", which is still a valid value for the reader of the JSON.
std::string jsonNumbers(const std::vector<int>& numbers) {
    std::string out = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        separate(out, i);
        out += std::to_string(numbers[i]);
    }
    return out + "]";
}

// Bit v of the set stands for the digit v, so 10 (binary 1010) gives [1,3] and 0 gives []. The
// shift binds tighter than the &, and 16 rounds cover the whole std::uint16_t.
std::string jsonDigits(std::uint16_t set) {
    std::vector<int> values;
    for (int v = 0; v < 16; ++v) {
        if (set >> v & 1) {
            values.push_back(v);
        }
    }
    return jsonNumbers(values);
}

// These words are part of the JSON output, so programs reading it depend on them. With no default
// label, a compiler can warn when an Outcome is added and not handled here.
std::string_view outcomeId(deduction::Outcome outcome) {
    switch (outcome) {
    case deduction::Outcome::Solved:
        return "solved";
    case deduction::Outcome::NoSolution:
        return "no-solution";
    case deduction::Outcome::SeveralSolutions:
        return "several-solutions";
    case deduction::Outcome::Cancelled:
        break;
    }
    return "cancelled";
}

// The explanation as one JSON object, UTF-8.
std::string jsonText(const deduction::Explanation& e) {
    Cp932Decoder decoder;
    // Letters are numbered from 1, so names[0] stays empty. jsonString has already put the quotes
    // around each name, which lets the code below use it as a key or a value as it is.
    std::vector<std::string> names(e.letterNames.size());
    for (std::size_t l = 1; l < e.letterNames.size(); ++l) {
        names[l] = jsonString(decoder.decode(e.letterNames[l]));
    }
    std::string out = "{\"steps\":[";
    for (std::size_t i = 0; i < e.steps.size(); ++i) {
        const deduction::Step& step = e.steps[i];
        // Each step starts on a new line, with the comma at the end of the line before, so no
        // comma follows the last step.
        out += i > 0 ? ",\n" : "\n";
        // Step numbers start at 1 while i starts at 0. The rule's id is put between quotes without
        // escaping, so an id must not hold a quote or a backslash; the same goes for the outcome
        // and the grade id below.
        out += "{\"number\":" + std::to_string(i + 1) + ",\"rule\":\"" +
               std::string(deduction::ruleId(step.rule)) +
               "\",\"level\":" + std::to_string(step.level) +
               ",\"columns\":" + jsonNumbers(step.columns) + ",\"symbols\":[";
        for (std::size_t j = 0; j < step.letters.size(); ++j) {
            separate(out, j);
            out += names[static_cast<std::size_t>(step.letters[j])];
        }
        out += "],\"removed\":{";
        // One member per changed letter, its value the digits taken away: a letter A that loses 1
        // and 3 gives "A":[1,3].
        for (std::size_t j = 0; j < step.changes.size(); ++j) {
            const auto& change = step.changes[j];
            separate(out, j);
            out +=
                names[static_cast<std::size_t>(change.letter)] + ":" + jsonDigits(change.removed);
        }
        out += "},\"fixed\":{";
        for (std::size_t j = 0; j < step.fixed.size(); ++j) {
            separate(out, j);
            // Each entry of fixed is a pair, the letter's number first and its digit second.
            out += names[static_cast<std::size_t>(step.fixed[j][0])] + ":" +
                   std::to_string(step.fixed[j][1]);
        }
        out += "},\"carries\":{";
        // Unlike "removed" above, the set written here is change.left. The place is a number, but
        // a JSON key has to be a string, hence the quotes added by hand.
        for (std::size_t j = 0; j < step.carryChanges.size(); ++j) {
            const auto& change = step.carryChanges[j];
            separate(out, j);
            out += "\"" + std::to_string(change.place) + "\":" + jsonDigits(change.left);
        }
        out += "},\"text\":" + jsonString(decoder.decode(step.sentence)) + "}";
    }
    out += "\n],\"outcome\":\"" + std::string(outcomeId(e.outcome)) + "\"";
    // The solution is left out for the other outcomes, so a reader of the JSON must check
    // "outcome" before looking for it. The grade and the counts below are written in every case.
    if (e.outcome == deduction::Outcome::Solved) {
        out += ",\"solution\":{";
        for (int l = 1; l <= e.grid.letterCount; ++l) {
            // l starts at 1 but separate expects an index from 0; without the - 1 a comma would
            // stand before the first letter.
            separate(out, static_cast<std::size_t>(l - 1));
            out += names[static_cast<std::size_t>(l)] + ":" +
                   std::to_string(e.solution[static_cast<std::size_t>(l)]);
        }
        out += "}";
    }
    out += ",\"grade\":\"" + std::string(deduction::gradeId(e.grade)) +
           "\",\"gradeName\":" + jsonString(decoder.decode(deduction::gradeName(e.grade))) +
           ",\"hardestLevel\":" + std::to_string(e.hardestLevel) +
           ",\"caseSplits\":" + std::to_string(e.caseSplits) + "}\n";
    return out;
}

// Gives the exit status and lets exceptions through to reportingFailures, so it must be called
// from inside it.
int explainAndWrite(const ExplainOptions& options, const ErrorOutput& errors) {
    const std::optional<ProblemFileContent> content =
        loadProblemFile(options.problemPath, options.encoding, errors);
    // No message is printed here, since loadProblemFile was handed errors to report with.
    if (!content) {
        return exitFailure;
    }
    const deduction::Explanation explanation = deduction::explainPuzzle(content->problemLines);
    const std::string name = displayName(options.problemPath);
    // Two kinds of refusal are told apart, a conversion error and a parse message. Both have to be
    // ruled out before the explanation is written, as neither leaves steps worth printing.
    if (explanation.conversionError) {
        errors.sayCp932(name,
                        explanation.conversionError->readableMessage(!errors.terminalIsCp932()));
        return exitFailure;
    }
    if (!explanation.parseMessage.empty()) {
        errors.sayCp932(name, explanation.parseMessage);
        return exitFailure;
    }
    // Only builds and writes the text; its false is what makes writeOutputDescriptor report a
    // failure. It refers to explanation and options, which outlive the call below.
    const OutputWriter write = [&](ByteSink& out) {
        if (options.json) {
            // jsonText has decoded everything to UTF-8 by now, so --encoding plays no part in this
            // branch and Utf8Sink must not be put around it.
            return out.write(jsonText(explanation));
        }
        const std::string text = deduction::explanationText(explanation);
        if (options.encoding == Encoding::Utf8) {
            Utf8Sink utf8(out);
            // finish is called only when the write succeeded, and both must succeed for the text
            // to count as written.
            return utf8.write(text) && utf8.finish();
        }
        return out.write(text);
    };
    // Writes to the descriptor itself and not through stdout, so nothing may be left in stdio's
    // buffer at this point or the order would change. Help, which does use stdout, returns before
    // this is reached.
    const std::optional<OutputFailure> failure = writeOutputDescriptor(STDOUT_FILENO, write);
    if (failure) {
        errors.sayCp932("(standard output)", failure->message, failure->error);
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace

int runExplain(std::span<const std::string_view> arguments) {
    const ErrorOutput errors("veltrum-cli explain");
    std::string usageError;
    const std::optional<ExplainOptions> options = parseExplainArguments(arguments, usageError);
    if (!options) {
        return errors.usageError(usageError, "veltrum-cli explain --help");
    }
    // Tested before the work starts because problemPath may still be empty when help was asked
    // for.
    if (options->help) {
        return printHelp(explainUsageText());
    }
    // The path is passed along so that running out of memory, or a converter that cannot be
    // opened, is reported with the name of this problem file.
    return reportingFailures(errors, options->problemPath,
                             [&] { return explainAndWrite(*options, errors); });
}

} // namespace veltrum::cli
