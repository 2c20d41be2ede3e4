/*
 * Fills the race window's "Setup" and "Pit Lane" grids and builds the pit service and pit rule
 * texts they show. Each refresh returns at once unless its tab is current. Otherwise it reads the
 * globals into a plain snapshot and hands a drawing closure to Present, together with its own
 * pending slot. Both grids are drawn in the same order: redraw off, reset to a heading and one
 * blank row, append rows, set columns, drop the blank row once data came in, then redraw on and
 * mark names.
 */
#include "velmora/raceview/SetupPanels.h"

#include <QLabel>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/LeaderBoard.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/tables/Highlights.h"

namespace {

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

// Empties a grid down to its heading and one blank row, under a new heading.
void StartGrid(platform::FlexGrid* g, const QString& format)
{
    // Row 0 is the heading and row 1 a blank row; the refreshes remove that blank row once items
    // have been added below it.
    g->SetRows(2);
    g->Clear();
    g->SetFormatString(format);
}

struct Column {
    int width;
    int alignment;
};

void SetColumns(platform::FlexGrid* g, std::initializer_list<Column> columns)
{
    // Columns are set in the order given, starting from column 0; each width passes through
    // PanelWidth first.
    int col = 0;
    for (const Column& c : columns) {
        g->SetColWidth(col, PanelWidth(c.width));
        g->SetColAlignment(col++, c.alignment);
    }
}

constexpr int kLeft = platform::flexAlignLeftCenter, kCentre = platform::flexAlignCenterCenter;

}  // namespace

QString PitInformation(int code, int16_t car)
{
    // Codes 0 to 4 are the services on dry tyres, 5 to 9 the same services on rain tyres.
    static const char* const kService[10] = {
        "Change Tires Only", "Wear Replenishment Only - Full Stop", "Damage Repair",
        "Wear Replenishment and Damage Repair", "Wear Replenishment Only - Splash and Go",
        "Wear Replenishment Only - Full Stop", "Damage Repair", "Wear Replenishment and Damage Repair",
        "Wear Replenishment Only - Splash and Go", "Change Tires Only"};
    if (code < 0 || code > 9)
        return QString();
    // e.g. code 7 starts as "Wear Replenishment and Damage Repair". For a car with engine damage
    // only, in a race with weather on, it ends with " - Engine Damage, Rain Tires".
    QString text = kService[code];
    // Only the repair services 2, 3, 6 and 7 list damage; a car number outside 1..kMaxCars lists
    // none.
    const bool repair = code == 2 || code == 3 || code == 6 || code == 7;
    if (repair && IsCar(car)) {
        const bool engine = g_CarEngineDamage[car], brakes = g_CarBrakeDamage[car];
        if (engine && brakes)
            text += code == 2 || code == 6 ? " - Engine Damage, Brake Damage" : " - Engine Damage, Brake Damages";
        else if (engine)
            text += " - Engine Damage";
        else if (brakes)
            text += " - Brake Damage";
    }
    // The tyre type is added only when weather is in play; codes below 5 are dry.
    if (g_WeatherOn)
        text += code < 5 ? ", Dry Tires" : ", Rain Tires";
    return text;
}

QString PitRulesLine()
{
    // The repair-only line leaves out the required stops, start allotment and replenishment.
    if (g_PitRepairOnly)
        return "Open for REPAIR only     Minimum turns in Pit per stop = " + QString::number(g_MinPitDuration);
    return "Open for REPAIR AND WEAR     Min turns in Pit/stop = " + QString::number(g_MinPitDuration) +
           "     Required Stops = " + QString::number(g_MinPitStops) + "     Start Allot = " +
           QString::number(g_StartAllotment) + " laps     Pit Replen = " + QString::number(g_PitReplenishment) + " laps";
}

void ShowTrackPitLane()
{
    if (IsTrackWindowLoaded())
        platform::Form<frmTrack>().ShowPitLaneMarkers();
}

void frmTrack::RefreshCarSetup()
{
    // Asked for at every change of the running order, but only seen on its own page, which is filled when chosen.
    if (SSTab2->currentIndex() != kTabSetup)
        return;
    struct Row {
        QStringList cells;
        std::array<bool, 4> lowered;  // start speed, acceleration, deceleration, top speed below the car's own
    };
    std::vector<Row> rows;
    // Clamped so that a negative count lists nothing and a count above the car table stops at its
    // end.
    const int places = std::clamp<int>(g_CarCount, 0, vdata::kMaxCars);
    for (int p = 1; p <= places; ++p) {
        // Finished cars come first in finishing order, then the running order continues from 1:
        // with 3 cars finished, place 5 reads g_RunningOrder[2].
        int16_t car = p <= g_FinishedCars ? g_FinishOrder[p] : g_RunningOrder[std::clamp(p - g_FinishedCars, 0, vdata::kMaxCars)];
        // An empty slot falls back to the car numbered like the place.
        if (car == 0)
            car = static_cast<int16_t>(p);
        if (!IsCar(car))
            continue;
        QString code, lapWord, raceWord, risks;
        DescribeAIPlan(car, code, lapWord, raceWord, risks);
        rows.push_back({{g_DriverName[car], QString::number(g_CarStartSpeed[car]), QString::number(g_CarAccel[car]),
                         QString::number(g_CarDecel[car]), QString::number(g_CarTopSpeed[car]),
                         QString::number(g_CarWearPerLap[car]), QString::number(g_CarDRM[car]),
                         g_CarRainTyres[car] ? "RAIN" : "DRY", lapWord, raceWord, risks},
                        {g_CarStartSpeed[car] != g_CarBaseStart[car], g_CarAccel[car] != g_CarBaseAccel[car],
                         g_CarDecel[car] != g_CarBaseDecel[car], g_CarTopSpeed[car] != g_CarBaseTopSpeed[car]}});
    }
    // The rows are moved into the closure, which from then on owns the snapshot taken above.
    Present(m_PendingCarSetup, [this, rows = std::move(rows)] {
        platform::FlexGrid* g = fgRatings;
        g->SetRedraw(false);
        StartGrid(g, "Driver|Start|Acc|Dec|Top|WrLap|DRM|Tires|Lap Profile|Race Profile|S/A/D/T/Ch/C");
        for (const Row& row : rows) {
            g->AddItem(row.cells.join('\t'));
            // What damage has lowered since the start stands out in red.
            for (int i = 0; i < 4; ++i) {
                if (row.lowered[i]) {
                    // The cell is in the row just added; columns 1 to 4 are start, acceleration,
                    // deceleration and top speed, matching lowered[0..3].
                    g->SetRow(g->Rows() - 1);
                    g->SetCol(1 + i);
                    g->SetCellBackColor(QColor(255, 0, 0));
                }
            }
        }
        SetColumns(g, {{1200, kLeft}, {700, kCentre}, {700, kCentre}, {700, kCentre}, {700, kCentre}, {700, kCentre},
                       {700, kCentre}, {1000, kCentre}, {1000, kCentre}, {1000, kCentre}, {1900, kCentre}});
        // With at least one car the blank row 1 is removed; with none it stays under the heading.
        if (g->Rows() > 2)
            g->RemoveItem(1);
        g->SetRedraw(true);
        MarkCutNames(*g, 1, g->Rows() - 1, 0, 0);
    });
}

void frmTrack::RefreshPitLane()
{
    if (SSTab2->currentIndex() != kTabPitLane)
        return;
    QStringList items;
    for (int r = 1; r <= vdata::kMaxCars; ++r) {
        // Column 0 of a pit table row is the car, column 1 its turns remaining and column 2 its
        // service code; rows whose car is not in 1..kMaxCars are skipped.
        const int16_t car = g_PitTable[r][0];
        if (IsCar(car))
            items << g_DriverName[car] + "\t" + QString::number(g_PitTable[r][1]) + "\t" + PitInformation(g_PitTable[r][2], car);
    }
    Present(m_PendingPitLane, [this, items, rules = PitRulesLine()] {
        lblStartAllotment->setText(rules);
        platform::FlexGrid* g = fgPitLane;
        g->SetRedraw(false);
        StartGrid(g, "Driver|Turns Remaining|Pit Information");
        for (const QString& item : items)
            g->AddItem(item);
        SetColumns(g, {{2000, kLeft}, {2000, kCentre}, {6700, kLeft}});
        if (g->Rows() >= 3)
            g->RemoveItem(1);
        g->SetRedraw(true);
        MarkCutNames(*g, 1, g->Rows() - 1, 0, 0);
    });
}
