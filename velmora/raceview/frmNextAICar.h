#pragma once

#include <QDialog>

class QPushButton;

// "Move Next AI Car": the prompt before a computer car moves, naming it on its one button.
class frmNextAICar : public QDialog {
public:
    frmNextAICar();

    void Form_Load();
    void RollButton_Click();

    QPushButton* RollButton = nullptr;
};

// The prompt as the race shows it: modal, unloaded once answered.
void ShowNextAICar();
