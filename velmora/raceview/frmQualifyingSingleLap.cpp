/*
 * Shows the single-lap qualifying times between runs and sends the player on to the next car's
 * run, the race, or a red flag. Form_Load fills the grid from the g_Qual* globals. It then offers
 * either Begin Qualifying Lap or Start Race, depending on whether g_QualIndex has passed
 * g_QualCarCount. Each button sets the shared race flags, hands control to the main window, and
 * unloads the dialog. Closing the window or pressing Escape asks the same question as Cancel Race,
 * so the dialog goes only through one of its three outcomes.
 */
#include "velmora/raceview/frmQualifyingSingleLap.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/VbNum.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/LeaderBoard.h"
#include "velmora/raceview/QualifyingGrid.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/reports/modReportFormat.h"

namespace {

// Stays untimed: the car has not run yet, or never finished its lap.
constexpr double kNoTime = 9000;

// Gives null when the main window is not loaded; each caller then skips its hand-off, and Begin
// Qualifying Lap does nothing at all.
frmMain* Main() { return platform::IsLoaded<frmMain>() ? &platform::Form<frmMain>() : nullptr; }

}  // namespace

frmQualifyingSingleLap::frmQualifyingSingleLap()
{
    setObjectName("frmQualifyingSingleLap");
    setWindowTitle("Single Lap Qualifying - Results");
    setModal(true);
    fgSSQual = NewQualifyingGrid(this, 6700);
    cmdQualify = QualifyingButton(this, "cmdQualify", "Begin Qualifying Lap");
    Command1 = QualifyingButton(this, "Command1", "Start Race");
    cmdCancelRace = QualifyingButton(this, "cmdCancelRace", "Cancel Race");
    platform::SetCancelButton(*this, cmdCancelRace);
    connect(cmdQualify, &QPushButton::clicked, this, [this] { cmdQualify_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdCancelRace, &QPushButton::clicked, this, [this] { cmdCancelRace_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancelRace);
    buttons->addStretch(1);
    buttons->addWidget(cmdQualify);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fgSSQual, 1);
    layout->addLayout(buttons);
}

void frmQualifyingSingleLap::Form_Load()
{
    FillSingleLapResults();
    // Both flags are cleared each time the dialog opens. Only Start Race sets
    // g_QualifyingRaceStart again, and the pit lane stays shut between runs.
    g_QualifyingRaceStart = false;
    g_PitLaneOpen = false;
    // g_QualIndex is the next slot to run. With 10 cars and g_QualIndex 4, slots 1 to 3 have run
    // and Begin Qualifying Lap shows; at 11 every car has run and Start Race shows instead.
    const bool slotsLeft = g_QualIndex <= g_QualCarCount;
    cmdQualify->setVisible(slotsLeft);
    Command1->setVisible(!slotsLeft);
    (slotsLeft ? cmdQualify : Command1)->setDefault(true);
    resize(sizeHint().width(), 480);
    PaintDialogGradient(this);
}

void frmQualifyingSingleLap::FillSingleLapResults()
{
    const int slotCount = std::clamp<int>(g_QualCarCount, 0, vdata::kMaxCars);
    QStringList rows;
    for (int s = 1; s <= slotCount; ++s) {
        // Slot s holds car g_QualOrder[s]; the clamp keeps a bad entry inside the per-car arrays.
        const int k = std::clamp<int>(g_QualOrder[s], 0, vdata::kMaxCars);
        const double time = g_QualTime[k];
        // The second column carries the raw time at full precision as the sort key; the grid below
        // gives it a width of 0.
        QString row = " \t" + QString::number(time, 'g', 17) + "\t" + g_DriverName[k] + "\t" + g_CarTeam[k] + "\t";
        // The slot about to run and every later one show dashes.
        if (s >= g_QualIndex)
            row += "-\t-\t-";
        else
            row += (time >= kNoTime ? QString("Crash") : FormatTimeMSms(time)) + "\t" +
                   platform::FormatFixed(g_QualSpeed[k], 2) + " mph\t" + QString::number(g_CarWearPerLap[k]);
        rows << row;
    }
    platform::FlexGrid& grid = *fgSSQual;
    FillQualifyingGrid(grid, " ||Driver|Team|Time|Speed|Wr Used",
                       {{300, true}, {0, false}, {1200, false}, {1500, false}, {1100, true}, {1100, true}, {800, true}},
                       rows, [&grid](int row) {
                           // The row whose number equals g_QualIndex is shaded grey across columns
                           // 2 to 6; every other row is white.
                           platform::ShadeCells(grid, row, 2, 6,
                                                row == g_QualIndex ? QColor(192, 192, 192) : QColor(255, 255, 255));
                       });
    // Fastest first; the untimed follow in car-number order by their 9000 + car keys.
    grid.SetRow(1);
    // Selecting row 1 and column 1 makes the hidden time column the sort key over the data rows.
    grid.SetCol(1);
    grid.Sort(platform::flexSortGenericAscending);
    MarkCutNames(grid, 1, grid.Rows() - 1, 0, grid.Cols() - 1);
}

void frmQualifyingSingleLap::cmdQualify_Click()
{
    frmMain* main = Main();
    if (!main)
        return;
    g_ShowQualifyingLap = false;
    g_QualifyingLapRun = true;
    main->LoadQualifyingLap();
    if (g_LoadError) {
        // Without the stored configuration there is nothing to run the lap from: the qualifying ends, as the
        // red flag would end it, and the message already said why.
        g_QualifyingLapRun = g_ShowQualifyingLap = g_SeasonRaceInProgress = false;
        // The track window's start tests g_StartCancelled and ends the race when it is set.
        g_StartCancelled = true;
        main->mnuRaceEndRace_Click();
        platform::Unload<frmQualifyingSingleLap>();
        return;
    }
    g_PitLaneOpen = false;
    // Qualifying laps run without weather, so the track window's weather picture is hidden too
    // when that window is open.
    g_WeatherOn = false;
    if (IsTrackWindowLoaded()) {
        frmTrack& track = platform::Form<frmTrack>();
        track.picWeather->hide();
        track.ShowPitLaneMarkers();
    }
    // The main window's reset runs after the flags above are set; this dialog unloads itself only
    // once that call returns.
    main->mnuRaceReset_Click();
    platform::Unload<frmQualifyingSingleLap>();
}

void frmQualifyingSingleLap::Command1_Click()
{
    g_ShowQualifyingLap = false;
    g_QualifyingLapRun = false;
    // Tells the main window that the race after qualifying is the one starting.
    g_QualifyingRaceStart = true;
    if (frmMain* main = Main())
        main->LoadQualifyingRace();
    platform::Unload<frmQualifyingSingleLap>();
}

void frmQualifyingSingleLap::cmdCancelRace_Click()
{
    const int answer = platform::MsgBox("Are you sure you want to RED FLAG this race ?", platform::vbYesNo, "End Race");
    // The answer is kept as text in g_MsgAnswer even when it is No.
    g_MsgAnswer = QString::number(answer);
    if (answer != platform::vbYes)
        return;
    // A qualifying run cuts the field to its one car, so the full count is put back before the
    // race ends, as the track window's end-race does.
    g_CarCount = g_QualCarCount;
    g_QualifyingLapRun = g_SeasonRaceInProgress = g_ShowQualifyingLap = false;
    g_StartCancelled = true;
    if (frmMain* main = Main())
        main->mnuRaceEndRace_Click();
    platform::Unload<frmQualifyingSingleLap>();
}

void frmQualifyingSingleLap::closeEvent(QCloseEvent* event)
{
    // The close is refused; the window goes only if the player confirms the red flag, which
    // unloads it.
    event->ignore();
    cmdCancelRace_Click();
}

// Escape and any other rejection ask the same question instead of closing the dialog.
void frmQualifyingSingleLap::reject() { cmdCancelRace_Click(); }

void ShowQualifyingSingleLap()
{
    // The unload after the modal run drops the form whichever button ended it.
    platform::Dialogs().RunModal(platform::Form<frmQualifyingSingleLap>());
    platform::Unload<frmQualifyingSingleLap>();
}
