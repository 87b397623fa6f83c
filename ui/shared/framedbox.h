// A group box whose outline lies exactly on its own rectangle, with its title (if any) on the
// top line, the one look of the window's two boxes.
//
// Styles draw a group box's outline below a band kept for a title, even when there is none
// (Fusion: 4 pixels below the rectangle and 1 pixel in from its left), and a titled box's
// outline below its whole title. In the window's small boxes of fixed place and size that
// moves the outline off the rectangle the box is laid out in, or leaves no room for its
// contents. This box draws what Fusion draws for a group box, a 1-pixel rounded outline with a
// faint inner line over a slightly darker fill, in shades of the palette's window colour, on
// its own rectangle; a title goes on the top line as a classic frame has it, over the window's
// background and in the box's own font.
#pragma once

#include <QGroupBox>

namespace veltrum {

class FramedBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FramedBox(const QString& title = {}, QWidget* parent = nullptr);

    // The outline's rectangle: the box's own, or from the middle of the title down.
    QRect outline() const;
    // Where the title is drawn, background included; empty without a title.
    QRect titleBand() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace veltrum
