#pragma once

#include <QDialog>
#include <array>

#include "platform/Forms.h"
#include "velmora/raceview/RulePanels.h"
#include "velmora/tables/TableDialogs.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The excess-speed dialogs: the player of the current car chooses how to pay for going too fast. The rule
// reads the selected option of the shown penalty panel while the dialog is still open.
class RuleTableDialog : public QDialog {
public:
    explicit RuleTableDialog(RuleTable table);

    void Form_Load();
    // Cornering only, when the dialog comes up: nothing to pay, or a car under the blue flag settling its
    // excess by itself, closes it.
    void Form_Activate();
    void RollButton_Click();
    bool OptionSelected(int band, int index) const { return m_Penalty.Selected(band, index); }

    QLabel* SpeedOverBy = nullptr;
    QLabel* WearsRemaining = nullptr;
    QPushButton* RollButton = nullptr;
    PenaltyPanels& Penalty() { return m_Penalty; }

protected:
    // The rule must run: closing the window presses "Continue" with the option shown.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    virtual void UnloadSelf() = 0;

private:
    RuleTable m_Table;
    PenaltyPanels m_Penalty;
};

template <class Self, RuleTable T>
class RuleDialogOf : public RuleTableDialog {
public:
    RuleDialogOf() : RuleTableDialog(T) {}

protected:
    void UnloadSelf() override { platform::Unload<Self>(); }
};

class frmCorneringTable : public RuleDialogOf<frmCorneringTable, RuleTable::Cornering> {};
class frmDecelerationTable : public RuleDialogOf<frmDecelerationTable, RuleTable::Deceleration> {};
class frmCollisionAvoidanceTable
    : public RuleDialogOf<frmCollisionAvoidanceTable, RuleTable::CollisionAvoidance> {};

// The pit entry dialog: pit tasks, tyres and the penalty for entering too fast.
class frmPitEntry : public QDialog {
public:
    frmPitEntry();

    void Form_Load();
    void chkRepair_Click();
    void chkWear_Click();
    void btnWeatherConditions_Click();
    void RollButton_Click();
    bool OptionSelected(int band, int index) const { return m_Penalty.Selected(band, index); }

    QCheckBox* chkRepair = nullptr;
    QCheckBox* chkWear = nullptr;
    QCheckBox* chkSplashGo = nullptr;
    QLabel* WearsRemaining = nullptr;
    QWidget* picW = nullptr;
    QPushButton* btnWeatherConditions = nullptr;
    std::array<QRadioButton*, 2> optTireType{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* SpeedOverBy = nullptr;
    QPushButton* RollButton = nullptr;
    PenaltyPanels& Penalty() { return m_Penalty; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    PenaltyPanels m_Penalty;
};

// Whether option `index` of the `band` panel is selected in the open rule dialog `table`.
bool RuleOptionSelected(RuleTable table, int band, int index);
