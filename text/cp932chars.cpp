/*
 * Walks code page 932 text from the front to count its characters and to convert between ASCII and
 * full-width forms. The functions step over a lead byte together with the byte after it, so a
 * trail byte that looks like ASCII or like another lead byte is not taken for a character of its
 * own. Widening reads a table built at compile time, while the other conversions compare byte
 * pairs directly. A lead byte at the very end has no partner and is kept as it is.
 */
#include "cp932chars.h"

#include <array>
#include <cstdint>

namespace veltrum {
namespace {

// Full-width forms of ASCII 0x20 .. 0x7D, as the two bytes packed high-low.
constexpr std::array<std::uint16_t, 0x7E - 0x20> makeFullWidthTable() {
    std::array<std::uint16_t, 0x7E - 0x20> table{};
    // Symbols have no rule of their own; digits and letters follow one rule each below.
    constexpr std::array<std::pair<char, std::uint16_t>, 32> symbols{{
        {' ', 0x8140},  {'!', 0x8149},  {'"', 0x8168}, {'#', 0x8194}, {'$', 0x8190}, {'%', 0x8193},
        {'&', 0x8195},  {'\'', 0x8166}, {'(', 0x8169}, {')', 0x816A}, {'*', 0x8196}, {'+', 0x817B},
        {',', 0x8143},  {'-', 0x817C},  {'.', 0x8144}, {'/', 0x815E}, {':', 0x8146}, {';', 0x8147},
        {'<', 0x8183},  {'=', 0x8181},  {'>', 0x8184}, {'?', 0x8148}, {'@', 0x8197}, {'[', 0x816D},
        {'\\', 0x818F}, {']', 0x816E},  {'^', 0x814F}, {'_', 0x8151}, {'`', 0x8165}, {'{', 0x816F},
        {'|', 0x8162},  {'}', 0x8170},
    }};
    for (auto [ascii, wide] : symbols) {
        table[static_cast<unsigned char>(ascii) - 0x20] = wide;
    }
    // The full-width digits are consecutive: '7' gets 0x824F + 7 = 0x8256.
    for (int d = 0; d < 10; ++d) {
        table['0' + d - 0x20] = static_cast<std::uint16_t>(0x824F + d);
    }
    // Capitals and small letters are two separate runs, so 'C' gets 0x8262 and 'c' 0x8283.
    // Together 32 symbols, 10 digits and 52 letters fill all 94 entries.
    for (int i = 0; i < 26; ++i) {
        table['A' + i - 0x20] = static_cast<std::uint16_t>(0x8260 + i);
        table['a' + i - 0x20] = static_cast<std::uint16_t>(0x8281 + i);
    }
    return table;
}

constexpr auto fullWidthTable = makeFullWidthTable();

// Where char is signed, a byte such as 0x81 would read as negative and never equal 0x81.
constexpr unsigned char byteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

} // namespace

int countChars(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        // 0x82 0x4F 0x31 counts as two characters, a step of 2 and then one of 1.
        i += (isLeadByte(byteAt(text, i)) && i + 1 < text.size()) ? 2 : 1;
    }
    return count;
}

std::string widenAscii(std::string_view text) {
    std::string wide;
    wide.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b = byteAt(text, i);
        if (isLeadByte(b)) {
            wide.push_back(static_cast<char>(b));
            // Without this exit the read of the trail byte would run past the end of the view.
            if (i + 1 == text.size()) {
                break;
            }
            wide.push_back(text[++i]);
        } else if (b >= 0x20 && b <= 0x7D) {
            std::uint16_t w = fullWidthTable[b - 0x20];
            // The high byte goes first: 'A' is 0x8260 and becomes 0x82 0x60.
            wide.push_back(static_cast<char>(w >> 8));
            wide.push_back(static_cast<char>(w & 0xFF));
        } else {
            wide.push_back(static_cast<char>(b));
        }
    }
    return wide;
}

std::string narrowDigits(std::string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b = byteAt(text, i);
        if (!isLeadByte(b) || i + 1 == text.size()) {
            narrow.push_back(static_cast<char>(b));
            continue;
        }
        unsigned char trail = byteAt(text, ++i);
        if (b == 0x81 && trail == 0x40) {
            narrow.push_back(' ');
        } else if (b == 0x82 && trail >= 0x4F && trail <= 0x58) {
            // Trail bytes 0x4F to 0x58 stand for 0 to 9, so 0x82 0x52 becomes '3'.
            narrow.push_back(static_cast<char>('0' + (trail - 0x4F)));
        } else {
            narrow.push_back(static_cast<char>(b));
            narrow.push_back(static_cast<char>(trail));
        }
    }
    return narrow;
}

std::string fullWidthSpacesToBlanks(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!isLeadByte(byteAt(out, i))) {
            continue;
        }
        if (i + 1 < out.size() && byteAt(out, i) == 0x81 && byteAt(out, i + 1) == 0x40) {
            out[i] = ' ';
            out[i + 1] = ' ';
        }
        // Skips the trail byte. In 0x83 0x81 0x40 the last two bytes look like a full-width space,
        // but 0x81 belongs to the character before it.
        ++i;
    }
    return out;
}

} // namespace veltrum
