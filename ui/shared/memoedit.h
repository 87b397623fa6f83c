// A memo: a plain text box whose lines are the lines it displays.
//
// The text is kept the way a classic memo control keeps it: lines, each ended by a line break.
// Appending a line adds the line and its break, so an appended empty line is a line; the empty
// remainder after the last break (also what pressing Enter at the end leaves) is not counted.
// A memo that wraps counts each displayed piece of a wrapped line as a line of its own.
#pragma once

#include <QPlainTextEdit>

#include <vector>

namespace veltrum {

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    enum class Wrap { AtRightEdge, Never };

    MemoEdit(Wrap wrap, Qt::Alignment alignment, QWidget* parent = nullptr);

    // Replaces the whole text; the empty text empties the memo.
    void setText(const QString& text);
    // Makes `line` the new last line, followed by a line break.
    void appendLine(const QString& line);

    // Displayed lines, an empty last line not counted. Index from 0, below lineCount(). Not
    // const: a memo never shown is given its size first, so that it wraps as on screen.
    int lineCount();
    QString line(int index);

    // Scrolls back so that the first line is the top visible line.
    void scrollToTop();

    // The most characters one paste or drop may bring: laying out a longer text (a single
    // line of it above all) would keep the window from answering for seconds.
    static constexpr int maxInsertedCharacters = 20'000;

signals:
    // A paste or drop of more than maxInsertedCharacters was refused; the text is unchanged.
    void insertRefused(int limit);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;
    // Gives a widget that was never shown its size, so that its text wraps as it will on screen.
    void settleGeometry();

private:
    // One displayed line of a wrapping memo: a piece of a block of the document.
    struct LineSpan {
        int block;
        int start;
        int length;
    };

    const std::vector<LineSpan>& wrappedLines();

    Wrap m_wrap;
    std::vector<LineSpan> m_lines; // the wrapped lines, rebuilt when m_linesStale
    bool m_linesStale = true;
};

} // namespace veltrum
