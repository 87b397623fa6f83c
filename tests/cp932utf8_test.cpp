#include "codec/cp932utf8.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace veltrum
