// A Qt generic plugin the start-up benchmark loads into the programs it starts (QT_QPA_GENERIC_PLUGINS), so
// the programs themselves carry nothing for it: it writes one line on stderr once the first main window of the
// process has been painted and its picture handed to the window system.
#include <QApplication>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class FirstPaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->inherits("QMainWindow") &&
            static_cast<QWidget*>(watched)->isWindow()) {
            m_seen = true;
            // The window's children paint and the whole is flushed in this same pass; the line goes out after.
            QTimer::singleShot(0, [] {
                std::fputs("vt-first-paint\n", stderr);
                std::fflush(stderr);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

}  // namespace

class FirstPaintProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstPaintProbe.json")
public:
    QObject* create(const QString&, const QString&) override
    {
        auto* watch = new FirstPaintWatch;
        QCoreApplication::instance()->installEventFilter(watch);
        return watch;
    }
};

#include "FirstPaintProbe.moc"
