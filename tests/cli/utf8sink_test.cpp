#include "cli/utf8sink.h"

#include "codec/cp932utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrum::cli {
namespace {

// However a text is cut into blocks, the sink gives what decoding it whole gives: a lead byte
// at the end of a block waits for its trail byte, including after a run of bytes that could
// each lead or trail.
TEST(Utf8Sink, GivesTheWholeTextsDecodingWhereverTheBlocksEnd) {
    const std::string texts[] = {
        "A\x89\xF0\r\n\x82\xA0\xB1Z",        // kanji, kana, half-width kana
        "\x81\x81\x81\x81\x81\x81",          // a run of lead bytes that pair up
        "\x81\x81\x81\x81\x81",              // ... and one too many at the end
        "x\x81\x0A\x81\x0A\x9F\xFC\xE0\x40", // lead bytes before a line feed
        "\xA0\x85\x40\xFD\x80\x82",          // bytes that do not decode
    };
    for (const std::string& text : texts) {
        const std::string expected = decodeCp932(text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            for (std::size_t second = cut; second <= text.size(); ++second) {
                StringSink out;
                Utf8Sink sink(out);
                ASSERT_TRUE(sink.write(std::string_view(text).substr(0, cut)));
                ASSERT_TRUE(sink.write(std::string_view(text).substr(cut, second - cut)));
                ASSERT_TRUE(sink.write(std::string_view(text).substr(second)));
                ASSERT_TRUE(sink.finish());
                EXPECT_EQ(out.text, expected) << "cut at " << cut << " and " << second;
            }
        }
    }
}

} // namespace
} // namespace veltrum::cli
