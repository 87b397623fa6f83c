#include "liveverdict.h"

#include "commands/memolines.h"
#include "ui/shared/elidedlabel.h"
#include "ui/shared/exceptionmessage.h"
#include "ui/shared/textconversion.h"
#include "verdictworker.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>

namespace veltrum {
namespace {

const QString settingsKey = QStringLiteral("view/liveVerdict");

} // namespace

QString verdictText(const CountResult& result, std::int64_t cap) {
    if (!result.parseMessage.empty()) {
        return fromCp932(result.parseMessage);
    }
    if (result.conversionError) {
        return exceptionMessage(std::make_exception_ptr(*result.conversionError));
    }
    if (result.count == 0) {
        return QStringLiteral("解なし");
    }
    if (result.count == 1 && !result.limitReached) {
        return QStringLiteral("一意解");
    }
    if (result.limitReached) {
        return QStringLiteral("複数解 (%1個以上)").arg(cap);
    }
    return QStringLiteral("複数解 (%1個)").arg(result.count);
}

LiveVerdict::LiveVerdict(QMainWindow& window, const WindowOperations& operations,
                         QPlainTextEdit& problemMemo)
    : QObject(&window), m_window(window), m_operations(operations), m_memo(problemMemo) {
    setObjectName(QStringLiteral("LiveVerdict"));

    m_bar = window.statusBar();
    m_bar->setObjectName(QStringLiteral("StatusBar1"));
    m_bar->setSizeGripEnabled(false); // the window is not resizable
    m_label = new ElidedLabel(m_bar); // a long message cut at the window's edge, whole on hover
    m_label->setObjectName(QStringLiteral("VerdictLabel"));
    m_bar->addWidget(m_label, 1);

    m_toggle = new QAction(QStringLiteral("入力中に判定(&L)"), this);
    m_toggle->setObjectName(QStringLiteral("LiveVerdict1"));
    m_toggle->setCheckable(true);

    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMilliseconds);
    m_busy.setSingleShot(true);
    m_busy.setInterval(busyMilliseconds);
    connect(&m_pause, &QTimer::timeout, this, &LiveVerdict::startCount);
    connect(&m_busy, &QTimer::timeout, this,
            [this] { m_label->setFullText(QStringLiteral("判定中…")); });

    // The worker hands its result to the GUI thread, where the generation is checked.
    m_worker = std::make_unique<VerdictWorker>(
        verdictCountCap, [this](std::uint64_t generation, const CountResult& result) {
            QMetaObject::invokeMethod(
                this, [this, generation, result] { takeResult(generation, result); },
                Qt::QueuedConnection);
        });

    const bool on = QSettings().value(settingsKey, true).toBool();
    m_toggle->setChecked(on);
    turn(on);

    connect(&m_memo, &QPlainTextEdit::textChanged, this, &LiveVerdict::memoEdited);
    connect(m_toggle, &QAction::toggled, this, [this](bool shown) {
        QSettings().setValue(settingsKey, shown);
        turn(shown);
    });
}

LiveVerdict::~LiveVerdict() {
    m_worker.reset(); // no result may arrive while the rest is taken down
}

bool LiveVerdict::isOn() const {
    return m_toggle->isChecked();
}

QString LiveVerdict::verdict() const {
    return isOn() ? m_label->fullText() : QString();
}

void LiveVerdict::turn(bool on) {
    ++m_generation;
    m_pause.stop();
    m_busy.stop();
    m_worker->cancel();
    m_label->setFullText({});
    showBar(on);
    if (on) {
        startCount();
    }
}

void LiveVerdict::memoEdited() {
    if (!isOn()) {
        return;
    }
    ++m_generation;
    m_worker->cancel();
    m_pause.start();
}

void LiveVerdict::startCount() {
    if (m_memo.document()->isEmpty()) {
        show(QString()); // nothing typed yet: nothing to judge
        return;
    }
    std::vector<std::string> lines;
    try {
        lines = readMemoLines(m_operations, Memo::Memo1);
    } catch (...) {
        // A character code page 932 lacks: the solve would refuse it with this message.
        show(exceptionMessage(std::current_exception()));
        return;
    }
    m_worker->post(m_generation, std::move(lines));
    m_busy.start();
}

void LiveVerdict::takeResult(std::uint64_t generation, const CountResult& result) {
    if (generation != m_generation || !isOn()) {
        return; // a verdict on a text that is no longer there
    }
    show(verdictText(result));
}

void LiveVerdict::show(const QString& text) {
    m_busy.stop();
    m_label->setFullText(text);
    emit verdictShown(text);
}

// The window keeps a fixed size: it grows or shrinks by the bar's height at its bottom edge,
// and every control above stays where it is.
void LiveVerdict::showBar(bool shown) {
    m_bar->setVisible(shown);
    if (QLayout* layout = m_window.layout()) {
        layout->invalidate();
        layout->activate();
    }
    m_window.setFixedSize(m_window.sizeHint());
}

} // namespace veltrum
