#include "velmora/raceview/LeaderBoard.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/Interval.h"
#include "velmora/raceview/frmTrack.h"

namespace {

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

int16_t RunningCar(int position)
{
    return position >= 1 && position <= vdata::kMaxCars ? g_RunningOrder[position] : int16_t{0};
}

// The speed column: the speed of this turn while speeds are chosen, else the one the car last moved at.
QString SpeedText(int16_t car, bool running)
{
    if (running && g_CarInPit[car])
        return "Pit";
    const int16_t mph = running && g_SpeedPhase ? g_CarSpeed[car] : g_CarPrevSpeed[car];
    return QString::number(mph) + (g_CarSlipTarget[car] != 0 ? "s" : "");
}

const QColor kBlack(0, 0, 0), kRed(255, 0, 0), kBlue(0, 0, 255);

}  // namespace

StartingGrid StartingPositions()
{
    StartingGrid start{};
    for (int p = vdata::kMaxCars; p >= 1; --p) {
        const int16_t car = g_LapOrder[0][p];
        if (IsCar(car))
            start[car] = static_cast<int16_t>(p);
    }
    return start;
}

QString PlaceChangeText(int start, int place)
{
    if (start == place)
        return "-";
    if (start < place)
        return "-" + QString::number(place - start);
    return "+" + QString::number(start - place);
}

QString IntervalText(int position)
{
    if (position == 1)
        return " ";
    const int16_t car = RunningCar(position);
    if (!IsCar(car))
        return " ";
    double gap = 0;
    IntervalBetweenCars(g_RunningOrder[1], car, gap);
    // A car level with the leader or ahead of it on the road is no time behind it.
    gap = std::max(0.0, gap);
    QString text;
    if (gap < 100000)
        text = platform::FormatFixed(gap, 2) + " sec";
    else if (gap == 100001)
        text = "1 lap";
    else
        text = QString::number(static_cast<int64_t>(gap - 100000)) + " laps";
    if (g_CarLap[car] < 1)
        text = "N/A";
    if (g_CarStatus[car] == 2)
        text = "Crash";
    return text;
}

QString LastLapText(int position)
{
    const int16_t car = RunningCar(position);
    if (!IsCar(car) || g_CarLap[car] < 2 || g_CarLap[car] - 1 > vdata::kMaxLaps)
        return "N/A";
    return platform::FormatFixed(g_LapSpeed[g_CarLap[car] - 1][car], 2);
}

QString StandingsLabel(int place)
{
    switch (place) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return QString::number(place) + "th";
    }
}

QString RaceStatusCaption()
{
    if (g_RaceOver)
        return "Final Standings";
    const int16_t leader = RunningCar(1);
    const int lap = IsCar(leader) ? g_CarLap[leader] : 0;
    if (lap >= g_RaceLaps)
        return "Final Lap";
    return "Lap " + QString::number(lap) + " of " + QString::number(g_RaceLaps);
}

std::vector<LeaderBoardEntry> LeaderBoardEntries(const StartingGrid& start)
{
    std::vector<LeaderBoardEntry> entries;
    auto add = [&](int16_t car, int place, bool running, const QString& interval) {
        LeaderBoardEntry e;
        e.car = car;
        e.name = g_DriverName[car];
        e.wears = g_CarWearsLeft[car];
        e.startPosition = start[car];
        e.interval = interval;
        e.status = running ? g_CarStatus[car] : int16_t{0};
        e.change = PlaceChangeText(start[car], place);
        e.speed = SpeedText(car, running);
        entries.push_back(std::move(e));
    };
    const int finished = std::clamp<int>(g_FinishOrderCount, 0, vdata::kMaxCars);
    for (int p = 1; p <= finished; ++p) {
        if (IsCar(g_FinishOrder[p]))
            add(g_FinishOrder[p], p, false, "Finish");
    }
    const int running = std::min<int>(g_CarCount - g_FinishedCars, vdata::kMaxCars);
    for (int i = 1; i <= running; ++i) {
        if (IsCar(g_RunningOrder[i]))
            add(g_RunningOrder[i], i + g_FinishedCars, true, IntervalText(i));
    }
    return entries;
}

// ---- the race window's leaderboard ----

void frmTrack::RefreshLeaderBoard()
{
    const StartingGrid start = StartingPositions();
    const bool wet = g_TrackCondition == "Wet";
    imgTrackConditionsWET->setVisible(wet);
    imgTrackConditionsDRY->setVisible(!wet);
    RefreshStandingsTable();
    CurrentLap2->setText(RaceStatusCaption());

    const std::vector<LeaderBoardEntry> entries = LeaderBoardEntries(start);
    platform::FlexGrid* g = fgLeaderBoardRS;
    g->SetRedraw(false);
    while (g->Rows() > 2)
        g->RemoveItem(g->Rows() - 1);
    g->Clear();
    const int set = optLBD[1]->isChecked() ? 1 : optLBD[2]->isChecked() ? 2 : 0;
    static const char* const kHeaders[3] = {"Driver|Speed|Wear", "Driver|Interval", "Driver|Start|Chnge"};
    g->SetFormatString(kHeaders[set]);
    for (const LeaderBoardEntry& e : entries) {
        switch (set) {
        case 0: g->AddItem(e.name + "\t" + (e.status == 2 ? QString("Crash") : e.speed) + "\t" + QString::number(e.wears)); break;
        case 1: g->AddItem(e.name + "\t" + e.interval); break;
        default: g->AddItem(e.name + "\t" + QString::number(e.startPosition) + "\t" + e.change); break;
        }
    }
    static const int kWidths[3][3] = {{1200, 550, 500}, {1200, 1050, 0}, {1200, 500, 550}};
    // The columns keep their proportions but share the whole width of the status column, so names and
    // headings are not cut short.
    const int scrollBar = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double room = (g->width() - 6 - scrollBar) * static_cast<double>(platform::kTwipsPerPixel);
    const double scale = std::max(1.0, room / 2250.0);
    for (int col = 0; col < 3; ++col)
        g->SetColWidth(col, static_cast<int>(kWidths[set][col] * scale));
    g->SetColAlignment(1, platform::flexAlignCenterCenter);
    g->SetColAlignment(2, platform::flexAlignCenterCenter);
    if (entries.empty()) {
        g->hide();
    } else {
        g->show();
        g->RemoveItem(1);
    }
    g->SetRedraw(true);
    PlaceLeaderBoardGrid(350 + 250 * static_cast<int>(entries.size()));
}

void frmTrack::RefreshStandingsTable()
{
    platform::FlexGrid* g = fgLeaderBoard;
    g->SetRedraw(false);
    g->SetRows(4);
    g->RemoveItem(3);
    g->RemoveItem(2);
    const int running = std::clamp<int>(g_CarCount - g_FinishedCars, 0, vdata::kMaxCars);
    if (SSTab2->currentIndex() == 1) {
        g->SetCols(running + 1);
        QString format = " ";
        for (int q = g_FinishedCars + 1; q <= g_CarCount - g_CarsOut; ++q)
            format += "|" + StandingsLabel(q);
        g->SetFormatString(format);
        // One column per car still racing: a car out of the race has no column, and the cars behind it
        // move up one.
        QString rows[5] = {"Driver", "Curr Speed", "Wear", "Last Lap", "Trailing By"};
        for (int i = 1; i <= running; ++i) {
            const int16_t car = RunningCar(i);
            if (!IsCar(car) || g_CarStatus[car] == 2 || g_CarOutOfRace[car])
                continue;
            rows[0] += "\t" + g_DriverName[car];
            rows[1] += "\t" + QString::number(g_SpeedPhase ? g_CarSpeed[car] : g_CarPrevSpeed[car]);
            rows[2] += "\t" + QString::number(g_CarWearsLeft[car]);
            rows[3] += "\t" + LastLapText(i);
            rows[4] += "\t" + IntervalText(i);
        }
        for (const QString& row : rows)
            g->AddItem(row);
        g->RemoveItem(1);
        g->SetColWidth(0, PanelWidth(1000));
        g->SetColAlignment(0, platform::flexAlignCenterCenter);
        for (int col = 1; col <= running; ++col) {
            g->SetColWidth(col, PanelWidth(1200));
            g->SetColAlignment(col, platform::flexAlignCenterCenter);
        }
        g->SetCols(std::max(1, g_CarCount - g_FinishedCars - g_CarsOut + 1));
    }
    g->SetRedraw(true);
}

void frmTrack::optLBD_Click(int)
{
    if (!picControl->isVisible())
        return;
    picControl->setFocus();
    RefreshLeaderBoard();
}

void frmTrack::fgLeaderBoardRS_Click()
{
    platform::FlexGrid* g = fgLeaderBoardRS;
    const int r = g->Row();
    if (r <= g_FinishedCars) {
        m_ViewCar = 0;
        return;
    }
    const int16_t car = RunningCar(r - g_FinishedCars);
    if (!IsCar(car))
        return;
    m_ViewCar = car;
    RepositionPicture();
    g_SelectedCar = car;
    CentreOn(shapeSelectedCircle, g_SpaceX[g_CarLane[car]][g_CarSpace[car]], g_SpaceY[g_CarLane[car]][g_CarSpace[car]]);
    Picture2->update();
    // The clicked row red, the row of the car whose turn it is blue, whichever wins when they are one.
    g->SetRedraw(false);
    const int rows = std::min<int>(g_CarCount, g->Rows() - 1);
    for (int i = 1; i <= rows; ++i) {
        for (int col = 0; col <= 2; ++col) {
            g->SetRow(i);
            g->SetCol(col);
            QColor colour = kBlack;
            if (i == r)
                colour = kRed;
            if (i == g_CurrentPosition + g_FinishedCars)
                colour = kBlue;
            g->SetCellForeColor(colour);
        }
    }
    g->SetRow(r);
    g->SetRedraw(true);
    shapeSelectedCircle->show();
    shapeSelectedCircle->raise();
}

void frmTrack::fgLeaderBoardRS_LostFocus() { shapeSelectedCircle->hide(); }
