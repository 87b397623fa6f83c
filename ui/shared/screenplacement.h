// Where a top-level window opens: wholly on its screen's available area, at its own place when
// it fits there, else centred.
//
// The window manager's frame is not known before a window is first shown, and differs from one
// window manager to the next. So a window is placed as it is shown, with the frame of a window
// already on screen (or none), and once more when it is exposed and its frame is known, should
// the guess have left part of it off the area.
#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

namespace veltrum {

// The frame's place in `available`: `frame` itself when it lies wholly inside, else centred;
// a frame wider or higher than the area keeps its top or left edge (the title bar) on it.
QRect placedFrame(const QRect& frame, const QRect& available);

// Keeps `window` on screen each time it is shown: its frame's top left at `home` when the
// window fits there; without a home, centred the first time and afterwards where it was left,
// when it fits there; centred otherwise. A resizable window larger than the area is made
// smaller.
void keepOnScreen(QWidget& window, std::optional<QPoint> home = std::nullopt);

} // namespace veltrum
