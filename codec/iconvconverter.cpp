// The native conversion: the system's iconv.
#include "converter.h"

#include <cerrno>
#include <iconv.h>
#include <new>
#include <stdexcept>

namespace veltrum::codec {
namespace {

iconv_t openIconv(const char* to, const char* from) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (errno == ENOMEM) {
            throw std::bad_alloc();
        }
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    return cd;
}

} // namespace

Converter::Converter(const char* to, const char* from) : m_state(openIconv(to, from)) {}

Converter::~Converter() {
    iconv_close(static_cast<iconv_t>(m_state));
}

bool Converter::convert(std::string_view& in, std::string& out) {
    const auto cd = static_cast<iconv_t>(m_state);
    char* inPtr = const_cast<char*>(in.data()); // iconv's signature; it does not write here
    std::size_t inLeft = in.size();
    char buffer[4096];
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1)) {
            if (errno != E2BIG) {
                ok = false;
                break;
            }
        } else {
            m_approximations += result;
        }
    }
    in = std::string_view(inPtr, inLeft);
    return ok;
}

void Converter::reset() {
    iconv(static_cast<iconv_t>(m_state), nullptr, nullptr, nullptr, nullptr);
}

} // namespace veltrum::codec
