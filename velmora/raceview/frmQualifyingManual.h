#pragma once

#include <QDialog>

class QPushButton;
namespace platform {
class FlexGrid;
}  // namespace platform

// The manual starting grid: the cars in running order, moved one place up or down at a time. Modal, opened by
// the main window's reset; whatever closes it leaves the grid in g_RunningOrder.
class frmQualifyingManual : public QDialog {
public:
    frmQualifyingManual();

    void Form_Load();
    void cmdSSQual_Click();
    void cmdMoveCarUp_Click();
    void cmdMoveCarDown_Click();
    void Command1_Click();
    void FillManualGrid();

    platform::FlexGrid* fgSSQual = nullptr;
    QPushButton *cmdMoveCarUp = nullptr, *cmdMoveCarDown = nullptr;
    QPushButton* cmdSSQual = nullptr;
    QPushButton* Command1 = nullptr;

private:
    // Swaps grid positions `row` and `row + step` and keeps the moved car selected.
    void MoveCar(int row, int step);
};

// Opens the dialog modally and unloads it afterwards.
void ShowQualifyingManual();
