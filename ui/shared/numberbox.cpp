#include "numberbox.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace veltrum {
namespace {

// Below this the digits stop being readable; 3,628,800 fits well above it.
constexpr int smallestPixelSize = 7;

} // namespace

NumberBox::NumberBox(QWidget* parent) : MemoEdit(Wrap::AtRightEdge, Qt::AlignRight, parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0); // no room for a margin around the digits
    connect(this, &QPlainTextEdit::textChanged, this, &NumberBox::fitText);
}

int NumberBox::shownPixelSize() const {
    return document()->defaultFont().pixelSize();
}

void NumberBox::changeEvent(QEvent* event) {
    MemoEdit::changeEvent(event); // a font change resets the document's font to the widget's
    if (event->type() == QEvent::FontChange) {
        fitText();
    }
}

void NumberBox::resizeEvent(QResizeEvent* event) {
    MemoEdit::resizeEvent(event);
    fitText();
}

void NumberBox::fitText() {
    if (m_fitting) {
        return;
    }
    m_fitting = true;
    const QFont own = font();
    QFont shown = own;
    for (int size = own.pixelSize(); size >= smallestPixelSize; --size) {
        shown.setPixelSize(size);
        document()->setDefaultFont(shown);
        if (everyLineFits()) {
            break;
        }
    }
    // Keep the baseline where the box's own font has it, level with the labels beside it.
    const qreal drop = QFontMetricsF(own).ascent() - QFontMetricsF(shown).ascent();
    setViewportMargins(0, static_cast<int>(std::floor(drop)), 0, 0);
    m_fitting = false;
}

bool NumberBox::everyLineFits() {
    settleGeometry();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        layout->ensureBlockLayout(block);
        if (block.layout()->lineCount() > 1) {
            return false;
        }
    }
    return true;
}

} // namespace veltrum
