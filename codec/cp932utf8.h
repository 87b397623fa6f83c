// Conversion between code page 932 bytes and UTF-8, the one place where the program's text
// meets Unicode. The window and the command-line tool both convert here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrum {

// Code page 932 to UTF-8. A byte sequence that is not code page 932 (a lead byte without its
// trail byte, an unassigned code) becomes U+FFFD, which encodeCp932 refuses again: a damaged
// text can be shown but never passes back as if it were whole.
std::string decodeCp932(std::string_view cp932);

struct EncodeResult {
    std::string bytes;                  // the code page 932 text; valid only when ok()
    std::optional<std::string> refused; // the first character (as UTF-8) code page 932 lacks
    bool ok() const { return !refused; }
};

// UTF-8 to code page 932. Never substitutes: the first character that code page 932 cannot
// hold, or a malformed UTF-8 sequence, is returned in `refused`.
EncodeResult encodeCp932(std::string_view utf8);

} // namespace veltrum
