// Enter on a focused push button presses it, as Space does, the way desktop users expect.
//
// Outside a dialog Qt gives Enter to a push button only when it is a default button, and the
// window's buttons are not: the key would otherwise do nothing.
#pragma once

class QAbstractButton;

namespace veltrum {

// From now on Return and the keypad's Enter press `button` while it has the focus.
void pressOnEnter(QAbstractButton* button);

} // namespace veltrum
