// The race window's pop-ups: holding a mouse button on a car shows its information, on a weather
// indicator the weather; letting go hides them again.

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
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
}

void frmTrack::Car_MouseUp(int, Qt::MouseButton button)
{
    if (ShowsPopup(button) && IsLoaded<frmHover>())
        Form<frmHover>().hide();
}

void frmTrack::WeatherIndicator_MouseDown(Qt::MouseButton button)
{
    if (!ShowsPopup(button))
        return;
    frmWeatherHover& hover = Form<frmWeatherHover>();
    // Shown again after a release, it shows the weather as it is now.
    hover.Form_Activate();
    hover.show();
}

void frmTrack::WeatherIndicator_MouseUp(Qt::MouseButton button)
{
    if (ShowsPopup(button) && IsLoaded<frmWeatherHover>())
        Form<frmWeatherHover>().hide();
}
