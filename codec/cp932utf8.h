// Conversion between code page 932 bytes and UTF-8, the one place where the program's text
// meets Unicode. The window and the command-line tool both convert here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace veltrum {

namespace codec {
class Converter;
}
class Cp932DecodeTable;

// Code page 932 to UTF-8 with the decoding table built up front: a program that must be able
// to report a failure when memory has run out builds it while memory is plentiful.
class Cp932Decoder {
public:
    Cp932Decoder(); // throws std::bad_alloc, or std::runtime_error when iconv lacks code page 932
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    // As decodeCp932.
    std::string decode(std::string_view cp932);

private:
    const Cp932DecodeTable& m_table;
};

// Code page 932 to UTF-8. A byte sequence that is not code page 932 (a lead byte without its
// trail byte, an unassigned code) becomes U+FFFD, which encodeCp932 refuses again: a damaged
// text can be shown but never passes back as if it were whole.
std::string decodeCp932(std::string_view cp932);

// Whether every byte of the text decodes as code page 932: no lead byte without its trail
// byte, no unassigned code.
bool decodesAsCp932(std::string_view cp932);

struct EncodeResult {
    std::string bytes;                  // the code page 932 text; valid only when ok()
    std::optional<std::string> refused; // the first character (as UTF-8) code page 932 lacks
    bool ok() const { return !refused; }
};

// UTF-8 to code page 932 a piece at a time, with one converter for all the pieces.
class Cp932Encoder {
public:
    Cp932Encoder(); // throws std::bad_alloc, or std::runtime_error when iconv lacks code page 932
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    // Converts well-formed UTF-8 up to the first character code page 932 lacks, appending to
    // `out`; returns the number of bytes of `utf8` converted.
    std::size_t encode(std::string_view utf8, std::string& out);

private:
    std::unique_ptr<codec::Converter> m_converter;
};

// UTF-8 to code page 932. Never substitutes: the first character that code page 932 cannot
// hold, or a malformed UTF-8 sequence, is returned in `refused`.
EncodeResult encodeCp932(std::string_view utf8);

} // namespace veltrum
