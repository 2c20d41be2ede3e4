// The main window's race commands: setting a race up, putting it back to its start, starting and ending it,
// and the race window they open and close.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTabWidget>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/Interval.h"
#include "velmora/engine/RaceGrid.h"
#include "velmora/engine/RaceState.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include <QCoreApplication>

#include "velmora/mainwindow/frmMain.h"
#include "velmora/mainwindow/frmSingleRaceModeSelect.h"
#include "velmora/racefiles/modUndoFile.h"
#include "velmora/reports/PracticeReport.h"
#include "velmora/setup/SetupDialogs.h"
#include "velmora/raceview/RaceTableDialogs.h"
#include "velmora/raceview/frmQualifyingManual.h"
#include "velmora/raceview/frmQualifyingSingleLap.h"
#include "velmora/raceview/frmQualifyingStartSpeed.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/tables/modResultTables.h"

namespace {

constexpr int kSlots = vdata::kMaxCars;

bool Free(int lane, int space) { return !track::IsNull(lane, space) && track::CarOn(lane, space) == 0; }

void SetDown(int16_t car, int lane, int space)
{
    g_SpaceCar[lane][space] = car;
    g_CarLane[car] = static_cast<int16_t>(lane);
    g_CarSpace[car] = static_cast<int16_t>(space);
    g_LapWearUsed[0][car] = 0;
    g_CarLap[car] = 0;
    g_CarProgress[car] = 0;
}

// Practice: every car somewhere on the lap, one lap's wear each. A lap with no free cell left ends the search
// rather than running round it for ever.
void PlacePracticeCars()
{
    const int spaces = g_TrackSpaces;
    for (int p = 1; p <= g_CarCount; ++p) {
        const int16_t car = g_RunningOrder[p];
        bool placed = false;
        for (int attempt = 0; attempt < 200 && !placed && spaces > 0; ++attempt) {
            int space = platform::Int((spaces - 15) * platform::Rnd()) + 14;
            if (space == 0)
                space = spaces;
            space = track::Wrap(space);
            for (int back = 0; back < spaces && !Free(2, space); ++back)
                space = space - 1 < 1 ? spaces : space - 1;
            int lane = platform::Int(g_LaneLimit * platform::Rnd()) + 1;
            if (!Free(lane, space)) {
                lane = 0;
                for (int l : {1, 2, 3}) {
                    if (Free(l, space)) {
                        lane = l;
                        break;
                    }
                }
            }
            if (lane == 0)
                continue;
            SetDown(car, lane, space);
            g_CarWearsLeft[car] = g_CarWearPerLap[car];
            placed = true;
        }
    }
}

// A qualifying run: the one car stands on the exit of the last corner, at that corner's speed.
void PlaceQualifyingCar()
{
    const int16_t car = g_QualOrder[std::clamp<int>(g_QualIndex, 0, kSlots)];
    int best = 0, lane = 0, space = 0;
    for (int s = g_TrackSpaces; s >= 1 && best == 0; --s) {
        for (int l = 1; l <= 5; ++l) {
            const int limit = track::MaxSpeed(l, s);
            if (limit > best && limit < 900 && !track::IsNull(l, s)) {
                best = limit;
                lane = l;
                space = s;
            }
        }
    }
    if (best == 0 || car < 1)
        return;
    SetDown(car, lane, space);
    StintAndWears(car);
    g_CarSpeed[car] = g_CarPrevSpeed[car] = static_cast<int16_t>(best);
}

}  // namespace

// ---- the race window ----

bool IsTrackWindowVisible() { return IsTrackWindowLoaded() && platform::Form<frmTrack>().isVisible(); }

void UnloadTrackWindow() { platform::Unload<frmTrack>(); }

void ShowTrackWindow()
{
    frmTrack& track = platform::Form<frmTrack>();
    if (!track.Loaded()) {
        // The picture could not be read (and was reported): no race on a half-built window.
        platform::Unload<frmTrack>();
        return;
    }
    if (platform::IsLoaded<frmMain>()) {
        frmMain& main = platform::Form<frmMain>();
        QMdiSubWindow* sub = main.mdiArea->addSubWindow(&track, Qt::SubWindow | Qt::WindowTitleHint);
        sub->setObjectName("frmTrackFrame");
        sub->setWindowTitle(track.windowTitle());
        // The size the race window asked for, within the main window's child area.
        const int edge = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        // The start screen may have been hidden a moment ago: its room goes to the child area only once the
        // main window is laid out again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QSize room = main.mdiArea->viewport()->size();
        sub->setGeometry(0, 0, std::min(track.width() + 2 * edge, room.width()),
                         std::min(track.height() + title + edge, room.height()));
        sub->show();
    }
    track.picDashboard->show();
    track.show();
    track.SSTab2->setCurrentIndex(0);
    track.setFocus();
}

// ---- setting a race up ----

namespace {

// A race just set up has no standings until its grid is formed: its board, its Standings page and its lap history
// show none of a race run or loaded before it, as in a program that has run no race yet.
void ClearStandings()
{
    g_RunningOrder.fill(0);
    g_FinishOrder.fill(0);
    g_FinishOrderCount = g_FinishedCars = g_CarsOut = 0;
    for (auto& lap : g_LapOrder)
        lap.fill(0);
}

}  // namespace

void frmMain::mnuRaceSetup_Click()
{
    CommandScope scope(this);
    if (g_RaceMode != "Practice" && g_RaceMode != "Single")
        return;
    if (g_RaceMode == "Single") {
        platform::Dialogs().RunModal(platform::Form<frmSingleRaceModeSelect>());
        platform::Unload<frmSingleRaceModeSelect>();
        if (g_DialogChoice == "Load Race") {
            mnuFileLoadSavedRace_Click();
            return;
        }
        if (g_DialogChoice == "Load Config") {
            mnuFileLoadRace_Click();
            mnuExitMode->setEnabled(true);
            return;
        }
        if (g_DialogChoice != "New Race")
            return;
    }
    ShowRaceSetup();
    mnuExitMode->setEnabled(true);
    if (g_SelectedTrackFile != "CANCEL.LOAD") {
        ClearStandings();
        Panel(2)->setText("");  // the new race is saved in no file yet
        mnuTrackLoadTrack_Click();
    }
}

// ---- reset ----

void frmMain::mnuRaceReset_Click()
{
    CommandScope scope(this);
    g_StartingRound = true;
    g_AutoRunContinue = g_AutoRunToLapEnd = g_AutoRun = false;
    g_SelectedCar = 1;
    g_LeaderHistoryCount = 0;
    std::fill(g_LeaderSpaceHistory.begin() + 1, g_LeaderSpaceHistory.end(), int16_t{0});
    g_FinishedCars = g_CarsOut = g_MoveSpeed = 0;
    const bool practice = g_RaceMode == "Practice";
    const int cars = std::clamp<int>(g_CarCount, 0, kSlots);
    // The cars a race puts on its grid start it with these wears; they have them while the grid is qualified, so
    // the board behind the qualifying results shows this race's, not those the race before left.
    const bool gridding = !practice && !g_EndRaceRequested && !g_RaceOver && !g_QualifyingLapRun;
    for (int16_t car = 1; car <= kSlots; ++car) {
        g_CarOutOfRace[car] = g_CarBrakeDamage[car] = g_CarEngineDamage[car] = false;
        g_CarApexBonusUsed[car] = g_CarInPit[car] = g_CarSpeedReceived[car] = false;
        g_CarStatus[car] = g_CarAvgSpeedTurns[car] = g_CarApexCurve[car] = g_CarPrevSpeed[car] = 0;
        g_CarCornerExcessPaid[car] = g_CarSpace[car] = g_CarLap[car] = g_CarSpeedMoved[car] = 0;
        g_CarAvgSpeed[car] = g_CarLapTurns[car] = g_CarMoves[car] = 0.0;
        g_CarSpeed[car] = g_CarStartSpeed[car];
        g_PitTable[car].fill(0);
        // The stint only: a car that is not placed keeps the wears it has.
        const int16_t wears = g_CarWearsLeft[car];
        StintAndWears(car);
        if (!gridding || car > cars)
            g_CarWearsLeft[car] = wears;
    }
    g_FinishOrder.fill(0);
    g_FinishOrderCount = g_PitCarCount = 0;
    for (int p = 1; p <= kSlots; ++p)
        g_RunningOrder[p] = static_cast<int16_t>(p);
    for (int lane = 1; lane <= 6; ++lane)
        std::fill(g_SpaceCar[lane].begin() + 1, g_SpaceCar[lane].end(), int16_t{0});
    if (g_QualifyingLapRun) {
        g_RunningOrder[1] = g_QualOrder[std::clamp<int>(g_QualIndex, 0, kSlots)];
        if (IsTrackWindowLoaded())
            platform::Form<frmTrack>().RefreshLeaderBoard();
    }

    if (!practice && !g_EndRaceRequested && !g_RaceOver) {
        if (g_QualifyingMethod == "Single Lap" && !g_QualifyingLapRun && !g_QualifyingRaceStart) {
            // The runs and the race are started from the dialog, each through a reset of its own.
            SaveRaceConfig();
            ShowQualifyingSingleLap();
            return;
        }
        if (g_QualifyingMethod == "Start Speed")
            ShowQualifyingStartSpeed();
        else if ((g_QualifyingMethod == "Manually Set Starting Grid" || g_QualifyingMethod == "Manually Set Starting Grid!"))
            ShowQualifyingManual();
    }
    const bool ending = g_EndRaceRequested || g_RaceOver;
    if (!ending) {
        if (g_QualifyingMethod == "Single Lap" && !g_QualifyingLapRun)
            SortGridByQualifyingSpeed();
        if (practice)
            PlacePracticeCars();
        else if (g_QualifyingLapRun)
            PlaceQualifyingCar();
        else
            PlaceRaceGrid();
    }

    g_CurrentCar = 0;
    g_EndRaceRequested = g_RaceOver = false;
    g_AutoRunContinue = g_AutoRunToLapEnd = g_AutoRun = false;
    // A qualifying run counts one car, whatever its number: the car of the run keeps its cell.
    const int16_t runCar = g_QualifyingLapRun ? g_RunningOrder[1] : int16_t{0};
    for (int car = cars + 1; car <= kSlots; ++car) {
        if (car == runCar)
            continue;
        const int lane = g_CarLane[car], space = g_CarSpace[car];
        if (track::InTable(lane, space) && lane <= 6)
            g_SpaceCar[lane][space] = 0;
    }
    for (int lap = 0; lap <= vdata::kMaxLaps; ++lap) {
        for (int p = 1; p <= kSlots; ++p) {
            g_LapOrder[lap][p] = lap == 0 ? g_RunningOrder[p] : int16_t{0};
            g_LapInterval[lap][p] = 99999;
            g_LapSpeed[lap][p] = 0;
            g_LapWearUsed[lap][p] = 0;
        }
    }
    g_RaceLeader = g_RunningOrder[1];
}

// ---- start ----

void frmMain::mnuRaceStartRace_Click()
{
    CommandScope scope(this);
    if (RaceTurnLoopRunning())
        return;
    // The race runs in its window: a track picture that cannot be read stops the start here.
    if (!IsTrackWindowLoaded()) {
        ShowTrackWindow();
        if (!IsTrackWindowLoaded())
            return;
    }
    frmTrack* track = &platform::Form<frmTrack>();
    const bool practice = g_RaceMode == "Practice";
    const int cars = std::clamp<int>(g_CarCount, 0, kSlots);
    auto firstHumanInOrder = [cars] {
        for (int p = 1; p <= cars; ++p) {
            const int16_t car = g_RunningOrder[p];
            if (car >= 1 && !g_CarOutOfRace[car] && !g_CarIsComputer[car])
                return car;
        }
        return int16_t{0};
    };
    g_FirstHumanCar = firstHumanInOrder();
    g_StartCancelled = false;

    auto lockRaceMenus = [this, practice] {
        for (QAction* a : {mnuFileLoadRace, mnuFileLoadSavedRace, mnuFileSaveRace, mnuRaceConfigLevel,
                           mnuRaceLoadResultTables, mnuTrackLoadTrack, mnuTrackLoadTrackNew, mnuRaceSetup,
                           mnuRaceStartRace, mnuRaceQualifying})
            a->setEnabled(false);
        mnuRaceEndRace->setEnabled(true);
        mnuRaceOptions->setEnabled(true);
        mnuRaceSave->setEnabled(!practice);
        mnuRaceSaveSnapshot->setEnabled(!practice);
        if (g_RaceMode == "Season")
            mnuRaceSave->setEnabled(false);
        for (QAction* a : {mnuCarSetup, mnuCarLevel, mnuTrackLevel, mnuModeLevel})
            a->setEnabled(false);
    };
    lockRaceMenus();

    track->Car[0]->hide();
    g_StartingRound = false;
    if (!g_ResumeRace) {
        // A new race: no earlier cycle to undo, no highlights of another race.
        ForgetUndoHistory();
        g_Highlights.clear();
        mnuRaceReset_Click();
        if (g_StartCancelled || !IsTrackWindowLoaded())
            return;
        if (&platform::Form<frmTrack>() != track) {
            // The single-lap dialog has prepared a qualifying run: its track came with a window of its own, and
            // loading it gave the menus back. The run starts here all the same.
            track = &platform::Form<frmTrack>();
            lockRaceMenus();
            track->Car[0]->hide();
            track->Form_Activate();
        }
        if (g_QualifyingMethod != "Single Lap")
            track->SSTab2->setCurrentIndex(0);
    }

    g_FastestLapSpeed = 0;
    if (g_ResumeRace) {
        for (int car = 1; car <= kSlots; ++car) {
            for (int lap = 1; lap <= g_CarLap[car] - 1 && lap <= vdata::kMaxLaps; ++lap) {
                if (g_LapSpeed[lap][car] > g_FastestLapSpeed) {
                    g_FastestLapSpeed = g_LapSpeed[lap][car];
                    track->SetFastestLapCaption("Fastest Lap: " + g_DriverName[car] + " " +
                                               platform::FormatFixed(g_FastestLapSpeed, 2) + " MPH (" + "Lap " +
                                               QString::number(lap) + ")");
                }
            }
        }
    }

    // The count of the race as it now stands: a qualifying run prepared by the reset has one car.
    g_FirstHumanCar = 0;
    for (int16_t car = 1; car <= std::clamp<int>(g_CarCount, 0, kSlots); ++car) {
        g_CurrentCar = car;
        if (g_FirstHumanCar == 0 && !g_CarIsComputer[car] && !g_CarOutOfRace[car])
            g_FirstHumanCar = car;
        g_MoveFromLane = g_CarLane[car];
        g_MoveFromSpace = g_CarSpace[car];
        track->DrawCurrentCar();
    }
    g_CurrentCar = g_CurrentPosition = 1;
    if (g_StartCancelled)
        return;

    if (!g_ResumeRace) {
        if (g_WeatherOn && !g_QualifyingLapRun)
            ShowWeatherSetupDialog();
        g_WeatherValue = 12;
        if (g_WeatherOn) {
            if (g_FirstHumanCar == 0)
                RollWeatherStart();
            else
                ShowWeatherTableStart();
        }
        g_WeatherValuePrev = g_WeatherValue;
    }
    for (int car = 1; car <= kSlots; ++car) {
        g_CarRainTyres[car] = g_WeatherValue < 5;
        if (g_WeatherValue == 5 && g_CarIsComputer[car])
            g_CarRainTyres[car] = platform::Int(10 * platform::Rnd()) + 1 <= 4;
    }
    if (g_QualifyingLapRun) {
        g_CurrentCar = g_QualOrder[std::clamp<int>(g_QualIndex, 0, kSlots)];
        g_RunningOrder[1] = g_CurrentCar;
    }
    g_RoundDone = true;
    g_SilentRun = false;
    track->RefreshLeaderBoard();
    track->RefreshPitLane();
    track->RefreshCarSetup();
    track->picPodium->hide();
    for (int car = 1; car <= kSlots; ++car) {
        if (!g_ResumeRace) {
            KeepBaseSetup(static_cast<int16_t>(car));
            g_LapOrder[0][car] = g_RunningOrder[car];
            g_LapInterval[0][car] = 0;
        }
        g_CarLapsLed[car] = 0;
        g_CarIsComputerAtStart[car] = g_CarIsComputer[car];
    }
    auto tab = [track](int index, bool available) {
        track->SSTab2->setTabVisible(index, available);
        track->SSTab2->setTabEnabled(index, available);
    };
    tab(2, true);
    tab(3, true);
    tab(4, false);
    tab(1, !practice);
    tab(5, g_PitLaneOpen);
    g_SkipToLap = 0;
    g_StateJustLoaded = false;
    g_WearMultiplier = g_StartAllotment;
    if (g_QualifyingLapRun)
        g_WearMultiplier = 1;
    if (g_PitReplenishment > g_StartAllotment)
        g_WearMultiplier = g_PitReplenishment;
    if (g_WearMultiplier < 1)
        g_WearMultiplier = 1;
    track->RaceControl();
}

// ---- end ----

void frmMain::mnuRaceEndRace_Click()
{
    CommandScope scope(this);
    // The turn loop is yielding to window events: the race cannot be taken from under it.
    if (RaceTurnLoopRunning())
        return;
    if (g_OnlineGame)
        UnloadChatMain();
    Panel(2)->setText("");
    g_EndRaceRequested = true;
    g_ResumeRace = g_LoadingRace = g_QualifyingRaceStart = false;
    if (g_RaceMode == "Practice")
        ShowPracticeResults();
    ClearTrackModel();
    if (!g_AccumulateDamage) {
        for (int16_t car = 1; car <= kSlots; ++car)
            RestoreBaseSetup(car);
    }
    if (g_RaceMode == "Single" && !g_QualifyingLapRun) {
        for (QAction* a : {mnuTrackLoadTrackNew, mnuRaceSetup, mnuCarSetup, mnuCarLevel, mnuFileLoadRace,
                           mnuFileLoadSavedRace, mnuFileSaveRace, mnuExitMode, mnuRaceLoadResultTables})
            a->setEnabled(true);
        for (QAction* a : {mnuRaceStartRace, mnuRaceQualifying, mnuRaceSave, mnuRaceSaveSnapshot, mnuRaceEndRace,
                           mnuRaceOptions, mnuRaceUndo})
            a->setEnabled(false);
    }
    g_ResumeRace = g_LoadingRace = false;
    mnuRaceReset_Click();
    UnloadTrackWindow();
    if (g_QualifyingLapRun) {
        g_ShowQualifyingLap = true;
        return;
    }
    PicMainBackground->setVisible(true);
    Panel(2)->setText(" ");
    mnuGameSettings->setEnabled(true);
    SetModeMenus(g_RaceMode);
    mnuCarLevel->setEnabled(!g_LockCars);
    if (g_RaceMode == "Season") {
        mnuSeasonLoad->setEnabled(false);
        mnuSeasonCreate->setEnabled(false);
        for (QAction* a : {mnuSeasonNextRace, mnuSeasonStandings, mnuSeasonSettings, mnuSeasonExit,
                           mnuSeasonExitCurrent})
            a->setEnabled(true);
        // The season's last race is over: there is no next one to offer.
        if (g_SeasonRaceNo > g_SeasonRaces)
            mnuSeasonNextRace->setEnabled(false);
        PicMainBackground->setVisible(false);
        mnuGameSettings->setEnabled(false);
        g_ShowSeasonDisplay = true;
    }
}
