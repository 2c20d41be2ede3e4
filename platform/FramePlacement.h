#pragma once

#include <QRect>

class QWidget;

namespace platform {

// Places a top-level window so that the whole of it, title bar and borders included, lies in `area`: a form's
// left, top, width and height measure its frame, where Qt's geometry measures only the inside. A window that
// cannot fit (its least size is more than the area) keeps its least size with its frame at the area's top left.
//
// The frame's size is known only once the window system has framed the window, which for a window shown
// maximized is when it is first brought back to the normal state: the placement is owed until then, and is made
// again as the window system answers, until the window system is seen to hold the window there or a bounded
// wait runs out. From then on a place the player gives the window by moving or sizing it is kept.
//
// With the logging rule "vt.placement=true" (QT_LOGGING_RULES) each step is written to the log: "placing",
// then "placed" once the window system holds the window there, or "stopped" when the wait ran out; and each
// change of the window's state the window system makes ("state normal", "state maximized"), so that a test driving
// the window from outside can tell when the program has seen what it did.
void PlaceFrameIn(QWidget& window, const QRect& area);

// Whether the window's placement is still at work: placed, and not yet seen to hold nor given up.
bool FramePlacementOwed(const QWidget& window);

}  // namespace platform
