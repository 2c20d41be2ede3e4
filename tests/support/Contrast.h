#pragma once

#include <QColor>
#include <QStringList>

class QWidget;

// Whether a window's words can be read: each visible label, check box, option button and group-box caption is
// measured against the pixels drawn behind it, in the window as it paints itself.
namespace testsupport {

// Body text must reach this ratio of relative luminances (the common accessibility guideline).
constexpr double kReadableContrast = 4.5;
// Disabled words may look dimmer, but must still be read.
constexpr double kDisabledContrast = 3.0;

double ContrastRatio(QColor a, QColor b);

// One line per text that does not reach kReadableContrast, or kDisabledContrast when disabled
// ("label \"Laps\" (lblLaps): 1.3:1", "... disabled: 2.1:1"); empty when all do.
QStringList ContrastFailures(QWidget& window);

}  // namespace testsupport
