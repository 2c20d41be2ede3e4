#include "platform/FramePlacement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QMargins>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcPlacement, "vt.placement", QtWarningMsg)

constexpr auto kPlacerName = "platform.FramePlacer";  // this file's own: no other child of a window carries it

QMargins FrameOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QString Describe(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The inside whose frame fills the area: never below the window's least size (a window that cannot fit keeps it,
// its frame at the area's top left) nor above its largest.
QRect InsideFor(const QRect& area, const QMargins& frame, const QWidget& window)
{
    const QRect inside = area.marginsRemoved(frame);
    const QSize size =
        inside.size().boundedTo(window.maximumSize()).expandedTo(window.minimumSize()).expandedTo(QSize(1, 1));
    return QRect(inside.topLeft(), size);
}

// Kept on the window: the area it was given, and while the placement is owed, what the window system has said.
//
// Qt changes a window's geometry the moment the program asks, long before the window system has answered, so the
// placement listens to the window's platform handle instead, which hears only the window system. A restore from
// maximized or a first showing arrives as a few reports (the state, the size, the place, the frame), in an order
// and at a pace the window system chooses: a busy machine spreads them out. So the placement
//  - waits for the window system's first word after the window comes to the normal state (it still shows the
//    maximized size and frame, which fit the area, until then);
//  - asks for the place the frame it sees calls for, again whenever a report or a new frame leaves the window
//    elsewhere (an answer to an older ask, the window system's own restore, a frame that came late);
//  - is done once the window system has shown the window where it belongs and left it there at least as long as
//    it took to put it there: even after answering the placement's ask, a window manager can still send the
//    restore's own size (openbox does, now and then, on a busy machine);
//  - stops after a bounded number of asks or a bounded time shown normal, so that a place the window system
//    refuses is not fought over, and a move the player makes afterwards is never taken for an answer.
class FramePlacer : public QObject {
public:
    explicit FramePlacer(QWidget& window) : QObject(&window), m_window(window)
    {
        setObjectName(QString::fromLatin1(kPlacerName));
        window.installEventFilter(this);
        m_poll.setInterval(kPollMs);
        connect(&m_poll, &QTimer::timeout, this, [this] { Evaluate(); });
    }

    void Place(const QRect& area)
    {
        m_area = area;
        m_owed = true;
        m_phaseRunning = false;
        WatchWindowSystem();
        if (ShownNormal()) {
            // Placed while shown, as on a display change: the window is where the window system last said.
            StartPhase(false);
            Evaluate();
        } else if (!m_window.isVisible()) {
            // The frame is not known before the window system frames the window: the inside takes the area, which
            // is also where a window system brings a window first shown maximized back to.
            m_window.setGeometry(InsideFor(m_area, FrameOf(m_window), m_window));
        }
    }

    bool Owed() const { return m_owed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window) {
            switch (event->type()) {
            case QEvent::Show:
                WatchWindowSystem();
                Evaluate();
                break;
            case QEvent::Hide:
                Evaluate();
                break;
            case QEvent::WindowStateChange:
                if (event->spontaneous())
                    LogState();
                Evaluate();
                break;
            default:
                break;
            }
        } else if (watched == m_handle) {
            if (event->type() == QEvent::Move) {
                m_reported.moveTopLeft(static_cast<QMoveEvent*>(event)->pos());
                Heard();
            } else if (event->type() == QEvent::Resize) {
                m_reported.setSize(static_cast<QResizeEvent*>(event)->size());
                Heard();
            }
        }
        return false;
    }

private:
    static constexpr int kPollMs = 25;             // a frame can change with no report: it is looked at this often
    static constexpr qint64 kFirstWordMs = 3000;   // the longest wait for the window system's first report
    // The place must stay as long as the window system took to make its last change, within these bounds.
    static constexpr qint64 kLeastHoldMs = 300;
    static constexpr qint64 kLongestHoldMs = 3000;
    static constexpr qint64 kShownNormalMs = 10000;  // the longest a placement runs while the window shows normal
    static constexpr int kMostAsks = 8;

    bool ShownNormal() const
    {
        const Qt::WindowStates away = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
        return m_window.isVisible() && !(m_window.windowState() & away);
    }

    void WatchWindowSystem()
    {
        QWindow* handle = m_window.windowHandle();
        if (!handle || handle == m_handle)
            return;
        if (m_handle)
            m_handle->removeEventFilter(this);
        m_handle = handle;
        m_handle->installEventFilter(this);
        m_reported = m_window.geometry();
    }

    void LogState() const
    {
        const Qt::WindowStates state = m_window.windowState();
        qCInfo(lcPlacement).noquote() << m_window.objectName() << "state"
                                      << (state & Qt::WindowMinimized   ? "minimized"
                                          : state & Qt::WindowMaximized ? "maximized"
                                          : state & Qt::WindowFullScreen ? "full screen"
                                                                         : "normal");
    }

    void StartPhase(bool awaitFirstWord)
    {
        m_phaseRunning = true;
        m_phase.start();
        m_awaitFirstWord = awaitFirstWord;
        m_lastChangeMs = 0;
        m_asks = 0;
        m_heardSinceAsk = false;
        m_asked = QRect();
        m_frame = FrameOf(m_window);
        m_poll.start();
    }

    void Heard()
    {
        qCDebug(lcPlacement).noquote() << m_window.objectName() << "reported" << Describe(m_reported);
        if (!m_phaseRunning)
            return;
        m_awaitFirstWord = false;
        m_heardSinceAsk = true;
        m_lastChangeMs = m_phase.elapsed();
        // A report's size and place arrive as two events, one after the other: looked at once both are in.
        if (!m_evaluationPending) {
            m_evaluationPending = true;
            QTimer::singleShot(0, this, [this] {
                m_evaluationPending = false;
                Evaluate();
            });
        }
    }

    void Finish(const char* how)
    {
        m_owed = false;
        m_phaseRunning = false;
        m_poll.stop();
        qCInfo(lcPlacement).noquote() << m_window.objectName() << how << Describe(m_reported) << "frame"
                                      << Describe(m_reported.marginsAdded(m_frame)) << "area" << Describe(m_area);
    }

    void Evaluate()
    {
        if (!m_owed || m_evaluating)
            return;
        m_evaluating = true;
        EvaluateOnce();
        m_evaluating = false;
    }

    void EvaluateOnce()
    {
        if (!ShownNormal()) {
            // Maximized, minimized or hidden: the placement waits, and starts over once the window is back in the
            // normal state, the window system's own answers to that first.
            m_phaseRunning = false;
            m_poll.stop();
            return;
        }
        if (!m_phaseRunning)
            StartPhase(true);
        const qint64 now = m_phase.elapsed();
        const QMargins frame = FrameOf(m_window);
        if (frame != m_frame) {
            qCDebug(lcPlacement).noquote() << m_window.objectName() << "frame" << frame.left() << frame.top()
                                           << frame.right() << frame.bottom();
            m_frame = frame;
            m_awaitFirstWord = false;
            m_lastChangeMs = now;
        }
        if (m_awaitFirstWord && now < kFirstWordMs)
            return;
        m_awaitFirstWord = false;

        const QRect target = InsideFor(m_area, frame, m_window);
        if (m_reported == target) {
            const qint64 hold = std::clamp(m_lastChangeMs, kLeastHoldMs, kLongestHoldMs);
            if (now - m_lastChangeMs >= hold)
                Finish("placed");
            return;
        }
        if (now >= kShownNormalMs) {
            Finish("stopped");
            return;
        }
        if (target == m_asked && !m_heardSinceAsk)
            return;  // the last ask is still on its way
        if (m_asks == kMostAsks) {
            Finish("stopped");
            return;
        }
        ++m_asks;
        m_asked = target;
        m_heardSinceAsk = false;
        qCInfo(lcPlacement).noquote() << m_window.objectName() << "placing" << Describe(target) << "frame"
                                      << Describe(target.marginsAdded(frame));
        m_window.setGeometry(target);
    }

    QWidget& m_window;
    QPointer<QWindow> m_handle;
    QRect m_area;
    bool m_owed = false;          // placed, and not yet seen to hold or given up
    bool m_phaseRunning = false;  // the window shows normal and the placement is at work
    bool m_evaluating = false;
    bool m_evaluationPending = false;
    QElapsedTimer m_phase;        // since the window came to the normal state
    QTimer m_poll;
    QRect m_reported;             // the inside as the window system last reported it
    QMargins m_frame;             // the frame as last seen
    bool m_awaitFirstWord = false;
    qint64 m_lastChangeMs = 0;    // when the window system last changed the window, in the phase's time
    int m_asks = 0;
    QRect m_asked;                // the inside last asked for
    bool m_heardSinceAsk = false;
};

FramePlacer* PlacerOf(const QWidget& window)
{
    QObject* kept = window.findChild<QObject*>(QString::fromLatin1(kPlacerName), Qt::FindDirectChildrenOnly);
    return static_cast<FramePlacer*>(kept);
}

}  // namespace

void PlaceFrameIn(QWidget& window, const QRect& area)
{
    FramePlacer* placer = PlacerOf(window);
    if (!placer)
        placer = new FramePlacer(window);
    placer->Place(area);
}

bool FramePlacementOwed(const QWidget& window)
{
    const FramePlacer* placer = PlacerOf(window);
    return placer && placer->Owed();
}

}  // namespace platform
