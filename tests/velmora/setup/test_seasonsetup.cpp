/*
 * Tests of the Season Setup dialog that run it through SetupTest::Run with a body that sets
 * widgets and calls its handlers directly. Before each test the fixture creates a Season folder
 * and loads the result table from Default.rst. Answers to message boxes, file dialogs and nested
 * modal forms are queued on Script() before the click that raises them. The checks read both
 * widget state and the globals the dialog writes, such as allotments, driver slots and the season
 * file path. One test reads the saved file back with ReadSeasonImage to confirm what was written.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <optional>

#include "SetupTestSupport.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/RichTextBox.h"
#include "platform/VbNum.h"
#include "support/TourCamera.h"
#include "platform/SeqFile.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/frmRaceSetup.h"
#include "velmora/setup/frmSeasonSetup.h"
#include "velmora/tables/ResultTableFile.h"

using testsupport::Script;

namespace {

using Allotment = std::pair<int16_t, int16_t>;
// Returns the start allotment and pit replenishment globals as one pair, so a test can compare
// both at once against Allotment(start, replenish).
Allotment InForce() { return {g_StartAllotment, g_PitReplenishment}; }

struct SeasonSetup : SetupTest {
    void SetUp() override
    {
        SetupTest::SetUp();
        // The save test writes Season/Cup.sea and expects g_SeasonFolder to be this folder, so the
        // folder must exist before the dialog opens.
        QDir().mkpath(File("Season"));
        // LoadResultTableFile takes no path, so g_FilePath has to be set before the call.
        g_FilePath = File("Default.rst");
        LoadResultTableFile();
    }

    static void RunSeasonSetup(const std::function<void(frmSeasonSetup&)>& body)
    {
        // Opens the form under its registered name through ShowSeasonSetup and hands the live
        // dialog to body.
        SetupTest::Run<frmSeasonSetup>("frmSeasonSetup", &ShowSeasonSetup, body);
    }

    // Picks a track of the track list by name, as a click does.
    static void PickTrack(frmSeasonSetup& d, const QString& name)
    {
        // The name must match exactly one entry. A failed ASSERT returns only from this helper, so
        // the test goes on with whatever track was selected before.
        const auto found = d.File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        d.File1->setCurrentItem(found.first());
        // The click handler is called right after the item is selected, so it reads the track just
        // set.
        d.File1_Click();
    }

    // Only the combo text is set. Each test checks the dialog's reaction to that change
    // immediately afterwards.
    static void Laps(frmSeasonSetup& d, int laps) { d.cmbTotalLaps->setCurrentText(QString::number(laps)); }

    // Gathers every column of one grid row. Row 0 is the header, because three races give Rows()
    // == 4.
    static QStringList Row(const platform::FlexGrid* g, int row)
    {
        QStringList cells;
        for (int c = 0; c < g->Cols(); ++c)
            cells << g->TextMatrix(row, c);
        return cells;
    }
};

}  // namespace

TEST_F(SeasonSetup, AllotmentListsAndPitPanelsFollowTheRaceLength)
{
    RunSeasonSetup([](frmSeasonSetup& d) {
        EXPECT_EQ(d.windowTitle(), "Season Setup");
        // The Start Season button stays hidden until a save succeeds.
        EXPECT_TRUE(d.cmdOK->isHidden());
        EXPECT_EQ(d.cmbTotalLaps->currentText(), "5");
        EXPECT_TRUE(d.chkPitLaneOpen2->isHidden());
        struct Case {
            int laps;
            QString first, last;
            bool pits;
        };
        // Each case gives the first and last entry of the allotment list for a length, and whether
        // the pit panels show. For example, 9 laps lists 4 to 5 with no pits, while 10 laps lists
        // 4 to 6 and shows the pit panels.
        for (const Case& c : {Case{1, "1", "1", false}, Case{9, "4", "5", false}, Case{10, "4", "6", true},
                              Case{50, "17", "30", true}, Case{100, "34", "60", true}}) {
            Laps(d, c.laps);
            EXPECT_EQ(d.cmbStartAllotment->itemText(0), c.first) << c.laps;
            EXPECT_EQ(d.cmbStartAllotment->itemText(d.cmbStartAllotment->count() - 1), c.last) << c.laps;
            EXPECT_EQ(!d.chkPitLaneOpen2->isHidden(), c.pits) << c.laps;
            EXPECT_EQ(!d.Frame17->isHidden(), c.pits) << c.laps;
            // Below the pit threshold the hidden checkbox must also be unchecked, so a short race
            // never keeps an open pit lane.
            if (!c.pits) {
                EXPECT_FALSE(d.chkPitLaneOpen2->isChecked()) << c.laps;
            }
        }
        // Half the race, a half going to the even neighbour; then the replenishment list of that allotment.
        for (auto [laps, allot] : {std::pair{25, "12"}, std::pair{27, "14"}}) {
            Laps(d, laps);
            EXPECT_EQ(d.cmbStartAllotment->currentText(), allot) << laps;
        }
        Laps(d, 50);
        d.cmbStartAllotment->setCurrentText("20");
        // With a 50-lap race and an allotment of 20, the replenishment list starts at 10 and keeps
        // 20 selected.
        EXPECT_EQ(d.cmbPitReplenishment->itemText(0), "10");
        EXPECT_EQ(d.cmbPitReplenishment->currentText(), "20");

        // Minimum stops set the allotments: 0 stops give the whole race.
        d.chkPitLaneOpen2->setChecked(true);
        EXPECT_FALSE(d.Frame18->isHidden());
        // Opening the pit lane defaults to one minimum stop. Each value of stops then writes the
        // allotment globals.
        EXPECT_EQ(d.cmbMinPitStops->currentText(), "1");
        EXPECT_EQ(InForce(), Allotment(25, 25));
        d.cmbMinPitStops->setCurrentText("2");
        // 50 laps over three stints is about 16.7, which becomes 17 for both allotment and
        // replenishment.
        EXPECT_EQ(InForce(), Allotment(17, 17));
        d.cmbMinPitStops->setCurrentText("0");
        EXPECT_EQ(InForce(), Allotment(50, 50));
        // Command4 closes the dialog as a cancel, which the check below reads from g_DialogChoice.
        d.Command4->click();
    });
    EXPECT_EQ(g_DialogChoice, "Cancel");
}

// The "Pit Stops" frame shows only while it holds something: never empty, neither captioned nor captionless.
TEST_F(SeasonSetup, ThePitStopsFrameShowsOnlyWhenItHoldsSomething)
{
    struct Case {
        bool pitLaneOpen;  // the setting in force when the dialog opens (5 laps shown)
        QList<int> laps;   // race lengths picked in turn
        bool weather;
        bool shown;
    };
    // The frame shows when a long race puts the pit controls in it, or when weather is on while
    // the pit lane setting is in force. It is hidden when going back from 50 to 9 laps leaves it
    // empty.
    for (const Case& c : {Case{false, {}, false, false}, Case{true, {}, false, false},
                          Case{false, {10}, false, true}, Case{true, {50}, false, true},
                          Case{true, {50, 9}, false, false}, Case{true, {}, true, true},
                          Case{false, {}, true, false}}) {
        g_PitLaneOpen = c.pitLaneOpen;
        RunSeasonSetup([&c](frmSeasonSetup& d) {
            for (int laps : c.laps)
                Laps(d, laps);
            if (c.weather)
                d.chkWeatherEnabled->setChecked(true);
            // Only two placeholders are filled here. The %3 is left for the weather flag, which
            // the next line fills.
            const QString name = QString("pit stops %1 %2 %3").arg(c.pitLaneOpen).arg(c.laps.value(0, 5));
            testsupport::TourShot(name.arg(c.weather), &d);
            // isVisibleTo relative to the frame checks whether its contents would show inside it,
            // whether or not the frame itself is shown.
            const bool holds = d.chkPitLaneOpen2->isVisibleTo(d.picPitStops) || d.Frame18->isVisibleTo(d.picPitStops);
            EXPECT_EQ(!d.picPitStops->isHidden(), c.shown) << c.pitLaneOpen << " " << c.laps.value(0) << c.weather;
            if (!d.picPitStops->isHidden()) {
                EXPECT_TRUE(holds);
            }
            d.Command4->click();
        });
    }
}

TEST_F(SeasonSetup, WeatherForcesARepairOnlyPitLaneWhateverTheLength)
{
    RunSeasonSetup([](frmSeasonSetup& d) {
        Laps(d, 50);
        d.chkWeatherEnabled->setChecked(true);
        // Weather forces the pit lane open in repair-only mode. The minimum-stops controls are
        // hidden, since stops do not apply to repairs.
        EXPECT_TRUE(d.chkPitLaneOpen2->isChecked());
        EXPECT_TRUE(d.chkPitLaneRepairOnly->isChecked());
        EXPECT_TRUE(d.cmbMinPitStops->isHidden());
        EXPECT_TRUE(d.lblMinPitStops->isHidden());
        d.chkWeatherEnabled->setChecked(false);  // a long race keeps its pit lane
        EXPECT_TRUE(d.chkPitLaneOpen2->isChecked());

        Laps(d, 5);
        d.chkWeatherEnabled->setChecked(true);
        EXPECT_TRUE(d.chkPitLaneOpen2->isChecked());
        EXPECT_TRUE(d.chkPitLaneRepairOnly->isChecked());
        PickTrack(d, "Ashcombe Park.trk");
        d.Command1->click();
        // A race added under weather records 0 minimum stops and repair-only True in columns 5 and
        // 6.
        EXPECT_EQ(Row(d.fgSeason, 1).mid(5), (QStringList{"0", "True", "5"}));
        d.chkWeatherEnabled->setChecked(false);  // a short race loses it again
        EXPECT_FALSE(d.chkPitLaneOpen2->isChecked());
        EXPECT_TRUE(d.chkPitLaneOpen2->isHidden());
        EXPECT_TRUE(d.Frame18->isHidden());
        d.Command4->click();
    });
}

TEST_F(SeasonSetup, ScheduleRowsMovesAndDeletes)
{
    RunSeasonSetup([](frmSeasonSetup& d) {
        // Add stays disabled until a track has been picked.
        EXPECT_FALSE(d.Command1->isEnabled());
        PickTrack(d, "Ashcombe Park.trk");
        EXPECT_TRUE(d.Command1->isEnabled());
        EXPECT_TRUE(d.rtbTrackInfo->Text().contains("Distance: "));
        // Miles per lap are read after the pick, because the distance column below is derived from
        // them.
        const double miles = g_TrackMiles;
        // Race 1: pit lane closed. Race 2: 50 laps, allotment 20, replenishment 15. Race 3: repair only.
        Laps(d, 12);
        d.Command1->click();
        Laps(d, 50);
        d.chkPitLaneOpen2->setChecked(true);
        // The allotments are written to the globals directly rather than through the combos, and
        // the added race takes them from there.
        g_StartAllotment = 20;
        g_PitReplenishment = 15;
        d.Command1->click();
        d.chkPitLaneRepairOnly->setChecked(true);
        d.txtTrkAbbrev->setText("AB");
        // Double-clicking a track adds a race just as Command1 does.
        d.File1_DblClick();  // adds the race too
        ASSERT_EQ(d.RaceCount(), 3);
        EXPECT_EQ(d.fgSeason->Rows(), 4);
        // A race with a closed pit lane spreads "Pit Lane Closed" across the three pit columns
        // instead of numbers.
        EXPECT_EQ(Row(d.fgSeason, 1).mid(5), (QStringList{"Pit", "Lane", "Closed"}));
        // Distance is laps times miles per lap, shown with one decimal place.
        EXPECT_EQ(Row(d.fgSeason, 2)[4], platform::FormatFixed(50 * miles, 1));
        EXPECT_EQ(Row(d.fgSeason, 2).mid(5), (QStringList{"2", "False", "5"}));
        EXPECT_EQ(Row(d.fgSeason, 3).mid(5), (QStringList{"0", "True", "5"}));
        // The abbreviation is padded with spaces to six characters.
        EXPECT_EQ(d.Race(3).abbrev, "AB    ");
        EXPECT_FALSE(d.cmdMoveRaceUp->isHidden());

        // Move down on the last race and up on the first do nothing.
        d.fgSeason->SetRow(3);
        d.cmdMoveRaceDown->click();
        d.fgSeason->SetRow(1);
        d.cmdMoveRaceUp->click();
        EXPECT_EQ(d.Race(1).laps, "12");
        // Race 2 up: race 1 holds all of the old race 2, and row 1 is selected.
        d.fgSeason->SetRow(2);
        // A move swaps whole races, replenishment included, and the selection follows the moved
        // race.
        d.cmdMoveRaceUp->click();
        EXPECT_EQ(d.Race(1).laps, "50");
        EXPECT_EQ(d.Race(1).replenish, 15);
        EXPECT_EQ(d.Race(2).laps, "12");
        EXPECT_EQ(d.fgSeason->Row(), 1);
        // Deleting race 1 of 3 moves the others up.
        d.cmdRaceDelete->click();
        ASSERT_EQ(d.RaceCount(), 2);
        EXPECT_EQ(d.Race(1).laps, "12");
        EXPECT_EQ(d.Race(2).abbrev, "AB    ");
        EXPECT_EQ(d.fgSeason->Rows(), 3);
        d.Command4->click();
    });
}

TEST_F(SeasonSetup, RosterEditsMoveNamesAndTeamsOnly)
{
    RunSeasonSetup([](frmSeasonSetup& d) {
        d.SSTab1->setCurrentIndex(1);
        // Choosing 4 drivers gives five grid rows: a header and four drivers.
        d.cmbSeasonDrivers->setCurrentText("4");
        ASSERT_EQ(d.fgDrivers->Rows(), 5);
        const QString n1 = g_DriverName[1], n3 = g_DriverName[3], n4 = g_DriverName[4];
        const int16_t top3 = g_CarTopSpeed[3];
        // Deleting driver 2 of 4.
        d.fgDrivers->SetRow(2);
        // Deleting a driver shifts the later names up and blanks the freed last slot to " ". Car
        // statistics such as top speed stay in their slots.
        d.cmdDriverDelete->click();
        EXPECT_EQ(d.cmbSeasonDrivers->currentText(), "3");
        EXPECT_EQ((QStringList{d.fgDrivers->TextMatrix(1, 0), d.fgDrivers->TextMatrix(2, 0),
                               d.fgDrivers->TextMatrix(3, 0)}),
                  (QStringList{n1, n3, n4}));
        EXPECT_EQ(g_DriverName[4], " ");
        EXPECT_EQ(g_CarTopSpeed[3], top3);
        // Up on row 1 does nothing; down on row 1 swaps names only.
        d.fgDrivers->SetRow(1);
        // Up on the first row does nothing. Down swaps the names of slots 1 and 2, and the
        // selection follows to row 2.
        d.cmdDriverUp->click();
        d.cmdDriverDown->click();
        EXPECT_EQ(g_DriverName[1], n3);
        EXPECT_EQ(g_DriverName[2], n1);
        EXPECT_EQ(g_CarTopSpeed[3], top3);
        EXPECT_EQ(d.fgDrivers->Row(), 2);
        // The edit strip: a click loads the row, the update button stores it.
        d.fgDrivers_Click();
        EXPECT_EQ(d.txtDriver->text(), n1);
        EXPECT_TRUE(d.Command8->isEnabled());
        d.txtDriver->setText("Ada Quill");
        d.Command8->click();
        EXPECT_EQ(g_DriverName[2], "Ada Quill");
        EXPECT_FALSE(d.Command8->isEnabled());
        // A new driver takes the defaults in the next slot.
        const int before = g_CarFileCount;
        // Adding a driver grows g_CarFileCount by one and fills the new slot with defaults. Its
        // graphic is copied from the slot before it.
        d.cmdAddDriver->click();
        EXPECT_EQ(g_CarFileCount, before + 1);
        EXPECT_EQ(g_DriverName[g_CarFileCount], "New Driver");
        EXPECT_EQ(g_CarTopSpeed[g_CarFileCount], 140);
        EXPECT_EQ(g_CarGraphic[g_CarFileCount], g_CarGraphic[g_CarFileCount - 1]);
        d.Command4->click();
    });
}

TEST_F(SeasonSetup, SaveWritesTheSeasonAndOnlyThenOffersToStartIt)
{
    const QString path = File("Season/Cup.sea");
    RunSeasonSetup([&](frmSeasonSetup& d) {
        // The double quotes are expected to reach the file as apostrophes.
        d.txtCurrentSeasonName->setText("Winter \"Cup\"");
        d.SSTab1->setCurrentIndex(1);
        d.cmbSeasonDrivers->setCurrentText("12");
        d.SSTab1->setCurrentIndex(0);
        PickTrack(d, "Ashcombe Park.trk");
        Laps(d, 30);
        d.chkPitLaneOpen2->setChecked(true);
        // Opening and then closing the pit lane must leave a closed race whose allotment and
        // replenishment both equal its 30 laps.
        d.chkPitLaneOpen2->setChecked(false);  // closed: allotment = replenishment = laps in the file
        for (int i = 0; i < 3; ++i)
            d.Command1->click();

        // A cancelled save changes nothing.
        Script().AnswerFileDialog(std::nullopt);
        d.Command3->click();
        EXPECT_TRUE(d.cmdOK->isHidden());
        // A save that fails is reported; the dialog stays with its schedule and without "Start Season".
        Script().AnswerFileDialog(File("No Such Folder/Cup.sea"));
        // The answer is matched on this message text, which names the file and says it could not
        // be saved.
        Script().AnswerMsgBox(platform::vbOK, "Cup.sea '  could not be saved.");
        d.Command3->click();
        EXPECT_TRUE(d.cmdOK->isHidden());
        EXPECT_EQ(d.RaceCount(), 3);
        EXPECT_TRUE(d.isVisible());

        Script().AnswerFileDialog(path);
        d.Command3->click();
        // Start Season appears only after a successful save. The season path, title (the file name
        // without .sea) and folder (with a trailing slash) are set at the same time.
        EXPECT_FALSE(d.cmdOK->isHidden());
        EXPECT_EQ(g_SeasonFile, path);
        EXPECT_EQ(g_SeasonTitle, "Cup");
        EXPECT_EQ(g_SeasonFolder, File("Season/"));
        const auto& request = Script().fileRequests.back();
        EXPECT_EQ(request.title, "Save Season File As");
        EXPECT_EQ(request.filter, "Season Setup Files (*.sea)|*.sea");

        // Another file chosen afterwards (a car file) does not change the season that starts.
        Script().AnswerFileDialog(File("Default.crs"));
        d.cmdLoadCRS->click();
        EXPECT_NE(g_FilePath, path);
        d.cmdOK->click();
    });
    EXPECT_EQ(g_DialogChoice, "Start Season");
    EXPECT_EQ(g_SeasonFile, path);
    // The reader is capped at kMaxSeasonFileBytes.
    platform::SeqReader in(path, kMaxSeasonFileBytes);
    const SeasonFileImage s = ReadSeasonImage(in);
    EXPECT_EQ(s.name, "Winter 'Cup'");
    EXPECT_EQ(s.races, 3);
    EXPECT_EQ(s.drivers, 12);
    EXPECT_EQ(s.nextRace, 1);
    EXPECT_TRUE(s.lockCars);
    ASSERT_EQ(s.schedule.size(), 3u);
    EXPECT_FALSE(s.schedule[0].pitLaneOpen);
    EXPECT_EQ(s.schedule[0].startAllot, 30);
    EXPECT_EQ(s.schedule[0].replenish, 30);
    EXPECT_TRUE(s.hasTail);
    EXPECT_FALSE(s.tail.raceInProgress);
}

TEST_F(SeasonSetup, AFailedCarFileKeepsTheDialogAndItsSchedule)
{
    // The written contents are expected to fail the car loader, which the g_LoadError check
    // confirms.
    const QString bad = SetupTest::s_folder->Write("Broken.crs", "6\r\n2\r\n40,20\r\n");
    RunSeasonSetup([&](frmSeasonSetup& d) {
        PickTrack(d, "Ashcombe Park.trk");
        d.Command1->click();
        Script().AnswerFileDialog(bad);
        Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
        d.cmdLoadCRS->click();
        EXPECT_TRUE(g_LoadError);
        // A later activation after the load error must not unload the form or lose its one race.
        d.Form_Activate();  // a later activation does not close it
        EXPECT_TRUE(platform::IsLoaded<frmSeasonSetup>());
        EXPECT_EQ(d.RaceCount(), 1);
        d.Command4->click();
    });
}

TEST_F(SeasonSetup, AMissingTeamFileClosesTheDialogOnOpening)
{
    // When the default team file is missing, opening the dialog reports it and leaves the form
    // unloaded. No modal is shown and g_DialogChoice is unchanged.
    g_DefaultTeamFile = File("Missing.tms");
    Script().AnswerMsgBox(platform::vbOK, "Missing.tms");
    g_DialogChoice = "New Season";
    ShowSeasonSetup();
    EXPECT_FALSE(platform::IsLoaded<frmSeasonSetup>());
    EXPECT_TRUE(Script().modalsShown.isEmpty());
    EXPECT_EQ(g_DialogChoice, "New Season");
}

TEST_F(SeasonSetup, FortyRacesAreTheLimitEvenByDoubleClick)
{
    RunSeasonSetup([](frmSeasonSetup& d) {
        PickTrack(d, "Ashcombe Park.trk");
        // Forty double-clicks fill the schedule and disable Add. Further double-clicks are
        // ignored, and a new track click does not enable Add again.
        for (int i = 0; i < 40; ++i)
            d.File1_DblClick();
        EXPECT_EQ(d.RaceCount(), 40);
        EXPECT_FALSE(d.Command1->isEnabled());
        d.File1_DblClick();
        EXPECT_EQ(d.RaceCount(), 40);
        d.File1_Click();
        EXPECT_FALSE(d.Command1->isEnabled());
        d.Command4->click();
    });
}

// A car opened from the season's ratings grid locks Car Setup to that car for that time only: Race Setup's Car
// Setup afterwards opens on the whole field.
TEST_F(SeasonSetup, CarSetupIsLockedToTheRatingsCarOnlyWhileTheSeasonOpensIt)
{
    // Car Setup counts as locked when the car combo is disabled. The driver and team fields must
    // match that state. When locked, the car shown is returned.
    const auto lockedTo = [](frmCarSetup& f) -> std::optional<QString> {
        const bool locked = !f.cmbCurrentCar->isEnabled();
        EXPECT_EQ(!f.txtDriver->isEnabled(), locked);
        EXPECT_EQ(!f.cmbTeams->isEnabled(), locked);
        return locked ? std::optional(f.cmbCurrentCar->currentText()) : std::nullopt;
    };
    RunSeasonSetup([&](frmSeasonSetup& d) {
        Script().ScriptModal("frmCarSetup", [&](QDialog& dialog) {
            EXPECT_EQ(lockedTo(static_cast<frmCarSetup&>(dialog)), "3");
            static_cast<frmCarSetup&>(dialog).cmdOK->click();
        });
        // Row 3 of the ratings grid is expected to open Car Setup locked to car "3".
        d.fgRatings->SetRow(3);
        d.fgRatings_DblClick();
        d.Command4->click();
    });
    // Race Setup's Command2 then opens Car Setup, which must come up unlocked. This shows the lock
    // from the season dialog did not persist.
    SetupTest::Run<frmRaceSetup>("frmRaceSetup", &ShowRaceSetup, [&](frmRaceSetup& r) {
        Script().ScriptModal("frmCarSetup", [&](QDialog& dialog) {
            auto& f = static_cast<frmCarSetup&>(dialog);
            dialog.show();
            testsupport::TourShot("car setup from race setup", &f);
            EXPECT_EQ(lockedTo(f), std::nullopt);
            f.cmdOK->click();
        });
        r.Command2->click();
        r.cmdCancel->click();
    });
}

// The Pit Stops frame has a place of its own: showing or hiding it moves nothing else, so the Laps box stays
// under the pointer that picked the length.
TEST_F(SeasonSetup, ThePitStopsFrameMovesNothingWhenItShowsOrHides)
{
    RunSeasonSetup([](frmSeasonSetup& d) {
        const auto where = [&d] {
            // Posted layout requests are processed first, so the geometry read reflects the last
            // change.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QStringList places;
            for (QWidget* w : {static_cast<QWidget*>(d.cmbTotalLaps), d.findChild<QWidget*>("frameTrackSelection"),
                               d.findChild<QWidget*>("frameRaceDistance"), d.findChild<QWidget*>("frameAbbreviation"),
                               static_cast<QWidget*>(d.fgSeason)}) {
                // Each widget's position is mapped into the dialog's coordinates and recorded with
                // its size. A shift anywhere then shows up as a text difference.
                const QPoint at = w->mapTo(&d, QPoint(0, 0));
                places << QString("%1 at %2,%3 %4x%5")
                              .arg(w->objectName())
                              .arg(at.x())
                              .arg(at.y())
                              .arg(w->width())
                              .arg(w->height());
            }
            return places.join('\n').toStdString();
        };
        ASSERT_TRUE(d.picPitStops->isHidden());
        testsupport::TourShot("season setup 5 laps", &d);
        const std::string short_ = where();
        Laps(d, 50);
        ASSERT_FALSE(d.picPitStops->isHidden());
        testsupport::TourShot("season setup 50 laps", &d);
        // Every later state must give the same places as the 5-lap layout, where the frame was
        // hidden.
        EXPECT_EQ(where(), short_);
        // What the frame holds grows with an open pit lane, and shrinks with a repair-only one, inside its place.
        d.chkPitLaneOpen2->setChecked(true);
        testsupport::TourShot("season setup 50 laps pit lane open", &d);
        EXPECT_EQ(where(), short_);
        d.chkWeatherEnabled->setChecked(true);
        EXPECT_EQ(where(), short_);
        d.chkWeatherEnabled->setChecked(false);
        Laps(d, 5);
        EXPECT_EQ(where(), short_);
        d.Command4->click();
    });
}
