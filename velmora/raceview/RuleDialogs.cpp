/*
 * Builds the dialogs a car's excess or pit stop calls for. One RuleTableDialog class serves
 * cornering, deceleration and collision avoidance, taking its captions and penalty options from a
 * RuleLayout; frmPitEntry adds the pit tasks and the tyre choice. Form_Load fills the labels from
 * the race globals and shows the penalty band that matches the excess. Continue applies the table
 * through its Apply function and unloads the dialog. Closing the window or pressing Escape takes
 * the same path, so a dialog cannot be dismissed without its rule being applied.
 */
#include "velmora/raceview/RuleDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/EscapeKey.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/tables/TableDialogs.h"
#include "velmora/tables/modResultTables.h"
#include "velmora/raceview/frmWeatherHover.h"

namespace {

using Captions = std::array<std::array<QString, 2>, 4>;

// The cornering and pit-entry penalties share their options.
const Captions kCornerOptions{{{"Use 1 Wear", "Consult Chance Table"},
                               {"Use 2 Wears", "Use 1 Wear AND Consult Chance Table"},
                               {"Use 2 Wears AND Consult Chance Table", ""},
                               {"Crash - Out of Race", ""}}};

// Names a dialog's object and title, its two caption panels, and four rows of up to two penalty
// options each.
struct RuleLayout {
    const char* name;
    const char* title;
    const char* excessCaption;
    const char* wearCaption;
    Captions options;
};

// The layouts are statics built on first use, so the returned reference lasts for the whole
// program. Cornering, PitEntry and any other value get the cornering layout.
const RuleLayout& LayoutOf(RuleTable table)
{
    static const RuleLayout cornering{"frmCorneringTable", "Cornering Exceeded Table", "Speed Over By",
                                      "Wears Remaining", kCornerOptions};
    static const RuleLayout deceleration{"frmDecelerationTable", "Deceleration Exceeded Table",
                                         "Over Decelerated By", "Wear Remaining",
                                         Captions{{{"Use 1 Wear", "Test Brakes"},
                                                   {"Use 2 Wears", "Use 1 Wear AND Test Brakes"},
                                                   {"Use 2 Wears AND Test Brakes", ""},
                                                   {"Use 3 Wears and Test Brakes", ""}}}};
    static const RuleLayout avoidance{"frmCollisionAvoidanceTable", "Collision Avoidance", "Excess Speed",
                                      "Wear Remaining",
                                      Captions{{{"Use 1 Wear", "Roll Collision Avoidance"},
                                                {"Use 1 Wear AND Roll Collision Avoidance", ""},
                                                {"Crash - Out Of Race", ""},
                                                {"", ""}}}};
    switch (table) {
    case RuleTable::Deceleration: return deceleration;
    case RuleTable::CollisionAvoidance: return avoidance;
    default: return cornering;
    }
}

// Clamped into 0..kMaxCars so the current car can index the per-car arrays.
int Car() { return std::clamp<int>(g_CurrentCar, 0, vdata::kMaxCars); }

// The panel an excess shows: the rules charge an excess between the listed ones as the next listed one up,
// so the dialog offers that panel's choices.
int PanelFor(RuleTable table, int excess)
{
    // Above its highest listed excess, collision avoidance shows panel 60 and deceleration panel
    // 0. Otherwise ExcessBand chooses the panel, with 40 or 80 as its second argument.
    switch (table) {
    case RuleTable::CollisionAvoidance:
        return excess > 40 ? 60 : ExcessBand(excess, 40);
    case RuleTable::Deceleration:
        return excess > 80 ? 0 : ExcessBand(excess, 80);
    default:
        return ExcessBand(excess, 80);
    }
}

}  // namespace

RuleTableDialog::RuleTableDialog(RuleTable table) : m_Table(table)
{
    const RuleLayout& layout = LayoutOf(table);
    setObjectName(layout.name);
    setWindowTitle(layout.title);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    QVBoxLayout* body = nullptr;
    // CaptionPanel returns the panel and points body at its inner layout, so the labels added next
    // land in the panel just created.
    outer->addWidget(CaptionPanel(this, layout.excessCaption, body));
    SpeedOverBy = NamedLabel(this, "SpeedOverBy");
    body->addWidget(SpeedOverBy);
    outer->addWidget(CaptionPanel(this, layout.wearCaption, body));
    WearsRemaining = NamedLabel(this, "WearsRemaining");
    body->addWidget(WearsRemaining);
    m_Penalty.Build(this, outer, layout.options);
    RollButton = new QPushButton("Continue", this);
    RollButton->setObjectName("RollButton");
    RollButton->setDefault(true);
    // No cancel button is set; Escape reaches reject, which is overridden below.
    platform::SetCancelButton(*this, nullptr);
    outer->addWidget(RollButton);
    // A fixed-size layout makes the dialog resize itself as penalty bands are shown or hidden.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    SpeedOverBy->setMinimumWidth(280);
    connect(RollButton, &QPushButton::clicked, this, [this] { RollButton_Click(); });
}

// The caption and the bands are reset on every load. Deceleration and collision avoidance both
// read their excess from g_CAExcess.
void RuleTableDialog::Form_Load()
{
    PaintTableGradient(this);
    RollButton->setText("Continue");
    m_Penalty.HideAll();
    const int excess = m_Table == RuleTable::Cornering ? g_CornerExcess : g_CAExcess;
    SpeedOverBy->setText(QString::number(excess));
    // A cornering dialog with no excess shows no band and no wear line; Form_Activate then unloads
    // it.
    if (m_Table == RuleTable::Cornering && g_CornerExcess == 0)
        return;
    m_Penalty.ShowBand(PanelFor(m_Table, excess));
    WearsRemaining->setText(WearLine(Car()));
}

// Only the cornering dialog acts on activation.
void RuleTableDialog::Form_Activate()
{
    if (m_Table != RuleTable::Cornering)
        return;
    if (g_CornerExcess == 0) {
        UnloadSelf();
        return;
    }
    // Applies only under a blue flag, and only outside simulated moves and silent runs.
    if (g_BlueFlagCurrent != 0 && !g_SimulatedMove && !g_SilentRun) {
        // The rule settles a lapped car's excess by itself, with no choice to offer.
        ApplyCorneringTable();
        g_CornerExcess = 0;
        UnloadSelf();
    }
}

// A PitEntry table applies nothing here. Every case ends with the dialog unloading itself.
void RuleTableDialog::RollButton_Click()
{
    switch (m_Table) {
    case RuleTable::Cornering: ApplyCorneringTable(); break;
    case RuleTable::Deceleration: ApplyDecelerationTable(); break;
    case RuleTable::CollisionAvoidance: ApplyCollisionAvoidanceTable(); break;
    case RuleTable::PitEntry: break;
    }
    UnloadSelf();
}

void RuleTableDialog::closeEvent(QCloseEvent* event)
{
    // Qt's close is refused so that Continue applies the table and does the unloading instead.
    event->ignore();
    RollButton_Click();
}

// Escape behaves like Continue.
void RuleTableDialog::reject() { RollButton_Click(); }

// ---- pit entry ----

frmPitEntry::frmPitEntry()
{
    setObjectName("frmPitEntry");
    setWindowTitle("Pit Entry");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    QVBoxLayout* body = nullptr;

    outer->addWidget(CaptionPanel(this, "Pit Tasks", body));
    chkRepair = new QCheckBox("Make Repairs", this);
    chkRepair->setObjectName("chkRepair");
    chkWear = new QCheckBox("Replenish Wear", this);
    chkWear->setObjectName("chkWear");
    // Splash and go sits indented 20 px under Replenish Wear, and the click handlers tie it to
    // that box.
    chkSplashGo = new QCheckBox("Splash and Go (1/2  Replenishment)", this);
    chkSplashGo->setObjectName("chkSplashGo");
    body->addWidget(chkRepair);
    body->addWidget(chkWear);
    auto* indent = new QHBoxLayout;
    indent->addSpacing(20);
    indent->addWidget(chkSplashGo);
    body->addLayout(indent);

    outer->addWidget(CaptionPanel(this, "Wear Remaining", body));
    WearsRemaining = NamedLabel(this, "WearsRemaining");
    body->addWidget(WearsRemaining);

    // The weather button and the tyre radios share this panel, so Form_Load can hide the whole
    // block when weather is off.
    picW = CaptionPanel(this, "Weather / Tires", body);
    picW->setObjectName("picW");
    btnWeatherConditions = new QPushButton("Check Weather", picW);
    btnWeatherConditions->setObjectName("btnWeatherConditions");
    btnWeatherConditions->setAutoDefault(false);
    auto* tyres = new QHBoxLayout;
    tyres->addWidget(btnWeatherConditions);
    const char* tyreCaptions[2] = {"DRY tires", "RAIN tires"};
    // Index 0 is dry and index 1 is rain. RollButton_Click reads index 1.
    for (int i = 0; i < 2; ++i) {
        optTireType[i] = new QRadioButton(tyreCaptions[i], picW);
        optTireType[i]->setObjectName(QString("optTireType(%1)").arg(i));
        tyres->addWidget(optTireType[i]);
    }
    body->addLayout(tyres);
    outer->addWidget(picW);

    outer->addWidget(CaptionPanel(this, "Pit Entry Speed", body));
    Label1 = NamedLabel(this, "Label1", "Pit Speed Limit = 60 MPH + Max Decleration");
    Label2 = NamedLabel(this, "Label2");
    SpeedOverBy = NamedLabel(this, "SpeedOverBy");
    body->addWidget(Label1);
    body->addWidget(Label2);
    body->addWidget(SpeedOverBy);

    // Pit entry offers the same penalty options as cornering.
    m_Penalty.Build(this, outer, kCornerOptions);
    RollButton = new QPushButton("Continue", this);
    RollButton->setObjectName("RollButton");
    RollButton->setDefault(true);
    platform::SetCancelButton(*this, nullptr);
    outer->addWidget(RollButton);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(chkRepair, &QCheckBox::clicked, this, [this] { chkRepair_Click(); });
    connect(chkWear, &QCheckBox::clicked, this, [this] { chkWear_Click(); });
    connect(btnWeatherConditions, &QPushButton::clicked, this, [this] { btnWeatherConditions_Click(); });
    connect(RollButton, &QPushButton::clicked, this, [this] { RollButton_Click(); });
}

void frmPitEntry::Form_Load()
{
    PaintTableGradient(this);
    RollButton->setText("Continue");
    const int car = Car();
    // The tyre choice starts from the tyres the car already has.
    g_PitDryTyres = !g_CarRainTyres[car];
    optTireType[g_CarRainTyres[car] ? 1 : 0]->setChecked(true);
    picW->setVisible(g_WeatherOn);

    // Repair is ticked and enabled only for a car with engine or brake damage.
    const bool damaged = g_CarEngineDamage[car] || g_CarBrakeDamage[car];
    chkRepair->setChecked(damaged);
    chkRepair->setEnabled(damaged);
    // On a repair-only stop every box is locked, wear and splash unticked.
    if (g_PitRepairOnly) {
        chkWear->setChecked(false);
        chkWear->setEnabled(false);
        chkRepair->setEnabled(false);
        chkSplashGo->setEnabled(false);
        chkSplashGo->setChecked(false);
    } else {
        chkWear->setChecked(true);
        chkWear->setEnabled(true);
        // A ticked repair rules out splash and go.
        if (chkRepair->isChecked()) {
            chkSplashGo->setChecked(false);
            chkSplashGo->setEnabled(false);
        }
        if (!damaged)
            chkWear->setEnabled(false);  // an undamaged car always takes its wear
    }

    m_Penalty.HideAll();
    // Pit entry reuses the cornering excess. At zero, neither the excess line nor a penalty band
    // appears.
    SpeedOverBy->setVisible(g_CornerExcess != 0);
    if (g_CornerExcess != 0)
        SpeedOverBy->setText("Excess Speed = " + QString::number(g_CornerExcess));
    // The entry speed is the car's deceleration plus 60, so a deceleration of 20 shows 80.
    Label2->setText(QString("Entry Speed = %1, Current Speed = %2")
                        .arg(int(g_CarDecel[car]) + 60)
                        .arg(g_CarSpeed[car]));
    if (g_CornerExcess != 0)
        m_Penalty.ShowBand(ExcessBand(g_CornerExcess, 80));
    WearsRemaining->setText(WearLine(car));
}

// Any click clears splash and go, which stays enabled only while repair is unticked.
void frmPitEntry::chkRepair_Click()
{
    chkSplashGo->setChecked(false);
    chkSplashGo->setEnabled(!chkRepair->isChecked());
}

// Splash and go is enabled only while wear is ticked.
void frmPitEntry::chkWear_Click()
{
    chkSplashGo->setChecked(false);
    chkSplashGo->setEnabled(chkWear->isChecked());
}

void frmPitEntry::btnWeatherConditions_Click() { ShowWeatherHoverWindow(); }

void frmPitEntry::RollButton_Click()
{
    g_PitDryTyres = true;
    // Every choice is cleared first, so only the boxes ticked now count.
    g_PitChoiceWear = g_PitChoiceRepair = g_PitChoiceWearRepair = g_PitChoiceSplashGo = false;
    const bool wear = chkWear->isChecked();
    const bool repair = chkRepair->isChecked();
    // At most one of the three flags is set. For example, wear and repair together set only
    // g_PitChoiceWearRepair; with neither ticked, none is set.
    if (wear && !repair)
        g_PitChoiceWear = true;
    if (repair && !wear)
        g_PitChoiceRepair = true;
    if (repair && wear)
        g_PitChoiceWearRepair = true;
    // Splash and go counts only alongside wear.
    if (chkSplashGo->isChecked() && wear)
        g_PitChoiceSplashGo = true;
    // A hidden weather panel still reports the tyres that Form_Load checked.
    if (optTireType[1]->isChecked())
        g_PitDryTyres = false;
    // The choices are applied before the dialog unloads.
    ApplyPitEntryTable();
    platform::Unload<frmPitEntry>();
}

void frmPitEntry::closeEvent(QCloseEvent* event)
{
    event->ignore();
    RollButton_Click();
}

void frmPitEntry::reject() { RollButton_Click(); }

bool RuleOptionSelected(RuleTable table, int band, int index)
{
    using platform::Form;
    using platform::IsLoaded;
    switch (table) {
    case RuleTable::Cornering:
        // IsLoaded is checked first, so asking never loads a form that is not open.
        return IsLoaded<frmCorneringTable>() && Form<frmCorneringTable>().OptionSelected(band, index);
    case RuleTable::Deceleration:
        return IsLoaded<frmDecelerationTable>() && Form<frmDecelerationTable>().OptionSelected(band, index);
    case RuleTable::CollisionAvoidance:
        return IsLoaded<frmCollisionAvoidanceTable>() &&
               Form<frmCollisionAvoidanceTable>().OptionSelected(band, index);
    case RuleTable::PitEntry:
        return IsLoaded<frmPitEntry>() && Form<frmPitEntry>().OptionSelected(band, index);
    }
    // Reached only for a value outside the enumeration.
    return false;
}
