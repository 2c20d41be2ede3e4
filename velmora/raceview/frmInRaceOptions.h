#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

// "In Race Options": the pace of the computer's moves and the blue circle around the leader, the two options
// that may change while a race runs. Modal, opened from the main window's race menu.
class frmInRaceOptions : public QDialog {
public:
    frmInRaceOptions();

    void Form_Load();
    void chkHighlightLeader_Click();
    void cmdOK_Click();
    void Command1_Click();

    QLabel *Label4 = nullptr, *Label3 = nullptr, *Label1 = nullptr, *Label2 = nullptr;
    QCheckBox* chkHighlightLeader = nullptr;
    QLabel* lblPrompts = nullptr;
    QCheckBox *chkPromptRaceStart = nullptr, *chkPromptNextTurn = nullptr, *chkPromptNextAICar = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Command1 = nullptr;
};

// The prompts a player may ask for while a race runs (kept until the program ends): "Start Race" as a race of
// computer cars starts, "Next Race Turn" between its turns, "Move Next AI Car" before each computer car moves.
struct RacePrompts {
    static inline bool raceStart = false;
    static inline bool nextTurn = false;
    static inline bool nextAICar = false;
};

// Opens the dialog modally and unloads it afterwards.
void ShowInRaceOptions();
