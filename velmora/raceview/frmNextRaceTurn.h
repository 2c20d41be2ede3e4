#pragma once

#include <QDialog>

class QPushButton;

// "Next Race Turn": the prompt between the turns of a race of computer cars, with the race's commands at hand.
class frmNextRaceTurn : public QDialog {
public:
    frmNextRaceTurn();

    void Form_Load();
    void RollButton_Click();
    void RollButton_GotFocus();
    void Command3_Click();
    void Command1_Click();
    void Command2_Click();
    void cmdEndRace_Click();

    QPushButton* RollButton = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdEndRace = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The prompt as the race shows it: modal, unloaded once answered. Told to move on by itself (after its Finish
// Race), it closes as it opens.
void ShowNextRaceTurn();
