// The table converter of the WebAssembly build, held to the system's iconv it was made from:
// every code page 932 code, every Unicode character and the malformed inputs must give the
// same bytes, the same refusals and stop at the same place.
#include "codec/converter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <string>
#include <string_view>

namespace {

// What one conversion did, in a form both converters can fill. Equality takes in all three
// members, so two converters that give the same text but stop at different places still count as
// different.
struct Outcome {
    bool ok;
    std::string out;
    std::size_t left; // input bytes not converted
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    os << (o.ok ? "ok" : "refused") << " left " << o.left << " out";
    // The loop variable is unsigned because a plain char may be signed: 0x82 would then widen to a
    // negative int and print as ffffff82.
    for (unsigned char c : o.out) {
        os << ' ' << std::hex << static_cast<int>(c) << std::dec;
    }
    return os;
}

// Opens a new descriptor for each call, so no state carries over from one text to the next. Empty
// input skips the loop and counts as converted.
Outcome viaIconv(const char* to, const char* from, std::string_view in) {
    const iconv_t cd = iconv_open(to, from);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::string out;
    bool ok = true;
    while (inLeft > 0) {
        char buffer[256];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Appended before the result is looked at, because iconv may have converted part of the
        // text before it stopped, and that part belongs to the outcome.
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG just means the buffer is full: iconv has moved inPtr and inLeft on, and the next
        // round goes on from there with an empty buffer. Another error ends the conversion with
        // the rest still counted in inLeft.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return {ok, out, inLeft};
}

Outcome viaTables(veltrum::codec::Converter& converter, std::string_view in) {
    std::string out;
    const bool ok = converter.convert(in, out);
    // The size of `in` after the call is taken as the unconverted rest, so convert has to shorten
    // the view as it reads.
    return {ok, out, in.size()};
}

// Takes a Unicode character, not a surrogate, and does not check for one. U+3042 falls in the
// three-byte branch: 3 gives E3, 1 gives 81 and 2 gives 82.
std::string utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
        s += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
        s += {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    return s;
}

TEST(TableConverter, DecodesEveryCodeAsIconvDoes) {
    // One converter serves the whole loop, refused codes included, so anything it kept from an
    // earlier text would show as a difference from iconv's fresh start.
    veltrum::codec::Converter tables("UTF-8", "CP932");
    for (unsigned first = 0; first < 256; ++first) {
        const std::string single(1, static_cast<char>(first));
        ASSERT_EQ(viaTables(tables, single), viaIconv("UTF-8", "CP932", single)) << first;
        for (unsigned second = 0; second < 256; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            ASSERT_EQ(viaTables(tables, pair), viaIconv("UTF-8", "CP932", pair))
                << first << ' ' << second;
        }
    }
}

TEST(TableConverter, EncodesEveryCharacterAsIconvDoes) {
    veltrum::codec::Converter tables("CP932", "UTF-8");
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are not characters and have no valid UTF-8 form.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        // The "a" shows whether conversion goes on past the character. If a three-byte character
        // is refused, both sides should have 4 bytes left.
        const std::string text = utf8Of(cp) + "a";
        ASSERT_EQ(viaTables(tables, text), viaIconv("CP932", "UTF-8", text))
            << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(TableConverter, StopsWhereIconvStopsOnMalformedText) {
    const std::string cases[] = {
        "\xC0\x80",
        "\xE0\x80\x80",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xE3\x81",
        "\x80",
        "\xFE",
        "ab\xE3\x81\x82\xF0\x9F\x98\x80z",
        "\xE3\x81\x82\xC2",
        "\xF0\x9F\x98",
        "\xF8\x88\x80\x80\x80",
    };
    veltrum::codec::Converter encoder("CP932", "UTF-8");
    for (const std::string& text : cases) {
        // EXPECT rather than ASSERT, so one differing case does not hide the ones after it.
        EXPECT_EQ(viaTables(encoder, text), viaIconv("CP932", "UTF-8", text)) << text;
    }
    const std::string cp932Cases[] = {"\x82\xA0\x82", "ab\x81", "\x82\xA0\x85\x40x", "\xA0\xFD"};
    veltrum::codec::Converter decoder("UTF-8", "CP932");
    for (const std::string& text : cp932Cases) {
        EXPECT_EQ(viaTables(decoder, text), viaIconv("UTF-8", "CP932", text)) << text;
    }
}

} // namespace
