// Writes the code page 932 tables of the WebAssembly build as C++ source, asking the system's
// iconv for every code: the table converter then gives exactly the bytes iconv gives natively.
//
//     cp932tablegen > cp932tables.cpp
//
// Stops with a message (exit status 1) when iconv lacks code page 932 or answers something
// the tables cannot hold: a code that decodes to more than one character or outside the
// basic plane, or a conversion iconv reports as approximate.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "cp932tablegen: %s\n", why.c_str());
    std::exit(1);
}

// The whole input converted to one output, or nothing.
bool convertAll(iconv_t cd, const std::string& in, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[16];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        return false;
    }
    if (result != 0) {
        fail("iconv converts " + std::to_string(in.size()) + " bytes only approximately");
    }
    out.assign(buffer, static_cast<std::size_t>(outPtr - buffer));
    return true;
}

std::string utf8Of(std::uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// The one basic-plane character of a UTF-8 text, or a failure.
std::uint32_t onlyCharacter(const std::string& utf8, unsigned code) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(utf8[i]) & 0xFF; };
    std::uint32_t cp = 0;
    if (utf8.size() == 1 && b(0) < 0x80) {
        cp = b(0);
    } else if (utf8.size() == 2 && (b(0) & 0xE0) == 0xC0) {
        cp = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    } else if (utf8.size() == 3 && (b(0) & 0xF0) == 0xE0) {
        cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", code);
        fail(std::string("code ") + hex + " decodes to more than one basic-plane character");
    }
    return cp;
}

bool isLeadByte(unsigned byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace

int main() {
    const iconv_t decoder = iconv_open("UTF-8", "CP932");
    const iconv_t encoder = iconv_open("CP932", "UTF-8");
    if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1)) {
        fail("iconv cannot convert code page 932");
    }
    std::string out;

    // Decoding: every byte that is not a lead byte, then every lead byte with every byte
    // after it; 0xFFFF where iconv refuses the code.
    std::vector<std::uint16_t> single(256, 0xFFFF);
    std::vector<std::uint16_t> pairs;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (!isLeadByte(byte) &&
            convertAll(decoder, std::string(1, static_cast<char>(byte)), out)) {
            single[byte] = static_cast<std::uint16_t>(onlyCharacter(out, byte));
        }
    }
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (!isLeadByte(lead)) {
            continue;
        }
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            pairs.push_back(convertAll(decoder, code, out)
                                ? static_cast<std::uint16_t>(onlyCharacter(out, lead << 8 | trail))
                                : 0xFFFF);
        }
    }

    // Encoding: every character iconv encodes, in order, with its code; none beyond the basic
    // plane may encode.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> encodable;
    std::vector<std::uint32_t> ignored;
    for (std::uint32_t cp = 0; cp < 0x110000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        if (!convertAll(encoder, utf8Of(cp), out)) {
            continue;
        }
        if (out.empty()) {
            ignored.push_back(cp); // iconv drops it without a trace: so do the tables
            continue;
        }
        if (cp > 0xFFFF || out.size() > 2) {
            fail("iconv encodes a character the tables cannot hold: " + std::to_string(cp) +
                 " -> " + std::to_string(out.size()));
        }
        const std::uint32_t code = out.size() == 1
                                       ? (static_cast<std::uint32_t>(out[0]) & 0xFF)
                                       : ((static_cast<std::uint32_t>(out[0]) & 0xFF) << 8 |
                                          (static_cast<std::uint32_t>(out[1]) & 0xFF));
        encodable.emplace_back(cp, code);
    }

    // iconv drops the tag characters: one run of them, kept as its ends.
    if (!ignored.empty() && ignored.back() - ignored.front() + 1 != ignored.size()) {
        fail("the characters iconv drops are not one run");
    }
    std::printf("// Made by cp932tablegen from the system's iconv; do not edit.\n"
                "#include \"codec/cp932tables.h\"\n\nnamespace veltrum::codec::tables {\n\n");
    const auto printArray = [](const char* name, const std::vector<std::uint16_t>& values) {
        std::printf("const std::uint16_t %s[%zu] = {", name, values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::printf("%s0x%X,", i % 12 == 0 ? "\n" : "", values[i]);
        }
        std::printf("\n};\n\n");
    };
    printArray("singleByte", single);
    printArray("leadBytePairs", pairs);
    std::vector<std::uint16_t> characters;
    std::vector<std::uint16_t> codes;
    for (const auto& [cp, code] : encodable) {
        characters.push_back(static_cast<std::uint16_t>(cp));
        codes.push_back(static_cast<std::uint16_t>(code));
    }
    printArray("encodableCharacters", characters);
    printArray("encodedCodes", codes);
    std::printf("const std::size_t encodableCount = %zu;\n", encodable.size());
    std::printf(
        "const std::uint32_t droppedFirst = 0x%X;\nconst std::uint32_t droppedLast = 0x%X;\n",
        ignored.empty() ? 1u : ignored.front(), ignored.empty() ? 0u : ignored.back());
    std::printf("\n} // namespace veltrum::codec::tables\n");
    iconv_close(decoder);
    iconv_close(encoder);
    return 0;
}
