/*
 * Sleep waits out the delay while pumping events, napping at most 5 ms between passes, and only
 * blocks the thread when no application object exists; DoEvents pumps once, only when one exists.
 */
#include "platform/Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace platform {

void Sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    QElapsedTimer timer;
    timer.start();
    qint64 left = milliseconds;
    while (left > 0) {
        // processEvents returns once nothing is pending, so the naps keep the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(left));
        left = milliseconds - timer.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(left < 5 ? left : 5));
        left = milliseconds - timer.elapsed();
    }
}

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace platform
