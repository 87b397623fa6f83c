#include "cp932utf8.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace veltrum {
namespace {

// One iconv descriptor per call keeps the functions reentrant; opening costs microseconds.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts as much as it can; returns false at the first sequence it cannot convert,
    // leaving `in` at that sequence.
    bool convert(std::string_view& in, std::string& out) {
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char buffer[1024];
        bool ok = true;
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                ok = false;
                break;
            }
        }
        in = std::string_view(inPtr, inLeft);
        return ok;
    }

private:
    iconv_t m_cd;
};

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence that starts with b, or 1 for a stray byte.
std::size_t utf8SequenceLength(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) {
        return 4;
    }
    if (b >= 0xE0) {
        return b <= 0xEF ? 3 : 1;
    }
    if (b >= 0xC2) {
        return 2;
    }
    return 1;
}

} // namespace

std::string decodeCp932(std::string_view cp932) {
    Iconv iconv("UTF-8", "CP932");
    std::string utf8;
    utf8.reserve(cp932.size() * 3 / 2);
    while (!iconv.convert(cp932, utf8)) {
        utf8 += replacementCharacter;
        cp932.remove_prefix(1);
    }
    return utf8;
}

EncodeResult encodeCp932(std::string_view utf8) {
    Iconv iconv("CP932", "UTF-8");
    EncodeResult result;
    result.bytes.reserve(utf8.size());
    if (!iconv.convert(utf8, result.bytes)) {
        const std::size_t length =
            std::min(utf8SequenceLength(static_cast<unsigned char>(utf8.front())), utf8.size());
        result.refused = std::string(utf8.substr(0, length));
        result.bytes.clear();
    }
    return result;
}

} // namespace veltrum
