#include "phrasebreaks.h"

namespace veltrum {
namespace {

bool isJapanese(char16_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF01 && c <= 0xFFEF) || c == 0x2026; // … ends "探索中…"
}

// Letters and digits, which stay with the Japanese they touch ("12文字目", "U+1F600）").
bool isAsciiWord(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u'+';
}

bool joins(char16_t c) {
    return isJapanese(c) || isAsciiWord(c);
}

bool endsPhrase(char16_t c) {
    return QStringView(u"、。，．）」』】！？：").contains(QChar(c));
}

bool opensPhrase(char16_t c) {
    return QStringView(u"（「『【").contains(QChar(c));
}

// Particles after which a new phrase starts, when what follows is no kana of the same word.
bool isParticle(char16_t c) {
    return QStringView(u"はがをにでとのもへやか").contains(QChar(c));
}

bool isHiragana(char16_t c) {
    return c >= 0x3041 && c <= 0x309F;
}

bool closesBracket(char16_t c) {
    return QStringView(u"）」』】").contains(QChar(c));
}

bool mayBreakBetween(char16_t before, char16_t after) {
    if (endsPhrase(before)) {
        // A particle after a bracket belongs to it: "（＝）が".
        return !(closesBracket(before) && isHiragana(after));
    }
    if (opensPhrase(after)) {
        return true;
    }
    if (endsPhrase(after) || opensPhrase(before)) {
        return false;
    }
    return isParticle(before) && !isHiragana(after);
}

} // namespace

QString keepPhrasesWhole(const QString& text) {
    QString joined;
    joined.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (i > 0) {
            const char16_t before = text.at(i - 1).unicode();
            if (joins(before) && joins(c) && (isJapanese(before) || isJapanese(c)) &&
                !mayBreakBetween(before, c)) {
                joined += wordJoiner;
            }
        }
        joined += QChar(c);
    }
    return joined;
}

} // namespace veltrum
