// A one-line number box (the solution number, the solution total): a memo that keeps what it
// shows on one line.
//
// The box is narrow, and a long number would otherwise wrap onto a second line that the box
// has no room to show, leaving a wrong number on screen. When the text does not fit at the
// box's own font, it is drawn in the largest smaller size that fits, down to a floor, on the
// same baseline; the widget's font stays as set. Text that fits is drawn exactly as before.
#pragma once

#include "memoedit.h"

namespace veltrum {

class NumberBox : public MemoEdit {
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr);

    // The size the text is drawn in now: font().pixelSize() unless it had to shrink.
    int shownPixelSize() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();
    bool everyLineFits();

    bool m_fitting = false; // guards against the relayout that fitText itself causes
};

} // namespace veltrum
