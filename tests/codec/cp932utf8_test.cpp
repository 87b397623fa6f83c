#include "codec/cp932utf8.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <string>

namespace veltrum {
namespace {

TEST(Cp932Codec, RoundTripsJapaneseAndAscii) {
    const std::string utf8 = "SEND ＭＯＲＥ かな 漢字 ～ ￥ \\ ~";
    const EncodeResult encoded = encodeCp932(utf8);
    ASSERT_TRUE(encoded.ok());
    EXPECT_EQ(decodeCp932(encoded.bytes), utf8);
}

TEST(Cp932Codec, RefusesCharactersOutsideTheCodePageNamingThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"ABC😀DEF", "😀"},
        {"한국어", "한"},
        {"ok\xC3", "\xC3"}, // a truncated UTF-8 sequence
        {"\xFF", "\xFF"},
        // A Unicode tag character, which iconv itself passes over without a word.
        {"caf\xF3\xA0\x80\x81", "\xF3\xA0\x80\x81"},
    };
    for (const auto& [input, refused] : cases) {
        const EncodeResult encoded = encodeCp932(input);
        EXPECT_FALSE(encoded.ok()) << input;
        EXPECT_EQ(encoded.refused.value_or(""), refused);
    }
}

TEST(Cp932Codec, DecodesInvalidBytesAsReplacementCharacters) {
    EXPECT_EQ(decodeCp932("A\x82"), "A\xEF\xBF\xBD");
    EXPECT_EQ(decodeCp932("\xA0"
                          "B"),
              "\xEF\xBF\xBD"
              "B");
    // A lead byte takes its trail byte with it: one replacement, no stray "@" after it.
    EXPECT_EQ(decodeCp932("\x85\x40"
                          "A"),
              "\xEF\xBF\xBD"
              "A");
    EXPECT_EQ(decodeCp932("\x82\x0A"), "\xEF\xBF\xBD\n"); // a line feed is no trail byte
    // and the replacement character is refused on the way back
    EXPECT_FALSE(encodeCp932(decodeCp932("A\x82")).ok());
}

// iconv's own decoding of a short text, or nothing when it refuses any of it.
std::optional<std::string> iconvDecode(iconv_t cd, std::string_view cp932) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(cp932.data());
    std::size_t inLeft = cp932.size();
    char buffer[64];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(buffer, static_cast<std::size_t>(out - buffer));
}

// Every pair of bytes that starts outside ASCII (a lead byte and whatever follows it, or a
// single-byte character and the next byte), inside ASCII on both sides: decoded exactly as
// iconv decodes it, or, where iconv refuses it, shown as damaged and reported as such.
TEST(Cp932Codec, DecodesEveryCodeAsIconvDoes) {
    const iconv_t cd = iconv_open("UTF-8", "CP932");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    Cp932Decoder decoder;
    int decodable = 0;
    std::string all; // every decodable code, between ASCII runs of varied lengths
    std::string allExpected;
    for (unsigned first = 0x80; first < 0x100; ++first) {
        for (unsigned second = 0; second < 0x100; ++second) {
            const std::string code{static_cast<char>(first), static_cast<char>(second)};
            const std::string text = "A" + code + "Z";
            const std::optional<std::string> expected = iconvDecode(cd, text);
            SCOPED_TRACE(testing::Message() << std::hex << first << ' ' << second);
            if (expected) {
                ++decodable;
                EXPECT_EQ(decodeCp932(text), *expected);
                EXPECT_EQ(decoder.decode(text), *expected);
                EXPECT_TRUE(decodesAsCp932(text));
                const std::string ascii((first + second) % 19, '-');
                all += ascii + text;
                allExpected += ascii + *expected;
            } else {
                EXPECT_NE(decodeCp932(text).find("\xEF\xBF\xBD"), std::string::npos);
                EXPECT_FALSE(decodesAsCp932(text));
            }
        }
    }
    iconv_close(cd);
    EXPECT_EQ(decodeCp932(all), allExpected);
    EXPECT_GT(decodable, 10000); // iconv knew the code page: the loop compared something
}

} // namespace
} // namespace veltrum
