#include "velmora/raceview/LeaderBoard.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <array>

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

std::vector<LeaderBoardEntry> LeaderBoardEntries(const StartingGrid& start, bool withIntervals)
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
            add(g_RunningOrder[i], i + g_FinishedCars, true, withIntervals ? IntervalText(i) : QString());
    }
    return entries;
}

// ---- the race window's leaderboard ----

namespace {

// Sets a cell only when its text differs: the grid then redraws only the cells whose text has changed.
void SetCell(platform::FlexGrid* g, int row, int col, const QString& text)
{
    if (g->TextMatrix(row, col) != text)
        g->SetTextMatrix(row, col, text);
}

}  // namespace

void MarkCutNames(platform::FlexGrid& g, int top, int bottom, int left, int right)
{
    const int margins = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    for (int c = std::max(0, left); c <= right && c < g.columnCount(); ++c) {
        const int room = g.columnWidth(c) - margins;
        for (int r = std::max(0, top); r <= bottom && r < g.rowCount(); ++r) {
            QTableWidgetItem* item = g.item(r, c);
            if (!item)
                continue;
            const QFontMetrics metrics =
                item->data(Qt::FontRole).isValid() ? QFontMetrics(item->font()) : g.fontMetrics();
            // A cell of two lines (a name over its lap speed) is as wide as its wider line.
            int widest = 0;
            for (const QString& line : item->text().split('\n'))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            const QString tip = widest > room ? item->text() : QString();
            if (item->toolTip() != tip)
                item->setToolTip(tip);
        }
    }
}

// What the board shows is worked out from the race as it stands now; while the computer runs on unwatched, it is
// put on the board when the window next shows itself.
void frmTrack::RefreshLeaderBoard()
{
    const int set = optLBD[1]->isChecked() ? 1 : optLBD[2]->isChecked() ? 2 : 0;
    std::vector<std::array<QString, 3>> rows;
    for (const LeaderBoardEntry& e : LeaderBoardEntries(StartingPositions(), set == 1)) {
        switch (set) {
        case 0: rows.push_back({e.name, e.status == 2 ? QString("Crash") : e.speed, QString::number(e.wears)}); break;
        case 1: rows.push_back({e.name, e.interval, QString()}); break;
        default: rows.push_back({e.name, QString::number(e.startPosition), e.change}); break;
        }
    }
    // The track condition and the lap box change seldom, and other calls set them too: they are set at once.
    const bool wet = g_TrackCondition == "Wet";
    imgTrackConditionsWET->setVisible(wet);
    imgTrackConditionsDRY->setVisible(!wet);
    const QString caption = RaceStatusCaption();
    if (CurrentLap2->text() != caption)
        CurrentLap2->setText(caption);
    RefreshStandingsTable();
    Present(m_PendingLeaderBoard, [this, set, rows = std::move(rows)] { ShowLeaderBoard(set, rows); });
}

// The board keeps its rows and changes only the texts that differ from what it shows: the running order changes
// a few cells at a time, while building the board anew redrew every cell of it.
void frmTrack::ShowLeaderBoard(int set, const std::vector<std::array<QString, 3>>& rows)
{
    platform::FlexGrid* g = fgLeaderBoardRS;
    g->SetRedraw(false);
    static const char* const kHeaders[3] = {"Driver|Speed|Wear", "Driver|Interval", "Driver|Start|Chnge"};
    if (g->FormatString() != kHeaders[set])
        g->SetFormatString(kHeaders[set]);
    // The colours a click gave rows last until the board next changes.
    if (m_LeaderBoardColoured) {
        const int row = g->Row(), col = g->Col(), rowSel = g->RowSel(), colSel = g->ColSel();
        g->SetRow(0);
        g->SetCol(0);
        g->SetRowSel(g->Rows() - 1);
        g->SetColSel(g->Cols() - 1);
        g->SetFillStyle(platform::flexFillRepeat);
        g->SetCellForeColor(QColor());
        g->SetFillStyle(platform::flexFillSingle);
        g->SetRow(row);
        g->SetCol(col);
        g->SetRowSel(rowSel);
        g->SetColSel(colSel);
        m_LeaderBoardColoured = false;
    }
    // The heading row, then one row per car; with no car a blank row stays under the heading.
    const QStringList headings = QString(kHeaders[set]).split('|');
    for (int col = 0; col < 3; ++col)
        SetCell(g, 0, col, col < headings.size() ? headings[col] : QString());
    const int cars = static_cast<int>(rows.size());
    g->SetRows(std::max(2, 1 + cars));
    for (int r = 1; r < g->Rows(); ++r) {
        for (int col = 0; col < 3; ++col)
            SetCell(g, r, col, r <= cars ? rows[r - 1][col] : QString());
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
    g->setVisible(cars > 0);
    g->SetRedraw(true);
    MarkCutNames(*g, 1, cars, 0, 0);
    PlaceLeaderBoardGrid(350 + 250 * cars);
}

void frmTrack::RefreshStandingsTable()
{
    // Off its page the table holds only its heading and a blank row; it is filled when its page is chosen.
    if (SSTab2->currentIndex() != 1) {
        Present(m_PendingStandings, [this] {
            if (fgLeaderBoard->Rows() != 2)
                fgLeaderBoard->SetRows(2);
        });
        return;
    }
    const int running = std::clamp<int>(g_CarCount - g_FinishedCars, 0, vdata::kMaxCars);
    QString format = " ";
    for (int q = g_FinishedCars + 1; q <= g_CarCount - g_CarsOut; ++q)
        format += "|" + StandingsLabel(q);
    // One column per car still racing: a car out of the race has no column, and the cars behind it
    // move up one.
    std::array<QString, 5> rows = {"Driver", "Curr Speed", "Wear", "Last Lap", "Trailing By"};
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
    const int columns = std::max(1, g_CarCount - g_FinishedCars - g_CarsOut + 1);
    Present(m_PendingStandings, [this, running, columns, format, rows] {
        platform::FlexGrid* g = fgLeaderBoard;
        g->SetRedraw(false);
        g->SetRows(2);
        g->SetCols(running + 1);
        g->SetFormatString(format);
        for (const QString& row : rows)
            g->AddItem(row);
        g->RemoveItem(1);
        g->SetColWidth(0, PanelWidth(1000));
        g->SetColAlignment(0, platform::flexAlignCenterCenter);
        for (int col = 1; col <= running; ++col) {
            g->SetColWidth(col, PanelWidth(1200));
            g->SetColAlignment(col, platform::flexAlignCenterCenter);
        }
        g->SetCols(columns);
        g->SetRedraw(true);
        MarkCutNames(*g, 1, 1, 1, g->Cols() - 1);
    });
}

void frmTrack::optLBD_Click(int)
{
    if (!picControl->isVisible())
        return;
    picControl->setFocus();
    const QScopedValueRollback now(m_DrawNow, true);
    RefreshLeaderBoard();
}

void frmTrack::fgLeaderBoardRS_Click()
{
    // The rows are those of the race as it stands.
    FlushPendingDrawing();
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
    m_LeaderBoardColoured = true;
    g->SetRow(r);
    g->SetRedraw(true);
    shapeSelectedCircle->show();
    shapeSelectedCircle->raise();
}

void frmTrack::fgLeaderBoardRS_LostFocus() { shapeSelectedCircle->hide(); }
