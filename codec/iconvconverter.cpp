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

// Where the first Unicode tag character (U+E0000 .. U+E007F: F3 A0 80 80 .. F3 A0 81 BF) of
// a UTF-8 text starts, or the text's size.
std::size_t firstTagCharacter(std::string_view utf8) {
    for (std::size_t at = utf8.find("\xF3\xA0"); at != std::string_view::npos;
         at = utf8.find("\xF3\xA0", at + 1)) {
        if (at + 2 < utf8.size() && (utf8[at + 2] == '\x80' || utf8[at + 2] == '\x81')) {
            return at;
        }
    }
    return utf8.size();
}

bool isUtf8Name(std::string_view name) {
    return name == "UTF-8" || name == "utf-8" || name == "UTF8" || name == "utf8";
}

} // namespace

Converter::Converter(const char* to, const char* from)
    : m_state(openIconv(to, from)), m_refusesTags(isUtf8Name(from)) {}

Converter::~Converter() {
    iconv_close(static_cast<iconv_t>(m_state));
}

bool Converter::convert(std::string_view& in, std::string& out) {
    const auto cd = static_cast<iconv_t>(m_state);
    char* inPtr = const_cast<char*>(in.data()); // iconv's signature; it does not write here
    // iconv skips a tag character as if it were not there: the text is converted up to it
    // and stops there, as at any other character the target lacks.
    const std::size_t size = in.size();
    const std::size_t end = m_refusesTags ? firstTagCharacter(in) : size;
    std::size_t inLeft = end;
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
    in = std::string_view(inPtr, inLeft + (size - end));
    return ok && end == size;
}

void Converter::reset() {
    iconv(static_cast<iconv_t>(m_state), nullptr, nullptr, nullptr, nullptr);
}

} // namespace veltrum::codec
