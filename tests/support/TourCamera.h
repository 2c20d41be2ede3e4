#pragma once

#include <QString>

class QTabWidget;
class QWidget;

// The tour's camera. With VT_TOUR_DIR set (and a real display), every window and dialog the tests open is
// photographed once into that folder, and whatever does not fit the screen or cuts its text is written to
// "fit-report.txt" there. Without it, nothing here does anything.
namespace testsupport {

bool TourActive();
// Installs the window watcher; the test main calls it once the application exists.
void StartTourCamera();
// Photographs the screen now under `name`, letting pending painting finish first. A `window` the tests
// answer without showing is shown for the photograph.
void TourShot(const QString& name, QWidget* window = nullptr);
// Photographs every page of a tab set in turn, then shows the page that was current again.
void TourShotTabs(QTabWidget& tabs, const QString& name);
// Shows a window that the tests answer without showing (a scripted dialog, a message box) long enough to
// photograph it, the first time a window of that name comes by.
void ShowForTour(QWidget& dialog, const QString& name);
// Lays the program's own look over every window; defined only by the test programs of a program that has one
// (the test main calls it when the tour runs).
void ApplyShippedLook() __attribute__((weak));

}  // namespace testsupport
