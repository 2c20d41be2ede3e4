#pragma once

#include <QDialog>
#include <array>

class QPushButton;
namespace platform {
class FlexGrid;
}  // namespace platform

// Start-speed qualifying: the grid comes from each car's start speed and a small random adjustment, shown as a
// results list; the player may draw again outside a season when requalifying is allowed. Modal, opened by the
// main window's reset; whatever closes it leaves the grid in g_RunningOrder.
class frmQualifyingStartSpeed : public QDialog {
public:
    frmQualifyingStartSpeed();

    void Form_Load();
    void cmdSSQual_Click();
    void Command1_Click();
    void FillStartSpeedGrid();

    platform::FlexGrid* fgSSQual = nullptr;
    QPushButton* cmdSSQual = nullptr;
    QPushButton* Command1 = nullptr;

    // Per car, the amount added to 100 x its start speed in the last qualifying.
    std::array<double, 41> m_StartAdjust{};
};

// Opens the dialog modally and unloads it afterwards.
void ShowQualifyingStartSpeed();
