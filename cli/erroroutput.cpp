/*
 * Writes messages to standard error in the terminal's character set, which the constructor finds
 * out once. sayUtf8 and sayCp932 convert the text, add the system's reason and end in say, which
 * does the writing. A text that cannot be converted goes out unchanged, so the message itself is
 * not lost.
 */
#include "erroroutput.h"

#include "arguments.h"
#include "terminalcharset.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace veltrum::cli {
namespace {

std::string withReason(std::string text, int error) {
    if (error != 0) {
        text += " (";
        text += std::strerror(error);
        text += ")";
    }
    return text;
}

} // namespace

ErrorOutput::ErrorOutput(std::string_view program)
    : m_program(program), m_cp932(cli::terminalIsCp932()) {
    // A null m_decoder means "pass the bytes through", on a code page 932 terminal as well as
    // after a failed opening.
    if (!m_cp932) {
        try {
            m_decoder = std::make_unique<Cp932Decoder>();
        } catch (const std::exception&) {
            // Messages of code page 932 then go out as they are.
        }
    }
}

void ErrorOutput::say(std::string_view subject, std::string_view message) const {
    std::string line = m_program;
    line += ": ";
    if (!subject.empty()) {
        line.append(subject);
        line += ": ";
    }
    line.append(message);
    line += '\n';
    // The line is completed first and handed over in one call, so it is less likely to be mixed
    // with other output.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string ErrorOutput::inTerminal(std::string_view utf8) const {
    if (m_cp932) {
        EncodeResult encoded = encodeCp932(utf8);
        if (encoded.ok()) {
            return std::move(encoded.bytes);
        }
    }
    return std::string(utf8);
}

void ErrorOutput::sayUtf8(std::string_view subject, std::string_view utf8, int error) const {
    // The reason is added after the conversion because strerror already answers in the locale's
    // character set.
    say(subject, withReason(inTerminal(utf8), error));
}

void ErrorOutput::sayCp932(std::string_view subject, std::string_view cp932, int error) const {
    std::string text(cp932);
    if (m_decoder) {
        try {
            text = m_decoder->decode(cp932);
        } catch (const std::exception&) {
        }
    }
    say(subject, withReason(std::move(text), error));
}

int ErrorOutput::usageError(std::string_view error, std::string_view helpCommand) const {
    say({}, error);
    say({}, "try '" + std::string(helpCommand) + "'");
    return exitFailure;
}

std::string displayName(const std::string& path) {
    if (path.empty()) {
        return "\"\" (empty file name)";
    }
    return path == "-" ? std::string("(standard input)") : path;
}

int printHelp(std::string_view text) {
    const bool printed =
        std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    return printed ? exitSuccess : exitFailure;
}

} // namespace veltrum::cli
