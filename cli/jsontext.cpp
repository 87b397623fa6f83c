/*
 * Copies the text byte by byte, escaping only what JSON forbids inside a string.
 */
#include "jsontext.h"

#include <cstdio>

namespace veltrum::cli {

std::string jsonString(std::string_view utf8) {
    std::string quoted = "\"";
    // Bytes from 0x80 up are tested as unsigned, so multi-byte characters pass through whole.
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

} // namespace veltrum::cli
