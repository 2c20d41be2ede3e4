#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

#include "velmora/setup/modSeasonFile.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class PointStructureOptions;
namespace platform {
class FlexGrid;
class RichTextBox;
}  // namespace platform

// The season setup dialog: a schedule of up to 40 races, a roster of drivers with their cars and the
// season's rules, saved as a new season file. Its answer is left in g_DialogChoice: "Start Season" (only
// offered once the season has been saved) or "Cancel".
class frmSeasonSetup : public QDialog {
public:
    frmSeasonSetup();

    void Form_Load();
    void Form_Activate();

    // Track browser.
    void Drive1_Change();
    void Dir1_Change();
    void SetDirPath(const QString& folder);
    void File1_Click();
    void File1_DblClick();

    // Race distance and pit stops.
    void cmbTotalLaps_Click();
    void cmbMinPitStops_Click();
    void cmbStartAllotment_Click();
    void chkPitLaneOpen_Click();
    void chkPitLaneOpen2_Click();
    void chkPitLaneRepairOnly_Click();
    void chkWeatherEnabled_Click();

    // Rules and options.
    void cmbQualifying_Click();
    void cmbCarSetupPoints_Click();
    void chkLOS_Click();
    void optConfigLock_Click(int index);
    void optDamageLock_Click(int index);
    void Command5_Click();

    // Schedule.
    void Command1_Click();
    void cmdRaceDelete_Click();
    void cmdMoveRaceUp_Click();
    void cmdMoveRaceDown_Click();

    // Roster and cars.
    void cmdAddDriver_Click();
    void cmdDriverDelete_Click();
    void cmdDriverUp_Click();
    void cmdDriverDown_Click();
    void fgDrivers_Click();
    void Command8_Click();
    void Command6_Click();
    void fgRatings_DblClick();
    void cmdLoadCRS_Click();
    void cmbSeasonDrivers_Click();
    void SSTab1_Click();

    // Commands.
    void Command3_Click();
    void cmdOK_Click();
    void Command4_Click();

    void FillSeasonRaces();
    void FillSeasonDrivers();
    void FillSeasonRatings();

    // The schedule as it stands (races 1..RaceCount()).
    int16_t RaceCount() const { return m_RaceCount; }
    const SeasonRace& Race(int n) const { return m_Races[static_cast<size_t>(n)]; }
    const QString& RaceTrackName(int n) const { return m_RaceTrackName[static_cast<size_t>(n)]; }
    QString DirPath() const { return m_dirPath; }

    QTabWidget* SSTab1;
    QLineEdit* txtCurrentSeasonName;
    // Tab "Track Information".
    QComboBox* Drive1;
    QListWidget *Dir1, *File1;
    platform::RichTextBox* rtbTrackInfo;
    QComboBox* cmbTotalLaps;
    QLineEdit *txtMiles, *txtTrkAbbrev;
    QGroupBox* picPitStops;                 // the place both pit panels share
    QWidget* Frame14;                       // allotment panel (beneath the pit-rule panel)
    QCheckBox* chkPitLaneOpen;
    QGroupBox* Frame15;
    QComboBox *cmbStartAllotment, *cmbPitReplenishment;
    QGroupBox* Frame17;                     // pit-rule panel
    QCheckBox* chkPitLaneOpen2;
    QGroupBox* Frame18;
    QComboBox *cmbTurnsInPit, *cmbMinPitStops;
    QCheckBox* chkPitLaneRepairOnly;
    QLabel* lblMinPitStops;
    QPushButton* Command1;
    platform::FlexGrid* fgSeason;
    QPushButton *cmdMoveRaceUp, *cmdMoveRaceDown, *cmdRaceDelete;
    // Tab "Driver Roster".
    QPushButton *cmdAddDriver, *Command6, *cmdDriverUp, *cmdDriverDown, *cmdDriverDelete, *cmdLoadCRS, *Command8;
    QComboBox *cmbSeasonDrivers, *cmbTeams;
    platform::FlexGrid* fgDrivers;
    QLineEdit* txtDriver;
    // Tab "Car Configuration".
    QPushButton *cmdLoadCRS2, *cmdAddDriver2;
    platform::FlexGrid* fgRatings;
    QComboBox* cmbCarSetupPoints;
    // Tab "Additional Settings".
    QCheckBox *chkWeatherEnabled, *chkDTESSC, *chkAAFES, *chkABF, *chkASIT, *chkPLC, *CheckAllowRequal, *chkLOS,
        *chkLOSRnd, *chkManDRE, *Check1;
    QComboBox* cmbQualifying;
    QPushButton* Command5;
    QGroupBox *frameDamageLock, *frameConfigLock;
    std::array<QRadioButton*, 2> optConfigLock{}, optDamageLock{};
    PointStructureOptions* picFrame;
    // Outside the tabs.
    QPushButton *cmdOK, *Command3, *Command4;

protected:
    void reject() override;

private:
    QWidget* BuildTrackTab();
    QWidget* BuildRosterTab();
    QWidget* BuildCarTab();
    QWidget* BuildSettingsTab();
    void ConnectHandlers();

    int16_t LapsShown() const;
    void ShowMiles();
    void UpdateRaceButtons();
    void UpdateDriverButtons();
    void SetPitLaneForWeather(bool weatherOn);
    void ShowPitStopsFrame();
    void ShowDriverCount(int count);
    void SwapRaces(int a, int b);
    bool SaveSeasonFile(const QString& path);

    int16_t m_RaceCount = 0;
    std::array<SeasonRace, kSeasonMaxRaces + 1> m_Races{};  // element 0 is the exchange slot
    std::array<QString, kSeasonMaxRaces + 1> m_RaceTrackName{};
    int16_t m_SelRace = 0;
    int16_t m_SelDriver = 0;
    QString m_TrackPath;
    QString m_dirPath;
    bool m_OpeningFailed = false;
};
