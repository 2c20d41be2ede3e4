/*
 * Tests of Race Setup, Weather Setup and the point structure group, each run through
 * SetupTest::Run with a body that clicks controls and then checks the globals they write. Globals
 * set before a run seed what the dialog shows, and checks after the run read what OK or Cancel
 * left behind. ChooseFirstTrack scripts the modal track chooser and then clicks the button that
 * opens it. Some controls write their global as soon as they change, so Cancel does not undo them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "SetupTestSupport.h"
#include "platform/RichTextBox.h"
#include "velmora/raceview/frmTrackLoad.h"
#include "velmora/setup/PointStructureOptions.h"
#include "velmora/setup/frmRaceSetup.h"
#include "velmora/setup/frmWeatherSetup.h"

using testsupport::Script;

namespace {

using RaceSetup = SetupTest;

void RunRaceSetup(const std::function<void(frmRaceSetup&)>& body)
{
    SetupTest::Run<frmRaceSetup>("frmRaceSetup", &ShowRaceSetup, body);
}

// The first shipped track, chosen in the track chooser by its own OK button.
QString ChooseFirstTrack(frmRaceSetup& r)
{
    QString chosen;
    // The chooser's script is set up before the click below that opens it, so it is ready when the
    // chooser shows.
    Script().ScriptModal("frmTrackLoad", [&](QDialog& d) {
        auto& t = static_cast<frmTrackLoad&>(d);
        t.SetDirPath(g_TracksFolder);
        ASSERT_GT(t.File1->count(), 0);
        t.File1->setCurrentRow(0);
        t.File1_Click();
        t.cmdOK->click();
        // Taken inside the chooser because its OK is what sets g_SelectedTrackFile; the test later
        // checks that Race Setup's OK leaves this same file.
        chosen = g_SelectedTrackFile;
    });
    r.cmdRSLoadTrack->click();
    return chosen;
}

}  // namespace

TEST_F(RaceSetup, OkStoresTheRaceAndLeavesTheChosenTrack)
{
    g_SelectedTrackFile.clear();
    QString chosen;
    RunRaceSetup([&](frmRaceSetup& r) {
        EXPECT_EQ(r.windowTitle(), "Race Setup");
        // OK stays disabled until a track is loaded, so the track has to be chosen before OK can
        // store the race.
        EXPECT_FALSE(r.cmdOK->isEnabled());  // no track yet
        EXPECT_EQ(r.StatusPanel1->text(), "Most Recent Car File Loaded:  " + g_LastCarFile);
        EXPECT_EQ(r.cmbCarsRacing->count(), 20);
        chosen = ChooseFirstTrack(r);
        EXPECT_TRUE(r.cmdOK->isEnabled());
        EXPECT_TRUE(r.rtbTrackInfo->Text().contains("Distance: "));
        EXPECT_TRUE(r.rtbTrackInfo->Text().contains(g_TrackName));
        r.cmbTotalLaps->setCurrentText("10");
        r.cmbCarsRacing->setCurrentText("10");
        r.cmbQualifying->setCurrentText("Single Lap");
        // With "Single Lap" qualifying, the requalify option is expected to be hidden.
        EXPECT_FALSE(r.CheckAllowRequal->isVisibleTo(&r));
        r.chkPitLaneOpen2->click();
        EXPECT_TRUE(r.Frame11->isVisibleTo(&r));
        r.chkABF->click();
        r.chkPLC->click();
        r.cmdOK->click();
    });
    EXPECT_TRUE(g_SetupConfirmed);
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(g_SelectedTrackFile, chosen);
    EXPECT_EQ(g_RaceLaps, 10);
    EXPECT_EQ(g_RaceLapsSetting, 10);
    EXPECT_EQ(g_CarCount, 10);
    EXPECT_EQ(g_QualifyingMethod, "Single Lap");
    EXPECT_TRUE(g_BlueFlag);
    EXPECT_TRUE(g_NoLaneChangeInCurves);
    EXPECT_TRUE(g_PitLaneOpen);
    // With 10 laps and one stop the race splits in two: 5 laps to start and 5 added at the stop.
    EXPECT_EQ(g_MinPitStops, 1);
    EXPECT_EQ(g_StartAllotment, 5);
    EXPECT_EQ(g_PitReplenishment, 5);

    // Opening again shows the chosen track at once; Cancel leaves "CANCEL.LOAD" behind.
    RunRaceSetup([&](frmRaceSetup& r) {
        EXPECT_TRUE(r.cmdOK->isEnabled());
        EXPECT_EQ(r.cmbTotalLaps->currentText(), "10");
        r.cmbCarSetupPoints->setCurrentText("9");  // written at once: Cancel keeps it
        r.cmdCancel->click();
    });
    // Cancel overwrites the chosen track with the "CANCEL.LOAD" marker rather than keeping the
    // earlier choice.
    EXPECT_EQ(g_SelectedTrackFile, "CANCEL.LOAD");
    EXPECT_EQ(g_DialogChoice, "Cancel");
    EXPECT_TRUE(g_SetupCancelled);
    EXPECT_EQ(g_SetupPoints, 9);
}

// Choosing the track stores the closed lane first; opening it afterwards must still share the race into stints.
TEST_F(RaceSetup, OpeningThePitLaneAfterChoosingTheTrackSharesTheRaceByTheStopsShown)
{
    g_WeatherOn = false;
    g_PitLaneOpen = false;
    g_RaceLaps = 25;
    g_MinPitStops = 1;
    RunRaceSetup([](frmRaceSetup& r) {
        ChooseFirstTrack(r);
        // The track load stores the setup while the lane is still closed, so there is nothing to
        // replenish yet.
        EXPECT_EQ(g_PitReplenishment, 0);  // stored with the lane closed
        r.chkPitLaneOpen2->click();
        EXPECT_EQ(r.cmbTotalLaps->currentText().toStdString(), "25");
        EXPECT_EQ(r.cmbMinPitStops->currentText().toStdString(), "1");
        r.cmdOK->click();
    });
    EXPECT_TRUE(g_PitLaneOpen);
    EXPECT_EQ(g_MinPitStops, 1);
    // 25 laps and one stop: 13 laps at the start plus 12 at the stop make 25, so the odd lap goes
    // to the start.
    EXPECT_EQ(g_StartAllotment, 13);
    EXPECT_EQ(g_PitReplenishment, 12);
}

TEST_F(RaceSetup, PitRulesFollowTheRaceLengthAndTheWeather)
{
    g_WeatherOn = false;
    RunRaceSetup([](frmRaceSetup& r) {
        r.cmbTotalLaps->setCurrentText("9");
        // A 9-lap race hides the pit lane option and leaves it cleared. The stored start allotment
        // is then the whole race and replenishment is 0.
        EXPECT_FALSE(r.chkPitLaneOpen2->isVisibleTo(&r));
        EXPECT_FALSE(r.chkPitLaneOpen2->isChecked());
        EXPECT_FALSE(r.Frame11->isVisibleTo(&r));
        EXPECT_FALSE(r.picFrame10->isVisibleTo(&r)) << "no empty titled box stays behind";
        r.StoreRaceSetup();
        EXPECT_FALSE(g_PitLaneOpen);
        EXPECT_EQ(g_StartAllotment, 9);
        EXPECT_EQ(g_PitReplenishment, 0);

        r.chkWeatherEnabled->click();
        EXPECT_TRUE(g_WeatherOn);
        EXPECT_TRUE(r.chkPitLaneOpen2->isVisibleTo(&r));
        EXPECT_TRUE(r.picFrame10->isVisibleTo(&r));
        // While weather is on the lane is forced open, so this click leaves the box checked.
        r.chkPitLaneOpen2->click();  // cannot be cleared while weather is on
        EXPECT_TRUE(r.chkPitLaneOpen2->isChecked());
        r.chkPitLaneRepairOnly->click();
        EXPECT_TRUE(r.chkPitLaneRepairOnly->isChecked());
        // Repair-only hides the stop count and sets it to 0; the stored stints are still the whole
        // 9 laps with nothing replenished.
        EXPECT_FALSE(r.cmbMinPitStops->isVisibleTo(&r));
        EXPECT_EQ(r.cmbMinPitStops->currentText(), "0");
        r.StoreRaceSetup();
        EXPECT_TRUE(g_PitLaneOpen);
        EXPECT_TRUE(g_PitRepairOnly);
        EXPECT_EQ(g_MinPitStops, 0);
        EXPECT_EQ(g_StartAllotment, 9);
        EXPECT_EQ(g_PitReplenishment, 0);

        struct Case {
            const char *laps, *stops;
            int16_t start, replenish;
        };
        // The second click turns weather off again, so the table runs with no weather.
        r.chkWeatherEnabled->click();
        // Start allotment is laps over stops plus one, rounded up: 30/4 = 7.5 gives 8, 20/3 gives
        // 7, 10/6 gives 2, and 12 laps with no stop gives all 12.
        for (const Case& c : {Case{"30", "1", 15, 15}, Case{"30", "3", 8, 8}, Case{"25", "1", 13, 12},
                              Case{"20", "2", 7, 7}, Case{"10", "5", 2, 2}, Case{"12", "0", 12, 12}}) {
            r.cmbTotalLaps->setCurrentText(c.laps);
            EXPECT_TRUE(r.picFrame10->isVisibleTo(&r)) << c.laps;
            EXPECT_EQ(r.cmbMinPitStops->currentText(), "1");  // a new length starts from one stop
            // Repair-only from an earlier row would hide the stop count, so it is cleared before
            // the stops are set.
            if (r.chkPitLaneRepairOnly->isChecked())
                r.chkPitLaneRepairOnly->click();
            r.cmbMinPitStops->setCurrentText(c.stops);
            EXPECT_EQ(g_StartAllotment, c.start) << c.laps << " laps, " << c.stops << " stops";
            EXPECT_EQ(g_PitReplenishment, c.replenish) << c.laps << " laps, " << c.stops << " stops";
        }
        r.cmdCancel->click();
    });
}

TEST_F(RaceSetup, PracticeKeepsItsLapsAndHidesWhatARaceNeeds)
{
    g_RaceMode = "Practice";
    g_RaceLaps = 50;
    RunRaceSetup([](frmRaceSetup& r) {
        EXPECT_EQ(r.windowTitle(), "Practice Setup");
        EXPECT_EQ(r.picFrame2->title(), "Cars In Session");
        for (QWidget* w : {static_cast<QWidget*>(r.picFrame), static_cast<QWidget*>(r.picFrame1),
                           static_cast<QWidget*>(r.picFrame3), static_cast<QWidget*>(r.picFrame4),
                           static_cast<QWidget*>(r.picFrame10)})
            EXPECT_FALSE(w->isVisibleTo(&r)) << w->objectName().toStdString();
        ChooseFirstTrack(r);
        r.cmbTotalLaps->setCurrentText("12");
        r.cmdOK->click();
    });
    // In practice the laps box does not overwrite the race's lap count, so 50 survives the 12
    // chosen.
    EXPECT_EQ(g_RaceLaps, 50);
    EXPECT_TRUE(g_SetupConfirmed);
}

TEST_F(RaceSetup, ThePointStructureGroupWritesAsItIsEdited)
{
    for (int place = 1; place <= 10; ++place)
        g_PointStructure[place] = PointPreset(0)[place - 1];
    // Place 11 has no box; its value is checked after Cancel to show the group leaves it alone.
    g_PointStructure[11] = 7;  // from a file: the controls never touch it
    g_PolePoints = 3;
    RunRaceSetup([](frmRaceSetup& r) {
        PointStructureOptions& p = *r.picFrame;
        EXPECT_TRUE(p.optPointStructure[0]->isChecked());  // the settings' 10-8-6-5-4-3-2-1
        p.optPointStructure[1]->click();
        for (int place = 1; place <= 10; ++place)
            EXPECT_EQ(g_PointStructure[place], PointPreset(1)[place - 1]);
        EXPECT_EQ(g_PolePoints, 3);

        p.optPointStructure[0]->click();
        // A value that matches no preset switches the group to Custom (option 2). Putting the
        // preset's own 8 back returns it to preset 0.
        p.txtPS[2]->setText("9");
        p.txtPS_LostFocus(2);
        EXPECT_TRUE(p.optPointStructure[2]->isChecked());
        p.txtPS[2]->setText("8");
        p.txtPS_LostFocus(2);
        EXPECT_TRUE(p.optPointStructure[0]->isChecked());

        struct Case {
            const char* text;
            int16_t leaving, option;
        };
        // Leaving the box reads the whole text as a number: halves round to even (2.5 gives 2, 3.5
        // gives 4), text that is not a number gives 0, and 99999 saturates at 32767. Custom
        // instead reads the leading number, so "12abc" gives 12.
        for (const Case& c : {Case{"2.5", 2, 2}, Case{"3.5", 4, 4}, Case{"-1", -1, -1}, Case{"abc", 0, 0},
                              Case{"12abc", 0, 12}, Case{"", 0, 0}, Case{"99999", 32767, 32767}}) {
            p.txtPS[1]->setText(c.text);
            p.txtPS_LostFocus(1);
            EXPECT_EQ(g_PointStructure[1], c.leaving) << c.text;
            EXPECT_EQ(p.txtPS[1]->text(), c.text);  // the box keeps what was typed
            EXPECT_TRUE(p.optPointStructure[2]->isChecked());
            p.optPointStructure_Click(2);  // Custom reads the number the text starts with
            EXPECT_EQ(g_PointStructure[1], c.option) << c.text;
        }

        p.PSPole->clear();
        // A cleared pole box shows 0 and writes 0 at once, with no focus change needed.
        EXPECT_EQ(p.PSPole->text(), "0");
        EXPECT_EQ(g_PolePoints, 0);
        p.PSFastLap->insert("5");
        EXPECT_EQ(g_FastLapPoints, 5);
        r.cmdCancel->click();
    });
    EXPECT_EQ(g_PointStructure[11], 7);
    EXPECT_EQ(g_FastLapPoints, 5);  // Cancel undoes nothing the group wrote
}

TEST_F(RaceSetup, WeatherCyclesSplitTheRaceEvenly)
{
    struct Case {
        int laps;
        QList<int> cycles;
    };
    // Each choice is a divisor of the laps less one, so the cycles split the race evenly. 10 laps
    // has divisors 1, 2, 5 and 10, giving 0, 1, 4 and 9. 150 lists nothing past 74, and 101 and 1
    // offer only 0.
    for (const Case& c : {Case{10, {0, 1, 4, 9}}, Case{50, {0, 1, 4, 9, 24, 49}},
                          Case{150, {0, 1, 2, 4, 5, 9, 14, 24, 29, 49, 74}}, Case{101, {0}}, Case{1, {0}}}) {
        g_RaceLaps = static_cast<int16_t>(c.laps);
        EXPECT_EQ(WeatherCycleChoices(c.laps), c.cycles) << c.laps;
    }
    g_RaceLaps = 50;
    g_WeatherCycles = 0;
    Run<frmWeatherSetup>("frmWeatherSetup", &ShowWeatherSetupDialog, [](frmWeatherSetup& w) {
        EXPECT_EQ(w.windowTitle(), "Weather Variables");
        EXPECT_EQ(w.cmbWeatherCycle->count(), 6);
        // With g_WeatherCycles at 0, the box is expected to show the largest of the six choices
        // for 50 laps.
        EXPECT_EQ(w.cmbWeatherCycle->currentText(), "49");
        w.cmbWeatherCycle->setCurrentText("4");
        w.Command1->click();
    });
    EXPECT_EQ(g_WeatherCycles, 4);
    // Rejecting the dialog closes it without OK, so the 4 stored before must stay.
    Run<frmWeatherSetup>("frmWeatherSetup", &ShowWeatherSetupDialog, [](frmWeatherSetup& w) { w.reject(); });
    EXPECT_EQ(g_WeatherCycles, 4);  // closed without OK
}
