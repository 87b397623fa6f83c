// Character rules of code page 932 as the reader needs them.
//
// A lead byte (0x81 .. 0x9F, 0xE0 .. 0xFC) and the byte after it form one character; every
// other byte is a character by itself. No locale is consulted.
#pragma once

#include <string>
#include <string_view>

namespace veltrum {

constexpr bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Whether code page 932 has a character for the single byte, or for the lead byte and the
// byte after it: exactly the codes the codec decodes (user-defined ones included).
bool isCp932Character(unsigned char byte);
bool isCp932Character(unsigned char lead, unsigned char trail);

// Number of characters; a lead byte at the very end counts as one character.
int countChars(std::string_view text);

// Replaces every ASCII byte 0x20 .. 0x7D by its full-width double-byte form. Double-byte
// characters are copied unchanged, as is every other byte.
std::string widenAscii(std::string_view text);

// Replaces the full-width space by a blank and the full-width digits by ASCII digits.
std::string narrowDigits(std::string_view text);

// Replaces every full-width space by two blanks; byte positions do not shift.
std::string fullWidthSpacesToBlanks(std::string_view text);

} // namespace veltrum
