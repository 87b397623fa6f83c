#include "equationinput.h"

#include "codec/cp932utf8.h"
#include "equation/engine.h"
#include "text/messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

namespace veltrum::cli {
namespace {

constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

void splitLines(std::string_view text, std::vector<std::string>& lines) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// The code point of a whole, well-formed UTF-8 sequence: of the length its lead byte says,
// in the shortest form, no surrogate, at most U+10FFFF. Anything else is no character.
std::optional<unsigned> codePointOf(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    const std::size_t length = sequence.size();
    if (length < 2 || length > 4) {
        return std::nullopt;
    }
    const unsigned char lead = byte(0);
    const std::size_t wanted = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (wanted != length) {
        return std::nullopt;
    }
    unsigned codePoint = length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuationByte(sequence[i])) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    constexpr unsigned shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < shortest[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
        codePoint > 0x10FFFF) {
        return std::nullopt;
    }
    return codePoint;
}

// What is wrong with the refused text: a character code page 932 lacks is named by its code
// point, never shown, so that the message itself can still be shown in code page 932; bytes
// that are no character are named as invalid, by their values (the lead byte and the
// continuation bytes after it).
std::string describeRefused(std::string_view refused) {
    if (const std::optional<unsigned> codePoint = codePointOf(refused)) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "U+%04X の文字はシフトJIS（コードページ932）にありません。", *codePoint);
        return text;
    }
    std::size_t length = std::min<std::size_t>(refused.size(), 1);
    while (length < refused.size() && isContinuationByte(refused[length])) {
        ++length;
    }
    std::string text = "UTF-8 として正しくありません (";
    for (std::size_t i = 0; i < length; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(refused[i]));
        text += (i > 0 ? " " : "") + std::string(hex);
    }
    return text + ")。";
}

// Converts every line from UTF-8; the first character code page 932 lacks fails with its
// line and column (in characters, from 1).
bool convertLines(std::vector<std::string>& lines, InputFailure& failure) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EncodeResult encoded = encodeCp932(lines[i]);
        if (encoded.ok()) {
            lines[i] = std::move(encoded.bytes);
            continue;
        }
        const std::string& line = lines[i];
        const std::size_t at = std::min(line.find(*encoded.refused), line.size());
        int column = 1;
        for (std::size_t b = 0; b < at; ++b) {
            column += isContinuationByte(line[b]) ? 0 : 1;
        }
        const equation::ParseError where{static_cast<int>(i) + 1, column,
                                         encodeCp932(describeRefused(*encoded.refused)).bytes};
        failure.message = decodeCp932(where.text());
        return false;
    }
    return true;
}

} // namespace

std::optional<std::vector<std::string>> readEquationFile(const std::string& path, Encoding encoding,
                                                         InputFailure& failure) {
    const bool utf8 = encoding == Encoding::Utf8;
    const bool fromStdin = path == "-";
    std::FILE* file = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        const int error = errno; // before the message is converted, which may set errno
        failure = {decodeCp932(text::cannotOpenInput), error};
        return std::nullopt;
    }
    // One byte past the limit tells a file that is too large, whatever its size or kind
    // (an endless device, a pipe that never ends).
    std::string bytes;
    char buffer[65536];
    std::size_t count = 0;
    while (bytes.size() <= maxEquationFileBytes &&
           (count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, std::min(count, maxEquationFileBytes + 1 - bytes.size()));
    }
    const bool readError = std::ferror(file) != 0;
    const int readErrno = errno;
    if (!fromStdin) {
        std::fclose(file);
    }
    if (readError) {
        failure = {decodeCp932(text::cannotReadInput), readErrno};
        return std::nullopt;
    }
    if (bytes.size() > maxEquationFileBytes) {
        failure = {decodeCp932(std::string(text::inputTooLarge) + " (" +
                               std::to_string(maxEquationFileBytes) +
                               std::string(text::bytesLimitTail))};
        return std::nullopt;
    }
    std::string_view text = bytes;
    if (utf8 && text.starts_with(utf8ByteOrderMark)) {
        text.remove_prefix(utf8ByteOrderMark.size());
    }
    std::vector<std::string> lines;
    splitLines(text, lines);
    if (utf8 && !convertLines(lines, failure)) {
        return std::nullopt;
    }
    return lines;
}

std::optional<std::vector<std::string>>
equationArgumentLines(std::span<const std::string> arguments, bool utf8, InputFailure& failure) {
    std::vector<std::string> lines;
    for (const std::string& argument : arguments) {
        if (argument.empty()) {
            lines.emplace_back();
        }
        splitLines(argument, lines);
    }
    if (utf8 && !convertLines(lines, failure)) {
        return std::nullopt;
    }
    return lines;
}

} // namespace veltrum::cli
