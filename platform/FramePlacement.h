#pragma once

#include <QRect>

class QWidget;

namespace platform {

// Places a top-level window so that the whole of it, title bar and borders included, lies in `area`: a form's
// left, top, width and height measure its frame, where Qt's geometry measures only the inside. The frame's size is
// known only once the window system has framed the window, which for a window shown maximized is when it is first
// brought back to the normal state: until the window is seen lying in the area in the normal state, it is placed
// again there. From then on a place the player gives it by moving or sizing it is kept.
void PlaceFrameIn(QWidget& window, const QRect& area);

}  // namespace platform
