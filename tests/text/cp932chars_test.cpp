#include "text/cp932chars.h"

#include "codec/cp932utf8.h"
#include "tests/support/sjis.h"

#include <gtest/gtest.h>

namespace veltrum {
namespace {

using testing::sjis;

TEST(Cp932, CountsDoubleByteCharactersOnceAndATrailingLeadByteAlone) {
    EXPECT_EQ(countChars(""), 0);
    EXPECT_EQ(countChars("SEND"), 4);
    EXPECT_EQ(countChars(sjis("Ａb１")), 3);
    EXPECT_EQ(countChars(sjis("あい") + "\x82"), 3);
}

// The engines' own table of codes that are characters says what the codec says, for every
// byte and every pair after a lead byte.
TEST(Cp932, CharacterCodesAreTheOnesTheCodecDecodes) {
    for (int byte = 0; byte < 256; ++byte) {
        if (!isLeadByte(static_cast<unsigned char>(byte))) {
            const std::string text(1, static_cast<char>(byte));
            EXPECT_EQ(isCp932Character(static_cast<unsigned char>(byte)), decodesAsCp932(text))
                << byte;
            continue;
        }
        EXPECT_FALSE(isCp932Character(static_cast<unsigned char>(byte))) << byte;
        for (int trail = 0; trail < 256; ++trail) {
            const std::string text{static_cast<char>(byte), static_cast<char>(trail)};
            EXPECT_EQ(isCp932Character(static_cast<unsigned char>(byte),
                                       static_cast<unsigned char>(trail)),
                      decodesAsCp932(text))
                << byte << " " << trail;
        }
    }
}

TEST(Cp932, WidenAsciiCoversTheWholeTable) {
    // Every ASCII byte 0x20 .. 0x7D must map to the code page 932 form of its full-width
    // character; the expected forms are spelled in Unicode and converted independently.
    const std::string ascii =
        " !\"#$%&'()*+,-./"
        "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}";
    const std::string wide = sjis("　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠"
                                  "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿‘"
                                  "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝");
    EXPECT_EQ(widenAscii(ascii), wide);
}

TEST(Cp932, WidenAsciiLeavesOtherBytesAndDoubleByteCharacters) {
    EXPECT_EQ(widenAscii("\t~\x7f\x80\xa0\xb1\xfd"), "\t~\x7f\x80\xa0\xb1\xfd");
    // The trail byte of a double-byte character may look like ASCII; it is not widened.
    EXPECT_EQ(widenAscii("\x83\x41"), "\x83\x41");
    EXPECT_EQ(widenAscii("A\x82"), "\x82\x60\x82");
}

TEST(Cp932, NarrowDigitsTurnsFullWidthDigitsAndSpaceIntoAscii) {
    EXPECT_EQ(narrowDigits(sjis("０１２３４５６７８９　Ａ①")), "0123456789 " + sjis("Ａ①"));
    EXPECT_EQ(narrowDigits("\x82"), "\x82");
}

TEST(Cp932, FullWidthSpaceBecomesTwoBlanksOnlyOnCharacterBoundaries) {
    EXPECT_EQ(fullWidthSpacesToBlanks(sjis("Ａ　Ｂ")), sjis("Ａ") + "  " + sjis("Ｂ"));
    // 0x81 0x40 straddling two characters is not a full-width space.
    EXPECT_EQ(fullWidthSpacesToBlanks("\x88\x81\x40"), "\x88\x81\x40");
}

} // namespace
} // namespace veltrum
