// Code page 932 literals for the tests, written readably in UTF-8.
#pragma once

#include "codec/cp932utf8.h"

#include <stdexcept>
#include <string>

namespace veltrum::testing {

inline std::string sjis(std::string_view utf8) {
    EncodeResult encoded = encodeCp932(utf8);
    if (!encoded.ok()) {
        throw std::invalid_argument("test literal not in code page 932");
    }
    return encoded.bytes;
}

} // namespace veltrum::testing
