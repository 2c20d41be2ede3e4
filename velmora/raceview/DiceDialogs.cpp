/*
 * Builds the modal dice-table dialogs from one static layout per table, fills them from the result
 * rows and the current car's modifier in Form_Load, and runs both the roll and the continue step
 * through one button whose caption records which step comes next. ShowDiceTableDialog gets the
 * form, runs it modally only if loading left it loaded, and then unloads it. Closing or escaping a
 * dialog goes through reject, which takes the same steps as the button. The crash notice is built
 * the same way, with its own End Race and Continue buttons.
 */
#include "velmora/raceview/DiceDialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/RulePanels.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/tables/modResultTables.h"

namespace {

// Ties one label slot to one result row and to the words shown after that row's roll range.
struct RowText {
    int label;  // Label1 .. Label4
    int row;    // index into g_ResultRow
    const char* text;
};

// Everything that differs between the six tables; paintAtLoad decides whether Form_Load paints the
// table gradient.
struct DiceLayout {
    const char* name;
    const char* title;
    std::vector<RowText> rows;
    const char* result;
    bool paintAtLoad;
};

const DiceLayout& LayoutOf(DiceTable table)
{
    static const DiceLayout layouts[] = {
        {"frmStartTable", "Start Speed Exceeded Table",
         {{1, 0, "  Start Speed Safely Exceeded, +20 MPH"}, {3, 1, "  Engine Stall - 0 MPH"}}, "ChanceResult", false},
        {"frmAccelerationTable", "Acceleration / Top Speed Exceeded Table",
         {{1, 2, "  Speed Safely Exceeded"}, {3, 3, "  Engine Damage, -20 MPH This Turn and -20 MPH Category Tested"}},
         "ChanceResult", true},
        {"frmTestBrakes", "Test Brakes Table",
         {{1, 4, "  Speed Safely Decreased"}, {3, 5, "  Brakes Fail, Use 1 Wear AND Brake Damage"}}, "ChanceResult",
         true},
        {"frmChanceTable", "Chance Table",
         {{1, 6, "  Safely Driven"}, {2, 7, "  Spin"}, {3, 8, "  Crash, Out Of Race"}}, "ChanceResult", true},
        {"frmCollisionTable", "Collision Table",
         {{1, 9, "  Speed Safely Reduced"}, {2, 10, "  Spin"}, {3, 11, "  Crash, Out Of Race"}}, "CollisionResult",
         true},
        {"frmSpinDamageTable", "Spin Damage Table",
         {{1, 12, "  No Additional Damage"},
          {2, 13, "  -20 MPH Acceleration"},
          {3, 14, "  -20 MPH Deceleration"},
          {4, 15, "  -20 MPH Top Speed"}},
         "CollisionResult", false},
    };
    // The cast indexes the array directly, with no bounds check, so the entries must stay in the
    // order of DiceTable's values.
    return layouts[static_cast<int>(table)];
}

// The range test keeps g_CarOutOfRace from being read outside cars 1 to kMaxCars.
bool CarIsOut(int car) { return car >= 1 && car <= vdata::kMaxCars && g_CarOutOfRace[car]; }

}  // namespace

DiceTableDialog::DiceTableDialog(DiceTable table) : m_Table(table)
{
    const DiceLayout& layout = LayoutOf(table);
    setObjectName(layout.name);
    setWindowTitle(layout.title);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    QVBoxLayout* body = nullptr;
    outer->addWidget(CaptionPanel(this, "Possible Results", body));
    // No row reads as the outcome: the roll shows in the panel below and in the window's colour.
    for (const RowText& r : layout.rows) {
        // Only the slots named in the layout are created; the others stay null, so later code must
        // touch only layout slots.
        Label[r.label] = NamedLabel(this, QString("Label%1").arg(r.label));
        theme::SetRole(Label[r.label], theme::TextRole::Row);
        body->addWidget(Label[r.label]);
    }

    // The spin-damage table alone gets a fixed speed-modifier legend, which is never updated.
    if (table == DiceTable::SpinDamage) {
        QVBoxLayout* speed = nullptr;
        outer->addWidget(CaptionPanel(this, "Speed Die Roll Modifier", speed));
        for (const char* line : {"+2    180 or higher", "+1    140 - 160", " 0     100 - 120", " -1    80 or less"}) {
            auto* row = new QLabel(line, this);
            theme::SetRole(row, theme::TextRole::Row);
            speed->addWidget(row);
        }
    }

    auto* modifierRow = new QHBoxLayout;
    QVBoxLayout* drm = nullptr;
    modifierRow->addWidget(CaptionPanel(this, table == DiceTable::SpinDamage ? "Car Die Roll Modifier"
                                                                              : "Die Roll Modifier",
                                        drm));
    LabelDRM = NamedLabel(this, "LabelDRM");
    LabelDRM->setAlignment(Qt::AlignCenter);
    drm->addWidget(LabelDRM);
    RollButton = new QPushButton("Roll", this);
    RollButton->setObjectName("RollButton");
    RollButton->setDefault(true);
    RollButton->setMinimumWidth(110);
    // Its one button rolls, then continues: no key skips the roll.
    platform::SetCancelButton(*this, nullptr);
    modifierRow->addWidget(RollButton, 0, Qt::AlignVCenter);
    outer->addLayout(modifierRow);

    QVBoxLayout* resultBody = nullptr;
    outer->addWidget(CaptionPanel(this, "Result", resultBody));
    Result = NamedLabel(this, layout.result);
    Result->setAlignment(Qt::AlignCenter);
    Result->setMinimumWidth(300);
    QFont f = Result->font();
    f.setBold(true);
    Result->setFont(f);
    resultBody->addWidget(Result);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Every click goes to RollButton_Click, which reads the caption to choose between rolling and
    // continuing.
    connect(RollButton, &QPushButton::clicked, this, [this] { RollButton_Click(); });
}

void DiceTableDialog::Form_Load()
{
    const DiceLayout& layout = LayoutOf(m_Table);
    if (layout.paintAtLoad)
        PaintTableGradient(this);
    // Clamping keeps the array index in range: a current car of -3 reads g_CarDRM[0].
    const int car = std::clamp<int>(g_CurrentCar, 0, vdata::kMaxCars);
    LabelDRM->setText(QString::number(g_CarDRM[car]));
    for (const RowText& r : layout.rows) {
        const ResultRow& row = g_ResultRow[r.row];
        // Elements 1 and 2 of the row give the roll range; a row holding 2 and 5 with the text "
        // Spin" shows "2-5  Spin".
        Label[r.label]->setText(QString("%1-%2%3").arg(row[1]).arg(row[2]).arg(r.text));
    }
    // A switched-off first row (highest roll 1, or 0 for the one-die table) is not a result.
    const RowText& first = layout.rows.front();
    Label[first.label]->setVisible(g_ResultRow[first.row][2] > (m_Table == DiceTable::SpinDamage ? 0 : 1));
    // Reset here so each showing starts at the roll step.
    RollButton->setText("Roll");
    // Both tests can pass, and the acceleration title is set last, so it wins when both excesses
    // are positive.
    if (m_Table == DiceTable::Acceleration) {
        if (g_TopSpeedExcess > 0)
            setWindowTitle("Top Speed Exceeded Table");
        if (g_AccelExcess > 0)
            setWindowTitle("Acceleration Exceeded Table");
    }
    // A computer car rolls without waiting for the player. The roll branch runs because the
    // caption was just reset, so the branch that clears the excess values is not taken. The car >=
    // 1 test keeps a clamped car 0 out.
    if ((m_Table == DiceTable::StartSpeed || m_Table == DiceTable::Acceleration) && car >= 1 &&
        g_CarIsComputer[car]) {
        RollButton_Click();
        UnloadSelf();
    }
}

void DiceTableDialog::RollButton_Click()
{
    // "Roll" means the roll has not happened yet; any other caption means it has, and the click
    // continues.
    if (RollButton->text() == "Roll") {
        RollTable(m_Table);
        // A roll that puts the car out of the race closes the dialog at once, except on the
        // start-speed table.
        if (m_Table != DiceTable::StartSpeed && CarIsOut(g_CurrentCar))
            UnloadSelf();
        return;
    }
    // Both excess values are cleared on continuing, so the next test starts from zero.
    if (m_Table == DiceTable::StartSpeed || m_Table == DiceTable::Acceleration)
        g_AccelExcess = g_TopSpeedExcess = 0;
    UnloadSelf();
}

void DiceTableDialog::GreenResult() { PaintGreenGradient(this); }
void DiceTableDialog::RedResult() { PaintRedGradient(this); }
void DiceTableDialog::ShowResult(const QString& text) { Result->setText(text); }

void DiceTableDialog::closeEvent(QCloseEvent* event)
{
    // The close is ignored here; reject decides whether and how the dialog closes.
    event->ignore();
    reject();
}

void DiceTableDialog::reject()
{
    // The first step rolls; the second then continues, but only while the dialog is still visible
    // and its caption no longer reads Roll.
    if (RollButton->text() == "Roll")
        RollButton_Click();
    if (isVisible() && RollButton->text() != "Roll")
        RollButton_Click();
}

// Returns nullptr when the table's dialog is not loaded; the final return covers a value outside
// the listed cases.
DiceTableDialog* LoadedDiceDialog(DiceTable table)
{
    using platform::Form;
    using platform::IsLoaded;
    switch (table) {
    case DiceTable::StartSpeed: return IsLoaded<frmStartTable>() ? &Form<frmStartTable>() : nullptr;
    case DiceTable::Acceleration: return IsLoaded<frmAccelerationTable>() ? &Form<frmAccelerationTable>() : nullptr;
    case DiceTable::TestBrakes: return IsLoaded<frmTestBrakes>() ? &Form<frmTestBrakes>() : nullptr;
    case DiceTable::Chance: return IsLoaded<frmChanceTable>() ? &Form<frmChanceTable>() : nullptr;
    case DiceTable::Collision: return IsLoaded<frmCollisionTable>() ? &Form<frmCollisionTable>() : nullptr;
    case DiceTable::SpinDamage: return IsLoaded<frmSpinDamageTable>() ? &Form<frmSpinDamageTable>() : nullptr;
    }
    return nullptr;
}

namespace {
template <class T>
void RunDice()
{
    T& dialog = platform::Form<T>();
    // A computer car's start-speed or acceleration dialog rolls and unloads itself while it loads.
    if (platform::IsLoaded<T>())
        platform::Dialogs().RunModal(dialog);
    // Unload runs whether or not the dialog was shown.
    platform::Unload<T>();
}
}  // namespace

void ShowDiceTableDialog(DiceTable table)
{
    switch (table) {
    case DiceTable::StartSpeed: RunDice<frmStartTable>(); break;
    case DiceTable::Acceleration: RunDice<frmAccelerationTable>(); break;
    case DiceTable::TestBrakes: RunDice<frmTestBrakes>(); break;
    case DiceTable::Chance: RunDice<frmChanceTable>(); break;
    case DiceTable::Collision: RunDice<frmCollisionTable>(); break;
    case DiceTable::SpinDamage: RunDice<frmSpinDamageTable>(); break;
    }
}

// ---- the crash notice ----

namespace {

// The widest the notice's words are drawn, in pixels: a name of some forty letters fits whole.
constexpr int kCrashNoticeRoom = 480;

}  // namespace

frmCollision::frmCollision()
{
    setObjectName("frmCollision");
    setWindowTitle("Crash !");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    Label1 = NamedLabel(this, "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumWidth(280);
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    Label1->setFont(f);
    outer->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    cmdEndRace = new QPushButton("End Race", this);
    cmdEndRace->setObjectName("cmdEndRace");
    RollButton = new QPushButton("Continue", this);
    RollButton->setObjectName("RollButton");
    RollButton->setDefault(true);
    // Like the dice dialogs, no key maps to a cancel button; Escape and closing reach reject,
    // which continues.
    platform::SetCancelButton(*this, nullptr);
    buttons->addWidget(cmdEndRace);
    buttons->addWidget(RollButton);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdEndRace, &QPushButton::clicked, this, [this] { cmdEndRace_Click(); });
    connect(RollButton, &QPushButton::clicked, this, [this] { RollButton_Click(); });
}

void frmCollision::Form_Load()
{
    PaintRedGradient(this);
    // Clamped so that g_DriverName is indexed in range.
    const int car = std::clamp<int>(g_CurrentCar, 0, vdata::kMaxCars);
    // A name of any length leaves the notice no wider than a usual one; it is whole in the tip.
    const QString crashed = " has crashed.";
    const QFontMetrics metrics = Label1->fontMetrics();
    Label1->setTextFormat(Qt::PlainText);
    // The name gets the room left after the fixed suffix: if " has crashed." takes 80 pixels, the
    // name is cut to 400, so the whole line stays within 480.
    Label1->setText(theme::Cut(g_DriverName[car], metrics, kCrashNoticeRoom - metrics.horizontalAdvance(crashed)) +
                    crashed);
    // The tip is set only when the shown text differs from the full sentence, that is, when the
    // name was cut.
    Label1->setToolTip(Label1->text() == g_DriverName[car] + crashed ? QString() : g_DriverName[car] + crashed);
    // The race goes on behind the notice: the view turns to the leader, not to the wreck.
    if (platform::IsLoaded<frmTrack>()) {
        // The current car is swapped for the leader only while the picture is repositioned, then
        // restored, so the rest of the turn still sees the crashed car.
        const int16_t crashed = g_CurrentCar;
        g_CurrentCar = g_RunningOrder[1];
        platform::Form<frmTrack>().RepositionPicture();
        g_CurrentCar = crashed;
    }
    // The crashed car has no moves left this turn.
    g_MovesLeft = 0;
    // While skipping ahead to a lap, the notice continues by itself.
    if (g_SkipToLap != 0)
        RollButton_Click();
}

void frmCollision::cmdEndRace_Click()
{
    // The flag is raised before unloading, so whoever waits on the notice sees the request.
    g_EndRaceRequested = true;
    platform::Unload<frmCollision>();
}

void frmCollision::RollButton_Click() { platform::Unload<frmCollision>(); }

void frmCollision::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as Continue, never as End Race.
    event->ignore();
    RollButton_Click();
}

void frmCollision::reject() { RollButton_Click(); }
