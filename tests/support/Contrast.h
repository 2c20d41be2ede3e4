#pragma once

#include <QColor>
#include <QStringList>

class QWidget;

// Whether a window's words can be read: each visible label, check box, option button, push button and
// group-box caption, each title of a menu bar (the open one on its highlight), each item of a menu (the window
// may be an open menu) and each row shown in a list, tree or table (selected ones on the selection) is measured
// against the pixels drawn behind it, in the window as it paints itself. So is the box or ring of each check box
// and option button that can be used and holds no mark, against what lies around it.
namespace testsupport {

// Body text must reach this ratio of relative luminances (the common accessibility guideline).
constexpr double kReadableContrast = 4.5;
// Disabled words may look dimmer, but must still be read.
constexpr double kDisabledContrast = 3.0;
// The box of a check box or the ring of an option button must stand out from what lies around it.
constexpr double kControlContrast = 3.0;

double ContrastRatio(QColor a, QColor b);

// One line per text that does not reach kReadableContrast, or kDisabledContrast when disabled
// ("label \"Laps\" (lblLaps): 1.3:1", "menu item \"Measure Area\" (...) disabled: 1.9:1"), and one per box or
// ring below kControlContrast ("box of check box \"Span\" (chkSpan): 2.2:1"); empty when all do.
QStringList ContrastFailures(QWidget& window);

// Lets pending painting finish, photographs the window for the tour under `name` and fails the running test
// with ContrastFailures' lines when any words are hard to read.
void ExpectReadable(QWidget& window, const QString& name);

}  // namespace testsupport
