/*
 * An event filter, owned by the button it watches and deleted with it, turns a plain Return or
 * Enter press into a click.
 */
#include "enterkey.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

namespace veltrum {
namespace {

class EnterPresses : public QObject {
public:
    explicit EnterPresses(QAbstractButton* button) : QObject(button), m_button(button) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad's Enter arrives with KeypadModifier set, which must not count as a held
        // modifier.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (!enter || modifiers != Qt::NoModifier) {
            return false;
        }
        // A held key or a disabled button triggers nothing, yet the press is still consumed.
        if (!key->isAutoRepeat() && m_button->isEnabled()) {
            // Drawn pressed while its command runs, as a click leaves it.
            const QPointer<QAbstractButton> button = m_button;
            button->setDown(true);
            button->repaint();
            button->click();
            // The command may have deleted the button, and this filter with it.
            if (button) {
                button->setDown(false);
            }
        }
        return true;
    }

private:
    QAbstractButton* m_button;
};

} // namespace

void pressOnEnter(QAbstractButton* button) {
    button->installEventFilter(new EnterPresses(button));
}

} // namespace veltrum
