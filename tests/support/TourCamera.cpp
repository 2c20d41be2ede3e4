/*
 * Photographs the program's windows during a tour run and does so only when VT_TOUR_DIR is set. An
 * application-wide event filter queues each top-level window or MDI subwindow on its first show,
 * keyed by name, and a timer photographs the queue after a short settle. TourShot, TourShotTabs
 * and ShowForTour photograph on demand and flush that queue first, so earlier windows are taken
 * before being covered. g_seen limits each name to one photograph per process, g_posing keeps the
 * filter from queueing windows shown only to be photographed, and CheckFit appends each problem it
 * finds to fit-report.txt.
 */
#include "support/TourCamera.h"

#include "support/Contrast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>

namespace testsupport {

namespace {

QString TourDir() { return qEnvironmentVariable("VT_TOUR_DIR"); }

QString SafeName(QString s)
{
    // For example, "message Save failed?" becomes "message_Save_failed_", then at most 60
    // characters are kept.
    for (QChar& c : s)
        if (!c.isLetterOrNumber() && c != '-' && c != '_')
            c = '_';
    return s.left(60);
}

QString TestName()
{
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test, as at start-up, shots and reports are filed under "start".
    return t ? QString("%1.%2").arg(t->test_suite_name(), t->name()) : QString("start");
}

void Report(const QString& line)
{
    QFile f(QDir(TourDir()).filePath("fit-report.txt"));
    if (f.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&f) << TestName() << ": " << line << '\n';
}

QString NameOf(const QWidget* w)
{
    const QWidget* inner = w;
    // A subwindow is named after the widget it holds, so the same content keeps one name.
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(w); sub && sub->widget())
        inner = sub->widget();
    QString name = inner->objectName();
    return name.isEmpty() ? QString(inner->metaObject()->className()) : name;
}

// Text wider than the room its control gives it, on one line.
bool TextCut(const QWidget* w, const QString& text, int room)
{
    // Multi-line text is left out, since the width of one line cannot judge it.
    if (text.isEmpty() || text.contains('\n') || room <= 0)
        return false;
    // The '&' marks a shortcut and is not drawn, so it is not measured.
    return w->fontMetrics().horizontalAdvance(QString(text).remove('&')) > room;
}

// A control in a scrolled picture may lie beyond the screen: the player scrolls to it.
bool Scrolled(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (p->inherits("QAbstractScrollArea"))
            return true;
    return false;
}

void CheckFit(const QWidget* window, const QString& name)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->geometry();
    // Anything not a window, such as an MDI subwindow, is measured by its on-screen top-left and
    // its size.
    const QRect frame = window->isWindow() ? window->frameGeometry()
                                           : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (!room.contains(frame))
        Report(QString("%1 (%2x%3 at %4,%5) does not fit the %6x%7 screen")
                   .arg(name)
                   .arg(frame.width())
                   .arg(frame.height())
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(room.width())
                   .arg(room.height()));
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window))
            continue;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        // Only the centre is tested: a button partly off the screen, or inside a scroll area, is
        // not reported.
        if (!room.contains(r.center()) && !Scrolled(b, window))
            Report(QString("%1: button \"%2\" lies off the screen at %3,%4")
                       .arg(name, b->text().isEmpty() ? b->objectName() : b->text())
                       .arg(r.x())
                       .arg(r.y()));
        // Check boxes and option buttons draw their mark first; push buttons centre their text.
        const int mark = b->inherits("QPushButton") ? 8 : 20;
        if (b->icon().isNull() && TextCut(b, b->text(), b->width() - mark))
            Report(QString("%1: the text of \"%2\" is cut (%3 px wide)").arg(name, b->text()).arg(b->width()));
    }
    for (const QString& hard : ContrastFailures(*const_cast<QWidget*>(window)))
        Report(QString("%1: %2 is hard to read on its background").arg(name, hard));
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        // Wrapped, pictured and rich-text labels are skipped, since one plain line's width does
        // not measure them.
        if (!l->isVisibleTo(window) || l->wordWrap() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        // A label that ends its text with an ellipsis and gives the whole text as its tip loses nothing.
        if (TextCut(l, l->text(), l->contentsRect().width()) && l->toolTip() != l->text())
            Report(QString("%1: the label \"%2\" is cut (%3 px wide)").arg(name, l->text()).arg(l->width()));
    }
}

// Counts photographs over the whole process, so numbers keep rising across tests.
int g_shot = 0;
QSet<QString> g_seen;
bool g_posing = false;  // a scripted window is being shown for its photograph
struct Pending {
    QPointer<QWidget> window;
    QString name;
};
QList<Pending> g_pending;

void Save(const QString& name, const QWidget* window)
{
    QPixmap shot;
    // On the offscreen platform the screen grab is not tried, and the window's own top-level
    // widget is grabbed instead.
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && QGuiApplication::platformName() != "offscreen")
        shot = screen->grabWindow(0);
    if (shot.isNull() && window)
        shot = window->window()->grab();
    if (shot.isNull())
        return;
    // For example, test Race.Start, shot 7 and name "file Open" give
    // "Race_Start-007-file_Open.png".
    const QString file = QString("%1-%2-%3.png")
                             .arg(SafeName(TestName()))
                             .arg(++g_shot, 3, 10, QChar('0'))
                             .arg(SafeName(name));
    shot.save(QDir(TourDir()).filePath(file));
}

void Settle()
{
    // Three rounds of events with 40 ms waits, about 120 ms, give the windows time to lay out and
    // paint.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(40);
    }
}

// Photographs the windows shown since the last photograph, before anything else covers them.
void FlushPending()
{
    // The queue is emptied first, so a window shown during Settle waits for the next flush.
    const QList<Pending> pending = std::exchange(g_pending, {});
    if (!pending.isEmpty())
        Settle();
    for (const Pending& p : pending) {
        // A window deleted or hidden since it was queued is not photographed.
        if (p.window && p.window->isVisible()) {
            CheckFit(p.window, p.name);
            Save(p.name, p.window);
        }
    }
}

// Photographs each window or dialog the first time it is shown, once it has had a moment to paint.
class Watcher : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && !g_posing) {
            auto* w = static_cast<QWidget*>(o);
            if ((w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) && !w->inherits("QMenu") &&
                !w->inherits("QToolTip") && !w->inherits("QTipLabel") && !w->inherits("QComboBoxPrivateContainer")) {
                const QString name = NameOf(w);
                if (!g_seen.contains(name)) {
                    g_seen.insert(name);
                    g_pending.append({w, name});
                    // Every queued window starts its own timer; a later timer finds the queue
                    // already flushed and does nothing.
                    QTimer::singleShot(150, this, [] { FlushPending(); });
                }
            }
        }
        return false;
    }
};

}  // namespace

bool TourActive() { return !TourDir().isEmpty(); }

void StartTourCamera()
{
    if (!TourActive())
        return;
    QDir().mkpath(TourDir());
    qApp->installEventFilter(new Watcher);
}

void TourShot(const QString& name, QWidget* window)
{
    if (!TourActive())
        return;
    FlushPending();
    // A hidden window is shown only for the photograph and hidden again afterwards.
    const bool pose = window && !window->isVisible();
    if (pose) {
        g_posing = true;
        window->show();
        window->raise();
    }
    Settle();
    g_posing = false;
    QWidget* active = window ? window : QApplication::activeWindow();
    if (!active) {
        // Without an active window, the last visible top-level widget that is not a menu is used.
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget* w : tops)
            if (w->isVisible() && !w->inherits("QMenu"))
                active = w;
    }
    if (active)
        CheckFit(active, name);
    Save(name, active);
    if (pose)
        window->hide();
}

void TourShotTabs(QTabWidget& tabs, const QString& name)
{
    if (!TourActive())
        return;
    // Each visible, enabled tab is photographed in turn, and the tab that was current before is
    // brought back afterwards.
    const int current = tabs.currentIndex();
    for (int i = 0; i < tabs.count(); ++i) {
        if (!tabs.isTabVisible(i) || !tabs.isTabEnabled(i))
            continue;
        tabs.setCurrentIndex(i);
        TourShot(name + " " + tabs.tabText(i), tabs.window());
    }
    tabs.setCurrentIndex(current);
}

// A modal dialog answered by a script is shown for a moment first, so the tour sees it as the player would.
void ShowForTour(QWidget& dialog, const QString& name)
{
    // Shares g_seen with the watcher, so a name photographed either way is not taken again.
    if (!TourActive() || g_seen.contains(name))
        return;
    g_seen.insert(name);
    FlushPending();
    g_posing = true;
    dialog.show();
    dialog.raise();
    Settle();
    g_posing = false;
    CheckFit(&dialog, name);
    Save(name, &dialog);
}

}  // namespace testsupport
