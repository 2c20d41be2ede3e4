#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "velmora/data/TableGlobals.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "Results Table Setup": the ranges of the nineteen result rows, edited in place. Every choice is in force at
// once; "Cancel" puts back what the tables held when the dialog opened.
class frmResultTableSetup : public QDialog {
public:
    frmResultTableSetup();

    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void mnuFileLoadResultsTable_Click();
    void mnuSaveResultsTable_Click();
    // A choice of `value` from the list of row `row`'s combo (also what a check box click runs).
    void Combo_Click(int row, int value);
    // The check box of table `table` (0 start speed .. 5 spin damage) was clicked into its present state.
    void Check_Click(int table);

    // Per result row: its result text, lowest-roll label, and highest roll as a combo or (last rows) a label.
    std::array<QLabel*, kResultRowCount> resultText{};
    std::array<QLabel*, kResultRowCount> lowLabel{};
    std::array<QComboBox*, kResultRowCount> highCombo{};
    std::array<QLabel*, kResultRowCount> highLabel{};
    std::array<QLabel*, kResultRowCount> toLabel{};
    // chkSS, chkAT, chkTB, chkCT, chkCA, chkSD
    std::array<QCheckBox*, 6> check{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillPanels();
    void FillList(int row);
    ResultRows m_OpeningRanges{};
};
