// The code page 932 tables of the table converter, made at build time by cp932tablegen from
// the system's iconv. 0xFFFF marks a code that does not decode.
#pragma once

#include <cstddef>
#include <cstdint>

namespace veltrum::codec::tables {

// The character of each byte that is not a lead byte (ASCII included).
extern const std::uint16_t singleByte[256];
// The character of each lead byte (0x81 .. 0x9F, then 0xE0 .. 0xFC) with each byte after it:
// entry (lead's place among the lead bytes) * 256 + second byte.
extern const std::uint16_t leadBytePairs[60 * 256];
// Every character iconv encodes, ascending, and its code (one byte below 0x100, else lead
// byte * 256 + second byte).
extern const std::uint16_t encodableCharacters[];
extern const std::uint16_t encodedCodes[];
extern const std::size_t encodableCount;
// The characters iconv drops without a trace when encoding (the tag characters); none when
// first > last.
extern const std::uint32_t droppedFirst;
extern const std::uint32_t droppedLast;

} // namespace veltrum::codec::tables
