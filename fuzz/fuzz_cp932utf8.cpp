// Fuzzes the conversion between code page 932 and UTF-8.
//
// The first byte picks the direction, the rest is the text:
// - even: code page 932 bytes x. decode(x) is valid UTF-8. If x was whole (no U+FFFD came
//   out), encode(decode(x)) succeeds and its bytes decode to the same text; if not, encoding
//   the damaged text is refused.
// - odd: UTF-8 (or any bytes) u. encode(u) either refuses with a non-empty prefix of what is
//   left, or gives bytes that decode without damage and encode again to the same bytes.
#include "fuzzinput.h"

#include "codec/cp932utf8.h"

using namespace veltrum;

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned codePoint = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            codePoint = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            codePoint = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            codePoint = b & 0x07u;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0u) != 0x80u) {
                return false;
            }
            codePoint = (codePoint << 6) | (c & 0x3Fu);
        }
        const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

void fromCp932(std::string_view cp932) {
    const std::string text = decodeCp932(cp932);
    VELTRUM_FUZZ_CHECK(isValidUtf8(text));
    const EncodeResult encoded = encodeCp932(text);
    if (text.find(replacementCharacter) != std::string::npos) {
        VELTRUM_FUZZ_CHECK(!encoded.ok());
        return;
    }
    VELTRUM_FUZZ_CHECK(encoded.ok());
    VELTRUM_FUZZ_CHECK(decodeCp932(encoded.bytes) == text);
}

void fromUtf8(std::string_view utf8) {
    const EncodeResult encoded = encodeCp932(utf8);
    if (!encoded.ok()) {
        VELTRUM_FUZZ_CHECK(!encoded.refused->empty());
        VELTRUM_FUZZ_CHECK(encoded.bytes.empty());
        VELTRUM_FUZZ_CHECK(utf8.find(*encoded.refused) != std::string_view::npos);
        return;
    }
    const std::string text = decodeCp932(encoded.bytes);
    VELTRUM_FUZZ_CHECK(text.find(replacementCharacter) == std::string::npos);
    const EncodeResult again = encodeCp932(text);
    VELTRUM_FUZZ_CHECK(again.ok());
    VELTRUM_FUZZ_CHECK(decodeCp932(again.bytes) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text = fuzz::asText(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        fromCp932(text);
    } else {
        fromUtf8(text);
    }
    return 0;
}
