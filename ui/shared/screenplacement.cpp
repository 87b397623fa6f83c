/*
 * Moves a top-level window onto its screen through an event filter that the window owns. A show
 * event places it with a guessed frame and arms a flag; the next expose of the native window
 * clears the flag and checks the place against the actual frame. Both passes take their position
 * from the same rectangle rule, so a frame already inside the area stays put.
 */
#include "screenplacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace veltrum {
namespace {

// Centres `length` in [start, start + room); longer than the room, it starts at `start`.
int centredStart(int start, int room, int length) {
    return length >= room ? start : start + (room - length) / 2;
}

// The frame a window of this program already shows around its client area, or none.
QMargins knownFrame(const QWidget& besides) {
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown != &besides && shown->isVisible() && shown->windowHandle()) {
            const QMargins margins = shown->windowHandle()->frameMargins();
            if (!margins.isNull()) {
                return margins;
            }
        }
    }
    return {};
}

class ScreenKeeper : public QObject {
public:
    ScreenKeeper(QWidget& window, std::optional<QPoint> home)
        : QObject(&window), m_window(window), m_home(home) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Show) {
            watchExposure();
            placeAsShown();
        } else if (watched == m_window.windowHandle() && event->type() == QEvent::Expose &&
                   m_awaitingFrame && m_window.windowHandle()->isExposed()) {
            // Cleared first, so that later exposes don't move a window the user has since dragged
            // elsewhere.
            m_awaitingFrame = false;
            placeInFrame();
        }
        return false;
    }

private:
    void watchExposure() {
        QWindow* handle = m_window.windowHandle();
        // A widget may get a new native window, which needs the filter again; the same one is not
        // hooked twice.
        if (handle && handle != m_watchedHandle) {
            handle->installEventFilter(this);
            m_watchedHandle = handle;
        }
        m_awaitingFrame = true;
    }

    // With the frame guessed: at home, where the user left it, or the first time centred.
    void placeAsShown() {
        const QScreen* screen = m_window.screen();
        if (!screen) {
            return;
        }
        const QRect available = screen->availableGeometry();
        const QMargins frame = knownFrame(m_window);
        QSize client = m_window.size();
        if (m_window.minimumSize() != m_window.maximumSize()) {
            const QSize room = available.size().shrunkBy(frame);
            // The minimum is applied last and wins over the room: with 700 high free and a minimum
            // of 720, the height stays 720.
            client = client.boundedTo(room).expandedTo(m_window.minimumSize());
            m_window.resize(client);
        }
        QRect wanted(QPoint(), client.grownBy(frame));
        // A home counts at every show, even after the user has moved the window.
        if (m_home) {
            wanted.moveTopLeft(*m_home);
        } else if (m_shownBefore) {
            // move() on a top-level widget positions its frame, so the frame's corner is used, not
            // the client area's.
            wanted.moveTopLeft(m_window.frameGeometry().topLeft());
        } else {
            wanted.moveCenter(available.center());
        }
        m_shownBefore = true;
        m_window.move(placedFrame(wanted, available).topLeft());
    }

    // With the frame the window manager gave: moved only when part of it is off the area.
    void placeInFrame() {
        const QScreen* screen = m_window.screen();
        if (!screen) {
            return;
        }
        const QRect frame = m_window.frameGeometry();
        const QRect placed = placedFrame(frame, screen->availableGeometry());
        if (placed != frame) {
            m_window.move(placed.topLeft());
        }
    }

    QWidget& m_window;
    std::optional<QPoint> m_home;
    QWindow* m_watchedHandle = nullptr;
    bool m_awaitingFrame = false;
    bool m_shownBefore = false;
};

} // namespace

QRect placedFrame(const QRect& frame, const QRect& available) {
    if (available.contains(frame)) {
        return frame;
    }
    QRect placed = frame;
    // Both axes are centred even if only one overflows: 800 x 600 at (1500, 100) in a 1920 x 1040
    // area at the origin goes to (560, 220).
    placed.moveTopLeft(QPoint(centredStart(available.left(), available.width(), frame.width()),
                              centredStart(available.top(), available.height(), frame.height())));
    return placed;
}

void keepOnScreen(QWidget& window, std::optional<QPoint> home) {
    // Not leaked: the window is the filter's QObject parent and deletes it.
    new ScreenKeeper(window, home);
}

} // namespace veltrum
