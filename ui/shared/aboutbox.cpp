/*
 * Builds a fixed-size dialog whose children sit at absolute pixel positions, with no layout to
 * move them. The constructor creates the panel with its picture and labels, then the OK button
 * below it, and calls FormCreate last, because that fills in the version label, which must exist
 * by then. Each showing moves the dialog to the middle of its screen before the base class handles
 * the event.
 */
#include "aboutbox.h"

#include "fonts.h"
#include "text/messages.h"
#include "uitext.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace veltrum {
namespace {

// The label is sized once, to the text passed here. Whoever sets another text later must call
// adjustSize() again, as FormCreate does, or the new text is cut off at the old width.
QLabel* addLabel(QWidget* parent, const char* name, int left, int top, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFont(fonts::proportionalGothic(12));
    setFixedSize(298, 213);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(8, 8, 281, 161);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken); // a groove: outer lowered, inner raised

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(8, 8, 65, 57);
    // QIcon picks the picture drawn at twice the size (@2x) on a screen scaled 2x.
    const QIcon picture(QStringLiteral(":/veltrum/veltrum-about.png"));
    icon->setPixmap(picture.pixmap(QSize(61, 53), devicePixelRatioF()));
    // Stretches the picture, asked for at 61 by 53, over the label's 65 by 57.
    icon->setScaledContents(true);

    addLabel(panel, "ProductName", 88, 16, QString::fromUtf8(text::productName));
    m_version = addLabel(panel, "Version", 88, 40, {});
    addLabel(panel, "Copyright", 8, 80, uitext::copyright());
    QLabel* comments = addLabel(panel, "Comments", 8, 104, {});
    comments->setWordWrap(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(111, 180, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate();
}

void TAboutBox::FormCreate() {
    m_version->setText(QStringLiteral("version ") + QString::fromUtf8(text::version));
    m_version->adjustSize();
}

void TAboutBox::showEvent(QShowEvent* event) {
    // Centred on the screen, wherever the main window stands.
    if (const QScreen* shownOn = screen()) {
        // The frame rectangle is what gets centred, since move() places the frame's corner and not
        // that of the contents.
        QRect frame = frameGeometry();
        frame.moveCenter(shownOn->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace veltrum
