#include "cp932utf8.h"

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <iconv.h>
#include <new>
#include <optional>
#include <stdexcept>

namespace veltrum {
namespace {

// One iconv descriptor per call keeps the functions reentrant; opening costs microseconds.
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

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(openIconv(to, from)) {}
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

bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Which single bytes and which lead and trail byte pairs decode, asked of iconv once.
class DecodableCodes {
public:
    DecodableCodes() {
        Iconv iconv("UTF-8", "CP932");
        std::string ignored;
        for (unsigned first = 0; first < 256; ++first) {
            const char one[] = {static_cast<char>(first)};
            std::string_view single(one, 1);
            if (!isLeadByte(static_cast<unsigned char>(first))) {
                m_decodes[first << 8] = iconv.convert(single, ignored);
                continue;
            }
            for (unsigned second = 0; second < 256; ++second) {
                const char two[] = {static_cast<char>(first), static_cast<char>(second)};
                std::string_view pair(two, 2);
                m_decodes[(first << 8) | second] = iconv.convert(pair, ignored);
                ignored.clear();
            }
        }
    }
    // The code of a single byte is the byte times 256.
    bool decodes(unsigned code) const { return m_decodes[code]; }

private:
    std::bitset<65536> m_decodes;
};

// Decodes with `iconv`, opening it at the first byte that is not ASCII.
std::string decodeWith(std::optional<Iconv>& iconv, std::string_view cp932) {
    std::string utf8;
    utf8.reserve(cp932.size() + cp932.size() / 2);
    while (!cp932.empty()) {
        // ASCII is the same in both (0x5C and 0x7E included, in code page 932): copied as a
        // block. Most of a report is ASCII, so iconv sees only the few runs of other bytes.
        const auto ascii = std::find_if(cp932.begin(), cp932.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x80;
        });
        utf8.append(cp932.begin(), ascii);
        cp932.remove_prefix(static_cast<std::size_t>(ascii - cp932.begin()));
        if (cp932.empty()) {
            break;
        }
        // The run of characters up to the next ASCII character; a trail byte may be ASCII.
        std::size_t run = 0;
        while (run < cp932.size() && static_cast<unsigned char>(cp932[run]) >= 0x80) {
            run += isLeadByte(static_cast<unsigned char>(cp932[run])) ? 2 : 1;
        }
        run = std::min(run, cp932.size());
        if (!iconv) {
            iconv.emplace("UTF-8", "CP932");
        }
        std::string_view piece = cp932.substr(0, run);
        cp932.remove_prefix(run);
        while (!iconv->convert(piece, utf8)) {
            // A lead byte takes its trail byte with it: one character that is not there, not
            // a stray one after it.
            utf8 += replacementCharacter;
            const bool pair = piece.size() >= 2 &&
                              isLeadByte(static_cast<unsigned char>(piece[0])) &&
                              isTrailByte(static_cast<unsigned char>(piece[1]));
            piece.remove_prefix(pair ? 2 : 1);
        }
    }
    return utf8;
}

} // namespace

bool decodesAsCp932(std::string_view cp932) {
    if (std::all_of(cp932.begin(), cp932.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return true; // without building the table: ASCII always decodes
    }
    static const DecodableCodes codes;
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        if (byte < 0x80) {
            continue;
        }
        if (!isLeadByte(byte)) {
            if (!codes.decodes(unsigned{byte} << 8)) {
                return false;
            }
            continue;
        }
        if (i + 1 == cp932.size() ||
            !codes.decodes((unsigned{byte} << 8) | static_cast<unsigned char>(cp932[i + 1]))) {
            return false;
        }
        ++i;
    }
    return true;
}

std::string decodeCp932(std::string_view cp932) {
    std::optional<Iconv> iconv;
    return decodeWith(iconv, cp932);
}

Cp932Decoder::Cp932Decoder() : m_cd(new std::optional<Iconv>(std::in_place, "UTF-8", "CP932")) {}

Cp932Decoder::~Cp932Decoder() {
    delete static_cast<std::optional<Iconv>*>(m_cd);
}

std::string Cp932Decoder::decode(std::string_view cp932) {
    return decodeWith(*static_cast<std::optional<Iconv>*>(m_cd), cp932);
}

Cp932Encoder::Cp932Encoder() : m_cd(openIconv("CP932", "UTF-8")) {}

Cp932Encoder::~Cp932Encoder() {
    iconv_close(static_cast<iconv_t>(m_cd));
}

std::size_t Cp932Encoder::encode(std::string_view utf8, std::string& out) {
    char* inPtr = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result =
            iconv(static_cast<iconv_t>(m_cd), &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            break;
        }
    }
    return utf8.size() - inLeft;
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
