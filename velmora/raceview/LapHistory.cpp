#include "velmora/raceview/LapHistory.h"

#include <QLabel>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <algorithm>

#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/VbNum.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/LeaderBoard.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/reports/RaceInfoPage.h"

namespace {

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

// The lap of the race's leader: the winner's once the flag has fallen, whoever still runs behind it.
int LeaderLap()
{
    const int16_t leader = g_RunningOrder[1];
    const int16_t winner = g_FinishOrderCount > 0 ? g_FinishOrder[1] : int16_t{0};
    return std::max(IsCar(leader) ? g_CarLap[leader] : 0, IsCar(winner) ? g_CarLap[winner] : 0);
}

}  // namespace

std::optional<QString> FastestLapCaption()
{
    const int leaderLap = LeaderLap();
    if (leaderLap <= 1)
        return QString("N/A");
    double best = 0;
    std::optional<QString> caption;
    for (int car = 1; car <= vdata::kMaxCars; ++car) {
        for (int lap = 1; lap <= std::min(leaderLap - 1, vdata::kMaxLaps); ++lap) {
            if (g_LapSpeed[lap][car] > best && lap < g_CarLap[car]) {
                best = g_LapSpeed[lap][car];
                caption = g_DriverName[car] + " " + platform::FormatFixed(best, 2) + " MPH (Lap " + QString::number(lap) + ")";
            }
        }
    }
    return caption;
}

void RefreshLapHistory()
{
    if (IsTrackWindowLoaded())
        platform::Form<frmTrack>().RefreshLapHistory();
}

// Off its page the grid holds its heading and a blank row; on it, a row per lap the leader has completed. While
// the computer runs on unwatched, the rows are put on the page when the window next shows itself.
void frmTrack::RefreshLapHistory()
{
    QStringList rows;
    const bool shown = SSTab2->currentIndex() == kTabLapHistory;
    const int laps = shown ? std::min(LeaderLap() - 1, vdata::kMaxLaps) : -1;
    for (int lap = 0; lap <= laps; ++lap) {
        QString row = lap == 0 ? QString("Start") : QString::number(lap);
        for (int p = 1; p <= 20; ++p) {
            // A place no car has taken yet on this lap stays empty.
            const int16_t car = g_LapOrder[lap][p];
            const QString name = IsCar(car) ? g_DriverName[car] : QString();
            if (lap == 0) {
                row += "\t" + name;
                continue;
            }
            const bool completed = IsCar(car) && lap <= g_CarLap[car] - 1;
            row += "\t" + name + "\r\n" + (completed ? platform::FormatFixed(g_LapSpeed[lap][car], 2) + " MPH" : QString(" "));
        }
        rows << row;
    }
    Present(m_PendingLapHistory, [this, shown, rows] { ShowLapHistory(shown, rows); });
}

void frmTrack::ShowLapHistory(bool shown, const QStringList& rows)
{
    platform::FlexGrid* g = fgLH;
    // The empty grid stays as it is: clearing it again at every phase end would only draw it again.
    if (!shown && g->Rows() == 2) {
        bool blank = true;
        for (int col = 0; col < g->Cols() && blank; ++col)
            blank = g->TextMatrix(1, col).isEmpty();
        if (blank)
            return;
    }
    g->SetRedraw(false);
    // The heading and one blank row, which the rows of the laps replace.
    g->SetRows(2);
    for (int col = 0; col < g->Cols(); ++col)
        g->SetTextMatrix(1, col, QString());
    if (shown) {
        g->SetFormatString("Lap|1st|2nd|3rd|4th|5th|6th|7th|8th|9th|10th|11th|12th|13th|14th|15th|16th|17th|18th|19th|20th");
        for (const QString& row : rows)
            g->AddItem(row);
        g->RemoveItem(1);
        g->SetColWidth(0, PanelWidth(500));
        g->SetColAlignment(0, platform::flexAlignCenterCenter);
        for (int col = 1; col <= std::min<int>(g_CarCount, g->Cols() - 1); ++col) {
            g->SetColWidth(col, PanelWidth(1200));
            g->SetColAlignment(col, platform::flexAlignCenterCenter);
        }
        for (int r = 0; r < g->Rows(); ++r)
            g->SetRowHeight(r, 500);
        g->SetRowHeight(0, 250);
        g->SetCols(std::clamp<int>(g_CarCount, 0, vdata::kMaxCars) + 1);
    }
    g->SetRedraw(true);
    MarkCutNames(*g, 1, g->Rows() - 1, 1, g->Cols() - 1);
}

void frmTrack::SSTab2_Click(int)
{
    // The page chosen is shown filled at once, even while the computer runs on unwatched.
    const QScopedValueRollback now(m_DrawNow, true);
    FitPanelPages();
    RefreshLeaderBoard();
    RefreshLapHistory();
    switch (SSTab2->currentIndex()) {
    case kTabLapHistory:
        if (std::optional<QString> caption = FastestLapCaption())
            theme::ShowCut(lblFastestLap, *caption);
        break;
    case kTabSetup: RefreshCarSetup(); break;
    case kTabPitLane: RefreshPitLane(); break;
    case kTabSettings: ShowRaceInfoPage(*DashWebBrowser1); break;
    default: break;
    }
}

void frmTrack::ConnectPanels()
{
    fgLeaderBoardRS->SetFixedCols(0);
    fgLeaderBoardRS->SetCols(3);
    for (platform::FlexGrid* g : {fgRatings, fgPitLane})
        g->SetFixedCols(0);
    // A cell holds a name over its lap speed, each on a line of its own: a name wider than its column is cut
    // with "…" on its line (whole in the tip) rather than wrapped over the speed below it.
    fgLH->setWordWrap(false);
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int) { SSTab2_Click(m_PreviousTab); m_PreviousTab = SSTab2->currentIndex(); });
    for (int i = 0; i < 3; ++i)
        connect(optLBD[i], &QRadioButton::clicked, this, [this, i] { optLBD_Click(i); });
    connect(fgLeaderBoardRS, &platform::FlexGrid::Click, this, [this] { fgLeaderBoardRS_Click(); });
    InstallPopupHandlers();
}
