/*
 * Shows a help page in a text browser inside a top-level window. showPage loads the page and, if
 * the window is hidden, has placeBeside choose its position before showing it; a window already on
 * screen stays where it is. The choice itself is made by besideWindow, which works on plain
 * rectangles with frames included, so placeBeside adds the frame's size before the call and takes
 * it off afterwards.
 */
#include "helpwindow.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace veltrum {

QString installedHelpFile() {
    return QStringLiteral(VELTRUM_HELP_FILE);
}

QRect besideWindow(const QRect& owner, QSize size, const QRect& available) {
    QRect placed(QPoint(), size.boundedTo(available.size()));
    // QRect's right() is the last column inside, so this counts the free columns exactly. On a
    // screen 0 to 1919 with an owner from 100 to 899, 1020 are free, and a window 640 wide goes at
    // 900.
    const int roomRight = available.right() - owner.right();
    const int roomLeft = owner.left() - available.left();
    if (roomRight >= placed.width()) {
        placed.moveLeft(owner.right() + 1);
    } else if (roomLeft >= placed.width()) {
        placed.moveRight(owner.left() - 1);
    } else if (roomRight >= roomLeft) {
        placed.moveRight(available.right());
    } else {
        placed.moveLeft(available.left());
    }
    // The highest top that still fits is 480 for a height of 600 on a screen ending at 1079. The
    // size was bounded above, so the upper limit cannot fall below the lower one.
    placed.moveTop(
        std::clamp(owner.top(), available.top(), available.bottom() - placed.height() + 1));
    return placed;
}

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Veltrum ヘルプ"));
    resize(640, 600);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("HelpClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
}

void HelpWindow::showPage(const QString& path, const QWidget* owner) {
    m_browser->setSource(QUrl::fromLocalFile(path));
    if (!isVisible() && owner) {
        placeBeside(owner);
    }
    show();
    raise();
    activateWindow();
}

// The window manager's frame is not known before the window is shown: take the owner's.
void HelpWindow::placeBeside(const QWidget* owner) {
    const QScreen* screen = owner->screen();
    if (!screen) {
        return;
    }
    const QRect ownerFrame = owner->frameGeometry();
    const QSize frameExtra = ownerFrame.size() - owner->geometry().size();
    const QRect placed = besideWindow(ownerFrame, size() + frameExtra, screen->availableGeometry());
    resize(placed.size() - frameExtra);
    move(placed.topLeft());
}

} // namespace veltrum
