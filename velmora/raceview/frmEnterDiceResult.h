#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

// The player types in a dice roll: one button per possible total ("1".."6" for one die, "2".."12" for more).
// Opened only by RollDice, which sets g_ManualDiceCount first; the pressed total goes to g_ManualDiceResult.
class frmEnterDiceResult : public QDialog {
public:
    frmEnterDiceResult();

    void Form_Load();
    void cmdManDr_Click(int index);

    QLabel* Label1 = nullptr;
    std::array<QPushButton*, 13> cmdManDr{};  // index 0 exists but is never shown

protected:
    // The roll must be entered: closing the window or pressing Esc does not skip it.
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}
};
