/*
 * Converts in both directions by way of UTF-8, which the codec uses on its Unicode side; a
 * character the encoder refuses comes back as UTF-8 and becomes the exception's message.
 */
#include "textconversion.h"

#include "codec/cp932utf8.h"
#include "uitext.h"

#include <QList>

namespace veltrum {
namespace {

std::string refusalMessage(const std::string& characterUtf8) {
    const QString character = QString::fromUtf8(characterUtf8);
    // UCS-4 joins surrogate pairs, so a character beyond U+FFFF gives one code point, as U+1F600.
    const QList<uint> codePoints = character.toUcs4();
    const uint codePoint = codePoints.isEmpty() ? 0xFFFDu : codePoints.front();
    // Padded to at least four hex digits: 0xE9 gives U+00E9.
    const QString code = QStringLiteral("U+%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper();
    return uitext::unmappableCharacter(character, code).toUtf8().toStdString();
}

} // namespace

UnmappableCharacterError::UnmappableCharacterError(const std::string& characterUtf8)
    : std::runtime_error(refusalMessage(characterUtf8)) {}

QString fromCp932(std::string_view cp932) {
    const std::string utf8 = decodeCp932(cp932);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toCp932(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    EncodeResult encoded = encodeCp932(std::string_view(utf8.constData(), utf8.size()));
    if (!encoded.ok()) {
        throw UnmappableCharacterError(*encoded.refused);
    }
    return std::move(encoded.bytes);
}

} // namespace veltrum
