/*
 * Tests the race window's rule dialogs (cornering, chance, crash, dice tables, pit entry, weather)
 * and the result-table editor by scripting each modal dialog the code is expected to open, queuing
 * dice totals, calling the entry point and then checking globals and which forms remain loaded.
 * RuleDialogTest builds on TablesTest with car 1 driven by a person and fixed wear figures, and
 * installs its RaceTableDialogs member as the table dialogs only between SetUp and TearDown. The
 * helpers find named children, read label text, sample a dialog's background picture and gather a
 * panel's visible rows so their tones can be compared.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "support/Contrast.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/Theme.h"
#include "velmora/raceview/DiceDialogs.h"
#include "velmora/raceview/RaceTableDialogs.h"
#include "velmora/raceview/RuleDialogs.h"
#include "velmora/raceview/WeatherDialogs.h"
#include "velmora/raceview/frmResultTableSetup.h"
#include "velmora/tables/ResultTableFile.h"
#include "velmora/tables/TablesFixture.h"

using testsupport::Script;

namespace {

template <class T>
T* Child(QWidget& w, const QString& name)
{
    // A missing child is recorded as a non-fatal failure, naming it, and the null pointer is still
    // returned to the caller.
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// Assumes the named child is a QLabel; any other type yields no label from Child.
QString Text(QWidget& w, const QString& name) { return Child<QLabel>(w, name)->text(); }

// The colour at the middle of a dialog's background picture.
QColor Background(QWidget& w)
{
    // Samples the texture of the Window brush at its centre, e.g. pixel (100, 50) of a 200x100
    // picture; a brush with no picture gives an invalid colour.
    const QImage image = w.palette().brush(QPalette::Window).textureImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// The rows a panel lists under its caption, those shown.
QList<QLabel*> PanelRows(QWidget& d, const QString& caption)
{
    // Every label whose text equals the caption contributes its parent's direct child labels,
    // except the caption itself and hidden ones, so two panels with the same caption pool their
    // rows.
    QList<QLabel*> rows;
    for (QLabel* title : d.findChildren<QLabel*>())
        if (title->text() == caption)
            for (QLabel* row : title->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (row != title && !row->isHidden())
                    rows << row;
    // Fewer than two rows would make the tone comparison in the caller trivially pass.
    EXPECT_GE(rows.size(), 2) << caption.toStdString();
    return rows;
}

// How the look draws a widget's words: "light", "dark", "plate" (light words on a dark backing of their own), or
// none.
std::string Tone(const QWidget& w) { return w.property("vtTone").toString().toStdString(); }

// A table dialog as the program opens it, and the captions of its panels that list rows.
struct TablePanels {
    // Opens the dialog through the platform's form instance and returns it as a QDialog.
    std::function<QDialog*()> open;
    std::function<void()> close;
    // Captions of every panel in the dialog whose rows must all be drawn alike.
    QStringList panels;
};

template <class T>
TablePanels Panels(QStringList panels = {"Possible Results"})
{
    // Neither lambda captures anything; the dialog type alone decides which form is opened and
    // unloaded.
    return {[] { return static_cast<QDialog*>(&platform::Form<T>()); }, [] { platform::Unload<T>(); }, panels};
}

// For example (200, 40, 40) is reddish, while (200, 90, 40) fails on green; Greenish ignores blue
// entirely.
bool Reddish(const QColor& c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; }
bool Greenish(const QColor& c) { return c.green() > 150 && c.red() < 150; }

}  // namespace

// A person drives car 1; the rules' dialogs are the race window's.
class RuleDialogTest : public TablesTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first so the globals below override its defaults.
        TablesTest::SetUp();
        // The member outlives the pointer handed over here, since TearDown clears it before the
        // base teardown.
        SetTableDialogs(&windows);
        g_CarIsComputer[1] = false;
        g_RaceMode = "Single";
        // Four wears per lap times a multiplier of 3 gives the 12 shown as "5 of 12 Wears" in the
        // cornering dialog.
        g_CarWearPerLap[1] = 4;
        g_WearMultiplier = 3;
        g_CarWearsLeft[1] = 5;
    }
    void TearDown() override
    {
        SetTableDialogs(nullptr);
        TablesTest::TearDown();
    }
    RaceTableDialogs windows;
};

TEST_F(RuleDialogTest, CorneringFortyOffersTwoWearsAndTheChanceRouteRollsInItsOwnDialog)
{
    // An overshoot of 40 selects the picFrame40 panel and hides the 20 one.
    g_CornerExcess = 40;
    bool chanceShown = false;
    Script().ScriptModal("frmCorneringTable", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Cornering Exceeded Table");
        EXPECT_EQ(Text(d, "SpeedOverBy"), "40");
        EXPECT_EQ(Text(d, "WearsRemaining"), "5 of 12 Wears");
        EXPECT_FALSE(Child<QWidget>(d, "picFrame40")->isHidden());
        EXPECT_TRUE(Child<QWidget>(d, "picFrame20")->isHidden());
        auto* safe = Child<QRadioButton>(d, "Option40(0)");
        EXPECT_EQ(safe->text(), "Use 2 Wears");
        EXPECT_TRUE(safe->isChecked());
        auto* risky = Child<QRadioButton>(d, "Option40(1)");
        EXPECT_EQ(risky->text(), "Use 1 Wear AND Consult Chance Table");
        risky->setChecked(true);
        Child<QPushButton>(d, "RollButton")->click();
    });
    // Captured by reference so the test can confirm the chance dialog really opened.
    Script().ScriptModal("frmChanceTable", [&chanceShown](QDialog& d) {
        chanceShown = true;
        auto* roll = Child<QPushButton>(d, "RollButton");
        EXPECT_EQ(roll->text(), "Roll");
        EXPECT_EQ(Text(d, "Label1"), "2-8  Safely Driven");
        roll->click();
        EXPECT_EQ(roll->text(), "Continue");
        EXPECT_EQ(Text(d, "ChanceResult"), "Safely Driven");
        EXPECT_TRUE(Greenish(Background(d)));
        roll->click();
    });
    // The total must be queued before the entry point, because the roll happens inside the modal
    // chain; 5 lies in the 2-8 safe row, and the risky option costs one wear, so 5 becomes 4.
    QueueTotal(5);
    ShowRaceDialogWindow(RaceDialog::Cornering);
    EXPECT_TRUE(chanceShown);
    EXPECT_EQ(g_CarWearsLeft[1], 4);
    EXPECT_FALSE(platform::IsLoaded<frmCorneringTable>());
    EXPECT_FALSE(platform::IsLoaded<frmChanceTable>());
}

TEST_F(RuleDialogTest, ClosingARuleDialogByItsFramePaysTheSelectedPenalty)
{
    g_CornerExcess = 40;
    Script().ScriptModal("frmCorneringTable", [](QDialog& d) { d.close(); });
    ShowRaceDialogWindow(RaceDialog::Cornering);
    // The option checked on opening is paid when the frame closes the dialog: 5 wears minus 2
    // leaves 3.
    EXPECT_EQ(g_CarWearsLeft[1], 3);  // two wears, the option the dialog opened with

    // A dice dialog closed before its roll still rolls.
    Script().ScriptModal("frmTestBrakes", [](QDialog& d) { d.close(); });
    // A total of 12 on the brake test damages the brakes even though the dialog was closed before
    // its roll.
    QueueTotal(12);
    ShowTestBrakes();
    EXPECT_TRUE(g_CarBrakeDamage[1]);
    EXPECT_FALSE(platform::IsLoaded<frmTestBrakes>());
}

TEST_F(RuleDialogTest, ACrashShowsTheNoticeAndTheChanceDialogClosesByItself)
{
    bool noticed = false;
    Script().ScriptModal("frmChanceTable", [](QDialog& d) {
        Child<QPushButton>(d, "RollButton")->click();  // roll: crash, notice on top, then gone
    });
    // The crash notice is a modal of its own, opened while the chance dialog is still up; after it
    // the chance dialog unloads without a second click.
    Script().ScriptModal("frmCollision", [&noticed](QDialog& d) {
        noticed = true;
        EXPECT_EQ(d.windowTitle(), "Crash !");
        EXPECT_EQ(Text(d, "Label1"), kDriver + " has crashed.");
        EXPECT_TRUE(Reddish(Background(d)));
        Child<QPushButton>(d, "RollButton")->click();
    });
    QueueTotal(12);
    ShowChanceTable();
    EXPECT_TRUE(noticed);
    EXPECT_TRUE(g_CarOutOfRace[1]);
    EXPECT_FALSE(g_EndRaceRequested);
    EXPECT_FALSE(platform::IsLoaded<frmChanceTable>());
    // A crash takes the car out and leaves no moves, without asking for the race to end.
    EXPECT_EQ(g_MovesLeft, 0);
}

TEST_F(RuleDialogTest, DiceDialogRowsFollowTheTablesAndHideASwitchedOffFirstRow)
{
    // A safe row ending at 1 can never be rolled, so its label is hidden, and Spin then reads from
    // 2 to its top of 11.
    g_ResultRowChanceSafe[2] = 1;
    g_ResultRowChanceSpin[1] = 2;
    g_CarDRM[1] = -2;
    frmChanceTable& d = platform::Form<frmChanceTable>();
    EXPECT_TRUE(d.Label[1]->isHidden());
    EXPECT_EQ(d.Label[2]->text(), "2-11  Spin");
    EXPECT_EQ(d.LabelDRM->text(), "-2");
    platform::Unload<frmChanceTable>();

    g_AccelExcess = 20;
    // Both excesses are set before the acceleration table is opened.
    g_TopSpeedExcess = 20;
    EXPECT_EQ(platform::Form<frmAccelerationTable>().windowTitle(), "Acceleration Exceeded Table");
    platform::Unload<frmAccelerationTable>();
}

// No row of a dialog's table reads as the one rolled: on the table's own colours and on the outcome's, every row
// a panel lists has the same backing and the same ink as the others, and each of them reads.
TEST_F(RuleDialogTest, EveryRowOfATablePanelIsDrawnAlike)
{
    // The shipped look is applied first so the tones and contrast are measured on it; it is
    // removed at the end unless the tour is running.
    theme::Apply();
    // The start table as it ships: its first row runs into the light end of the red.
    g_ResultRowStartSafe = {2, 2, 10};
    g_ResultRowStartStall = {0, 11, 12};
    const TablePanels cases[] = {
        Panels<frmStartTable>(),        Panels<frmAccelerationTable>(),
        Panels<frmTestBrakes>(),        Panels<frmChanceTable>(),
        Panels<frmCollisionTable>(),    Panels<frmSpinDamageTable>({"Possible Results", "Speed Die Roll Modifier"}),
        Panels<frmWeatherTableStart>(), Panels<frmWeatherTable>(),
    };
    // Each dialog is checked on the table's own gradient and on the green and red outcome
    // gradients.
    const std::pair<const char*, void (*)(QWidget*)> grounds[] = {
        {"table", PaintTableGradient}, {"green", PaintGreenGradient}, {"red", PaintRedGradient}};
    for (const TablePanels& c : cases) {
        QDialog* d = c.open();
        d->show();
        for (const auto& [ground, paint] : grounds) {
            paint(d);
            // Lets the repaint and any tone change settle before tones are read and the picture is
            // taken.
            QCoreApplication::processEvents();
            const std::string where = d->objectName().toStdString() + " on " + ground;
            testsupport::TourShot(QString::fromStdString(where), d);
            for (const QString& caption : c.panels) {
                const QList<QLabel*> rows = PanelRows(*d, caption);
                // Every row is compared with the first row of its panel, so one odd row fails with
                // both texts named.
                for (QLabel* row : rows)
                    EXPECT_EQ(Tone(*row), Tone(*rows.front()))
                        << where << ": \"" << row->text().toStdString() << "\" against \""
                        << rows.front()->text().toStdString() << "\"";
            }
            // Lists each text that fails to read on its backing, over the whole dialog, not only
            // the panel rows.
            const QStringList failures = testsupport::ContrastFailures(*d);
            EXPECT_TRUE(failures.isEmpty()) << where << "\n" << failures.join('\n').toStdString();
        }
        // Unloaded before the next case so each dialog is opened fresh.
        c.close();
    }
    // Other tests see the platform look, except on the tour, which shows the shipped one throughout.
    if (!testsupport::TourActive())
        qApp->setStyleSheet(QString());
}

TEST_F(RuleDialogTest, PitEntryOfAnUndamagedCarLocksTheWearAndBooksTheService)
{
    g_PitLaneOpen = true;
    g_PitReplenishment = 10;
    g_CarDecel[1] = 40;
    g_CarSpeed[1] = 120;
    // With no corner excess the SpeedOverBy label stays hidden.
    g_CornerExcess = 0;
    Script().ScriptModal("frmPitEntry", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Pit Entry");
        auto* wear = Child<QCheckBox>(d, "chkWear");
        auto* repair = Child<QCheckBox>(d, "chkRepair");
        // An undamaged car gets wear checked and locked, and repair unchecked and locked, while
        // splash-and-go stays open.
        EXPECT_TRUE(wear->isChecked());
        EXPECT_FALSE(wear->isEnabled());
        EXPECT_FALSE(repair->isChecked());
        EXPECT_FALSE(repair->isEnabled());
        EXPECT_TRUE(Child<QCheckBox>(d, "chkSplashGo")->isEnabled());
        EXPECT_EQ(Text(d, "Label2"), "Entry Speed = 100, Current Speed = 120");
        EXPECT_TRUE(Child<QLabel>(d, "SpeedOverBy")->isHidden());
        Child<QPushButton>(d, "RollButton")->click();
    });
    ShowRaceDialogWindow(RaceDialog::PitEntry);
    EXPECT_TRUE(g_PitChoiceWear);
    EXPECT_TRUE(g_CarInPit[1]);
    EXPECT_EQ(g_PitCarCount, 1);
    // The car is booked into the pit lane as its only car, with a service recorded in its
    // pit-table row.
    EXPECT_GT(g_PitTable[1][0], 0);  // the pit lane's row of the car: its service
}

TEST_F(RuleDialogTest, StartWeatherRollOfThreeIsRedRainAndWet)
{
    g_WeatherValue = 12;
    Script().ScriptModal("frmWeatherTableStart", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Weather Table - Race Start");
        EXPECT_EQ(Text(d, "LabelDRM"), "0");
        Child<QPushButton>(d, "RollButton")->click();
        EXPECT_EQ(Text(d, "WeatherResult"), "Raining (3)");
        EXPECT_EQ(Text(d, "lblTrackCondition"), "Wet");
        EXPECT_TRUE(Reddish(Background(d)));
        Child<QPushButton>(d, "RollButton")->click();
    });
    // A total of 3 gives "Raining (3)", a wet track and a red background, and replaces the earlier
    // weather value of 12.
    QueueTotal(3);
    ShowWeatherTableStart();
    EXPECT_EQ(g_WeatherValue, 3);
    EXPECT_EQ(g_TrackCondition, "Wet");
}

TEST_F(RuleDialogTest, ACycleDialogShownAgainStartsAtRoll)
{
    g_WeatherValue = 8;
    g_WeatherRollDue = true;
    // A roll made without the dialog (computer cars only) leaves no dialog behind.
    QueueTotal(7);
    // Consumes the queued 7 with no dialog; only the later dialog's roll is checked.
    RollWeatherCycle();
    EXPECT_FALSE(platform::IsLoaded<frmWeatherTable>());

    Script().ScriptModal("frmWeatherTable", [](QDialog& d) {
        auto* roll = Child<QPushButton>(d, "RollButton");
        // A dialog opened again starts on Roll with a blank result, not on Continue.
        EXPECT_EQ(roll->text(), "Roll");
        EXPECT_EQ(Text(d, "lblWeatherResult"), " ");
        EXPECT_EQ(Text(d, "Label1"), "2 - 5  Move Left");
        roll->click();
        EXPECT_EQ(Text(d, "lblWeatherResult"), "Clear (9)");
        roll->click();
    });
    QueueTotal(10);
    ShowRaceDialogWindow(RaceDialog::WeatherCycle);
    EXPECT_FALSE(g_WeatherRollDue);
    EXPECT_EQ(g_WeatherValue, 9);
}

// ---- the result-table editor ----

class ResultTableEditorTest : public RuleDialogTest {};

TEST_F(ResultTableEditorTest, ChoicesKeepTheRowsJoinedAndTheBoxesSwitchTheFirstRowOff)
{
    frmResultTableSetup& d = platform::Form<frmResultTableSetup>();
    QComboBox* che1 = Child<QComboBox>(d, "cmbCHE1");
    // Spin ends at 11: the first row may end at 2..10.
    EXPECT_EQ(che1->count(), 9);
    EXPECT_EQ(che1->itemText(che1->count() - 1), "10");
    // After this choice the Spin row starts at 7, one above the chosen end, and its label follows.
    d.Combo_Click(6, 6);
    EXPECT_EQ(g_ResultRowChanceSpin[1], 7);
    EXPECT_EQ(Text(d, "lblCHB2"), "7");

    auto* chk = Child<QCheckBox>(d, "chkCT");
    // Switching the chance table's first row off collapses it to 1..1 and starts Spin at 2;
    // switching it back restores 2..2 and Spin from 3, not the 7 chosen above.
    chk->click();
    EXPECT_EQ(g_ResultRowChanceSafe[1], 1);
    EXPECT_EQ(g_ResultRowChanceSafe[2], 1);
    EXPECT_EQ(g_ResultRowChanceSpin[1], 2);
    EXPECT_TRUE(Child<QLabel>(d, "lblCH1")->isHidden());
    chk->click();
    EXPECT_EQ(g_ResultRowChanceSafe[1], 2);
    EXPECT_EQ(g_ResultRowChanceSafe[2], 2);
    EXPECT_EQ(g_ResultRowChanceSpin[1], 3);

    // The spin-damage first row collapses to 0..0 and the next row starts at 1.
    Child<QCheckBox>(d, "chkSD")->click();
    EXPECT_EQ(g_ResultRowSpinNoDamage[1], 0);
    EXPECT_EQ(g_ResultRowSpinNoDamage[2], 0);
    EXPECT_EQ(g_ResultRowSpinEngineAccel[1], 1);
    platform::Unload<frmResultTableSetup>();
}

TEST_F(ResultTableEditorTest, SavesTwentySixLinesWithSwitchedOffRowsAndCancelRestoresEverything)
{
    // The folder and both files are removed when the test ends; the program folder keeps a
    // trailing slash.
    QTemporaryDir dir;
    g_AppFolder = dir.path() + "/";
    const QString saved = dir.filePath("Mine.rst");
    // Another file with three dice for the chance table.
    const ResultRows before = g_ResultRow;
    // Other.rst is written with changed chance figures, then the globals are restored so the
    // dialog opens on the earlier tables.
    g_ResultRowChanceSafe[0] = 3;
    g_ResultRowChanceSafe[1] = 3;
    g_FilePath = dir.filePath("Other.rst");
    SaveResultTableFile();
    g_ResultRow = before;

    Script().ScriptModal("frmResultTableSetup", [&](QDialog& dialog) {
        auto& d = static_cast<frmResultTableSetup&>(dialog);
        Child<QCheckBox>(d, "chkSS")->click();
        Child<QCheckBox>(d, "chkSD")->click();
        Script().AnswerFileDialog(saved);
        d.mnuSaveResultsTable_Click();

        // A file with other dice counts, loaded here and then cancelled, leaves nothing behind.
        Script().AnswerFileDialog(dir.filePath("Other.rst"));
        d.mnuFileLoadResultsTable_Click();
        // The load takes effect while the dialog is open; the cancel below must undo it.
        EXPECT_EQ(g_ResultRowChanceSafe[0], 3);
        Child<QPushButton>(d, "cmdCancel")->click();
    });
    ShowResultTableSetup();

    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // A file ending in a newline leaves an empty last piece after the split, which is not counted.
    EXPECT_EQ(lines.size() - (lines.back().isEmpty() ? 1 : 0), 26);
    // The switched-off rows are saved with their zeroed or collapsed ranges.
    EXPECT_TRUE(lines[1].startsWith("\"ResultTable\",1,1")) << lines[1].toStdString();
    EXPECT_TRUE(lines[18].startsWith("\"ResultTable\",0,0")) << lines[18].toStdString();
    // Cancel restores the tables in force before the dialog opened, despite the save and the load.
    EXPECT_EQ(g_ResultRow, before);
}

// Pictures of the dialogs for a person to look at: VT_SCREENSHOTS=<folder> writes them there.
TEST_F(RuleDialogTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("VT_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "VT_SCREENSHOTS names no folder";
    const auto shoot = [&folder](QWidget& w, const QString& name) {
        w.show();
        w.grab().save(folder + "/" + name + ".png");
    };
    g_CornerExcess = 40;
    shoot(platform::Form<frmCorneringTable>(), "cornering");
    platform::Unload<frmCorneringTable>();
    frmChanceTable& chance = platform::Form<frmChanceTable>();
    shoot(chance, "chance-before-roll");
    // The chance roll of 10 leads into the spin-damage dialog, scripted before the click, which
    // takes the single queued die of 1.
    QueueTotal(10);
    QueueDice({1});
    Script().ScriptModal("frmSpinDamageTable", [&](QDialog& d) {
        Child<QPushButton>(d, "RollButton")->click();
        shoot(d, "spin-damage");
        Child<QPushButton>(d, "RollButton")->click();
    });
    chance.RollButton->click();
    shoot(chance, "chance-spin");
    platform::Unload<frmChanceTable>();
    // Engine damage, weather and a corner excess of 20 show the pit-entry dialog in a different
    // state from the pit test above.
    g_CarEngineDamage[1] = true;
    g_WeatherOn = true;
    g_CornerExcess = 20;
    g_CarSpeed[1] = 140;
    shoot(platform::Form<frmPitEntry>(), "pit-entry");
    platform::Unload<frmPitEntry>();
    shoot(platform::Form<frmResultTableSetup>(), "result-table-editor");
    platform::Unload<frmResultTableSetup>();
}
