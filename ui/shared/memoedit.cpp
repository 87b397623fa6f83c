#include "memoedit.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace veltrum {
namespace {

// Blocks holding text: the document always ends with a block, and an empty last block is the
// remainder after the last line break, not a line.
int textBlockCount(const QTextDocument& document) {
    const int blocks = document.blockCount();
    return document.lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

} // namespace

MemoEdit::MemoEdit(Wrap wrap, Qt::Alignment alignment, QWidget* parent)
    : QPlainTextEdit(parent), m_wrap(wrap) {
    setLineWrapMode(wrap == Wrap::AtRightEdge ? LineWrapMode::WidgetWidth : LineWrapMode::NoWrap);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_linesStale = true; });
}

void MemoEdit::setText(const QString& text) {
    setPlainText(text);
}

void MemoEdit::appendLine(const QString& line) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (document()->lastBlock().length() > 1) {
        cursor.insertText(QStringLiteral("\n")); // close the unfinished last line first
    }
    cursor.insertText(line + QLatin1Char('\n'));
    cursor.endEditBlock();
}

int MemoEdit::lineCount() {
    if (m_wrap == Wrap::Never) {
        return textBlockCount(*document());
    }
    return static_cast<int>(wrappedLines().size());
}

QString MemoEdit::line(int index) {
    if (m_wrap == Wrap::Never) {
        return document()->findBlockByNumber(index).text();
    }
    const LineSpan& span = wrappedLines().at(static_cast<std::size_t>(index));
    return document()->findBlockByNumber(span.block).text().mid(span.start, span.length);
}

void MemoEdit::scrollToTop() {
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void MemoEdit::insertFromMimeData(const QMimeData* source) {
    if (source->hasText() && source->text().size() > maxInsertedCharacters) {
        emit insertRefused(maxInsertedCharacters);
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void MemoEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    m_linesStale = true; // the wrap width follows the widget
}

const std::vector<MemoEdit::LineSpan>& MemoEdit::wrappedLines() {
    if (!m_linesStale) {
        return m_lines;
    }
    settleGeometry();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    m_lines.clear();
    const int blocks = textBlockCount(*document());
    QTextBlock block = document()->begin();
    for (int b = 0; b < blocks; ++b, block = block.next()) {
        layout->ensureBlockLayout(block);
        const QTextLayout* text = block.layout();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine piece = text->lineAt(i);
            m_lines.push_back({b, piece.textStart(), piece.textLength()});
        }
    }
    m_linesStale = false;
    return m_lines;
}

// A hidden widget gets its first resize event only when it is shown, and until then the
// document is laid out without the wrap width. Deliver that event now, as showing would.
void MemoEdit::settleGeometry() {
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent event(size(), QSize());
        QCoreApplication::sendEvent(this, &event);
        setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

} // namespace veltrum
