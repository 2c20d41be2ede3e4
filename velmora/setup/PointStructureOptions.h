#pragma once

#include <QGroupBox>
#include <array>
#include <cstdint>

class QLineEdit;
class QRadioButton;

// The point structure group of the race and season setup dialogs: two presets and "Custom", the points of
// places 1 to 10 and the four bonuses. Its handlers write the shared point structure as the player edits;
// nothing is kept back for OK or Cancel.
class PointStructureOptions : public QGroupBox {
public:
    explicit PointStructureOptions(QWidget* parent);

    // Fills the boxes from the shared values and selects the matching option.
    void FillFromGlobals();

    void optPointStructure_Click(int index);
    void txtPS_LostFocus(int index);
    void SyncPointStructureOption();

    std::array<QRadioButton*, 3> optPointStructure{};
    std::array<QLineEdit*, 11> txtPS{};  // 1..10; element 0 exists but is hidden and never used
    QLineEdit *PSPole, *PSLeadLap, *PSFastLap, *PSLeadMost;

private:
    void BonusChanged(QLineEdit* box, int16_t& bonus);
};

// The places 1 to 10 of a preset (0: 2003 Formula One, 1: 2002 Formula One).
const std::array<int16_t, 10>& PointPreset(int preset);
// A place box as an option click reads it: the number its text starts with, rounded half to even.
int16_t LeadingPoints(const QString& text);
// A box as leaving it reads it: 0 unless the whole text is a number, else that number rounded half to even.
int16_t WholePoints(const QString& text);
