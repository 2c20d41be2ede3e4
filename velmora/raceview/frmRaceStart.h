#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

// "Start Race": the point of a race from which the player wants to watch; until then the computer drives every
// car and the view stays where it is.
class frmRaceStart : public QDialog {
public:
    frmRaceStart();

    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();

    QGroupBox* Frame1 = nullptr;
    QComboBox* cmbZoomMode = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// Shown as a race of computer cars starts: leaves the lap to watch from in g_SkipToLap.
void ShowRaceStart();
