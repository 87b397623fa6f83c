// The help window: the program's own help page in a browser of its own.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace veltrum {

// The help page's installed path, fixed when the program is built.
QString installedHelpFile();

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page at `path` (an existing HTML file) from its top.
    void showPage(const QString& path);

private:
    QTextBrowser* m_browser;
};

} // namespace veltrum
