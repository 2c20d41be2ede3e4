#pragma once

#include <QDialog>
#include <array>

#include "velmora/seasondisplay/SeasonTables.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace platform {
class FlexGrid;
class RichTextBox;
}  // namespace platform

// The season window: standings, schedule, cars, settings, drivers and result tables of the loaded season; the
// box score of each race run, the season report, and the way on to the next race.
class frmSeasonDisplay : public QDialog {
public:
    explicit frmSeasonDisplay(QWidget* parent = nullptr);

    void Form_Load();
    // Closes the window when a load failed while it was shown.
    void Form_Activate();
    void FillScheduleGrid();
    void FillDriversGrid();
    void FillRatingsGrid();
    void ShowResultTablesTab();
    void SSTab1_Click(int tab);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void cmbType_Click();
    void fgDriverStandings_Click();
    void mnuFileSaveBoxScore_Click();
    void mnuFileExit_Click();

    QLabel* lblSeasonName;
    QPushButton *Command1, *Command2, *Command3, *Command4;
    QLineEdit *Pole, *Most, *Fast;
    QTabWidget* SSTab1;
    platform::FlexGrid *fgDriverStandings, *fgSeason, *fgRatings, *fgDrivers;
    QComboBox *cmbType, *cmbCarSetupPoints, *cmbSeasonDrivers, *cmbQualifying;
    platform::RichTextBox* rtbBoxScore;
    QAction *mnuFileSaveBoxScore, *mnuFileExit;
    QCheckBox *chkLOS, *chkLOSRnd, *chkManDRE, *Check1, *CheckAllowRequal, *chkABF, *chkASIT, *chkPLC, *chkAAFES,
        *chkDTESSC, *chkWeatherEnabled;
    std::array<QRadioButton*, 2> optDamageLock{}, optConfigLock{};
    std::array<QRadioButton*, 3> optPointStructure{};
    std::array<QLineEdit*, 11> txtPS{};
    QLineEdit *PSPole, *PSLeadLap, *PSFastLap, *PSLeadMost;
    // The result tables tab: per result row its lowest roll, highest roll (a list or a label) and result.
    std::array<QLabel*, 19> lblLow{}, lblHigh{}, lblResult{};
    std::array<QComboBox*, 19> cmbHigh{};

    const SeasonHubTables& Tables() const { return m_tables; }

private:
    // Fills the standings grid with the drivers or the teams, as cmbType chooses, names and headings shown whole.
    void FillStandingsGrid();
    void SyncPointStructureOption();
    QWidget* BuildStandingsTab();
    QWidget* BuildSettingsTab();
    QWidget* BuildResultTablesTab();

    SeasonHubTables m_tables;
};

// Shows the season window modally (the main window's season commands).
void ShowSeasonDisplay();
