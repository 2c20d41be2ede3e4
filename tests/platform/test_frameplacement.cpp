// A window placed in an area lies there whole, its frame included, whether it was framed when placed or only
// later, and keeps a place the player gives it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/FramePlacement.h"

namespace {

// A window's change of state or place arrives as a few events, each answered after the one before.
void Settle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

TEST(FramePlacement, TheWholeFrameLiesInTheArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry().adjusted(10, 20, -30, -40);
    enum class Shown { Normal, MaximizedThenRestored };
    for (const Shown shown : {Shown::Normal, Shown::MaximizedThenRestored}) {
        SCOPED_TRACE(shown == Shown::Normal ? "shown normal" : "maximized, then restored");
        QWidget w;
        platform::PlaceFrameIn(w, area);  // before the window system has framed it
        if (shown == Shown::Normal) {
            w.show();
        } else {
            w.showMaximized();
            Settle();
            w.showNormal();
        }
        Settle();
        ASSERT_NE(w.frameGeometry(), w.geometry()) << "the platform draws no frame";
        EXPECT_EQ(w.frameGeometry(), area);

        // Placed again while shown, as on a display change.
        const QRect other = area.adjusted(5, 5, -50, -60);
        platform::PlaceFrameIn(w, other);
        Settle();
        EXPECT_EQ(w.frameGeometry(), other);

        // The player's own size stays: nothing puts the window back.
        w.resize(300, 200);
        Settle();
        EXPECT_EQ(w.size(), QSize(300, 200));
    }
}
