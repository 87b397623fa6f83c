/*
 * Turns a button press into lines of explanation. ask either continues from the steps it holds,
 * joins a request already under way, or resets and starts a worker; the worker posts its result to
 * explained, which stores it and calls show. show appends steps from m_shown onwards and hands the
 * matching digit rows to m_showRows. All widgets and members are handled on the GUI thread, while
 * the worker works on its own copy of the lines and shares only the cancel flag.
 */
#include "hintpanel.h"

#include "deduction/explanationtext.h"
#include "ui/shared/fonts.h"
#include "ui/shared/textconversion.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace veltrum {

HintPanel::HintPanel(std::function<std::vector<std::string>()> problemLines,
                     std::function<void(const std::vector<std::string>&)> showRows, QWidget* parent)
    : QWidget(parent), m_problemLines(std::move(problemLines)), m_showRows(std::move(showRows)) {
    setObjectName(QStringLiteral("HintPanel"));
    m_hint = new QPushButton(QStringLiteral("ヒント"), this);
    m_hint->setObjectName(QStringLiteral("HintButton"));
    m_all = new QPushButton(QStringLiteral("解説"), this);
    m_all->setObjectName(QStringLiteral("ExplainButton"));
    for (QPushButton* button : {m_hint, m_all}) {
        button->setFont(fonts::gothic(12));
        button->setFixedSize(65, 33);
        button->setAutoDefault(false);
    }
    m_view = new QPlainTextEdit(this);
    m_view->setObjectName(QStringLiteral("HintView"));
    m_view->setReadOnly(true);
    m_view->setFont(fonts::gothic(13));
    // Tab skips the view, while a click still allows selecting and copying its text.
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->setFixedHeight(97);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(7);
    buttons->addWidget(m_hint);
    buttons->addWidget(m_all);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 14, 10);
    layout->setSpacing(16);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    connect(m_hint, &QPushButton::clicked, this, [this] { ask(Asked::Hint); });
    connect(m_all, &QPushButton::clicked, this, [this] { ask(Asked::All); });
}

HintPanel::~HintPanel() {
    stopWorker();
}

void HintPanel::stopWorker() {
    if (m_cancel) {
        *m_cancel = true;
    }
    // This blocks the GUI thread until the worker notices the flag. It cannot deadlock, because
    // the worker posts its result without waiting for it to be taken.
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void HintPanel::reset() {
    stopWorker();
    // A result posted just before the join may still sit in the event queue; the raised number
    // makes explained drop it.
    ++m_generation;
    m_explanation.reset();
    m_linesExplained.clear();
    m_shown = 0;
    m_endShown = false;
    m_view->clear();
}

void HintPanel::ask(Asked asked) {
    std::vector<std::string> lines = m_problemLines();
    // The same text goes on from the step reached, without a new computation.
    if (m_explanation && lines == m_linesExplained) {
        show(asked);
        return;
    }
    if (m_worker.joinable() && lines == m_linesAsked) {
        // A waiting request can only grow: asking for all steps replaces a waiting hint, but a
        // hint does not reduce a waiting request for all.
        m_waitingFor = asked == Asked::All ? Asked::All : m_waitingFor;
        return; // already being worked out
    }
    reset();
    m_waitingFor = asked;
    m_linesAsked = lines;
    m_view->setPlainText(QStringLiteral("考えています…"));
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    // Read after reset has raised it, so this request carries the current number.
    const std::uint64_t generation = m_generation;
    m_worker = std::thread([this, generation, lines = std::move(lines), cancel = m_cancel] {
        auto result = std::make_shared<deduction::Explanation>();
        try {
            *result = deduction::explainPuzzle(lines, deduction::ExplainOptions{cancel.get()});
        } catch (const std::bad_alloc&) {
            return; // no memory for the steps: nothing rather than half of them
        }
        if (!*cancel) {
            QMetaObject::invokeMethod(
                this, [this, generation, result] { explained(generation, result); },
                Qt::QueuedConnection);
        }
    });
}

void HintPanel::explained(std::uint64_t generation,
                          std::shared_ptr<deduction::Explanation> result) {
    if (generation != m_generation) {
        return; // for a text that has changed since
    }
    // The worker has posted its result and is ending, so this wait is short. It also leaves
    // m_worker not joinable, which ask takes as no request being under way.
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_view->clear();
    // A refused problem shows its message and stores no explanation, so the next press works it
    // out afresh.
    if (!result->accepted()) {
        appendLine(result->conversionError ? result->conversionError->readableMessage()
                                           : result->parseMessage);
        return;
    }
    m_explanation = std::move(result);
    m_linesExplained = m_linesAsked;
    show(m_waitingFor);
}

void HintPanel::show(Asked asked) {
    const deduction::Explanation& e = *m_explanation;
    // A hint aims one step further, and the answer follows only on a hint that finds no step left.
    // With 5 steps, the fifth hint has until = 5 and shows step 5; the sixth has until = 6, which
    // is above 5, and shows answer and grade. Asking for all shows both in the same call, and a
    // puzzle with 0 steps gives them on the first hint.
    const std::size_t until = asked == Asked::All ? e.steps.size() : m_shown + 1;
    while (m_shown < until && m_shown < e.steps.size()) {
        appendLine(deduction::stepLine(e, m_shown));
        ++m_shown;
    }
    if (m_shown == e.steps.size() && !m_endShown &&
        (asked == Asked::All || until > e.steps.size())) {
        appendLine(deduction::answerLine(e));
        appendLine(deduction::gradeLine(e));
        m_endShown = true;
    }
    // Done on each press, even when no line was added, so the digits shown always match m_shown.
    m_showRows(deduction::knownDigitRows(e, m_shown));
}

void HintPanel::appendLine(const std::string& cp932) {
    m_view->appendPlainText(fromCp932(cp932));
    // Keeps the newest line in sight.
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
}

} // namespace veltrum
