#pragma once

#include <functional>

#include <QPoint>
#include <QSize>

class QWidget;

namespace kov {

// Where a window's outer frame goes, given the frame's outer size.
using FramePlacer = std::function<QPoint(QSize sizeOuter)>;

// Puts the top-left of the window's outer frame where placer says, before
// the window is shown or while it is. A window manager draws the frame
// only once the window is mapped, so until then the size is the window's
// own (or the frame it wore at an earlier showing); as soon as the real
// frame is known the placer is asked again and the window follows, once.
// Without a window manager the frame is the window and nothing moves.
void PlaceFrame(QWidget& window, const FramePlacer& placer);

// Where a frame of sizeOuter goes to be centred on the window's frame, by
// integer division toward zero.
QPoint CentreOn(const QWidget& window, QSize sizeOuter);

// The frame's top-left at pt, whether or not the window exists on screen.
void MoveFrameTo(QWidget& window, QPoint pt);

} // namespace kov
