/*
 * Builds the car information pop-up and fills it from the global race arrays. The constructor
 * stacks labels, placed in twips converted to pixels, over a painted background of coloured cells
 * in a fixed-size tool window, and a mouse press anywhere on it unloads it. FillCarInformation
 * writes one car's caption, stats, lap speeds and three neighbour columns. Its place n counts the
 * finished cars ahead of the running order, so the neighbour lookups subtract g_FinishedCars again
 * to index g_RunningOrder. In Practice the place reads "Practice" and the three neighbour columns
 * are hidden.
 */
#include "velmora/raceview/frmHover.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>

#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "platform/VbNum.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/Interval.h"
#include "velmora/engine/RunningOrder.h"
#include "velmora/raceview/LeaderBoard.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/tables/Highlights.h"

using platform::TwipsToPixels;

namespace {

// Pixel size of both the window and the background pixmap, so the ruled cells fill the window
// exactly.
constexpr int kWidth = 331, kHeight = 186;

// The label rectangles below are given in twips; each of the four values goes through
// TwipsToPixels separately.
QRect Twips(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// The ruled cells the labels sit on.
QPixmap HoverBackground()
{
    QPixmap pm(kWidth, kHeight);
    pm.fill(Qt::black);
    QPainter p(&pm);
    const QColor grey(205, 205, 205), white(255, 255, 255), red(255, 128, 128), green(0, 255, 128);
    auto cell = [&](QRect r, QColor c) { p.fillRect(r, c); };
    cell({1, 1, 216, 16}, grey);
    cell({1, 18, 216, 35}, white);
    cell({219, 1, 111, 52}, grey);
    cell({1, 54, 161, 44}, grey);
    cell({163, 54, 54, 44}, grey);
    cell({219, 54, 111, 44}, grey);
    cell({1, 99, 108, 48}, red);
    cell({110, 99, 107, 48}, red);
    cell({219, 99, 111, 48}, green);
    cell({1, 148, 329, 37}, grey);
    QFont f = p.font();
    f.setPointSizeF(7.5);
    p.setFont(f);
    p.setPen(Qt::black);
    const char* const captions[6] = {"Start", "Accel", "Decel", "Top", "Wear", "DRM"};
    // These are the same twip lefts as the six value labels lblS to lblDR, so each caption starts
    // at its value's left edge. The rows are in pixels: y 149 is just inside the grey bottom cell
    // that starts at 148.
    const int lefts[6] = {120, 960, 1680, 2520, 3360, 4200};
    for (int i = 0; i < 6; ++i)
        p.drawText(QRect(TwipsToPixels(lefts[i]), 149, 50, 13), Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
    return pm;
}

QString PlaceInBrackets(int place) { return "(" + StandingsLabel(place) + ")"; }

// Car numbers run from 1 to kMaxCars. The 0 that R returns for positions off the order fails this
// test, so it keeps such slots away from the driver-name lookups.
bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

// The values 1, 2 and 3 name the profile; any other value gives an empty word, leaving just "Lap
// AI: " or "Race AI: " on the label.
QString ProfileWord(int16_t profile)
{
    switch (profile) {
    case 1: return "Early";
    case 2: return "Steady";
    case 3: return "Late";
    default: return QString();
    }
}

// A stat shows in red once it has dropped below the car's base value and in black otherwise; for
// example accel 3 against base 4 is red, while 4 or 5 against base 4 is black.
void SetValue(QLabel* label, int16_t value, int16_t base)
{
    label->setText(QString::number(value));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, value < base ? QColor(255, 0, 0) : QColor(0, 0, 0));
    label->setPalette(pal);
}

// Fills one three-label column: the driver name goes through theme::ShowCut, and the place and gap
// texts are set as given.
void SetColumn(QLabel* driver, QLabel* place, QLabel* gap, const QString& a, const QString& b, const QString& c)
{
    theme::ShowCut(driver, a);
    place->setText(b);
    gap->setText(c);
}

// A blank column holds single spaces. The check after F > 0 trims the driver text, so such a
// column still counts as empty there.
void Blank(QLabel* driver, QLabel* place, QLabel* gap) { SetColumn(driver, place, gap, " ", " ", " "); }

// The gap between two neighbours: seconds, or the laps text when the second car is a lap or more down.
QString GapText(int16_t ahead, int16_t behind, const QString& sign)
{
    // Laps down take precedence: the time interval is asked for only when GetLapsDown reports the
    // second car as not lapped.
    bool lapped = false;
    QString laps;
    GetLapsDown(ahead, behind, lapped, laps);
    if (lapped)
        return sign + laps;
    double gap = 0;
    IntervalBetweenCars(ahead, behind, gap);
    // The seconds are floored at zero and kept to two places, and only a "+" sign is written
    // before them. For example 1.234 gives "+1.23 sec" with "+" and "1.23 sec" with "-", while a
    // laps text always carries its sign.
    return (sign == "+" ? sign : QString()) + platform::FormatFixed(std::max(0.0, gap), 2) + " sec";
}

}  // namespace

frmHover::frmHover()
{
    setObjectName("frmHover");
    // A tool window with a title and a close button, fixed to the background's pixel size.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
    platform::SetCancelButton(*this, nullptr);
    // The background label is created first, so every label created after it is stacked above it.
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(HoverBackground());
    Picture1->setGeometry(0, 0, kWidth, kHeight);
    QFont small = font();
    small.setPointSizeF(8);
    QFont bold = small;
    bold.setBold(true);
    // Labels default to the 8-point font: a font argument equal to a default QFont is replaced by
    // small, so only bold needs passing.
    auto label = [&](const char* name, const QString& text, QRect at, const QFont& f = QFont()) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(at);
        l->setFont(f == QFont() ? small : f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(pal);
        return l;
    };
    // Placeholder texts such as "(999)" and "AAA" are overwritten by FillCarInformation.
    lblCTP = label("lblCTP", "(999)", Twips(120, 40, 600, 195));
    lblIA = label("lblIA", "(Apex)", Twips(1440, 60, 495, 195));
    lblLap = label("lblLap", "(Lap: )", Twips(2400, 60, 855, 195));
    lblDriverName = label("lblDriverName", "AAA", Twips(120, 280, 3135, 255), bold);
    lblTeam = label("lblTeam", "Team:", Twips(240, 520, 2895, 255));
    lblP = label("lblP", QString(), Twips(3360, 120, 1575, 255), bold);
    lblSP = label("lblSP", QString(), Twips(3360, 480, 1575, 255));
    lblFL = label("lblFL", QString(), Twips(120, 840, 2295, 255));
    lblLL = label("lblLL", QString(), Twips(120, 1200, 2295, 255));
    Label1 = label("Label1", "Tires:", Twips(2520, 840, 735, 255));
    lblTires = label("lblTires", "DRY", Twips(2520, 1140, 735, 255), bold);
    lblLapProfile = label("lblLapProfile", "Lap Profile:", Twips(3360, 840, 1455, 240));
    lblRaceProfile = label("lblRaceProfile", "Race Profile:", Twips(3360, 1200, 1455, 240));
    LblIDriver = label("LblIDriver", QString(), Twips(120, 1500, 1455, 255), bold);
    lblLeaderPos = label("lblLeaderPos", QString(), Twips(120, 1720, 1455, 255));
    lblI = label("lblI", QString(), Twips(120, 1920, 1455, 255));
    lblBDriver = label("lblBDriver", QString(), Twips(1720, 1500, 1545, 255), bold);
    lblBehindPos = label("lblBehindPos", QString(), Twips(1800, 1720, 1335, 255));
    lblIBehind = label("lblIBehind", QString(), Twips(1680, 1920, 1575, 255));
    lblADriver = label("lblADriver", QString(), Twips(3360, 1500, 1455, 255), bold);
    lblAheadPos = label("lblAheadPos", QString(), Twips(3480, 1720, 1215, 255));
    lblIAhead = label("lblIAhead", QString(), Twips(3360, 1920, 1455, 255));
    lblS = label("lblS", QString(), Twips(120, 2460, 615, 255), bold);
    lblA = label("lblA", QString(), Twips(960, 2460, 615, 255), bold);
    lblD = label("lblD", QString(), Twips(1680, 2460, 735, 255), bold);
    lblT = label("lblT", QString(), Twips(2520, 2460, 735, 255), bold);
    lblW = label("lblW", QString(), Twips(3360, 2460, 615, 255), bold);
    lblDR = label("lblDR", QString(), Twips(4200, 2460, 615, 255), bold);
}

void frmHover::mousePressEvent(QMouseEvent* event)
{
    // Any mouse button pressed anywhere on the pop-up closes it.
    event->accept();
    platform::Unload<frmHover>();
}

void FillCarInformation(frmHover& h, int16_t k)
{
    // An out-of-range car number leaves the pop-up as it was.
    if (!IsCar(k))
        return;
    // F, the finished count, is clamped to 0..kMaxCars so the position arithmetic below stays near
    // the order's bounds.
    const int F = std::clamp<int>(g_FinishedCars, 0, vdata::kMaxCars);
    // R reads the running order but returns 0 outside 1..kMaxCars, so "ahead" and "behind" at
    // either end of the order come back as non-cars.
    const auto R = [](int position) {
        return position >= 1 && position <= vdata::kMaxCars ? g_RunningOrder[position] : int16_t{0};
    };
    // n is the car's overall place: its first position in the running order plus the finished
    // cars. For example, with 2 cars finished, a car third on the road has n = 5. A car not found
    // in the order keeps n = 0.
    int n = 0;
    for (int p = 1; p <= vdata::kMaxCars && n == 0; ++p) {
        if (g_RunningOrder[p] == k)
            n = p + F;
    }

    h.setWindowTitle(QString("Car Information ") + (g_CarIsComputer[k] ? "- Computer Driver" : "- Human Driver"));
    h.lblLap->setText("(Lap: " + QString::number(g_CarLap[k]) + ")");
    h.lblTires->setText(g_CarRainTyres[k] ? "RAIN" : "DRY");
    if (g_CarIsComputer[k]) {
        h.lblLapProfile->setText("Lap AI: " + ProfileWord(g_CarLapProfile[k]));
        h.lblRaceProfile->setText("Race AI: " + ProfileWord(g_CarRaceProfile[k]));
    } else {
        h.lblLapProfile->setText("Lap AI: N/A");
        h.lblRaceProfile->setText("Race AI: N/A");
    }
    theme::ShowCut(h.lblDriverName, g_DriverName[k].toUpper());
    theme::ShowCut(h.lblTeam, g_CarTeam[k]);
    SetValue(h.lblA, g_CarAccel[k], g_CarBaseAccel[k]);
    SetValue(h.lblD, g_CarDecel[k], g_CarBaseDecel[k]);
    SetValue(h.lblT, g_CarTopSpeed[k], g_CarBaseTopSpeed[k]);
    h.lblW->setText(QString::number(g_CarWearsLeft[k]));
    h.lblS->setText(QString::number(g_CarStartSpeed[k]));
    h.lblDR->setText(QString::number(g_CarDRM[k]));
    h.lblIA->setText(g_CarApexCurve[k] != 0 ? "Apex" : " ");
    // Takes the speed limit of the car's current space, read only when lane and space are inside
    // the table's bounds; otherwise the limit is 999. Limits under 300 show in brackets, so 120
    // shows "(120)" and 999 leaves a space.
    const int lane = g_CarLane[k], space = g_CarSpace[k];
    const bool onTrack = lane >= 0 && lane <= vdata::kMaxLanes && space >= 0 && space <= vdata::kMaxSpaces;
    const int limit = onTrack ? g_SpaceMaxSpeed[lane][space] : 999;
    h.lblCTP->setText(limit < 300 ? "(" + QString::number(limit) + ")" : QString(" "));

    // Lap speeds are the car's own record, whatever became of it since.
    h.lblFL->setText("-");
    h.lblLL->setText("-");
    // Both labels keep "-" unless the leader and this car are each past lap 1. With the leader on
    // lap 5 and this car on lap 3, Last Lap reads g_LapSpeed[2][k] and Fast Lap the best of laps 1
    // and 2; lap indexes beyond kMaxLaps are capped.
    const int16_t leader = R(1);
    const int leaderLap = IsCar(leader) ? g_CarLap[leader] : 0;
    if (leaderLap > 1 && g_CarLap[k] > 1) {
        h.lblLL->setText("Last Lap:" + platform::FormatFixed(g_LapSpeed[std::min(g_CarLap[k] - 1, vdata::kMaxLaps)][k], 2) + " MPH");
        // best starts at -1, so Fast Lap is written only if a lap speed of zero or more was seen.
        double best = -1;
        for (int j = 1; j <= std::min(leaderLap - 1, vdata::kMaxLaps) && j < g_CarLap[k]; ++j)
            best = std::max(best, g_LapSpeed[j][k]);
        if (best >= 0)
            h.lblFL->setText("Fast Lap:" + platform::FormatFixed(best, 2) + " MPH");
    }

    // A car out of the race shows CRASH / ON / LAP n in the car-ahead column and blanks its place,
    // its speed and the other two columns.
    if (g_CarOutOfRace[k]) {
        SetColumn(h.lblBDriver, h.lblBehindPos, h.lblIBehind, "CRASH", "ON", "LAP " + QString::number(g_CarLap[k]));
        Blank(h.LblIDriver, h.lblLeaderPos, h.lblI);
        Blank(h.lblADriver, h.lblAheadPos, h.lblIAhead);
        h.lblP->setText(" ");
        h.lblSP->setText(" ");
    } else {
        // The "s MPH" unit is used while g_CarSlipTarget is nonzero. The speed is the current
        // value during the movement phase and the previous value otherwise.
        const QString unit = g_CarSlipTarget[k] != 0 ? "s MPH" : " MPH";
        h.lblSP->setText("Speed: " + QString::number(g_MovementPhase ? g_CarSpeed[k] : g_CarPrevSpeed[k]) + unit);
        if (n == 0) {
            // A finisher has no running place and no neighbours on the road: it shows where it finished.
            int place = 0;
            for (int p = 1; p <= std::min<int>(g_FinishOrderCount, vdata::kMaxCars) && place == 0; ++p)
                if (g_FinishOrder[p] == k)
                    place = p;
            h.lblP->setText(place > 0 ? "Finished " + StandingsLabel(place) : QString("Finished"));
            Blank(h.LblIDriver, h.lblLeaderPos, h.lblI);
            Blank(h.lblBDriver, h.lblBehindPos, h.lblIBehind);
            Blank(h.lblADriver, h.lblAheadPos, h.lblIAhead);
        } else {
            h.lblP->setText(frmTrack::PositionText(n));
            // The leader itself gets no leader column.
            if (n == 1) {
                Blank(h.LblIDriver, h.lblLeaderPos, h.lblI);
            } else {
                QString gap;
                double seconds = 0;
                bool lapped = false;
                QString laps;
                // Both the time interval and the laps-down test are taken. A car still before lap
                // 1 shows "-", a lapped car shows "-" with the laps text, and any other car shows
                // the seconds floored at zero, for example 3.456 as "-3.46 sec".
                IntervalBetweenCars(leader, k, seconds);
                GetLapsDown(leader, k, lapped, laps);
                if (g_CarLap[k] < 1)
                    gap = "-";
                else if (lapped)
                    gap = "-" + laps;
                else
                    gap = "-" + platform::FormatFixed(std::max(0.0, seconds), 2) + " sec";
                SetColumn(h.LblIDriver, h.lblLeaderPos, h.lblI, IsCar(leader) ? g_DriverName[leader] : " ", "(Leader)", gap);
            }
            // Subtracting F goes back to running-order positions: with F = 2 and n = 5, the car is
            // R(3), the car ahead R(2) and the car behind R(4).
            const int16_t here = R(n - F), ahead = R(n - 1 - F), behind = R(n + 1 - F);
            // The car-ahead column stays blank at n = 1, at n = 2 (where the car ahead is the
            // leader already shown), at n = F + 1 (the first car still on the road), and when no
            // car sits ahead.
            if (n == 1 || n == 2 || n == F + 1 || !IsCar(ahead))
                Blank(h.lblBDriver, h.lblBehindPos, h.lblIBehind);
            else
                SetColumn(h.lblBDriver, h.lblBehindPos, h.lblIBehind, g_DriverName[ahead], PlaceInBrackets(n - 1),
                          GapText(ahead, here, "-"));
            // The car-behind column is filled only while n is below the count of cars still
            // running; for example, with 10 cars and 2 out, it is filled only up to n = 7.
            if (n < g_CarCount - g_CarsOut && IsCar(behind))
                SetColumn(h.lblADriver, h.lblAheadPos, h.lblIAhead, g_DriverName[behind], PlaceInBrackets(n + 1),
                          GapText(here, behind, "+"));
            else
                Blank(h.lblADriver, h.lblAheadPos, h.lblIAhead);
            // Once any car has finished, the leader column is cleared even if it was filled above.
            // A neighbour column whose driver text trims to nothing is then set blank in all three
            // of its labels.
            if (F > 0) {
                Blank(h.LblIDriver, h.lblLeaderPos, h.lblI);
                for (auto column : {std::array{h.lblBDriver, h.lblBehindPos, h.lblIBehind},
                                    std::array{h.lblADriver, h.lblAheadPos, h.lblIAhead}})
                    if (theme::WholeText(column[0]).trimmed().isEmpty())
                        Blank(column[0], column[1], column[2]);
            }
        }
    }

    // Practice overrides the place text and hides the nine neighbour labels. Any other mode shows
    // them again, so a pop-up last filled in Practice does not stay hidden.
    const bool practice = g_RaceMode == "Practice";
    if (practice)
        h.lblP->setText("Practice");
    for (QLabel* l : {h.LblIDriver, h.lblLeaderPos, h.lblI, h.lblBDriver, h.lblBehindPos, h.lblIBehind, h.lblADriver,
                      h.lblAheadPos, h.lblIAhead})
        l->setVisible(!practice);
}
