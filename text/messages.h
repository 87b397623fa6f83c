// The program's fixed texts, as code page 932 bytes.
//
// The core works on code page 932 throughout, so the texts are byte literals; they are
// written readably, once, in text/messages.txt, and the build makes their bytes from there
// (text/messagetexts.h). The window, the command-line tool and the tests all take them from
// this one header.
#pragma once

#include "text/messagetexts.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrum::text {

// The text followed by " (n 行目)".
inline std::string withLineNumber(std::string_view text, std::size_t line) {
    return std::string(text) + " (" + std::to_string(line) + std::string(lineNumberTail);
}

inline constexpr std::string_view version = "0.41";
inline constexpr std::string_view productName = "Veltrum";

} // namespace veltrum::text
