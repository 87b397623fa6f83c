// The conversion of the WebAssembly build, whose C library has no code page 932: lookups in
// the tables cp932tablegen made from the system's iconv, between code page 932 and UTF-8
// only. Every answer is the one iconv gives, refusals and dropped characters included.
#include "converter.h"

#include "cp932tables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace veltrum::codec {
namespace {

enum class Direction { Decode, Encode };

// Marks a table entry with no character. U+FFFF is a Unicode noncharacter, so no real mapping
// needs that value.
constexpr std::uint16_t noCharacter = 0xFFFF;

// 0x80, 0xA0 and 0xFD to 0xFF fall outside both ranges, so decode looks them up as single bytes.
bool isLeadByte(unsigned byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Packs the two lead ranges into consecutive rows: 0x81 gives 0, 0x9F gives 30, 0xE0 gives 31 and
// 0xFC gives 59. Call it only after isLeadByte has accepted the byte.
unsigned leadPlace(unsigned lead) {
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
}

// Three bytes are enough because decode passes 16-bit values. 0x3042 becomes E3 81 82.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Stops at the first code without a character. `out` then keeps everything decoded before it and
// `in` begins at the offending byte, so true means that the whole input was consumed.
bool decode(std::string_view& in, std::string& out) {
    std::size_t i = 0;
    bool ok = true;
    while (i < in.size()) {
        const auto byte = static_cast<unsigned char>(in[i]);
        // This start value also covers a lead byte that ends the input: no lookup happens, the
        // call fails, and the byte stays in `in`.
        std::uint16_t cp = noCharacter;
        std::size_t length = 1;
        if (!isLeadByte(byte)) {
            cp = tables::singleByte[byte];
        } else if (i + 1 < in.size()) {
            // Each lead byte owns 256 entries, so no trail byte can leave its row. 82 A0 reads
            // entry 1 * 256 + 160 = 416.
            cp = tables::leadBytePairs[leadPlace(byte) * 256 +
                                       static_cast<unsigned char>(in[i + 1])];
            length = 2;
        }
        if (cp == noCharacter) {
            ok = false;
            break;
        }
        appendUtf8(out, cp);
        i += length;
    }
    in.remove_prefix(i);
    return ok;
}

// The character a well-formed UTF-8 sequence at the start of `in` stands for and its length;
// length 0 when the sequence is malformed or cut short.
std::pair<std::uint32_t, std::size_t> nextCharacter(std::string_view in) {
    // The mask undoes sign extension where char is signed. The first call reads b(0), so `in` must
    // not be empty.
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(in[i]) & 0xFF; };
    const std::uint32_t first = b(0);
    std::size_t length = 0;
    std::uint32_t cp = 0;
    std::uint32_t least = 0;
    if (first < 0x80) {
        return {first, 1};
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2, cp = first & 0x1F, least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, cp = first & 0x0F, least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, cp = first & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    // Must come before the loop, which reads continuation bytes without checking bounds.
    if (in.size() < length) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80) {
            return {0, 0};
        }
        cp = cp << 6 | (b(i) & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past Unicode's end: E0 80 80 yields 0, below
    // the least value of 0x800, and F4 90 80 80 yields 0x110000.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {0, 0};
    }
    return {cp, length};
}

// Follows the same contract as decode: on failure `in` starts at the refused sequence and `out`
// holds the codes before it.
bool encode(std::string_view& in, std::string& out) {
    const std::uint16_t* const begin = tables::encodableCharacters;
    const std::uint16_t* const end = begin + tables::encodableCount;
    std::size_t i = 0;
    bool ok = true;
    while (i < in.size()) {
        const auto [cp, length] = nextCharacter(in.substr(i));
        if (length == 0) {
            ok = false;
            break;
        }
        // Characters in this range are consumed without output and do not count as a failure.
        if (cp >= tables::droppedFirst && cp <= tables::droppedLast) {
            i += length;
            continue;
        }
        // The range test precedes the narrowing cast, or 0x13042 would be looked up as 0x3042. The
        // binary search needs the table in ascending order.
        const std::uint16_t* const found =
            cp > 0xFFFF ? end : std::lower_bound(begin, end, static_cast<std::uint16_t>(cp));
        if (found == end || *found != cp) {
            ok = false;
            break;
        }
        // The two tables run in parallel: a character's index is also its code's index.
        const std::uint16_t code = tables::encodedCodes[found - begin];
        if (code >= 0x100) {
            out += static_cast<char>(code >> 8);
        }
        out += static_cast<char>(code & 0xFF);
        i += length;
    }
    in.remove_prefix(i);
    return ok;
}

bool isName(const char* name, const char* expected) {
    return std::strcmp(name, expected) == 0;
}

} // namespace

// Names must match exactly, case included. m_state points at a static shared by all converters of
// that direction, so there is nothing to free, and a constructed converter has a direction.
Converter::Converter(const char* to, const char* from) {
    static Direction decodeDirection = Direction::Decode;
    static Direction encodeDirection = Direction::Encode;
    if (isName(to, "UTF-8") && isName(from, "CP932")) {
        m_state = &decodeDirection;
    } else if (isName(to, "CP932") && isName(from, "UTF-8")) {
        m_state = &encodeDirection;
    } else {
        throw std::runtime_error(std::string("no table converts ") + from + " to " + to);
    }
}

Converter::~Converter() = default;

bool Converter::convert(std::string_view& in, std::string& out) {
    return *static_cast<const Direction*>(m_state) == Direction::Decode ? decode(in, out)
                                                                        : encode(in, out);
}

// Nothing carries over between calls, since unconverted bytes stay in the caller's view.
void Converter::reset() {}

} // namespace veltrum::codec
