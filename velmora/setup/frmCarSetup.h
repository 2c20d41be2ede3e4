#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "velmora/mainwindow/frmMain.h"
#include "velmora/setup/modDesignPoints.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QWidget;

// The car setup dialog: the cars of the loaded car file, one at a time, within their design points; the
// car file, team file, copy, randomise and track commands. Edits the per-car arrays in place and puts back
// everything it changed when it is cancelled.
class frmCarSetup : public QDialog {
public:
    frmCarSetup();
    ~frmCarSetup() override;

    void Form_Load();
    void Form_Activate();

    // Showing a car and the design points.
    void cmbCurrentCar_Click();
    void CountDesignPoints();
    void RefreshCarSetupForm();

    // Option groups (the button index says which value).
    void optStartSpeed_Click(int index);
    void optAcceleration_Click(int index);
    void optDeceleration_Click(int index);
    void optTopSpeed_Click(int index);
    void optWearPerLap_Click(int index);
    void optDieRollModifier_Click(int index);
    void optAI_Click(int index);
    void OptLP_Click(int index);
    void optRP_Click(int index);
    void optPitStops_Click(int index);
    // Risk box k of RiskBox(): an item picked, and the box left.
    void cmbRisk_Click(int k);
    void cmbRisk_LostFocus(int k);

    void cmbTeams_Change();
    void cmbTeams_Click();
    void txtDriver_Change();
    void cmdAddDriver_Click();

    void List1_Click();
    void File1_Click();
    void Command1_Click();

    void cmdOK_Click();
    void Command4_Click();

    // Car files and bulk actions.
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command6_Click();
    void mnuFileLoadCarFile_Click();
    void mnuSaveCarFile_Click();
    void mnuCSActionsRandomize_Click();
    void mnuCSActionsCopyAllAIOnly_Click();
    void mnuCSActionsRandomizeAllCars_Click();
    void mnuCSActionsCopyAll_Click();
    void mnuCSActionsRandomizeDrivers_Click();
    void mnuActionsCopyDriverProfile_Click();
    void mnuChgTeamFile_Click();
    void mnuCSActionsRandomizeTrack_Click();
    void mnuCSActionsLoadTrack_Click();

    // The car whose number the car choice shows; 0 when it shows none.
    int ShownCar() const;
    QComboBox* RiskBox(int k) const { return m_RiskBoxes[k]; }

    // Car Information.
    QComboBox* cmbCurrentCar;
    QLineEdit* txtDriver;
    QComboBox* cmbTeams;
    QLineEdit *UsedDesignPoints, *MaxDesignPoints;
    QPushButton* cmdAddDriver;
    // Performance.
    std::array<QRadioButton*, 3> optStartSpeed{};
    std::array<QRadioButton*, 4> optAcceleration{};
    std::array<QRadioButton*, 4> optDeceleration{};
    std::array<QRadioButton*, 6> optTopSpeed{};
    std::array<QRadioButton*, 5> optWearPerLap{};
    std::array<QRadioButton*, 4> optDieRollModifier{};
    // Driver profile.
    QGroupBox *Frame10, *Frame8, *Frame9, *Frame11, *Frame13;
    std::array<QRadioButton*, 2> optAI{};
    std::array<QRadioButton*, 3> OptLP{};
    std::array<QRadioButton*, 3> optRP{};
    std::array<QRadioButton*, 2> optPitStops{};
    QComboBox *cmbRSS, *cmbRC, *cmbRD, *cmbRCA, *cmbRA, *cmbRT;
    // Car Graphic.
    QListWidget* List1;
    QListWidget* File1;
    QPushButton* Command1;
    QLabel *Picture1, *Picture2;
    QLabel* picOnline1;
    // Buttons, menus and status bar.
    QPushButton *cmdOK, *Command4, *Command2, *Command3, *Command5, *Command6;
    QMenuBar* menuBar;
    QMenu *mnuCSFile, *mnuActionCarSetup, *mnuActionDriverProfiles;
    QAction *mnuFileLoadCarFile, *mnuSaveCarFile, *mnuCSActionsRandomize, *mnuCSActionsCopyAllAIOnly,
        *mnuCSActionsRandomizeTrack, *mnuCSActionsRandomizeAllCars, *mnuCSActionsCopyAll, *mnuCSActionsLoadTrack,
        *mnuCSActionsRandomizeDrivers, *mnuActionsCopyDriverProfile, *mnuChgTeamFile;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel1;

    CommonDialog cdLoadCars, cdSaveCarFile, cdLoadTmsFile, cdLoadTrack;

    // The count (public for the tests' eyes; the dialog owns them).
    int16_t m_UsedPoints = 0, m_MaxPoints = 0, m_PointsLeft = 0;
    bool m_Opened = false;
    bool m_BulkUpdate = false;

public:
    // Closing by the window frame is a Cancel: nothing the dialog changed is kept by accident.
    void reject() override;

private:
    struct SavedState;

    void BuildCarInformation(QWidget* parent, class QGridLayout* grid);
    void BuildPerformance(QWidget* parent, class QGridLayout* grid);
    void BuildDriverProfile(QWidget* parent, class QGridLayout* grid);
    void BuildCarGraphic(QWidget* parent, class QGridLayout* grid);
    void FillCarList(int count);
    // Shows car n: selects it in the car choice, which shows it.
    void ShowCar(int n);
    // The closing step of the file and randomising commands: car 1 shown and the car choice focused.
    void ShowFirstCar();
    void FocusCarChoice();
    void SetStatusText();
    void LoadPicture(QLabel* box, const QString& path);
    void SplitPicturePath(const QString& path);
    void StoreRisk(int k);
    void RandomizeSetups(bool humansToo);
    void CopySetupTo(const std::function<bool(int)>& wanted);
    void TrackSetups(bool humansToo);
    void SyncMaxPoints();
    void PricedOptionClick(PricedItem item, int index);

    std::unique_ptr<SavedState> m_Saved;
    std::array<QComboBox*, 6> m_RiskBoxes{};
    QString m_PictureSet, m_PictureFile;
    bool m_ShowingCar = false;
    bool m_Closing = false;
};
