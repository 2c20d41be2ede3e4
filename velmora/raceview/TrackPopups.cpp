// The race window's pop-ups: holding a mouse button on a car shows its information, on a weather
// indicator the weather; letting go hides them again.

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "platform/Forms.h"
#include "platform/FlexGrid.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/frmHover.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/raceview/frmWeatherHover.h"

using platform::Form;
using platform::IsLoaded;

namespace {

bool ShowsPopup(Qt::MouseButton button) { return button == Qt::LeftButton || button == Qt::RightButton; }

// Beside the pointer, so the car stays in sight, and inside the screen.
void PlaceBesidePointer(QWidget& popup)
{
    const QPoint pointer = QCursor::pos();
    QPoint at = pointer + QPoint(24, 24);
    if (const QScreen* screen = popup.screen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = popup.frameGeometry().size();
        if (at.x() + size.width() > room.right())
            at.setX(pointer.x() - size.width() - 24);
        if (at.y() + size.height() > room.bottom())
            at.setY(pointer.y() - size.height() - 24);
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    }
    popup.move(at);
}

// A shown pop-up goes when its button is let go, wherever: the car under the pointer may have moved on or gone
// into the pit lane meanwhile, and the release then reaches whatever lies there now. So while one is shown the
// race window watches the whole program.
QPointer<frmTrack> s_watchingRelease;

void WatchForRelease(frmTrack& track)
{
    if (s_watchingRelease != &track) {
        if (s_watchingRelease)
            qApp->removeEventFilter(s_watchingRelease);
        qApp->installEventFilter(&track);
        s_watchingRelease = &track;
    }
}

void HidePopups()
{
    if (s_watchingRelease)
        qApp->removeEventFilter(s_watchingRelease);
    s_watchingRelease = nullptr;
    if (IsLoaded<frmHover>())
        Form<frmHover>().hide();
    if (IsLoaded<frmWeatherHover>())
        Form<frmWeatherHover>().hide();
}

}  // namespace

void frmTrack::InstallPopupHandlers()
{
    for (QLabel* car : Car)
        car->installEventFilter(this);
    for (QLabel* image : imgWeatherConditions)
        image->installEventFilter(this);
    imgTrackConditionsWET->installEventFilter(this);
    imgTrackConditionsDRY->installEventFilter(this);
    fgLeaderBoardRS->installEventFilter(this);
}

bool frmTrack::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (s_watchingRelease == this && type == QEvent::MouseButtonRelease &&
        ShowsPopup(static_cast<QMouseEvent*>(event)->button()))
        HidePopups();
    if (watched == fgLeaderBoardRS) {
        if (type == QEvent::FocusOut)
            fgLeaderBoardRS_LostFocus();
        return QWidget::eventFilter(watched, event);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const bool press = type == QEvent::MouseButtonPress;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    for (int car = 0; car <= vdata::kMaxCars; ++car) {
        if (watched == Car[car]) {
            press ? Car_MouseDown(car, button) : Car_MouseUp(car, button);
            return true;
        }
    }
    const bool weather = watched == imgTrackConditionsWET || watched == imgTrackConditionsDRY ||
                         std::find(imgWeatherConditions.begin(), imgWeatherConditions.end(), watched) != imgWeatherConditions.end();
    if (weather) {
        press ? WeatherIndicator_MouseDown(button) : WeatherIndicator_MouseUp(button);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmTrack::Car_MouseDown(int index, Qt::MouseButton button)
{
    if (!ShowsPopup(button) || index < 1 || index > vdata::kMaxCars)
        return;
    frmHover& hover = Form<frmHover>();
    FillCarInformation(hover, static_cast<int16_t>(index));
    if (!hover.isVisible())
        PlaceBesidePointer(hover);
    hover.show();
    WatchForRelease(*this);
}

void frmTrack::Car_MouseUp(int, Qt::MouseButton button)
{
    if (ShowsPopup(button))
        HidePopups();
}

void frmTrack::WeatherIndicator_MouseDown(Qt::MouseButton button)
{
    if (!ShowsPopup(button))
        return;
    frmWeatherHover& hover = Form<frmWeatherHover>();
    // Shown again after a release, it shows the weather as it is now.
    hover.Form_Activate();
    hover.show();
    WatchForRelease(*this);
}

void frmTrack::WeatherIndicator_MouseUp(Qt::MouseButton button)
{
    if (ShowsPopup(button))
        HidePopups();
}
