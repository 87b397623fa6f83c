/*
 * Builds a dialog with a text browser above a close button, and loads a local page into it on
 * request. showPage can be called again while the window is open: it sets the source anew and
 * brings the same window forward.
 */
#include "helpwindow.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace veltrum {

QString installedHelpFile() {
    return QStringLiteral(VELTRUM_HELP_FILE);
}

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Veltrum ヘルプ"));
    resize(640, 600);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Web links open in the system's browser; without this the text browser would try to load them
    // itself.
    m_browser->setOpenExternalLinks(true);

    auto* buttons = new QDialogButtonBox(this);
    // RejectRole makes the button box emit rejected, which is connected to close below.
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("HelpClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
}

void HelpWindow::showPage(const QString& path) {
    m_browser->setSource(QUrl::fromLocalFile(path));
    show();
    // show does nothing for a window already visible, so raising and activating are what bring one
    // lying behind others to the front.
    raise();
    activateWindow();
}

} // namespace veltrum
