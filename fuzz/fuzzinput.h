// Helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The bytes split at every line feed; the piece after the last line feed is a line too, so
// n line feeds always give n + 1 lines (empty ones included).
inline std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            return lines;
        }
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
}

// A broken property is a finding like a sanitizer report: say which and stop with a crash.
[[noreturn]] inline void propertyFailed(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

#define VELTRUM_FUZZ_CHECK(condition)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::veltrum::fuzz::propertyFailed(#condition);                                           \
        }                                                                                          \
    } while (false)

} // namespace veltrum::fuzz
