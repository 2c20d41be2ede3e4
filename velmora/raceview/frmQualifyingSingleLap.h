#pragma once

#include <QDialog>

class QPushButton;
namespace platform {
class FlexGrid;
}  // namespace platform

// Single-lap qualifying between its runs: the times so far, the next car's run, the race once every car has
// run, or the red flag. Modal; the main window opens it from its reset and again after each run.
class frmQualifyingSingleLap : public QDialog {
public:
    frmQualifyingSingleLap();

    void Form_Load();
    void FillSingleLapResults();
    void cmdQualify_Click();
    void Command1_Click();
    void cmdCancelRace_Click();

    platform::FlexGrid* fgSSQual = nullptr;
    QPushButton* cmdQualify = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdCancelRace = nullptr;

protected:
    // Closing the window asks what Cancel Race asks.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

// Opens the dialog modally and unloads it afterwards.
void ShowQualifyingSingleLap();
