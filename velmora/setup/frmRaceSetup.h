#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class PointStructureOptions;
namespace platform {
class RichTextBox;
}

// The race setup dialog of a single race or a practice session: race length, field, design points,
// qualifying, pit-stop and rule options, weather, the track and the point structure. Some controls write
// their setting at once; the rest are stored on OK and before another dialog is opened from here.
class frmRaceSetup : public QDialog {
public:
    frmRaceSetup();

    void Form_Load();
    void InitRaceSetupForm();
    void StoreRaceSetup();
    void ShowTrackInfo();
    void UpdatePitOptionsForLaps(bool weatherOn);
    void ShowPitStopsFrame();

    void cmbTotalLaps_Click();
    void cmbCarSetupPoints_Click();
    void cmbQualifying_Click();
    void chkPitLaneOpen2_Click();
    void cmbMinPitStops_Click();
    void chkPitLaneRepairOnly_Click();
    void chkWeatherEnabled_Click();
    void chkManDRE_Click();
    void chkLOS_Click();
    void chkLOSRnd_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdRSLoadTrack_Click();
    void Command2_Click();
    void cmdResultTables_Click();
    void Command1_Click();

    // Closing by the window frame is a Cancel.
    void reject() override;

    // Shows the design points in their box (the car setup dialog's car file load does this while we are open).
    void ShowSetupPoints(int16_t points);

    QGroupBox *picFrame1, *picFrame2, *picFrame4, *picFrame3, *picFrame10, *Frame11, *picFrame5, *picFrame6,
        *picFrame12, *picFrameWeather, *picFrame7;
    PointStructureOptions* picFrame;
    QComboBox *cmbTotalLaps, *cmbCarsRacing, *cmbCarSetupPoints, *cmbQualifying, *cmbMinPitStops, *cmbTurnsInPit;
    QLineEdit* txtMiles;
    QCheckBox *CheckAllowRequal, *chkPitLaneOpen2, *chkPitLaneRepairOnly, *chkManDRE, *chkLOS, *chkLOSRnd,
        *chkUndoDisabled, *chkDTESSC, *chkAAFES, *chkABF, *chkASIT, *chkPLC, *chkWeatherEnabled;
    QLabel* Label4;
    QPushButton* cmdRSLoadTrack;
    platform::RichTextBox* rtbTrackInfo;
    QPushButton *cmdOK, *cmdCancel, *Command2, *Command1, *cmdResultTables;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel1;

private:
    int16_t LapsShown() const;
    void ShowMiles();
    void SetStatusText();
};
