// Messages of veltrum-cli on standard error, "PROGRAM: [subject: ]message", in the terminal's
// character set; and the usage error and the help that every mode prints the same way.
#pragma once

#include "arguments.h"

#include "codec/cp932utf8.h"
#include "text/messages.h"

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace veltrum::cli {

class ErrorOutput {
public:
    // program: the words before every message ("veltrum-cli", "veltrum-cli generate"). The
    // converter is opened first thing, so that a failure for want of memory can still be told
    // in the terminal's character set.
    explicit ErrorOutput(std::string_view program = "veltrum-cli");

    // Whether the terminal takes code page 932 (the locale says Shift_JIS).
    bool terminalIsCp932() const { return m_cp932; }

    // The program's own UTF-8 text as the terminal shows it.
    std::string inTerminal(std::string_view utf8) const;

    // A message as it is: ASCII, or the user's own words as they were typed.
    void say(std::string_view subject, std::string_view message) const;
    // The program's own text, written in UTF-8 or in code page 932, as the terminal shows it;
    // with an errno, the system's reason after it in the locale's words. Read errno before
    // making the message: converting it may change errno.
    void sayUtf8(std::string_view subject, std::string_view utf8, int error = 0) const;
    void sayCp932(std::string_view subject, std::string_view cp932, int error = 0) const;

    // A usage error and where the help is ("try 'HELP'"); gives exitFailure.
    int usageError(std::string_view error, std::string_view helpCommand) const;

private:
    std::string m_program;
    bool m_cp932;
    std::unique_ptr<Cp932Decoder> m_decoder; // for a UTF-8 terminal, when it could be opened
};

// Runs a mode's work on one problem file and gives its status; a failure for want of memory
// (whatever was being written has been undone as the stack unwound), or a converter that could
// not be opened, is told about that file and ends with exitFailure.
template <typename Work>
int reportingFailures(const ErrorOutput& errors, const std::string& problemPath, Work&& work);

// A file name as messages show it: "-" is standard input, an empty name is said to be one.
std::string displayName(const std::string& path);

// Prints a mode's help on standard output: exitSuccess, or exitFailure when it could not be
// written whole.
int printHelp(std::string_view text);

template <typename Work>
int reportingFailures(const ErrorOutput& errors, const std::string& problemPath, Work&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        errors.sayCp932(displayName(problemPath), text::notEnoughMemory);
        return exitFailure;
    } catch (const std::exception& error) {
        errors.say(displayName(problemPath), error.what());
        return exitFailure;
    }
}

} // namespace veltrum::cli
