// The words of veltrum-cli's command line as every mode reads them: options written
// "--name VALUE" or "--name=VALUE", numbers, the encoding, and the tool's exit status.
//
// A mode walks its arguments with an ArgumentReader and decides what each option means; the
// texts of its usage errors are made here, so that every mode says the same thing the same way.
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace veltrum::cli {

inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 2; // a usage error, a file or conversion error, no memory

enum class Encoding {
    Cp932, // the files' own code page: bytes pass through unchanged
    Utf8   // files are read, and output written, as UTF-8
};

// "cp932" or "utf-8"; nothing for anything else.
std::optional<Encoding> parseEncoding(std::string_view value);

// A whole decimal number that fits in T, nothing around it (no sign for an unsigned T).
template <typename T> bool parseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// One argument as read. An argument that starts with "--" and holds a '=' is an option with
// its value attached: "--base=16" has the name "--base" and the value "16".
struct Argument {
    std::string_view text; // as given
    std::string_view name; // before the '=', or the whole text
    std::optional<std::string_view> attachedValue;

    bool isLongOption() const { return text.starts_with("--"); }
};

// The arguments after the program name (or after the mode's name), in order.
class ArgumentReader {
public:
    explicit ArgumentReader(std::span<const std::string_view> arguments) : m_arguments(arguments) {}

    bool atEnd() const { return m_next == m_arguments.size(); }
    // The next argument; call only before atEnd().
    Argument next();
    // The value of an option: its attached value, or else the next argument whatever it looks
    // like (so that "-o -" and "-e -A=B" work). Nothing when no argument is left.
    std::optional<std::string_view> valueOf(const Argument& option);

private:
    std::span<const std::string_view> m_arguments;
    std::size_t m_next = 0;
};

// The one problem file of a mode that reads one: "-" or any argument that does not start with
// '-' names it, and so does every argument after "--".
class ProblemPathArgument {
public:
    // Whether `argument` is the path or the "--" that ends the options; false for an option.
    // Sets `error` when a second path is given.
    bool take(const Argument& argument, std::string& path, std::string& error);
    // Sets `error` when no path was given.
    bool given(std::string& error) const;

private:
    bool m_havePath = false;
    bool m_optionsEnded = false;
};

// "I/N" with 1 <= I <= N: part I of N of a run (--shard).
bool parseShard(std::string_view text, int& index, int& count);

// Whether --help or -h stands anywhere among the arguments.
bool asksForHelp(std::span<const std::string_view> arguments);

// The texts of usage errors, the same in every mode.
std::string unknownOption(std::string_view option);        // unknown option 'X'
std::string unexpectedArgument(std::string_view argument); // unexpected argument 'X'
std::string needsValue(std::string_view option,
                       std::string_view what = "a value"); // option X needs WHAT
std::string badValue(std::string_view option, std::string_view expected,
                     std::string_view value); // option X: EXPECTED, not 'VALUE'

// What an encoding option takes, for badValue.
inline constexpr std::string_view encodingChoices = "cp932 or utf-8";

} // namespace veltrum::cli
