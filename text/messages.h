// The program's fixed texts, as code page 932 bytes.
//
// The core works on code page 932 throughout, so the texts are kept here as byte
// literals; the comment beside each gives it in readable form. The window, the
// command-line tool and the tests all take them from this one header.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrum::text {

// Reader verdicts, left in parseMessage.
inline constexpr std::string_view tooManyLetters = // 覆面が１０超。
    "\x95\xa2\x96\xca\x82\xaa\x82\x50\x82\x4f\x92\xb4\x81\x42";
inline constexpr std::string_view tooFewWords = // 問題行数が不足。
    "\x96\xe2\x91\xe8\x8d\x73\x90\x94\x82\xaa\x95\x73\x91\xab\x81\x42";
inline constexpr std::string_view tooManyLines = // 問題行数が１４超。
    "\x96\xe2\x91\xe8\x8d\x73\x90\x94\x82\xaa\x82\x50\x82\x53\x92\xb4\x81\x42";
inline constexpr std::string_view lineTooLong = // １行が３１バイト超。
    "\x82\x50\x8d\x73\x82\xaa\x82\x52\x82\x50\x83\x6f\x83\x43\x83\x67\x92\xb4\x81\x42";
inline constexpr std::string_view tooManyWords = // 単語数が１４超。
    "\x92\x50\x8c\xea\x90\x94\x82\xaa\x82\x50\x82\x53\x92\xb4\x81\x42";

// Tail of the conversion error "'%s' は整数ではありません", after the offending byte.
inline constexpr std::string_view notAnIntegerTail = // ' は整数ではありません
    "' \x82\xcd\x90\xae\x90\x94\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";

// Status lines of a solve.
inline constexpr std::string_view noSolution = // 解はありません。
    "\x89\xf0\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
inline constexpr std::string_view uniqueSolution = // 一意解です。
    "\x88\xea\x88\xd3\x89\xf0\x82\xc5\x82\xb7\x81\x42";
inline constexpr std::string_view manySolutionsTail = // 個の解があります。
    "\x8c\xc2\x82\xcc\x89\xf0\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42";
inline constexpr std::string_view outOfMemory = // メモリが足りないため、解の記録を中断しました。
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x81\x41"
    "\x89\xf0\x82\xcc\x8b\x4c\x98\x5e\x82\xf0\x92\x86\x92\x66\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81\x42";

// File messages.
inline constexpr std::string_view cannotOpenInput = // 入力ファイルを開けません
    "\x93\xfc\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xaf\x82\xdc\x82\xb9"
    "\x82\xf1";
inline constexpr std::string_view cannotReadInput = // 入力ファイルを読めません
    "\x93\xfc\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdf\x82\xdc\x82\xb9"
    "\x82\xf1";
inline constexpr std::string_view inputLineTooLong = // 入力ファイルの行が長すぎます
    "\x93\xfc\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x8d\x73\x82\xaa\x92\xb7\x82\xb7"
    "\x82\xac\x82\xdc\x82\xb7";
inline constexpr std::string_view cannotOpenOutput = // 出力ファイルが開けません
    "\x8f\x6f\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8a\x4a\x82\xaf\x82\xdc\x82\xb9"
    "\x82\xf1";
inline constexpr std::string_view cannotWriteOutput = // 出力ファイルに書けません
    "\x8f\x6f\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xc9\x8f\x91\x82\xaf\x82\xdc\x82\xb9"
    "\x82\xf1";

// More file messages, and the pieces that name a line: "入力ファイルの行が長すぎます (3 行目)",
// "保存できません: 注釈の 3 行目が 126 バイトを超えています".
inline constexpr std::string_view inputTooLarge = // 入力ファイルが大きすぎます
    "\x93\xfc\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x91\xe5\x82\xab\x82\xb7\x82\xac\x82"
    "\xdc\x82\xb7";
inline constexpr std::string_view
    undecodableBytes = // 入力ファイルにコードページ 932 として読めないバイトがあります
    "\x93\xfc\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xc9\x83\x52\x81\x5b\x83\x68\x83\x79\x81"
    "\x5b\x83\x57 932 "
    "\x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82\xdf\x82\xc8\x82\xa2\x83\x6f\x83\x43\x83\x67\x82\xaa\x82"
    "\xa0\x82\xe8\x82\xdc\x82\xb7";
inline constexpr std::string_view notUtf8 = // UTF-8 として正しくありません
    "UTF-8 "
    "\x82\xc6\x82\xb5\x82\xc4\x90\xb3\x82\xb5\x82\xad\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
inline constexpr std::string_view notEnoughMemory = // メモリが足りません。
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
inline constexpr std::string_view cannotSaveHead = // "保存できません: "
    "\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1: ";
inline constexpr std::string_view annotationLineHead = // "注釈の "
    "\x92\x8d\x8e\xdf\x82\xcc ";
inline constexpr std::string_view problemLineHead = // "問題の "
    "\x96\xe2\x91\xe8\x82\xcc ";
inline constexpr std::string_view lineTooLongToSaveTail = // " 行目が 126 バイトを超えています"
    " \x8d\x73\x96\xda\x82\xaa 126 "
    "\x83\x6f\x83\x43\x83\x67\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7";
inline constexpr std::string_view
    controlCharacterToSaveTail = // " 行目に読み込めない制御文字 (CR、LF か 0x1A) があります"
    " \x8d\x73\x96\xda\x82\xc9\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xc8\x82\xa2\x90\xa7\x8c\xe4\x95"
    "\xb6\x8e\x9a (CR\x81\x41LF \x82\xa9 0x1A) \x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7";
inline constexpr std::string_view fileTooLarge = // ファイルが大きすぎます
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xdc\x82\xb7";
inline constexpr std::string_view lineNumberTail = // " 行目)"
    " \x8d\x73\x96\xda)";
inline constexpr std::string_view bytesLimitTail = // " バイトまで)"
    " \x83\x6f\x83\x43\x83\x67\x82\xdc\x82\xc5)";

// The text followed by " (n 行目)".
inline std::string withLineNumber(std::string_view text, std::size_t line) {
    return std::string(text) + " (" + std::to_string(line) + std::string(lineNumberTail);
}

// Report headings.
inline constexpr std::string_view problemHeading = "<"
                                                   "\x96\xe2\x91\xe8"
                                                   ">"; // <問題>
inline constexpr std::string_view solutionHeadingHead = "<"
                                                        "\x89\xf0"
                                                        ": "; // <解:

inline constexpr std::string_view version = "0.41";
inline constexpr std::string_view productName = "Veltrum";

} // namespace veltrum::text
