#include "exactconverter.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace veltrum {

ExactConverter::ExactConverter(const char* to, const char* from) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    m_cd = cd;
}

ExactConverter::~ExactConverter() {
    iconv_close(static_cast<iconv_t>(m_cd));
}

std::optional<std::string> ExactConverter::convert(std::string_view text) {
    const auto cd = static_cast<iconv_t>(m_cd);
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // a fresh start for every text
    std::string out;
    char* in = const_cast<char*>(text.data()); // iconv's signature; it does not write here
    std::size_t inLeft = text.size();
    char buffer[512];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            return std::nullopt; // unconvertible or incomplete
        }
        if (result != static_cast<std::size_t>(-1) && result > 0) {
            return std::nullopt; // iconv substituted something
        }
    }
    return out;
}

} // namespace veltrum
