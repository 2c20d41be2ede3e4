#include "platform/FramePlacement.h"

#include <QEvent>
#include <QMargins>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

QMargins FrameOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Kept on the window: the area it was given and the frame it was placed with.
class FramePlacer : public QObject {
public:
    explicit FramePlacer(QWidget& window) : QObject(&window), m_window(window)
    {
        setObjectName(QStringLiteral("platform.FramePlacer"));
        window.installEventFilter(this);
    }

    void Place(const QRect& area)
    {
        m_area = area;
        m_tries = 0;
        Apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == &m_window)
                m_moved = true;
            [[fallthrough]];
        case QEvent::Show:
        case QEvent::WindowStateChange:
            if (watched == &m_window)
                LookAgain();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A window system may deliver a place of its own after ours (the one the window had before it was maximized,
    // or one for a frame it had not told yet): the window is placed again until it is seen lying in the area, a
    // few times at most, so that an area it cannot fit (a screen smaller than its least size) is not fought over.
    // Once it lies there the place is the player's.
    static constexpr int kTries = 5;

    // Looked at once the events of this change are all in: a restore brings the new state, size and frame one
    // after another.
    void LookAgain()
    {
        if (!m_checkPending) {
            m_checkPending = true;
            QTimer::singleShot(0, this, [this] { Check(); });
        }
    }

    bool Shown() const
    {
        const Qt::WindowStates away = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
        return m_window.isVisible() && !(m_window.windowState() & away);
    }

    void Check()
    {
        m_checkPending = false;
        if (m_tries == 0 || !Shown())
            return;
        // Only a place given while the window shows in the normal state counts, and only once the window system
        // has answered it: just back from maximized, the window still has the maximized size and frame (which
        // match the area) until the window system brings the size it had before.
        if (m_placedShown && !m_moved)
            return;
        if ((m_placedShown && m_window.frameGeometry() == m_area) || m_tries >= kTries)
            m_tries = 0;
        else
            Apply();
    }

    void Apply()
    {
        ++m_tries;
        m_placedShown = Shown();
        m_moved = false;
        m_window.setGeometry(m_area.marginsRemoved(FrameOf(m_window)));
    }

    QWidget& m_window;
    QRect m_area;
    int m_tries = 0;  // placings not yet seen to hold
    bool m_placedShown = false;
    bool m_moved = false;  // the window system has moved or sized the window since it was last placed
    bool m_checkPending = false;
};

}  // namespace

void PlaceFrameIn(QWidget& window, const QRect& area)
{
    // The name is this file's own: no other child of a window carries it.
    QObject* kept = window.findChild<QObject*>(QStringLiteral("platform.FramePlacer"), Qt::FindDirectChildrenOnly);
    auto* placer = kept ? static_cast<FramePlacer*>(kept) : new FramePlacer(window);
    placer->Place(area);
}

}  // namespace platform
