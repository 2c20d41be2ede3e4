#include "platform/EscapeKey.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>

namespace platform {

namespace {

// Watches the dialog itself: an Escape that a control of the dialog uses (closing an open list, leaving a
// grid cell's edit) never reaches it; one the focused control passes on does, before QDialog turns it into
// reject().
class EscapeKey : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    QPointer<QAbstractButton> cancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return QObject::eventFilter(watched, event);
        auto* dialog = static_cast<QDialog*>(watched);
        if (cancel && cancel->isVisibleTo(dialog) && cancel->isEnabled())
            cancel->click();
        return true;
    }
};

}  // namespace

void SetCancelButton(QDialog& dialog, QAbstractButton* cancel)
{
    auto* escape = dialog.findChild<EscapeKey*>(QString(), Qt::FindDirectChildrenOnly);
    if (!escape) {
        escape = new EscapeKey(&dialog);
        dialog.installEventFilter(escape);
    }
    escape->cancel = cancel;
}

}  // namespace platform

#include "EscapeKey.moc"
