/*
 * Copies bytes, strings and memo text between JavaScript values and C++ strings. Memo text is
 * split at line feeds and encoded line by line. The first line that fails to encode ends the work,
 * and the helpers in the unnamed namespace then turn the refused character into a message and a
 * column.
 */
#include "jsvalues.h"

#include "codec/cp932utf8.h"

#include <cstdio>

namespace veltrum::web {

using emscripten::val;

std::string bytesOf(const val& array) {
    std::string bytes(array["length"].as<std::size_t>(), '\0');
    // The view aliases the string's own storage, so set() writes the array straight into it; the
    // string must already have its full length.
    val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())))
        .call<void>("set", array);
    return bytes;
}

val byteArray(std::string_view bytes) {
    const val view = val(emscripten::typed_memory_view(
        bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
    return val::global("Uint8Array").new_(view); // a copy: the view dies with wasm memory growth
}

val stringArray(const std::vector<std::string>& strings) {
    val array = val::array();
    for (const std::string& s : strings) {
        array.call<void>("push", s);
    }
    return array;
}

std::string toUtf8(std::string_view cp932) {
    return decodeCp932(cp932);
}

namespace {

// Needs one whole, non-empty character: the length picks the lead byte's mask, and each later byte
// adds six bits. CE A9 gives 0x0E, then 0x3A9.
unsigned codePointOf(std::string_view utf8) {
    const auto lead = static_cast<unsigned char>(utf8.front());
    unsigned cp = utf8.size() == 1   ? lead
                  : utf8.size() == 2 ? lead & 0x1Fu
                  : utf8.size() == 3 ? lead & 0x0Fu
                                     : lead & 0x07u;
    for (std::size_t i = 1; i < utf8.size(); ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
    }
    return cp;
}

// "「Ω」（U+03A9）はシフトJIS（コードページ932）で表せない文字です。…", the window's words.
std::string refusalMessage(std::string_view character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", codePointOf(character));
    return "「" + std::string(character) + "」（" + code +
           "）はシフトJIS（コードページ932）で表せない文字です。"
           "この文字を消すか、別の文字に置き換えてください。";
}

int utf16Column(std::string_view before) {
    int column = 1;
    for (const char c : before) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing, so "aあ" before the character gives column 3.
        if ((byte & 0xC0) != 0x80) {
            column += byte >= 0xF0 ? 2 : 1; // a character beyond the basic plane is two units
        }
    }
    return column;
}

} // namespace

MemoLines memoLines(std::string_view utf8) {
    MemoLines result;
    int number = 1;
    while (!utf8.empty()) {
        const std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        EncodeResult encoded = encodeCp932(line);
        if (!encoded.ok()) {
            const std::string& refused = *encoded.refused;
            result.refusal = refusalMessage(refused);
            result.refusedLine = number;
            result.refusedColumn = utf16Column(line.substr(0, line.find(refused)));
            // Drops the lines already converted, so a caller never gets part of a memo.
            result.lines.clear();
            return result;
        }
        result.lines.push_back(std::move(encoded.bytes));
        // Must precede remove_prefix: npos + 1 wraps to 0, which would repeat the last line
        // forever.
        if (end == std::string_view::npos) {
            break;
        }
        utf8.remove_prefix(end + 1);
        ++number;
    }
    return result;
}

} // namespace veltrum::web
