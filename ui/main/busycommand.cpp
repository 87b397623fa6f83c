/*
 * Two scope guards built on Qt's stack of override cursors. BusyCommand pushes the wait cursor,
 * and at its end runs the event loop with an application-wide filter that swallows input, then
 * pops the cursor. UserTurn pushes an arrow on top for its own span, so it must be nested inside
 * and end first.
 */
#include "busycommand.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

namespace veltrum {
namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // A key can trigger a menu or button shortcut without arriving as a plain key press, so both
    // shortcut events are dropped as well.
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

class InputDropper : public QObject {
protected:
    // Returning true ends the event's delivery; paints, timers and queued calls pass.
    bool eventFilter(QObject*, QEvent* event) override { return isUserInput(event->type()); }
};

} // namespace

BusyCommand::BusyCommand() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCommand::~BusyCommand() {
    // Events other than input are handled here, so timers and queued slots may run inside this
    // destructor.
    InputDropper dropper;
    QCoreApplication::instance()->installEventFilter(&dropper);
    // Twice: the first pass may only turn the window system's queue into Qt's events.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&dropper);
    QGuiApplication::restoreOverrideCursor();
}

UserTurn::UserTurn() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

UserTurn::~UserTurn() {
    // Uncovers the wait cursor of the enclosing command.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace veltrum
