#pragma once

#include <QDialog>

class QPushButton;

// Places a mode-choice dialog over the main window's mode panel (a quarter of its height above centre).
void PlaceOverModePanel(QDialog& dialog);
// Adds a mode-choice button to a dialog laid out in one column.
QPushButton* AddChoiceButton(QDialog& dialog, const char* name, const QString& caption);

// Asks what to do in season mode; the answer is left in g_DialogChoice.
class frmSeasonModeSelect : public QDialog {
public:
    frmSeasonModeSelect();
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    QPushButton *Command1, *Command2, *Command3;
};
