// The maker's fixed texts, as code page 932 bytes (the readable form beside each).
#pragma once

#include <array>
#include <string_view>

namespace veltrum::maker::text {

// Signs and marks of the printed layouts.
inline constexpr std::string_view timesSign = "\x81\x7e";             // ×
inline constexpr std::string_view divideSign = "\x81\x80";            // ÷
inline constexpr std::string_view plusWide = "\x81\x7b";              // ＋
inline constexpr std::string_view minusWide = "\x81\x7c";             // －
inline constexpr std::string_view minusSign = "\x81\x7c";             // −
inline constexpr std::string_view asteriskWide = "\x81\x96";          // ＊
inline constexpr std::string_view slashWide = "\x81\x5e";             // ／
inline constexpr std::string_view closeBracket = "\x81\x6a";          // ）
inline constexpr std::string_view wideSpace = "\x81\x40";             // 　
inline constexpr std::string_view ruleChar = "\x84\x9f";              // ─
inline constexpr std::string_view hiddenCell = "\x81\xa0";            // □
inline constexpr std::string_view remainderWord = "\x97\x5d\x82\xe8"; // 余り
// Why a request cannot be made.
inline constexpr std::string_view addendsOutOfRange =
    "\x91\xab\x82\xb7\x90\x94\x82\xcc\x8c\xc2\x90\x94\x82\xcd\x82\x51\x82\xa9\x82\xe7\x82\x55\x82"
    "\xdc\x82\xc5\x82\xc5\x82\xb7\x81\x42"; // 足す数の個数は２から６までです。
inline constexpr std::string_view digitsOutOfRange =
    "\x8c\x85\x90\x94\x82\xaa\x94\xcd\x88\xcd\x8a\x4f\x82\xc5\x82"
    "\xb7\x81\x42"; // 桁数が範囲外です。
inline constexpr std::string_view numberTooLong =
    "\x90\x94\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81\x69\x82\x50\x82\x57\x8c\x85\x82"
    "\xdc\x82\xc5\x81\x6a\x81\x42"; // 数が長すぎます（１８桁まで）。
inline constexpr std::string_view notAComputation =
    "\x8c\x76\x8e\x5a\x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x81\x69"
    "\x97\xe1: 123 \x81\x7e 45\x81\x41\x31\x32\x31\x32\x38\x33\x31\x36 \x81\x80 "
    "124\x81\x6a\x81\x42"; // 計算として読めません（例: 123 × 45、12128316 ÷ 124）。
inline constexpr std::string_view negativeDifference =
    "\x88\xf8\x82\xad\x90\x94\x82\xaa\x88\xf8\x82\xa9\x82\xea\x82\xe9\x90\x94"
    "\x82\xe6\x82\xe8\x91\xe5\x82\xab\x82\xad\x82\xc8\x82\xc1\x82\xc4\x82\xa2"
    "\x82\xdc\x82\xb7\x81\x42"; // 引く数が引かれる数より大きくなっています。
inline constexpr std::string_view divisionByZero =
    "\x82\x4f\x82\xc5\x82\xcd\x8a\x84\x82\xea\x82\xdc\x82\xb9\x82\xf1"
    "\x81\x42"; // ０では割れません。

// ０ .. ９
inline constexpr std::array<std::string_view, 10> wideDigits = {
    "\x82O", "\x82P", "\x82Q", "\x82R", "\x82S", "\x82T", "\x82U", "\x82V", "\x82W", "\x82X"};

} // namespace veltrum::maker::text
