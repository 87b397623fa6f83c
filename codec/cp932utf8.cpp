#include "cp932utf8.h"

#include "converter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace veltrum {
namespace {

using codec::Converter;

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

} // namespace

// The UTF-8 form of every code page 932 character that is not ASCII, asked of the converter once:
// decoding is then a lookup a character, exactly as iconv decodes, where asking iconv for each
// run of non-ASCII characters would cost a call for every kanji heading of a report.
class Cp932DecodeTable {
public:
    Cp932DecodeTable() : m_end(rows * 256 + 1, 0) {
        Converter converter("UTF-8", "CP932");
        m_utf8.reserve(std::size_t{3} * 256 * 64);
        for (unsigned first = 0x80; first < 0x100; ++first) {
            const bool lead = isLeadByte(static_cast<unsigned char>(first));
            for (unsigned second = 0; second < (lead ? 256u : 1u); ++second) {
                const char bytes[] = {static_cast<char>(first), static_cast<char>(second)};
                std::string_view code(bytes, lead ? 2 : 1);
                const std::size_t before = m_utf8.size();
                if (!converter.convert(code, m_utf8)) {
                    m_utf8.resize(before); // does not decode: an empty entry
                }
                m_end[index(first, second) + 1] = static_cast<std::uint32_t>(m_utf8.size());
            }
            // A single byte's row has one entry; the rest of the row stays empty.
            for (unsigned second = lead ? 256u : 1u; second < 256; ++second) {
                m_end[index(first, second) + 1] = static_cast<std::uint32_t>(m_utf8.size());
            }
        }
    }

    // The UTF-8 form of a byte that is neither ASCII nor a lead byte; empty when it does not
    // decode.
    std::string_view single(unsigned char byte) const { return entry(byte, 0); }
    // The UTF-8 form of a lead byte and the byte after it; empty when they do not decode.
    std::string_view pair(unsigned char lead, unsigned char next) const {
        return entry(lead, next);
    }

private:
    static constexpr std::size_t rows = 0x80; // one a first byte from 0x80

    static std::size_t index(unsigned first, unsigned second) {
        return (first - 0x80) * 256 + second;
    }
    std::string_view entry(unsigned first, unsigned second) const {
        const std::size_t i = index(first, second);
        return std::string_view(m_utf8).substr(m_end[i], m_end[i + 1] - m_end[i]);
    }

    std::vector<std::uint32_t> m_end; // where each entry ends in m_utf8, after a leading 0
    std::string m_utf8;
};

namespace {

// Built at the first use, while it is needed; shared, since it never changes.
const Cp932DecodeTable& decodeTable() {
    static const Cp932DecodeTable table;
    return table;
}

bool isAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// Where the run of ASCII bytes from `from` ends, looked for eight bytes at a time: a report is
// mostly runs of some seventy ASCII bytes.
std::size_t endOfAscii(std::string_view text, std::size_t from) {
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    for (std::uint64_t eight = 0; from + 8 <= text.size(); from += 8) {
        std::memcpy(&eight, text.data() + from, 8);
        if ((eight & highBits) != 0) {
            break;
        }
    }
    while (from < text.size() && isAscii(text[from])) {
        ++from;
    }
    return from;
}

std::string decodeWith(const Cp932DecodeTable& table, std::string_view cp932) {
    std::string utf8;
    utf8.reserve(cp932.size() + cp932.size() / 2);
    std::size_t i = 0;
    while (i < cp932.size()) {
        // ASCII is the same in both (0x5C and 0x7E included, in code page 932): copied as a
        // block, since most of a report is ASCII.
        const std::size_t asciiEnd = endOfAscii(cp932, i);
        utf8.append(cp932.substr(i, asciiEnd - i));
        i = asciiEnd;
        if (i == cp932.size()) {
            break;
        }
        const auto byte = static_cast<unsigned char>(cp932[i]);
        if (!isLeadByte(byte)) {
            const std::string_view decoded = table.single(byte);
            utf8 += decoded.empty() ? replacementCharacter : decoded;
            ++i;
            continue;
        }
        if (i + 1 == cp932.size()) {
            utf8 += replacementCharacter; // a lead byte without its trail byte
            break;
        }
        const auto next = static_cast<unsigned char>(cp932[i + 1]);
        const std::string_view decoded = table.pair(byte, next);
        if (!decoded.empty()) {
            utf8 += decoded;
            i += 2;
            continue;
        }
        // A lead byte takes its trail byte with it: one character that is not there, not a
        // stray one after it.
        utf8 += replacementCharacter;
        i += isTrailByte(next) ? 2 : 1;
    }
    return utf8;
}

} // namespace

bool decodesAsCp932(std::string_view cp932) {
    if (std::all_of(cp932.begin(), cp932.end(), isAscii)) {
        return true; // without building the table: ASCII always decodes
    }
    const Cp932DecodeTable& table = decodeTable();
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        if (byte < 0x80) {
            continue;
        }
        if (!isLeadByte(byte)) {
            if (table.single(byte).empty()) {
                return false;
            }
            continue;
        }
        if (i + 1 == cp932.size() ||
            table.pair(byte, static_cast<unsigned char>(cp932[i + 1])).empty()) {
            return false;
        }
        ++i;
    }
    return true;
}

std::string decodeCp932(std::string_view cp932) {
    if (std::all_of(cp932.begin(), cp932.end(), isAscii)) {
        return std::string(cp932); // without building the table
    }
    return decodeWith(decodeTable(), cp932);
}

Cp932Decoder::Cp932Decoder() : m_table(decodeTable()) {}

std::string Cp932Decoder::decode(std::string_view cp932) {
    return decodeWith(m_table, cp932);
}

Cp932Encoder::Cp932Encoder() : m_converter(std::make_unique<Converter>("CP932", "UTF-8")) {}

Cp932Encoder::~Cp932Encoder() = default;

std::size_t Cp932Encoder::encode(std::string_view utf8, std::string& out) {
    std::string_view rest = utf8;
    m_converter->convert(rest, out);
    return utf8.size() - rest.size();
}

EncodeResult encodeCp932(std::string_view utf8) {
    Converter converter("CP932", "UTF-8");
    EncodeResult result;
    result.bytes.reserve(utf8.size());
    if (!converter.convert(utf8, result.bytes)) {
        const std::size_t length =
            std::min(utf8SequenceLength(static_cast<unsigned char>(utf8.front())), utf8.size());
        result.refused = std::string(utf8.substr(0, length));
        result.bytes.clear();
    }
    return result;
}

} // namespace veltrum
