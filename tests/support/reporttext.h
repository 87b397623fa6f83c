// Expected reports written readably in a test: UTF-8 with LF line ends, as a raw string.
#pragma once

#include "tests/support/sjis.h"

#include <string>
#include <string_view>

namespace veltrum::testing {

// Every LF preceded by CR, as the report ends its lines.
inline std::string withCrLf(std::string_view text) {
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

// A report as the file holds it: code page 932, CR LF.
inline std::string reportText(std::string_view utf8) {
    return withCrLf(sjis(utf8));
}

} // namespace veltrum::testing
