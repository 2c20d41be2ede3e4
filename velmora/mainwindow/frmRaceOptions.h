#pragma once

#include <QDialog>
#include <array>

#include "velmora/mainwindow/modSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollBar;
class QPushButton;

// The default game settings dialog: edits its own copy of the settings file and writes it on OK.
class frmRaceOptions : public QDialog {
public:
    frmRaceOptions();
    void Form_Load();
    void cmdOK_Click();
    void Command1_Click();
    void optPointStructure_Click(int index);
    void txtPS_LostFocus(int index);
    void cmbQualifying_Click();
    void chkHighlightLeader_Click();
    // Picker k is 1 (car file), 2 (result table) or 3 (team file).
    void Drive_Change(int k);
    void Dir_Change(int k);
    // The folder a folder list shows, without a trailing "/".
    QString DirPath(int k) const { return m_DirPath[k - 1]; }
    void SetDirPath(int k, const QString& path);
    // The copy being edited.
    const SettingsValues& Copy() const { return m_Copy; }

    QComboBox *cmbTotalLaps, *cmbCarsRacing, *cmbCarSetupPoints, *cmbQualifying;
    QCheckBox* CheckAllowRequal;
    std::array<QLineEdit*, 11> txtPS{};  // 1..10
    std::array<QRadioButton*, 3> optPointStructure{};
    QLineEdit *PSPole, *PSLeadLap, *PSFastLap, *PSLeadMost;
    QCheckBox *chkLOS, *chkLOSRnd, *chkHighlightLeader, *chkManDRE, *chkUndoDisabled, *chkDTESSC, *chkAAFES,
        *chkPLC, *chkASIT, *chkABF, *chkWeatherEnabled;
    QScrollBar* HScroll1;
    QComboBox *Drive1, *Drive2, *Drive3;
    QListWidget *Dir1, *Dir2, *Dir3, *File1, *File2, *File3;
    QPushButton *cmdOK, *Command1;

private:
    void WriteSettingsFile();
    void SyncPointStructureOption();
    void VerifyDefaultCarFile();
    void VerifyDefaultResultTable();
    void VerifyDefaultTeamFile();
    void BonusChanged(QLineEdit* box, int16_t& bonus);
    void FillFiles(int k, const QString& selectName);
    QComboBox* Drive(int k) const;
    QListWidget* Dir(int k) const;
    QListWidget* File(int k) const;
    QString& CopyPath(int k);

    SettingsValues m_Copy;
    std::array<QString, 3> m_DirPath;
    bool m_Loaded = false;
};
