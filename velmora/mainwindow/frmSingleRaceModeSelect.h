#pragma once

#include <QDialog>

class QPushButton;

// Asks what to do in single-race mode; the answer is left in g_DialogChoice.
class frmSingleRaceModeSelect : public QDialog {
public:
    frmSingleRaceModeSelect();
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    QPushButton *Command1, *Command2, *Command3, *Command4;
};
