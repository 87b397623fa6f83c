// Messages that only the window shows (the core's fixed texts are in text/messages.h).
#pragma once

#include <QString>

namespace veltrum::uitext {

// The refusal of a character that code page 932 lacks; %1 is the character, %2 its code point.
inline QString unmappableCharacter(const QString& character, const QString& codePoint) {
    return QStringLiteral("「%1」（%2）はシフトJIS（コードページ932）で表せない文字です。"
                          "この文字を消すか、別の文字に置き換えてください。")
        .arg(character, codePoint);
}

// A paste or drop longer than a memo takes at once, %1 characters.
inline QString insertTooLong(int limit) {
    return QStringLiteral("貼り付ける文字が多すぎます。一度に %1 文字までです。"
                          "短く分けて貼り付けてください。")
        .arg(limit);
}

// The help page is missing at its installed path %1.
inline QString helpMissing(const QString& path) {
    return QStringLiteral("ヘルプファイルが見つかりません。\n%1").arg(path);
}

// Before writing over the file named %1 (its name without the folder).
inline QString replaceFileQuestion(const QString& fileName) {
    return QStringLiteral("「%1」はすでにあります。\n置き換えますか？").arg(fileName);
}

// Before saving the report of a solve whose problem has been edited since.
inline QString reportEditedProblemQuestion() {
    return QStringLiteral("問題が、最後に解いた後で書き換えられています。\n"
                          "結果には書き換える前の問題の解が入ります。\n"
                          "このまま結果を保存しますか？");
}

// The maker's notice in the about box.
inline QString copyright() {
    return QStringLiteral("Copyright (C) 2026 Veltrum developers");
}

} // namespace veltrum::uitext
