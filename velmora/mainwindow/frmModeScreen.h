#pragma once

#include <QDialog>

class QPushButton;

// A window of mode buttons (no command opens it).
class frmModeScreen : public QDialog {
public:
    frmModeScreen();
    void cmdPracticeMode_Click();
    void cmdSeasonMode_Click();
    void cmdSingleRaceMode_Click();
    void cmdExitMode_Click();

    QPushButton *cmdPracticeMode, *cmdSeasonMode, *cmdSingleRaceMode, *cmdExitMode;
};
