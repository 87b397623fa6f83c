/*
 * Supplies the argument walking, value parsing and error wording that the modes share.
 * ArgumentReader moves a single index forward through next and valueOf, so a value taken by an
 * option is not seen again as an argument. The views it hands out point into the caller's text,
 * which must outlive them.
 */
#include "arguments.h"

namespace veltrum::cli {

std::optional<Encoding> parseEncoding(std::string_view value) {
    if (value == "cp932") {
        return Encoding::Cp932;
    }
    if (value == "utf-8") {
        return Encoding::Utf8;
    }
    return std::nullopt;
}

Argument ArgumentReader::next() {
    // "--encoding=utf-8" splits at its first '=' into "--encoding" and "utf-8", so a value may
    // itself contain '='. A short option is not split: "-o=x" keeps its whole text as its name.
    const std::string_view text = m_arguments[m_next++];
    Argument argument{text, text, std::nullopt};
    if (const std::size_t equals = text.find('=');
        argument.isLongOption() && equals != std::string_view::npos) {
        argument.name = text.substr(0, equals);
        argument.attachedValue = text.substr(equals + 1);
    }
    return argument;
}

std::optional<std::string_view> ArgumentReader::valueOf(const Argument& option) {
    if (option.attachedValue) {
        return option.attachedValue;
    }
    if (atEnd()) {
        return std::nullopt;
    }
    return m_arguments[m_next++];
}

bool asksForHelp(std::span<const std::string_view> arguments) {
    for (const std::string_view argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            return true;
        }
    }
    return false;
}

std::string unknownOption(std::string_view option) {
    return "unknown option '" + std::string(option) + "'";
}

std::string unexpectedArgument(std::string_view argument) {
    return "unexpected argument '" + std::string(argument) + "'";
}

std::string needsValue(std::string_view option, std::string_view what) {
    return "option " + std::string(option) + " needs " + std::string(what);
}

std::string badValue(std::string_view option, std::string_view expected, std::string_view value) {
    return "option " + std::string(option) + ": " + std::string(expected) + ", not '" +
           std::string(value) + "'";
}

// Works on the full text, so a path containing '=' stays intact. An empty argument counts as a
// path, and only the first "--" is swallowed; a second one is a path.
bool ProblemPathArgument::take(const Argument& argument, std::string& path, std::string& error) {
    if (m_optionsEnded || argument.text == "-" || !argument.text.starts_with('-')) {
        if (m_havePath) {
            error = "more than one problem file given";
        }
        path = std::string(argument.text);
        m_havePath = true;
        return true;
    }
    if (argument.text == "--") {
        m_optionsEnded = true;
        return true;
    }
    return false;
}

bool ProblemPathArgument::given(std::string& error) const {
    if (!m_havePath) {
        error = "no problem file given";
    }
    return m_havePath;
}

bool parseShard(std::string_view text, int& index, int& count) {
    const std::size_t slash = text.find('/');
    int i = 0;
    int n = 0;
    // The npos test must come first, since slash + 1 would otherwise wrap to 0. "2/4" gives 2 and
    // 4; "0/4", "5/4" and "1/2/3" fail and leave both outputs unchanged.
    if (slash == std::string_view::npos || !parseNumber(text.substr(0, slash), i) ||
        !parseNumber(text.substr(slash + 1), n) || n < 1 || i < 1 || i > n) {
        return false;
    }
    index = i;
    count = n;
    return true;
}

} // namespace veltrum::cli
