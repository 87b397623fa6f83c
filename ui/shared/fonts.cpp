/*
 * Makes fonts from a family name and a pixel size, and registers the families Qt uses when those
 * names are not installed. Requests and substitutions share the same two constants, because
 * substitution goes by family name.
 */
#include "fonts.h"

namespace veltrum::fonts {
namespace {

const QString gothicFace = QStringLiteral("ＭＳ ゴシック");
const QString proportionalGothicFace = QStringLiteral("ＭＳ Ｐゴシック");

QFont face(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize); // the em height, without internal leading
    return font;
}

} // namespace

QFont gothic(int pixelSize) {
    return face(gothicFace, pixelSize);
}
QFont proportionalGothic(int pixelSize) {
    return face(proportionalGothicFace, pixelSize);
}

void installSubstitutes() {
    QFont::insertSubstitution(gothicFace, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(proportionalGothicFace, QStringLiteral("IPAPGothic"));
}

} // namespace veltrum::fonts
