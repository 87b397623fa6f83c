/*
 * Reads a problem file from a path, or from standard input for "-", and gives its content or
 * nothing. Both encodings end in the same ProblemFileContent, so the checks after reading are
 * shared. A failure is said here, under the display name of the path.
 */
#include "problemload.h"

#include "files/filehandle.h"
#include "files/problemfilemessages.h"
#include "files/utf8problemfile.h"
#include "text/messages.h"

#include <cstdio>

namespace veltrum::cli {
namespace {

// Says why a UTF-8 problem file could not be converted, naming its line.
void reportFault(const std::string& name, const Utf8Fault& fault, const ErrorOutput& errors) {
    const std::string line = std::to_string(fault.line);
    if (fault.kind == Utf8Fault::Kind::NotUtf8) {
        std::string text = line + std::string(text::lineNumberTail);
        text.pop_back(); // "n 行目" without the closing parenthesis
        errors.sayCp932(name, text + ": " + std::string(text::notUtf8) + " (" +
                                  hexBytes(fault.bytes) + ")");
        return;
    }
    const std::string_view bytes = fault.bytes;
    const auto lead = static_cast<unsigned char>(bytes.front());
    // The lead byte holds 5, 4 or 3 bits of the code point in a character of two, three or four
    // bytes; the mask drops its length marker.
    unsigned codePoint = bytes.size() == 2   ? lead & 0x1Fu
                         : bytes.size() == 3 ? lead & 0x0Fu
                                             : lead & 0x07u;
    // Each further byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC,
    // shown as U+20AC.
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", codePoint);
    errors.say(name, line + " 行目: 「" + fault.bytes + "」(" + code +
                         ") はコードページ 932 で表せない文字です");
}

} // namespace

std::optional<ProblemFileContent> loadProblemFile(const std::string& path, Encoding encoding,
                                                  const ErrorOutput& errors) {
    const std::string name = displayName(path);
    const bool fromStdin = path == "-";
    // Stays empty for standard input, so the reset below closes only a file that was opened here.
    FileHandle opened;
    if (!fromStdin) {
        opened = openForReading(path);
    }
    std::FILE* const file = fromStdin ? stdin : opened.get();
    if (file == nullptr) {
        errors.sayCp932(name, text::cannotOpenInput);
        return std::nullopt;
    }
    ProblemFileContent content;
    std::optional<Utf8Fault> fault;
    if (encoding == Encoding::Utf8) {
        Utf8ProblemFile read = readUtf8ProblemFile(file);
        content = std::move(read.content);
        fault = std::move(read.fault);
    } else {
        content = readProblemFile(file);
    }
    opened.reset();
    // A conversion fault is tested before content.error, so one failed load gives one message, and
    // the one that names the line.
    if (fault) {
        reportFault(name, *fault, errors);
        return std::nullopt;
    }
    if (content.error != ProblemFileError::None) {
        errors.sayCp932(name, problemFileErrorMessage(content));
        return std::nullopt;
    }
    return content;
}

} // namespace veltrum::cli
