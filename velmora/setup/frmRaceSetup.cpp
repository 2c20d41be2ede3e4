/*
 * Builds and runs the setup dialog for a single race or a practice session. The constructor lays
 * the grouped controls out in three scrolling columns and connects each list, box and button to
 * its handler. Form_Load clears the confirmation flag, then InitRaceSetupForm copies the global
 * settings into the controls. Some handlers write their global at once, while StoreRaceSetup
 * copies the rest back on OK and before the track, car setup or result table dialog opens. The
 * pit-stop options depend on the lap count and the weather together, and OK stays disabled until a
 * track header has been read.
 */
#include "velmora/setup/frmRaceSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/EscapeKey.h"
#include "platform/FileError.h"
#include "platform/RichTextBox.h"
#include "platform/VbNum.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/RaceTableDialogs.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/mainwindow/modSettings.h"
#include "velmora/setup/PointStructureOptions.h"
#include "velmora/setup/SetupControls.h"
#include "velmora/setup/SetupDialogs.h"
#include "velmora/tables/ResultTableFile.h"

namespace {

// The status bar shows this prefix followed by g_LastCarFile; SetStatusText builds it again after
// the car setup dialog, which may have loaded another car file.
constexpr const char* kStatusPrefix = "Most Recent Car File Loaded:  ";

// A change of state runs the box's handler (see the handler wiring below), so Tick is not a silent
// write: ticking chkPitLaneOpen2, for example, can change g_StartAllotment.
void Tick(QCheckBox* box, bool on) { box->setChecked(on); }

}  // namespace

frmRaceSetup::frmRaceSetup()
{
    setObjectName("frmRaceSetup");
    setWindowTitle("Race Setup");

    // These helpers give each new widget its parent and an object name equal to its member's name.
    auto group = [this](const char* name, const QString& title) {
        auto* g = new QGroupBox(title, this);
        g->setObjectName(name);
        return g;
    };
    auto check = [](QWidget* parent, const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(name);
        return c;
    };
    auto combo = [](QWidget* parent, const char* name) {
        auto* c = new QComboBox(parent);
        c->setObjectName(name);
        return c;
    };

    // Race Length, Starting Field, Car Setup Pts.
    picFrame1 = group("picFrame1", "Race Length");
    auto* l1 = new QGridLayout(picFrame1);
    cmbTotalLaps = combo(picFrame1, "cmbTotalLaps");
    txtMiles = new QLineEdit(picFrame1);
    txtMiles->setObjectName("txtMiles");
    // Read-only because ShowMiles derives it from the laps shown and g_TrackMiles.
    txtMiles->setReadOnly(true);
    txtMiles->setMaximumWidth(80);
    l1->addWidget(new QLabel("Laps", picFrame1), 0, 0);
    l1->addWidget(cmbTotalLaps, 0, 1);
    l1->addWidget(new QLabel("Miles", picFrame1), 1, 0);
    l1->addWidget(txtMiles, 1, 1);
    picFrame2 = group("picFrame2", "Starting Field");
    auto* l2 = new QGridLayout(picFrame2);
    cmbCarsRacing = combo(picFrame2, "cmbCarsRacing");
    l2->addWidget(new QLabel("Cars", picFrame2), 0, 0);
    l2->addWidget(cmbCarsRacing, 0, 1);
    picFrame4 = group("picFrame4", "Car Setup Pts");
    auto* l4 = new QGridLayout(picFrame4);
    cmbCarSetupPoints = combo(picFrame4, "cmbCarSetupPoints");
    for (int v = 4; v <= 12; ++v)
        cmbCarSetupPoints->addItem(QString::number(v));
    l4->addWidget(new QLabel("Points", picFrame4), 0, 0);
    l4->addWidget(cmbCarSetupPoints, 0, 1);

    // Qualifying Method.
    picFrame3 = group("picFrame3", "Qualifying Method");
    auto* l3 = new QVBoxLayout(picFrame3);
    cmbQualifying = combo(picFrame3, "cmbQualifying");
    cmbQualifying->addItems({"Start Speed", "Single Lap", "Manually Set Starting Grid"});
    CheckAllowRequal = check(picFrame3, "CheckAllowRequal", "Random Start Speed Requalifying (Single Race Mode)");
    l3->addWidget(cmbQualifying);
    l3->addWidget(CheckAllowRequal);

    // Pit Stops.
    picFrame10 = group("picFrame10", "Pit Stops (Race Length >= 10 laps)");
    auto* l10 = new QVBoxLayout(picFrame10);
    chkPitLaneOpen2 = check(picFrame10, "chkPitLaneOpen2", "Pit Lane Open");
    // An untitled box holding the settings that only matter while the lane is open; the pit
    // handlers show and hide it as a unit.
    Frame11 = new QGroupBox(picFrame10);
    Frame11->setObjectName("Frame11");
    auto* l11 = new QGridLayout(Frame11);
    cmbMinPitStops = combo(Frame11, "cmbMinPitStops");
    // The range is 0 to 5, because repair-only mode sets the list to 0 and hides it.
    for (int v = 0; v <= 5; ++v)
        cmbMinPitStops->addItem(QString::number(v));
    Label4 = new QLabel("Minimum Required Pit Stops", Frame11);
    Label4->setObjectName("Label4");
    chkPitLaneRepairOnly = check(Frame11, "chkPitLaneRepairOnly", "Repair Only");
    cmbTurnsInPit = combo(Frame11, "cmbTurnsInPit");
    for (int v = 1; v <= 10; ++v)
        cmbTurnsInPit->addItem(QString::number(v));
    l11->addWidget(chkPitLaneRepairOnly, 0, 0, 1, 2);
    l11->addWidget(Label4, 1, 0);
    l11->addWidget(cmbMinPitStops, 1, 1);
    l11->addWidget(new QLabel("Minimum Pit Duration", Frame11), 2, 0);
    l11->addWidget(cmbTurnsInPit, 2, 1);
    l10->addWidget(chkPitLaneOpen2);
    l10->addWidget(Frame11);

    // Dice, AI Car Setup, Rules Options, Weather.
    picFrame5 = group("picFrame5", "Result Table Dice Roll");
    chkManDRE = check(picFrame5, "chkManDRE", "Allow Manual Dice Roll Entry");
    (new QVBoxLayout(picFrame5))->addWidget(chkManDRE);
    picFrame6 = group("picFrame6", "AI Car Setup");
    auto* l6 = new QVBoxLayout(picFrame6);
    chkLOS = check(picFrame6, "chkLOS", "Load Recommended Setup based on Track");
    chkLOSRnd = check(picFrame6, "chkLOSRnd", "Randomize AI Car Setup");
    l6->addWidget(chkLOS);
    l6->addWidget(chkLOSRnd);
    picFrame12 = group("picFrame12", "Rules Options");
    auto* l12 = new QVBoxLayout(picFrame12);
    chkUndoDisabled = check(picFrame12, "chkUndoDisabled", "Disable \"Undo Race Turn\" feature");
    chkDTESSC = check(picFrame12, "chkDTESSC", "Allow Curve Entry as a result of Slipstream");
    chkAAFES = check(picFrame12, "chkAAFES", "Allow Acceleration from curve exit space");
    chkABF = check(picFrame12, "chkABF", "Blue Flag cars being lapped");
    chkASIT = check(picFrame12, "chkASIT", "Allow Slipstreaming in curves");
    chkPLC = check(picFrame12, "chkPLC", "Prevent lane changing in curves");
    for (QCheckBox* c : {chkUndoDisabled, chkDTESSC, chkAAFES, chkABF, chkASIT, chkPLC})
        l12->addWidget(c);
    picFrameWeather = group("picFrameWeather", "Weather");
    chkWeatherEnabled = check(picFrameWeather, "chkWeatherEnabled", "Enable Weather ");
    (new QVBoxLayout(picFrameWeather))->addWidget(chkWeatherEnabled);

    // Track.
    picFrame7 = group("picFrame7", "Track");
    auto* l7 = new QVBoxLayout(picFrame7);
    cmdRSLoadTrack = new QPushButton("Load Track", picFrame7);
    cmdRSLoadTrack->setObjectName("cmdRSLoadTrack");
    rtbTrackInfo = new platform::RichTextBox(picFrame7);
    rtbTrackInfo->setObjectName("rtbTrackInfo");
    rtbTrackInfo->setMinimumHeight(90);
    l7->addWidget(cmdRSLoadTrack);
    l7->addWidget(rtbTrackInfo, 1);

    // The point structure panel; InitRaceSetupForm fills it from the globals through
    // FillFromGlobals.
    picFrame = new PointStructureOptions(this);

    // Three columns that fit a small screen; they scroll if the screen is smaller still.
    auto* body = new QWidget(this);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    auto column = [columns](std::initializer_list<QWidget*> widgets) {
        auto* v = new QVBoxLayout;
        for (QWidget* w : widgets)
            v->addWidget(w);
        v->addStretch(1);
        columns->addLayout(v);
    };
    auto* top = new QWidget(body);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(picFrame1);
    topRow->addWidget(picFrame2);
    topRow->addWidget(picFrame4);
    column({top, picFrame3, picFrame10, picFrame5});
    column({picFrame6, picFrame12, picFrameWeather});
    column({picFrame7, picFrame});
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setWidget(body);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // With auto-default off, no button becomes the dialog's default just by taking focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    Command2 = button("Command2", "Car Setup ");
    Command1 = button("Command1", "Load Default Settings");
    cmdResultTables = button("cmdResultTables", "Result Tables");
    buttons->addStretch(1);
    cmdOK = button("cmdOK", "OK");
    cmdCancel = button("cmdCancel", "Cancel");
    platform::SetCancelButton(*this, cmdCancel);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 0);
    outer->addWidget(scroll, 1);
    outer->addLayout(buttons);
    outer->addWidget(StatusBar1);
    resize(1120, 660);

    // Handlers. A list runs its handler when its choice changes, a box when it is ticked or cleared, whether
    // the player or the dialog's own code made the change.
    OnPick(this, cmbTotalLaps, &frmRaceSetup::cmbTotalLaps_Click);
    OnPick(this, cmbCarSetupPoints, &frmRaceSetup::cmbCarSetupPoints_Click);
    OnPick(this, cmbQualifying, &frmRaceSetup::cmbQualifying_Click);
    OnPick(this, cmbMinPitStops, &frmRaceSetup::cmbMinPitStops_Click);
    OnTick(this, chkPitLaneOpen2, &frmRaceSetup::chkPitLaneOpen2_Click);
    OnTick(this, chkPitLaneRepairOnly, &frmRaceSetup::chkPitLaneRepairOnly_Click);
    OnTick(this, chkWeatherEnabled, &frmRaceSetup::chkWeatherEnabled_Click);
    OnTick(this, chkManDRE, &frmRaceSetup::chkManDRE_Click);
    OnTick(this, chkLOS, &frmRaceSetup::chkLOS_Click);
    OnTick(this, chkLOSRnd, &frmRaceSetup::chkLOSRnd_Click);
    OnClick(this, cmdOK, &frmRaceSetup::cmdOK_Click);
    OnClick(this, cmdCancel, &frmRaceSetup::cmdCancel_Click);
    OnClick(this, cmdRSLoadTrack, &frmRaceSetup::cmdRSLoadTrack_Click);
    OnClick(this, Command2, &frmRaceSetup::Command2_Click);
    OnClick(this, Command1, &frmRaceSetup::Command1_Click);
    OnClick(this, cmdResultTables, &frmRaceSetup::cmdResultTables_Click);
}

void frmRaceSetup::Form_Load()
{
    // Cleared on every opening so that a confirmation left from an earlier opening does not count;
    // only cmdOK_Click sets it again.
    g_SetupConfirmed = false;
    PaintDialogGradient(this);
    InitRaceSetupForm();
    SetStatusText();
}

void frmRaceSetup::SetStatusText() { StatusPanel1->setText(kStatusPrefix + g_LastCarFile); }

int16_t frmRaceSetup::LapsShown() const { return Number(cmbTotalLaps); }

void frmRaceSetup::ShowMiles() { txtMiles->setText(platform::FormatFixed(LapsShown() * g_TrackMiles, 1, false)); }

void frmRaceSetup::ShowSetupPoints(int16_t points) { ShowNumber(cmbCarSetupPoints, points); }

// ---- opening ----

void frmRaceSetup::InitRaceSetupForm()
{
    // The car count is capped at the number of car files the list offers. For example, with 12
    // files and a count of 20, both the count and the shown value become 12.
    if (g_CarFileCount < g_CarCount)
        g_CarCount = g_CarFileCount;
    FillNumbers(cmbCarsRacing, 1, g_CarFileCount);
    ShowNumber(cmbCarsRacing, g_CarCount);
    // Disabled until ShowTrackInfo reads a track header successfully.
    cmdOK->setEnabled(false);
    Tick(chkDTESSC, g_NoSlipstreamCurveEntry);
    Tick(chkAAFES, g_AccelFromExitSpace);
    Tick(chkABF, g_BlueFlag);
    Tick(chkASIT, g_SlipstreamInCurves);
    Tick(chkPLC, g_NoLaneChangeInCurves);
    Tick(chkUndoDisabled, g_UndoDisabled);
    // Either spelling of the manual grid names the same method.
    const QString method = g_QualifyingMethod == "Manually Set Starting Grid!" ? "Manually Set Starting Grid"
                                                                                : g_QualifyingMethod;
    const int methodIndex = cmbQualifying->findText(method);
    // An unknown method falls back to the first entry, Start Speed. When the index changes,
    // cmbQualifying_Click writes the shown text back to g_QualifyingMethod.
    cmbQualifying->setCurrentIndex(methodIndex >= 0 ? methodIndex : 0);
    Tick(CheckAllowRequal, g_AllowRequalify);
    ShowNumber(cmbCarSetupPoints, g_SetupPoints);
    // The list is filled before g_RaceLaps is shown, because ShowNumber can only pick a value that
    // is already in the list.
    FillNumbers(cmbTotalLaps, 1, 100);
    cmbCarsRacing->setEnabled(true);

    ShowNumber(cmbTotalLaps, g_RaceLaps);
    const bool practice = g_RaceMode == "Practice";
    setWindowTitle(practice ? "Practice Setup" : "Race Setup");
    // Practice hides the point structure, race length, setup points, qualifying and the pit-lane
    // box. StoreRaceSetup also leaves g_RaceLaps untouched in practice.
    for (QWidget* w : {static_cast<QWidget*>(picFrame), static_cast<QWidget*>(picFrame1),
                       static_cast<QWidget*>(picFrame4), static_cast<QWidget*>(picFrame3),
                       static_cast<QWidget*>(chkPitLaneOpen2)})
        w->setVisible(!practice);
    picFrame2->setTitle(practice ? "Cars In Session" : "Starting Field");

    Tick(chkLOS, g_LoadOptimumSetup);
    Tick(chkLOSRnd, g_RandomizeOptimumSetup);
    Tick(chkManDRE, g_ManualDiceEntry);
    Tick(chkPitLaneOpen2, g_PitLaneOpen);
    Frame11->setVisible(g_PitLaneOpen);
    Tick(chkPitLaneRepairOnly, false);
    if (g_PitRepairOnly)
        Tick(chkPitLaneRepairOnly, true);
    ShowNumber(cmbCarSetupPoints, g_SetupPoints);
    // Under 10 laps the lane is closed and hidden. At 10 or more, the minimum stops is set to 1
    // here, but the ShowNumber of g_MinPitStops further down replaces that value.
    if (LapsShown() < 10) {
        chkPitLaneOpen2->setVisible(false);
        Tick(chkPitLaneOpen2, false);
    } else {
        chkPitLaneOpen2->setVisible(true);
        cmbMinPitStops->setCurrentText("1");
    }
    Tick(chkPitLaneRepairOnly, false);
    // Repair-only mode forces 0 required stops and hides both the stops list and its label.
    if (g_PitRepairOnly) {
        Tick(chkPitLaneRepairOnly, true);
        cmbMinPitStops->setCurrentText("0");
        cmbMinPitStops->setVisible(false);
        Label4->setVisible(false);
    }
    if (practice) {
        chkPitLaneOpen2->setVisible(false);
        Tick(chkPitLaneOpen2, false);
    }
    if (!g_SelectedTrackFile.isEmpty() && g_SelectedTrackFile != " ")
        ShowTrackInfo();
    // A stored duration below 1 becomes 5, which keeps it inside the list's range of 1 to 10.
    if (g_MinPitDuration < 1)
        g_MinPitDuration = 5;
    ShowNumber(cmbTurnsInPit, g_MinPitDuration);
    ShowNumber(cmbMinPitStops, g_MinPitStops);
    // Called directly because the list's handler only runs on a change; this way the allotment is
    // recomputed even when the stored stops equal the shown value.
    cmbMinPitStops_Click();
    picFrame->FillFromGlobals();
    Tick(chkWeatherEnabled, g_WeatherOn);
    // Weather is applied last so it can reopen a lane that a short race closed above. For example,
    // 8 laps with weather on leaves the lane ticked, the pit frame shown and repair-only ticked.
    UpdatePitOptionsForLaps(g_WeatherOn);
    // For example, 20 laps on a track where g_TrackMiles is 2.5 gives 50 miles.
    ShowMiles();
}

// ---- handlers ----

void frmRaceSetup::cmbTotalLaps_Click()
{
    // A short race without weather closes the lane. A short race with weather forces the lane open
    // in repair-only mode, the only pit use it allows.
    if (LapsShown() < 10) {
        if (!chkWeatherEnabled->isChecked()) {
            chkPitLaneOpen2->setVisible(false);
            Tick(chkPitLaneOpen2, false);
        } else {
            chkPitLaneOpen2->setVisible(true);
            Tick(chkPitLaneOpen2, true);
            Tick(chkPitLaneRepairOnly, true);
        }
    } else {
        // At 10 laps or more the lane box shows except in practice, and the required stops go back
        // to 1. The direct call recomputes the allotment for the new lap count even when the list
        // already showed 1.
        chkPitLaneOpen2->setVisible(g_RaceMode != "Practice");
        cmbMinPitStops->setCurrentText("1");
        cmbMinPitStops_Click();
    }
    ShowPitStopsFrame();
    ShowMiles();
}

// Written at once rather than waiting for StoreRaceSetup.
void frmRaceSetup::cmbCarSetupPoints_Click() { g_SetupPoints = Number(cmbCarSetupPoints); }

void frmRaceSetup::cmbQualifying_Click()
{
    g_QualifyingMethod = cmbQualifying->currentText();
    // Requalifying only applies to the Start Speed method, so its box is hidden for the other two.
    CheckAllowRequal->setVisible(g_QualifyingMethod == "Start Speed");
}

void frmRaceSetup::cmbMinPitStops_Click()
{
    // Recomputes the pit allotment from the laps and the required stops currently shown.
    SetPitAllotmentForStops(LapsShown(), Number(cmbMinPitStops));
}

void frmRaceSetup::chkPitLaneOpen2_Click()
{
    if (chkWeatherEnabled->isChecked() || chkPitLaneOpen2->isChecked()) {
        // With weather on the pit lane cannot be closed: tyres must be changeable.
        Tick(chkPitLaneOpen2, true);
        Frame11->setVisible(true);
        // A zero duration would make the pit stop take no turns, so it is given the same default
        // of 5 that InitRaceSetupForm uses.
        if (g_MinPitDuration == 0)
            g_MinPitDuration = 5;
        // Closing the lane (as storing the setup does before the track is chosen) took the wear allotment
        // away: an open lane shares the race by the stops shown again.
        cmbMinPitStops_Click();
        return;
    }
    Frame11->setVisible(false);
    // A closed lane means the whole race runs on the starting allotment with nothing added at
    // stops. For example, 30 laps gives a starting allotment of 30 and a replenishment of 0.
    g_StartAllotment = LapsShown();
    g_PitReplenishment = 0;
}

void frmRaceSetup::ShowPitStopsFrame()
{
    // A titled frame with nothing in it only puzzles: it goes with its contents (and always in practice).
    const bool shown = chkPitLaneOpen2->isVisibleTo(picFrame10) || Frame11->isVisibleTo(picFrame10);
    picFrame10->setVisible(g_RaceMode != "Practice" && shown);
}

void frmRaceSetup::chkPitLaneRepairOnly_Click()
{
    // Weather with fewer than 10 laps locks repair-only on: clearing the box just ticks it again.
    const bool forced = chkWeatherEnabled->isChecked() && LapsShown() < 10;
    if (forced || chkPitLaneRepairOnly->isChecked()) {
        Tick(chkPitLaneRepairOnly, true);
        cmbMinPitStops->setCurrentText("0");
        cmbMinPitStops->setVisible(false);
        Label4->setVisible(false);
        return;
    }
    // Leaving repair-only mode restores one required stop, and a change of the stops list runs its
    // handler, which recomputes the allotment.
    cmbMinPitStops->setCurrentText("1");
    cmbMinPitStops->setVisible(true);
    Label4->setVisible(true);
}

void frmRaceSetup::chkWeatherEnabled_Click()
{
    // Written at once, then the pit options follow the new weather setting.
    g_WeatherOn = chkWeatherEnabled->isChecked();
    UpdatePitOptionsForLaps(g_WeatherOn);
}

void frmRaceSetup::UpdatePitOptionsForLaps(bool weatherOn)
{
    // Weather forces the lane open at any length. Turning weather off changes only short races and
    // leaves a longer race's lane as the player set it.
    const bool shortRace = LapsShown() < 10;
    if (weatherOn) {
        Frame11->setVisible(true);
        Tick(chkPitLaneOpen2, true);
        chkPitLaneOpen2->setVisible(g_RaceMode != "Practice");
        if (shortRace)
            Tick(chkPitLaneRepairOnly, true);
    } else if (shortRace) {
        Tick(chkPitLaneOpen2, false);
        chkPitLaneOpen2->setVisible(false);
        Frame11->setVisible(false);
    }
    ShowPitStopsFrame();
}

void frmRaceSetup::chkManDRE_Click() { g_ManualDiceEntry = chkManDRE->isChecked(); }
void frmRaceSetup::chkLOS_Click() { g_LoadOptimumSetup = chkLOS->isChecked(); }
void frmRaceSetup::chkLOSRnd_Click() { g_RandomizeOptimumSetup = chkLOSRnd->isChecked(); }

// ---- storing and closing ----

void frmRaceSetup::StoreRaceSetup()
{
    if (LapsShown() < 10)
        Tick(chkPitLaneOpen2, false);  // with weather on its handler ticks it again
    g_CarCount = Number(cmbCarsRacing);
    // In practice the laps are hidden, so the earlier g_RaceLaps is kept.
    if (g_RaceMode != "Practice")
        g_RaceLaps = LapsShown();
    g_SetupPoints = Number(cmbCarSetupPoints);
    g_QualifyingMethod = cmbQualifying->currentText();
    g_AllowRequalify = CheckAllowRequal->isChecked();
    g_ManualDiceEntry = chkManDRE->isChecked();
    g_LoadOptimumSetup = chkLOS->isChecked();
    g_RandomizeOptimumSetup = chkLOSRnd->isChecked();
    if (chkPitLaneOpen2->isChecked()) {
        g_PitLaneOpen = true;
        g_MinPitStops = Number(cmbMinPitStops);
        // In repair-only mode the start allotment is the full race length with no replenishment.
        // It uses g_RaceLaps, which in practice is the unchanged earlier value.
        if (chkPitLaneRepairOnly->isChecked()) {
            g_PitRepairOnly = true;
            g_StartAllotment = g_RaceLaps;
            g_PitReplenishment = 0;
        } else {
            g_PitRepairOnly = false;
        }
    } else {
        g_PitRepairOnly = false;
        g_PitLaneOpen = false;
        g_StartAllotment = g_RaceLaps;
        g_PitReplenishment = 0;
    }
    g_MinPitDuration = Number(cmbTurnsInPit);
    g_NoSlipstreamCurveEntry = chkDTESSC->isChecked();
    g_AccelFromExitSpace = chkAAFES->isChecked();
    g_BlueFlag = chkABF->isChecked();
    g_SlipstreamInCurves = chkASIT->isChecked();
    g_NoLaneChangeInCurves = chkPLC->isChecked();
    g_UndoDisabled = chkUndoDisabled->isChecked();
    g_WeatherOn = chkWeatherEnabled->isChecked();
    // Mirrors the lap count just stored, including the unchanged value kept in practice.
    g_RaceLapsSetting = g_RaceLaps;
}

void frmRaceSetup::cmdOK_Click()
{
    // The settings are stored before the confirmation flag is set and the dialog closes as
    // accepted.
    StoreRaceSetup();
    g_SetupConfirmed = true;
    accept();
}

void frmRaceSetup::cmdCancel_Click()
{
    // The CANCEL.LOAD value is the sentinel that ShowTrackInfo and cmdRSLoadTrack_Click check
    // before they use the track file.
    g_SetupCancelled = true;
    g_DialogChoice = "Cancel";
    g_SelectedTrackFile = "CANCEL.LOAD";
    // The base class is named explicitly because reject() is overridden to call this method, and
    // calling it unqualified would recurse.
    QDialog::reject();
}

void frmRaceSetup::reject() { cmdCancel_Click(); }

// ---- the track ----

void frmRaceSetup::cmdRSLoadTrack_Click()
{
    // The settings are stored first, so the track dialog, and any later refill from the globals,
    // see the choices currently on screen.
    StoreRaceSetup();
    ShowTrackLoad();
    // A cancelled track load leaves the panel, the miles and OK as they were.
    if (g_SelectedTrackFile == "CANCEL.LOAD")
        return;
    ShowTrackInfo();
    ShowMiles();
}

void frmRaceSetup::ShowTrackInfo()
{
    if (g_SelectedTrackFile == "CANCEL.LOAD")
        return;
    TrackHeader h;
    try {
        h = ReadTrackHeader(g_SelectedTrackFile);
    } catch (const platform::FileError&) {
        return;  // the panel, the track and OK stay as they were
    }
    ShowTrackPreview(rtbTrackInfo, h);
    // This is the only place that enables OK, so a dialog without a readable track cannot be
    // confirmed.
    cmdOK->setEnabled(true);
}

// ---- other dialogs ----

void frmRaceSetup::Command2_Click()
{
    // The laps and cars are captured first because InitRaceSetupForm refills every control from
    // the globals. In practice g_RaceLaps is not stored, so without this the old lap count would
    // come back.
    const int16_t laps = LapsShown();
    const int16_t cars = Number(cmbCarsRacing);
    g_CarCount = cars;
    StoreRaceSetup();
    ShowCarSetup();
    SetStatusText();
    InitRaceSetupForm();
    // The car setup dialog can change the number of car files, and InitRaceSetupForm caps
    // g_CarCount to it. For example, 15 cars chosen with only 10 files left shows 10.
    ShowNumber(cmbCarsRacing, std::min(cars, g_CarCount));
    ShowNumber(cmbTotalLaps, laps);
}

void frmRaceSetup::cmdResultTables_Click()
{
    StoreRaceSetup();
    ShowResultTableSetup();
}

void frmRaceSetup::Command1_Click()
{
    // Settings are reloaded first, then the default result table is loaded through g_FilePath, and
    // finally the form is refilled from the reset globals.
    LoadSettings();
    g_FilePath = g_DefaultResultTable;
    LoadResultTableFile();
    InitRaceSetupForm();
}
