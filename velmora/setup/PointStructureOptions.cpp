/*
 * Keeps the shared point structure in step with the group's controls. Choosing a preset fills the
 * ten place boxes from PointPreset and stores them. Leaving a place box stores all ten and
 * reselects the matching option, and each bonus box stores its value on every keystroke.
 * FillFromGlobals works the other way, from the shared values into the boxes. Place values live in
 * g_PointStructure[1..10], and element p of a preset is place p + 1.
 */
#include "velmora/setup/PointStructureOptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/VbNum.h"
#include "velmora/data/Globals.h"

namespace {

// Points that would not fit the 16-bit values the files hold are limited to the nearest that do.
int16_t Fit(double value) { return platform::CInt(value); }

}  // namespace

const std::array<int16_t, 10>& PointPreset(int preset)
{
    // Row 0 is the first radio option and row 1 the second; any preset number other than 1,
    // Custom's 2 included, reads row 0.
    static const std::array<int16_t, 10> presets[2] = {{10, 8, 6, 5, 4, 3, 2, 1, 0, 0},
                                                       {10, 6, 4, 3, 2, 1, 0, 0, 0, 0}};
    return presets[preset == 1 ? 1 : 0];
}

int16_t LeadingPoints(const QString& text) { return Fit(platform::Val(text)); }

// Text such as "7a" gives 0 here, while LeadingPoints reads it as 7.
int16_t WholePoints(const QString& text) { return platform::IsNumeric(text) ? Fit(platform::Val(text)) : 0; }

PointStructureOptions::PointStructureOptions(QWidget* parent) : QGroupBox("Point Structure Options", parent)
{
    setObjectName("picFrame");
    auto* l = new QGridLayout(this);
    l->setVerticalSpacing(2);
    const QString presets[] = {"2003 Formula One     10 - 8 - 6 - 5 - 4 - 3 - 2 - 1",
                               "2002 Formula One     10 - 6 - 4 - 3 - 2 - 1", "Custom"};
    for (int k = 0; k < 3; ++k) {
        optPointStructure[k] = new QRadioButton(presets[k], this);
        optPointStructure[k]->setObjectName(QString("optPointStructure(%1)").arg(k));
        l->addWidget(optPointStructure[k], k, 0, 1, 6);
        // toggled also fires for the button being cleared, so only the newly checked one runs the
        // handler. The setChecked calls in SyncPointStructureOption land here too, so checking
        // Custom that way rereads the boxes into the shared values.
        connect(optPointStructure[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                optPointStructure_Click(k);
        });
    }
    static const char* const places[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
    txtPS[0] = new QLineEdit(this);
    txtPS[0]->setObjectName("txtPS(0)");
    txtPS[0]->hide();
    for (int i = 1; i <= 10; ++i) {
        txtPS[i] = new QLineEdit(this);
        txtPS[i]->setObjectName(QString("txtPS(%1)").arg(i));
        txtPS[i]->setMaximumWidth(44);
        // Places 1 to 5 fill rows 3 to 7 of columns 0-1, and places 6 to 10 the same rows of
        // columns 2-3. For example, place 7 goes to row 4, column 2.
        const int row = 3 + (i - 1) % 5, col = ((i - 1) / 5) * 2;
        l->addWidget(new QLabel(places[i - 1], this), row, col);
        l->addWidget(txtPS[i], row, col + 1);
        connect(txtPS[i], &QLineEdit::editingFinished, this, [this, i] { txtPS_LostFocus(i); });
    }
    // Each box's handler writes into the global bound to it. The bonuses sit in rows 3 to 6 of
    // columns 4-5, beside the place boxes.
    auto bonus = [&](const char* name, const QString& caption, int row, int16_t& global) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setMaximumWidth(44);
        l->addWidget(new QLabel(caption, this), row, 4);
        l->addWidget(box, row, 5);
        connect(box, &QLineEdit::textChanged, this, [this, box, &global] { BonusChanged(box, global); });
        return box;
    };
    PSPole = bonus("PSPole", "Qualified 1st", 3, g_PolePoints);
    PSLeadLap = bonus("PSLeadLap", "Lead 1+ Laps", 4, g_LeadLapPoints);
    PSFastLap = bonus("PSFastLap", "Fastest Lap", 5, g_FastLapPoints);
    PSLeadMost = bonus("PSLeadMost", "Lead Most Laps", 6, g_LeadMostPoints);
}

void PointStructureOptions::FillFromGlobals()
{
    for (int p = 1; p <= 10; ++p)
        txtPS[p]->setText(QString::number(g_PointStructure[p]));
    PSPole->setText(QString::number(g_PolePoints));
    PSLeadLap->setText(QString::number(g_LeadLapPoints));
    PSFastLap->setText(QString::number(g_FastLapPoints));
    PSLeadMost->setText(QString::number(g_LeadMostPoints));
    SyncPointStructureOption();
}

void PointStructureOptions::optPointStructure_Click(int index)
{
    // For a preset the boxes are filled first and then read back like any edit; for Custom only
    // the current box texts are read.
    if (index == 0 || index == 1)
        for (int p = 1; p <= 10; ++p)
            txtPS[p]->setText(QString::number(PointPreset(index)[p - 1]));
    for (int p = 1; p <= 10; ++p)
        g_PointStructure[p] = LeadingPoints(txtPS[p]->text());
}

void PointStructureOptions::txtPS_LostFocus(int)
{
    for (int p = 1; p <= 10; ++p)
        g_PointStructure[p] = WholePoints(txtPS[p]->text());
    SyncPointStructureOption();
}

void PointStructureOptions::SyncPointStructureOption()
{
    // Presets are tried in order, and the first whose ten places all equal the shared ones is
    // checked; any other structure checks Custom.
    for (int preset = 0; preset < 2; ++preset) {
        bool same = true;
        for (int p = 1; p <= 10; ++p)
            same = same && g_PointStructure[p] == PointPreset(preset)[p - 1];
        if (same) {
            optPointStructure[preset]->setChecked(true);
            return;
        }
    }
    optPointStructure[2]->setChecked(true);
}

void PointStructureOptions::BonusChanged(QLineEdit* box, int16_t& bonus)
{
    // A number is stored as soon as it is typed; anything else is turned into 0 at once.
    if (platform::IsNumeric(box->text())) {
        bonus = Fit(platform::Val(box->text()));
        return;
    }
    bonus = 0;
    box->setText("0");  // runs this handler once more, which stores 0 again
}
