#include "framedbox.h"

#include <QFontMetrics>
#include <QPainter>

namespace veltrum {
namespace {

constexpr int titleLeft = 6;    // from the box's left edge to the title's background
constexpr int titlePadding = 2; // background on either side of the title's text
constexpr qreal cornerRadius = 2;

// Fusion's group box shades over a window colour of 239: outline 215, inner line 232, fill 236.
constexpr int outlineDarkness = 111;
constexpr int innerLineDarkness = 103;
constexpr int fillDarkness = 101;

} // namespace

FramedBox::FramedBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect FramedBox::outline() const {
    QRect frame = rect();
    if (!title().isEmpty()) {
        frame.setTop(QFontMetrics(font()).height() / 2);
    }
    return frame;
}

QRect FramedBox::titleBand() const {
    if (title().isEmpty()) {
        return {};
    }
    const QFontMetrics metrics(font());
    return {titleLeft, 0, metrics.horizontalAdvance(title()) + 2 * titlePadding, metrics.height()};
}

void FramedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor window = palette().color(QPalette::Window);

    // Pens of one pixel centred half a pixel in, so that each line covers whole pixels.
    const QRectF frame = QRectF(outline()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(window.darker(outlineDarkness));
    painter.setBrush(window.darker(fillDarkness));
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
    painter.setPen(window.darker(innerLineDarkness));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);

    const QRect band = titleBand();
    if (band.isEmpty()) {
        return;
    }
    painter.fillRect(band, window);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(band, Qt::AlignCenter, title());
}

} // namespace veltrum
