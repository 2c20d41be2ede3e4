#pragma once

#include <QDialog>
#include <array>

#include "platform/Forms.h"
#include "velmora/tables/TableDialogs.h"

class QLabel;
class QPushButton;

// The dice dialogs: the player of the current car rolls a dice table himself. Each shows the table's rows
// and the car's modifier; "Roll" runs the table, which writes the outcome and the colour back through the
// rules' dialog interface, and "Continue" closes the dialog.
class DiceTableDialog : public QDialog {
public:
    explicit DiceTableDialog(DiceTable table);

    void Form_Load();
    void RollButton_Click();
    void GreenResult();
    void RedResult();
    // The outcome text of the roll.
    void ShowResult(const QString& text);
    DiceTable Table() const { return m_Table; }

    std::array<QLabel*, 5> Label{};  // Label1 .. Label4 (index 0 unused)
    QLabel* LabelDRM = nullptr;
    QPushButton* RollButton = nullptr;
    QLabel* Result = nullptr;  // ChanceResult or CollisionResult

protected:
    // The roll is the rules' own: closing the window rolls and continues as the button would.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    virtual void UnloadSelf() = 0;

private:
    DiceTable m_Table;
};

template <class Self, DiceTable T>
class DiceDialogOf : public DiceTableDialog {
public:
    DiceDialogOf() : DiceTableDialog(T) {}

protected:
    void UnloadSelf() override { platform::Unload<Self>(); }
};

class frmStartTable : public DiceDialogOf<frmStartTable, DiceTable::StartSpeed> {};
class frmAccelerationTable : public DiceDialogOf<frmAccelerationTable, DiceTable::Acceleration> {};
class frmTestBrakes : public DiceDialogOf<frmTestBrakes, DiceTable::TestBrakes> {};
class frmChanceTable : public DiceDialogOf<frmChanceTable, DiceTable::Chance> {};
class frmCollisionTable : public DiceDialogOf<frmCollisionTable, DiceTable::Collision> {};
class frmSpinDamageTable : public DiceDialogOf<frmSpinDamageTable, DiceTable::SpinDamage> {};

// The open dice dialog of `table`, or nullptr.
DiceTableDialog* LoadedDiceDialog(DiceTable table);
// Shows the dice dialog of `table` modally and unloads it afterwards.
void ShowDiceTableDialog(DiceTable table);

// The crash notice "Crash !": the current car is out of the race.
class frmCollision : public QDialog {
public:
    frmCollision();

    void Form_Load();
    void cmdEndRace_Click();
    void RollButton_Click();

    QLabel* Label1 = nullptr;
    QPushButton* cmdEndRace = nullptr;
    QPushButton* RollButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};
