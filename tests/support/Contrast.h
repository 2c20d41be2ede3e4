#pragma once

#include <QColor>
#include <QStringList>

class QWidget;

// Whether a window's words can be read: each visible, enabled label, check box, option button and group-box
// caption is measured against the pixels drawn behind it, in the window as it paints itself.
namespace testsupport {

// Body text must reach this ratio of relative luminances (the common accessibility guideline).
constexpr double kReadableContrast = 4.5;

double ContrastRatio(QColor a, QColor b);

// One line per text that does not reach kReadableContrast ("label \"Laps\": 1.3:1"); empty when all do.
QStringList ContrastFailures(QWidget& window);

}  // namespace testsupport
