// The verdict while typing: what a solve would say about the problem memo as it stands, shown
// in a status bar at the bottom of the main window.
//
// Every edit of the memo cancels the count in flight; after a short pause the memo's lines are
// read on the GUI thread exactly as the solve reads them (displayed lines, code page 932) and
// counted on a worker thread up to `countCap` solutions. Each edit raises a generation number,
// and a result is shown only when it carries the current one, so a verdict for an older text
// never appears. A checkable menu item turns the verdict on and off; its state is kept in the
// application's settings and is on the first time.
#pragma once

#include "solver/engine.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMainWindow;
class QPlainTextEdit;
class QStatusBar;

namespace veltrum {

class ElidedLabel;
class VerdictWorker;
class WindowOperations;

// Solutions are counted up to this many; more show as "10000個以上".
inline constexpr std::int64_t verdictCountCap = 10'000;

// The verdict on a count made with the limit `cap`: 解なし, 一意解, 複数解 (N個), 複数解
// (N個以上) when the cap was reached, or the reader's message.
QString verdictText(const CountResult& result, std::int64_t cap = verdictCountCap);

class LiveVerdict : public QObject {
    Q_OBJECT
public:
    // The pause after an edit before the count starts: long enough to take a burst of edits
    // (a paste, a held key) as one, short enough that the verdict follows the last keystroke
    // at once.
    static constexpr int pauseMilliseconds = 15;
    // A count still running this long after it started shows that it is running.
    static constexpr int busyMilliseconds = 300;

    // Reads the problem memo through `operations` and watches `problemMemo` for edits; adds a
    // status bar to `window`, which must be of fixed size: it grows by the bar's height.
    LiveVerdict(QMainWindow& window, const WindowOperations& operations,
                QPlainTextEdit& problemMemo);
    ~LiveVerdict() override;

    // The checkable menu item that turns the verdict on and off.
    QAction* toggleAction() const { return m_toggle; }
    bool isOn() const;
    // The verdict shown, whole however much of it the bar holds ("" while off, or for a memo
    // without text).
    QString verdict() const;

signals:
    // A new verdict is on screen (for measuring the time from an edit to it).
    void verdictShown(const QString& text);

private:
    void turn(bool on);
    void memoEdited();
    void startCount();
    void takeResult(std::uint64_t generation, const CountResult& result);
    void show(const QString& text);
    void showBar(bool shown);

    QMainWindow& m_window;
    const WindowOperations& m_operations;
    QPlainTextEdit& m_memo;
    QStatusBar* m_bar = nullptr;
    ElidedLabel* m_label = nullptr;
    QAction* m_toggle = nullptr;
    QTimer m_pause;
    QTimer m_busy;
    std::uint64_t m_generation = 0; // raised by every edit; a result must carry the current one
    std::unique_ptr<VerdictWorker> m_worker; // last: its thread ends before the rest goes
};

} // namespace veltrum
