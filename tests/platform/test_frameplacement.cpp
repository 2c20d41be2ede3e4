// A window placed in an area lies there whole, its frame included, whether it was framed when placed or only
// later; one that cannot fit keeps its least size at the area's top left; once the placement is done, a place the
// player gives the window is kept. Every wait is on a condition: the platform answers a window's changes later.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/FramePlacement.h"

namespace {

constexpr int kWaitMs = 20000;  // a bound for a busy machine, not a pace: each wait ends when its condition holds

enum class Shown { Normal, MaximizedThenRestored };

void ShowAs(QWidget& w, Shown shown)
{
    if (shown == Shown::Normal) {
        w.show();
        return;
    }
    w.showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(w.isMaximized() && w.windowHandle() && w.windowHandle()->isExposed(), kWaitMs);
    w.showNormal();
}

// The window system's answers to a change are all in once the events it posted are handled, one round after another.
void Settle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

TEST(FramePlacement, TheWholeFrameLiesInTheAreaAndThePlayersPlaceIsKept)
{
    const QRect area = Area().adjusted(10, 20, -30, -40);
    for (const Shown shown : {Shown::Normal, Shown::MaximizedThenRestored}) {
        SCOPED_TRACE(shown == Shown::Normal ? "shown normal" : "maximized, then restored");
        QWidget w;
        platform::PlaceFrameIn(w, area);  // before the window system has framed it
        ShowAs(w, shown);
        QTRY_VERIFY_WITH_TIMEOUT(!platform::FramePlacementOwed(w), kWaitMs);
        ASSERT_NE(w.frameGeometry(), w.geometry()) << "the platform draws no frame";
        EXPECT_EQ(w.frameGeometry(), area);

        // Placed again while shown, as on a display change.
        const QRect other = area.adjusted(5, 5, -50, -60);
        platform::PlaceFrameIn(w, other);
        QTRY_VERIFY_WITH_TIMEOUT(!platform::FramePlacementOwed(w), kWaitMs);
        EXPECT_EQ(w.frameGeometry(), other);

        // The player's own place and size stay: the window system's answer to them moves nothing back.
        const QRect players(other.topLeft() + QPoint(40, 30), QSize(300, 200));
        w.setGeometry(players);
        Settle();
        EXPECT_EQ(w.geometry(), players);
        EXPECT_FALSE(platform::FramePlacementOwed(w));
    }
}

TEST(FramePlacement, AWindowLargerThanTheAreaKeepsItsLeastSizeAtTheTopLeftAndThenThePlayersMove)
{
    const QRect area = Area().adjusted(0, 0, -Area().width() / 2, -Area().height() / 2);
    for (const Shown shown : {Shown::Normal, Shown::MaximizedThenRestored}) {
        SCOPED_TRACE(shown == Shown::Normal ? "shown normal" : "maximized, then restored");
        QWidget w;
        const QSize least(area.width() + 40, area.height() / 2);  // wider than the area, not as tall
        w.setMinimumSize(least);
        platform::PlaceFrameIn(w, area);
        ShowAs(w, shown);
        QTRY_VERIFY_WITH_TIMEOUT(!platform::FramePlacementOwed(w), kWaitMs);
        const QRect frame = w.frameGeometry();
        EXPECT_EQ(frame.topLeft(), area.topLeft());
        EXPECT_EQ(w.width(), least.width());
        EXPECT_EQ(frame.height(), area.height());

        // The first move after that is the player's, never taken for the window system's answer.
        const QPoint moved = w.pos() + QPoint(25, 15);
        w.move(moved);
        Settle();
        EXPECT_EQ(w.pos(), moved);
        EXPECT_FALSE(platform::FramePlacementOwed(w));
    }
}
