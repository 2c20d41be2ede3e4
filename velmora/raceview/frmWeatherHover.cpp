/*
 * Builds a small tool window that shows the weather scale from 2 to 12 as pictures, the lap
 * spacing of weather-table rolls, and the three weather-table rows with their dice ranges and
 * movements. The constructor lays out the widgets once. Form_Activate fills in the values from the
 * race globals and runs again each time the window becomes active. A mouse press on the window or
 * on any of its child widgets closes and unloads it. The two Show functions either hold it open
 * until it is clicked or leave it up for two seconds.
 */
#include "velmora/raceview/frmWeatherHover.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "platform/Timing.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/RaceViewArt.h"

namespace {

// The side, in pixels, of each weather picture; it is also the width of the number label under it.
constexpr int kPicture = 44;

void SetTextColour(QLabel* label, QColor colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

// Does nothing when the form is not loaded. A modal run is ended with done(0) before the form is
// unloaded.
void CloseHover()
{
    if (!platform::IsLoaded<frmWeatherHover>())
        return;
    frmWeatherHover& hover = platform::Form<frmWeatherHover>();
    if (hover.isModal())
        hover.done(0);
    platform::Unload<frmWeatherHover>();
}

}  // namespace

QString WeatherCycleLine()
{
    // A race with no weather-table rolls has no cycle to count laps by.
    if (g_WeatherCycles <= 0)
        return "Weather Cycle: No Weather Table Rolls";
    // The lap count is divided by the number of rolls and rounded down. For example, 50 laps with
    // 3 cycles gives floor(16.67) = 16, so the line reads "Every 16 Laps".
    const double every = std::floor(static_cast<double>(g_RaceLaps) / g_WeatherCycles);
    return "Weather Cycle: Weather Table Roll Every " + QString::number(static_cast<int>(every)) + " Laps";
}

frmWeatherHover::frmWeatherHover() : QDialog(platform::IsLoaded<frmMain>() ? &platform::Form<frmMain>() : nullptr)
{
    setObjectName("frmWeatherHover");
    setWindowTitle("Weather Information");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::SetCancelButton(*this, nullptr);
    auto* outer = new QHBoxLayout(this);

    Frame1 = new QGroupBox("Weather Conditions", this);
    Frame1->setObjectName("Frame1");
    auto* conditions = new QGridLayout(Frame1);
    conditions->setHorizontalSpacing(4);
    // Indices 0 and 1 are still created so that both arrays are filled, but they stay hidden and
    // out of the layout. Values 2 to 12 take grid columns 0 to 10; for example, i = 2 lands in
    // column 0.
    for (int i = 0; i <= 12; ++i) {
        imgWeatherHover[i] = new QLabel(Frame1);
        imgWeatherHover[i]->setObjectName(QString("imgWeatherHover(%1)").arg(i));
        imgWeatherHover[i]->setPixmap(WeatherPicture(i, {kPicture, kPicture}));
        imgWeatherHover[i]->setFixedSize(kPicture, kPicture);
        Label1[i] = new QLabel(QString::number(i), Frame1);
        Label1[i]->setObjectName(QString("Label1(%1)").arg(i));
        Label1[i]->setAlignment(Qt::AlignCenter);
        Label1[i]->setFixedSize(kPicture, 20);
        QFont bold = Label1[i]->font();
        bold.setBold(true);
        Label1[i]->setFont(bold);
        if (i < 2) {
            imgWeatherHover[i]->hide();
            Label1[i]->hide();
            continue;
        }
        conditions->addWidget(imgWeatherHover[i], 0, i - 2);
        conditions->addWidget(Label1[i], 1, i - 2);
    }
    lblWeatherCycle = new QLabel(Frame1);
    lblWeatherCycle->setObjectName("lblWeatherCycle");
    // Spans all 11 shown columns, so the line sits under the whole scale.
    conditions->addWidget(lblWeatherCycle, 2, 0, 1, 11);
    outer->addWidget(Frame1);

    Frame2 = new QGroupBox("Weather Table", this);
    Frame2->setObjectName("Frame2");
    auto* table = new QGridLayout(Frame2);
    auto make = [](const char* name, QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        return l;
    };
    lblWB1 = make("lblWB1", Frame2), lblWB2 = make("lblWB2", Frame2), lblWB3 = make("lblWB3", Frame2);
    lblWE1 = make("lblWE1", Frame2), lblWE2 = make("lblWE2", Frame2), lblWE3 = make("lblWE3", Frame2);
    lblW1 = make("lblW1", Frame2), lblW2 = make("lblW2", Frame2), lblW3 = make("lblW3", Frame2);
    Label43 = make("Label43", Frame2), Label52 = make("Label52", Frame2), Label56 = make("Label56", Frame2);
    // Each row reads: dice-range start, "to", range end, movement. Form_Activate fills row 0 from
    // the rain results, row 1 from cloudy and row 2 from clear.
    QLabel* rows[3][4] = {{lblWB1, Label43, lblWE1, lblW1}, {lblWB2, Label52, lblWE2, lblW2}, {lblWB3, Label56, lblWE3, lblW3}};
    // Red, olive and green go with the rows' Move Left, Steady and Move Right.
    const QColor movement[3] = {QColor(192, 0, 0), QColor(128, 128, 0), QColor(0, 128, 0)};
    for (int r = 0; r < 3; ++r) {
        rows[r][1]->setText("to");
        for (int c = 0; c < 4; ++c)
            table->addWidget(rows[r][c], r, c, c == 3 ? Qt::AlignLeft : Qt::AlignCenter);
        QFont bold = rows[r][3]->font();
        bold.setBold(true);
        rows[r][3]->setFont(bold);
        // The table's colours keep their meaning, darkened where they would not read on the window's grey.
        SetTextColour(rows[r][3], theme::Readable(movement[r], palette().color(QPalette::Window)));
    }
    table->setColumnMinimumWidth(3, 90);
    outer->addWidget(Frame2);

    // Every child gets this filter, so a press on a picture or label closes the window just as a
    // press on the bare dialog does. Only children that already exist at this point are covered.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    setFixedSize(sizeHint());
}

void frmWeatherHover::Form_Load() { Form_Activate(); }

void frmWeatherHover::Form_Activate()
{
    lblWeatherCycle->setText(WeatherCycleLine());
    lblW1->setText("Move Left");
    lblW2->setText("Steady");
    lblW3->setText("Move Right");
    // Elements 1 and 2 of each result row are the low and high ends of its dice range.
    lblWB1->setText(QString::number(g_ResultRowWeatherRain[1]));
    lblWE1->setText(QString::number(g_ResultRowWeatherRain[2]));
    lblWB2->setText(QString::number(g_ResultRowWeatherCloudy[1]));
    lblWE2->setText(QString::number(g_ResultRowWeatherCloudy[2]));
    lblWB3->setText(QString::number(g_ResultRowWeatherClear[1]));
    lblWE3->setText(QString::number(g_ResultRowWeatherClear[2]));
    for (int i = 2; i <= 12; ++i) {
        // The current weather is the one value framed in white.
        const bool now = i == g_WeatherValue;
        Label1[i]->setFrameStyle(now ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        QPalette pal = Label1[i]->palette();
        pal.setColor(QPalette::Window, now ? QColor(255, 255, 255) : palette().color(QPalette::Button));
        pal.setColor(QPalette::WindowText, Qt::black);
        Label1[i]->setPalette(pal);
        Label1[i]->setAutoFillBackground(true);
    }
}

void frmWeatherHover::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Reloading on every activation keeps the numbers current while the window stays open between
    // races or rolls.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

bool frmWeatherHover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        CloseHover();
        // The press is consumed here, so the watched child never receives it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmWeatherHover::mousePressEvent(QMouseEvent* event)
{
    // Handles presses on the dialog's own area, where no child covers it.
    event->accept();
    CloseHover();
}

void ShowWeatherHoverWindow()
{
    frmWeatherHover& hover = platform::Form<frmWeatherHover>();
    // Blocks until a click or the close button ends the run; the form is then unloaded.
    platform::Dialogs().RunModal(hover);
    platform::Unload<frmWeatherHover>();
}

void ShowWeatherHoverBriefly()
{
    frmWeatherHover& hover = platform::Form<frmWeatherHover>();
    hover.show();
    // Painted immediately, so that the window appears before the two-second wait that follows.
    hover.repaint();
    platform::Sleep(2000);
    platform::Unload<frmWeatherHover>();
}
