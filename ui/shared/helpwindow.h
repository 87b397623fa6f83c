// The help window: the program's own help page in a browser of its own.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace veltrum {

// The help page's installed path, fixed when the program is built.
QString installedHelpFile();

// Where a window of `size` (frame included) goes beside `owner` (its frame) on a screen whose
// free area is `available`: to the right of it, else to the left, top edges level; where
// neither side has room, against the screen edge on the roomier side. Always inside
// `available`, made smaller when it cannot fit.
QRect besideWindow(const QRect& owner, QSize size, const QRect& available);

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page at `path` (an existing HTML file) from its top. A window that was not
    // showing opens beside `owner`, not over it.
    void showPage(const QString& path, const QWidget* owner);

private:
    void placeBeside(const QWidget* owner);

    QTextBrowser* m_browser;
};

} // namespace veltrum
