/*
 * Tests design-point pricing and the car set-up dialog, which is opened through its real entry
 * point with a scripted body in place of the player. Each TEST_F starts from SetupTest's fresh
 * start. RunCarSetup runs the body while the dialog is modal, and the body closes it with cmdOK or
 * Command4, the cancel. Message box and file dialog answers are queued with Script() before the
 * click that raises them. SharedCarState turns all 40 cars and the field totals into text, so a
 * test can show what a command changed or left alone.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "SetupTestSupport.h"
#include "platform/Forms.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/frmRaceSetup.h"
#include "velmora/setup/modDesignPoints.h"
#include "velmora/setup/modOptimumSetup.h"

using testsupport::Script;

namespace {

using CarSetup = SetupTest;

void RunCarSetup(const std::function<void(frmCarSetup&)>& body)
{
    SetupTest::Run<frmCarSetup>("frmCarSetup", &ShowCarSetup, body);
}

// Sets only the six items the design points price; the rest of car n is untouched.
void SetPerformance(int n, int16_t start, int16_t accel, int16_t decel, int16_t top, int16_t wear, int16_t drm)
{
    g_CarStartSpeed[n] = start, g_CarAccel[n] = accel, g_CarDecel[n] = decel;
    g_CarTopSpeed[n] = top, g_CarWearPerLap[n] = wear, g_CarDRM[n] = drm;
}

// Collects each button's enabled flag in array order, for comparing with a list such as On({true,
// true, false, false}).
template <std::size_t N>
std::vector<bool> Enabled(const std::array<QRadioButton*, N>& buttons)
{
    std::vector<bool> on;
    for (QRadioButton* b : buttons)
        on.push_back(b->isEnabled());
    return on;
}

// Every value the dialog and a car file load can change, as text, for before-and-after comparisons.
QStringList SharedCarState()
{
    // One comma-joined line per car, car n at index n - 1, so mid(n - 1, 1) picks one car; the
    // last four entries are file count, car count, design points and last car file.
    QStringList s;
    for (int n = 1; n <= 40; ++n) {
        const CarRecord r = CarRecord::FromCar(n);
        s << QStringList{QString::number(r.startSpeed), QString::number(r.accel), QString::number(r.decel),
                         QString::number(r.topSpeed), QString::number(r.wearPerLap), QString::number(r.isComputer),
                         QString::number(r.lapProfile), QString::number(r.raceProfile), g_CarGraphic[n], r.driver,
                         r.team, QString::number(r.drm), QString::number(r.riskCornering),
                         QString::number(r.rainTyres), QString::number(r.pitStrategy), QString::number(r.profileA),
                         QString::number(g_CarApexCurve[n]), QString::number(g_CarStintLaps[n]),
                         QString::number(g_CarStintLapsLeft[n]), QString::number(g_CarSpeedMoved[n]),
                         QString::number(g_CarPrevSpeed[n])}
                 .join(',');
    }
    s << QString::number(g_CarFileCount) << QString::number(g_CarCount) << QString::number(g_SetupPoints)
      << g_LastCarFile;
    return s;
}

}  // namespace

TEST(DesignPoints, EveryValueHasItsPrice)
{
    struct Case {
        PricedItem item;
        int16_t value;
        int cost;
    } cases[] = {{PricedItem::StartSpeed, 40, 0}, {PricedItem::StartSpeed, 80, 2}, {PricedItem::Accel, 20, 0},
                 {PricedItem::Accel, 80, 3},      {PricedItem::Decel, 60, 2},      {PricedItem::TopSpeed, 140, 0},
                 {PricedItem::TopSpeed, 240, 5},  {PricedItem::WearPerLap, 3, -1}, {PricedItem::WearPerLap, 8, 4},
                 {PricedItem::DRM, 2, -1},        {PricedItem::DRM, -2, 2},
                 // Values no list offers are priced like their nearest neighbour.
                 {PricedItem::StartSpeed, 100, 2}, {PricedItem::DRM, 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ItemCost(c.item, c.value), c.cost) << static_cast<int>(c.item) << " " << c.value;
    vdata::ResetGlobals();
    SetPerformance(1, 80, 80, 80, 240, 7, -2);
    // From the table, start 80, accel 80, top 240 and DRM -2 cost 2 + 3 + 5 + 2 = 12, so decel 80
    // and wear 7 account for the other 6.
    EXPECT_EQ(CarDesignPoints(1), 18);
    SetPerformance(1, 40, 20, 20, 140, 3, 2);
    // Start 40, accel 20 and top 140 cost 0, and wear 3 and DRM 2 cost -1 each, so the total of -2
    // also shows that decel 20 costs 0.
    EXPECT_EQ(CarDesignPoints(1), -2);
}

TEST_F(CarSetup, OptionButtonsFollowThePointsLeft)
{
    using On = std::vector<bool>;
    SetPerformance(1, 40, 40, 20, 140, 4, 0);  // 1 point
    SetPerformance(2, 40, 20, 20, 200, 4, 0);  // 3 points
    // Car 1 uses 1 of 3 points; the expected flags show an option enabled only while choosing it
    // keeps the car within the maximum.
    g_SetupPoints = 3;
    RunCarSetup([](frmCarSetup& f) {
        EXPECT_EQ(f.UsedDesignPoints->text(), "1");
        EXPECT_EQ(f.MaxDesignPoints->text(), "3");
        EXPECT_EQ(Enabled(f.optAcceleration), On({true, true, true, true}));  // 2 left
        f.optDeceleration[2]->click();  // 60 costs 2 more: none left
        EXPECT_EQ(g_CarDecel[1], 60);
        EXPECT_EQ(f.UsedDesignPoints->text(), "3");
        EXPECT_EQ(Enabled(f.optAcceleration), On({true, true, false, false}));
        EXPECT_EQ(Enabled(f.optTopSpeed), On({true, false, false, false, false, false}));
        EXPECT_EQ(Enabled(f.optWearPerLap), On({true, true, false, false, false}));
        f.optAcceleration[3]->click();  // not offered: nothing changes
        EXPECT_EQ(g_CarAccel[1], 40);
        f.optAI[1]->click();  // the driver choice recounts but costs nothing
        EXPECT_EQ(f.UsedDesignPoints->text(), "3");
        EXPECT_TRUE(f.Frame11->isEnabled());
        f.optAI[0]->click();
        EXPECT_FALSE(f.Frame8->isEnabled());
        EXPECT_TRUE(f.Frame13->isEnabled());
        f.cmdOK->click();
    });
    EXPECT_TRUE(g_SetupConfirmed);

    // Car 2 two points over with top speed 200: only 140 and 160 are offered until it fits again.
    g_SetupPoints = 1;
    // Car 1 goes back to 1 point, so only car 2, at 3 points, breaks the new maximum of 1.
    SetPerformance(1, 40, 20, 20, 140, 4, 0);
    RunCarSetup([](frmCarSetup& f) {
        // The error appears when car 2 becomes current, so the answer is queued before the switch;
        // while over, OK, the chooser and Command6 are disabled.
        Script().AnswerMsgBox(platform::vbOK, "Maximum Design Points Exceeded");
        f.cmbCurrentCar->setCurrentText("2");
        EXPECT_EQ(Script().messages.back().title, "Car Setup Error");
        EXPECT_FALSE(f.cmdOK->isEnabled());
        EXPECT_FALSE(f.cmbCurrentCar->isEnabled());
        EXPECT_FALSE(f.Command6->isEnabled());
        EXPECT_EQ(Enabled(f.optTopSpeed), On({true, true, false, false, false, false}));
        // Top speed 200 to 160 saves 2 points, 3 - 2 = 1, which fits and re-enables OK and the
        // chooser.
        f.optTopSpeed[1]->click();
        EXPECT_EQ(f.UsedDesignPoints->text(), "1");
        EXPECT_TRUE(f.cmdOK->isEnabled());
        EXPECT_TRUE(f.cmbCurrentCar->isEnabled());
        f.cmdOK->click();
    });
    EXPECT_EQ(g_CarTopSpeed[2], 160);
}

TEST_F(CarSetup, OkWhileOverTheMaximumSaysSoAndStaysOpen)
{
    g_SetupPoints = 4;  // car 1 of the default file costs more
    RunCarSetup([](frmCarSetup& f) {
        EXPECT_TRUE(f.cmdOK->isEnabled());  // opening shows no message and disables nothing
        const int used = f.UsedDesignPoints->text().toInt();
        // With used at most 6, used - 2 is at most 4, so the single +2 step below brings car 1
        // within the maximum.
        ASSERT_GT(used, 4);
        ASSERT_LE(used, 6);
        Script().AnswerMsgBox(platform::vbOK, "Maximum Design Points Exceeded");
        // OK over the maximum shows the message and leaves the dialog open, unconfirmed.
        f.cmdOK->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(g_SetupConfirmed);
        f.optDieRollModifier[0]->click();  // +2 gives two points back
        EXPECT_EQ(f.UsedDesignPoints->text(), QString::number(used - 2));
        f.cmdOK->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(g_SetupConfirmed);
    EXPECT_FALSE(g_SetupCancelled);
}

TEST_F(CarSetup, TheFortyFirstDriverMeetsTheDriverLimit)
{
    // 39 cars, so one Add reaches 40; car 39's picture is set so car 40 can be seen to take it.
    g_CarFileCount = 39;
    g_CarGraphic[39] = g_CarsFolder + "Stock Car/Gifs/Green";
    RunCarSetup([](frmCarSetup& f) {
        f.cmdAddDriver->click();
        EXPECT_EQ(f.cmbCurrentCar->currentText(), "40");
        EXPECT_EQ(f.txtDriver->text(), "New Driver");
        EXPECT_EQ(f.UsedDesignPoints->text(), "-1");
        EXPECT_TRUE(f.optDieRollModifier[0]->isChecked());
        Script().AnswerMsgBox(platform::vbOK, "Races cannot have more then 40 drivers.");
        // A second Add at 40 cars shows the Driver Limit message and adds nothing.
        f.cmdAddDriver->click();
        EXPECT_EQ(Script().messages.back().title, "Driver Limit");
        EXPECT_EQ(f.cmbCurrentCar->count(), 40);
        f.cmdOK->click();
    });
    // OK makes the dialog's 40 cars both the file count and the racing count.
    EXPECT_EQ(g_CarFileCount, 40);
    EXPECT_EQ(g_CarCount, 40);
    EXPECT_EQ(g_CarGraphic[40], g_CarsFolder + "Stock Car/Gifs/Green");
    EXPECT_EQ(g_CarTeam[40], " ");
    EXPECT_FALSE(g_CarIsComputer[40]);
}

TEST_F(CarSetup, ACommaInANameBecomesABlank)
{
    RunCarSetup([](frmCarSetup& f) {
        f.txtDriver->clear();
        // insert() types as a player would, so the comma is turned into a blank in the box and in
        // the car at once.
        f.txtDriver->insert("Ann,Lee");  // as typed
        EXPECT_EQ(f.txtDriver->text(), "Ann Lee");
        EXPECT_EQ(g_DriverName[1], "Ann Lee");
        f.cmbTeams->lineEdit()->clear();
        f.cmbTeams->lineEdit()->insert("Red,Blue");
        EXPECT_EQ(f.cmbTeams->currentText(), "Red,Blue");  // the box keeps what was typed
        EXPECT_EQ(g_CarTeam[1], "Red Blue");
        f.cmdOK->click();
    });
    EXPECT_EQ(g_DriverName[1], "Ann Lee");
}

TEST_F(CarSetup, RandomisingComputerCarsReachesTheMaximumAndLeavesPersonsAlone)
{
    struct Case {
        int16_t max;
        int cost;
    };
    // Maximum and the points each computer car must cost after randomising: 8 reaches 8, 20 stops
    // at 14, and 1 ends at 2, above the maximum.
    for (const Case c : {Case{8, 8}, Case{1, 2}, Case{20, 14}}) {
        // Each case needs a fresh start, since the previous case randomised the field.
        FreshStart();
        g_SetupPoints = c.max;
        // Car 2 is a computer car; its rain tyres are set so the check below sees randomising
        // clear them.
        g_CarRainTyres[2] = true;
        // Each person's car as its SharedCarState line, so any change Command5 makes to one shows
        // as a difference.
        auto persons = [] {
            std::vector<QStringList> cars;
            for (int n = 1; n <= g_CarFileCount; ++n)
                if (!g_CarIsComputer[n])
                    cars.push_back(SharedCarState().mid(n - 1, 1));
            return cars;
        };
        const auto before = persons();
        ASSERT_FALSE(before.empty());
        RunCarSetup([&](frmCarSetup& f) {
            const std::size_t shown = Script().messages.size();
            if (c.max < 5)  // car 1, a person's car at 5 points, is shown again at the end
                Script().AnswerMsgBox(platform::vbOK, "Maximum Design Points Exceeded");
            f.Command5->click();
            EXPECT_EQ(Script().messages.size() - shown, c.max < 5 ? 1u : 0u) << "no message during the command";
            for (int n = 1; n <= g_CarFileCount; ++n) {
                if (!g_CarIsComputer[n])
                    continue;
                EXPECT_EQ(CarDesignPoints(n), c.cost) << "car " << n << " max " << c.max;
                EXPECT_EQ(g_CarDRM[n], 0);
                EXPECT_EQ(g_RiskStartSpeed[n] + g_RiskCornering[n] + g_RiskTopSpeed[n], 0);
                EXPECT_FALSE(g_CarRainTyres[n]);
            }
            EXPECT_EQ(persons(), before);
            f.Command4->click();
        });
    }
}

TEST_F(CarSetup, CancelPutsBackEverythingTheDialogChanged)
{
    // Race state, rain tyres and a car count of 12, unlike the file's 20, are set so restoring
    // each can be seen.
    g_CarApexCurve[3] = 2;
    g_CarStintLaps[3] = 7;
    g_CarSpeedMoved[4] = 60;
    g_CarRainTyres[2] = true;
    g_CarCount = 12;
    const QByteArray full = [] {
        QFile f(SetupTest::File("Default.crs"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QList<QByteArray> lines = full.split('\n');
    // A three-car file with 9 points, from the default file's first three car lines.
    s_folder->Write("Small.crs", "9\r\n3\r\n" + lines[2] + "\n" + lines[3] + "\n" + lines[4] + "\n");
    const QStringList before = SharedCarState();
    RunCarSetup([](frmCarSetup& f) {
        // A set-up, a name, a new car, a whole loaded file with its points, then Command5's
        // randomising: Command4 must undo them all.
        f.optStartSpeed[0]->click();
        f.txtDriver->setText("Changed");
        f.cmdAddDriver->click();
        Script().AnswerFileDialog(SetupTest::File("Small.crs"));
        f.mnuFileLoadCarFile->trigger();
        EXPECT_EQ(f.cmbCurrentCar->count(), 3);
        EXPECT_EQ(f.MaxDesignPoints->text(), "9");
        f.Command5->click();
        f.Command4->click();
    });
    EXPECT_TRUE(g_SetupCancelled);
    EXPECT_FALSE(g_SetupConfirmed);
    EXPECT_EQ(SharedCarState(), before);
}

TEST_F(CarSetup, ASavedFieldLoadsBackByteForByte)
{
    const QString first = File("Field A.crs"), second = File("Field B.crs");
    RunCarSetup([&](frmCarSetup& f) {
        // The double quotes are written to the file as single quotes, as the last check shows.
        f.txtDriver->setText("Quote \"Marks\"");
        f.mnuCSActionsRandomizeDrivers->trigger();
        f.cmbCurrentCar->setCurrentText("2");
        f.optStartSpeed[0]->click();
        Script().AnswerFileDialog(first);
        // Command3 saves to the queued path, and the status panel names it as the most recent car
        // file.
        f.Command3->click();
        EXPECT_EQ(f.StatusPanel1->text(), "Most Recent Car File Loaded:  " + first);
        f.cmdOK->click();
    });
    // Loading the first file and saving it unchanged as the second must give identical bytes,
    // randomised names included.
    FreshStart();
    RunCarSetup([&](frmCarSetup& f) {
        Script().AnswerFileDialog(first);
        f.mnuFileLoadCarFile->trigger();
        Script().AnswerFileDialog(second);
        f.mnuSaveCarFile->trigger();
        f.cmdOK->click();
    });
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    EXPECT_EQ(bytes, b.readAll());
    EXPECT_TRUE(bytes.contains("\"Quote 'Marks'\""));
}

TEST_F(CarSetup, ThePictureChooserShowsEveryShippedCarSet)
{
    const QDir shipped(QString(VT_PROGRAM_DIR) + "/Cars");
    const QStringList sets = shipped.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(sets.isEmpty());
    RunCarSetup([&](frmCarSetup& f) {
        // Car 1's own picture is shown in both boxes.
        EXPECT_EQ(f.List1->currentItem()->text(), "Open Wheel");
        EXPECT_EQ(f.File1->currentItem()->text(), "Red.bmp");
        EXPECT_FALSE(f.Picture1->pixmap().isNull());
        EXPECT_FALSE(f.Picture2->pixmap().isNull());
        QStringList listed;
        for (int i = 0; i < f.List1->count(); ++i)
            listed << f.List1->item(i)->text();
        EXPECT_EQ(listed, sets);
        for (int i = 0; i < f.List1->count(); ++i) {
            // Clearing the row first makes each setCurrentRow(i) a change, so set i is shown even
            // when it is already current.
            f.List1->setCurrentRow(-1);
            f.List1->setCurrentRow(i);
            EXPECT_FALSE(f.Command1->isEnabled());
            const QStringList pictures = QDir(shipped.filePath(sets[i])).entryList({"*.bmp"}, QDir::Files, QDir::Name);
            ASSERT_FALSE(pictures.isEmpty()) << sets[i].toStdString();
            ASSERT_EQ(f.File1->count(), pictures.size());
            for (int j = 0; j < f.File1->count(); ++j) {
                EXPECT_EQ(f.File1->item(j)->text(), pictures[j]);
                EXPECT_FALSE(f.File1->item(j)->icon().isNull());
            }
        }
        const QPixmap before = f.Picture2->pixmap();
        f.List1->setCurrentRow(f.List1->count() - 1);
        f.File1->setCurrentRow(0);
        EXPECT_EQ(f.Picture2->pixmap().cacheKey(), before.cacheKey());  // only the preview changes
        EXPECT_TRUE(f.Command1->isEnabled());
        // Command1 gives car 1 the chosen picture, and OK keeps it.
        f.Command1->click();
        f.cmdOK->click();
    });
    const QString set = sets.last();
    QString name = QDir(shipped.filePath(set)).entryList({"*.bmp"}, QDir::Files, QDir::Name).first();
    // chop(4) drops ".bmp"; the car stores the set's Gifs path with the bare name.
    name.chop(4);
    EXPECT_EQ(g_CarGraphic[1], g_CarsFolder + set + "/Gifs/" + name);
}

TEST_F(CarSetup, TrackSetupsComeFromTheChosenTracksOwnCarFile)
{
    QFile::copy(QString(VT_FIXTURES_DIR) + "/tracks/Trailer.TRK", File("Tracks/Trailer.TRK"));
    QFile::copy(QString(VT_FIXTURES_DIR) + "/tracks/Oval.trk", File("Tracks/Oval.trk"));
    // The items after the first five of a car line: the computer flag #TRUE# and the driver as %1.
    const QString car = ",#TRUE#,2,2,2,\"Stock Car/Gifs/Green\",\"%1\",0,\"Track Team\",0,0,0,0,0,0,0,0,0,"
                        "0,0,0,0,0,0,0,0,0,\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \"\r\n";
    s_folder->Write("Tracks/OvalSetup.crs", ("9\r\n2\r\n60,40,40,160,5" + car.arg("Track One") + "60,40,40,160,5" +
                                             car.arg("Track Two"))
                                                .toUtf8());
    // The track loaded last named another car file: the chosen track's own one is used all the same.
    s_folder->Write("Tracks/Other.crs", "6\r\n0\r\n");
    // Points at a different, empty car file to show that this one is not what is read.
    g_TrackSetupFile = File("Tracks/Other.crs");
    ASSERT_FALSE(g_CarIsComputer[1]);
    ASSERT_TRUE(g_CarIsComputer[2]);
    // Car 1 is a person and car 2 a computer car; car 1's line is kept to show randomising leaves
    // it alone.
    const QStringList person = SharedCarState().mid(0, 1);
    RunCarSetup([&](frmCarSetup& f) {
        Script().AnswerFileDialog(File("Tracks/Trailer.TRK"));
        // Computer cars take set-ups from the track's car file, car 2 getting Track Two, while the
        // field keeps 20 cars and the maximum becomes the file's 9.
        f.mnuCSActionsRandomizeTrack->trigger();
        EXPECT_EQ(g_DriverName[2], "Track Two");
        EXPECT_EQ(g_CarTopSpeed[2], 160);
        EXPECT_EQ(SharedCarState().mid(0, 1), person);  // the person's car is left alone
        EXPECT_EQ(g_CarFileCount, 20);
        EXPECT_EQ(f.MaxDesignPoints->text(), "9");

        // A track that names no car file gives its line 2 to the computer cars only.
        Script().AnswerFileDialog(File("Tracks/Oval.trk"));
        f.mnuCSActionsRandomizeTrack->trigger();
        // Car 3, a computer car, gets the 100 and 200 that the Oval fixture holds as
        // 100,40,40,200,3.
        EXPECT_EQ(g_CarStartSpeed[3], 100);
        EXPECT_EQ(g_CarTopSpeed[3], 200);
        EXPECT_EQ(SharedCarState().mid(0, 1), person);

        // Human and AI cars: the track's car file replaces the field.
        Script().AnswerFileDialog(File("Tracks/Trailer.TRK"));
        // Loading the track replaces the whole field, persons included, with its two cars.
        f.mnuCSActionsLoadTrack->trigger();
        EXPECT_EQ(g_DriverName[1], "Track One");
        EXPECT_EQ(g_CarFileCount, 2);
        EXPECT_EQ(f.cmbCurrentCar->count(), 2);

        // A track car file stating more cars than it holds gives the field the cars it holds.
        const QByteArray two = s_folder->Read("Tracks/OvalSetup.crs");
        // "9\r\n" ends at index 2, so searching from 3 finds the LF ending the count line; mid
        // keeps just the two car lines, now under a count of 5.
        s_folder->Write("Tracks/OvalSetup.crs", "9\r\n5\r\n" + two.mid(two.indexOf("\n", 3) + 1));
        Script().AnswerFileDialog(File("Tracks/Trailer.TRK"));
        f.mnuCSActionsLoadTrack->trigger();
        EXPECT_EQ(g_CarFileCount, 2);
        f.cmdOK->click();
    });
}

// A recommendation dearer than the points in force is brought within them, and the player told once; the
// shipped tracks' recommendations fit the default points as they stand.
TEST_F(CarSetup, ARecommendedSetupIsKeptWithinTheDesignPoints)
{
    QFile fixture(QString(VT_FIXTURES_DIR) + "/tracks/Oval.trk");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray oval = fixture.readAll();
    oval.replace("100,40,40,200,3", "40,60,60,180,7");  // 9 points
    const QString dear = s_folder->Write("Dear.trk", oval);
    g_SetupPoints = 6;
    Script().AnswerMsgBox(platform::vbOK, "costs 9 design points, but only 6 are allowed");
    // One call sets every car and shows one message, queued before it.
    ApplyTrackSetups(dear, QString(), true, true, SetupTargets::AllCars);
    // Car 40, beyond the 20 cars loaded, is brought to 6 points as well.
    for (int n : {1, 2, 40})
        EXPECT_EQ(CarDesignPoints(n), 6) << n;
    EXPECT_EQ(g_CarStartSpeed[1], 40);
    EXPECT_EQ(g_CarTopSpeed[1], 180) << "the dearest settings give way first";
    EXPECT_EQ(g_CarWearPerLap[1], 6);

    g_SetupPoints = 9;
    ApplyTrackSetups(dear, QString(), true, true, SetupTargets::AllCars);  // fits: no message
    // With 9 points the recommendation fits and is applied as given, acceleration 60 included.
    EXPECT_EQ(g_CarAccel[1], 60);
    EXPECT_EQ(CarDesignPoints(1), 9);

    g_SetupPoints = 6;
    // Every shipped .trk, at least two, must leave car 1 at no more than the default 6 points.
    const QStringList shipped = QDir(g_TracksFolder).entryList({"*.trk"}, QDir::Files);
    ASSERT_GE(shipped.size(), 2);
    for (const QString& track : shipped) {
        ApplyTrackSetups(File("Tracks/" + track), QString(), true, true, SetupTargets::AllCars);
        EXPECT_LE(CarDesignPoints(1), 6) << track.toStdString();
    }
}

TEST_F(CarSetup, ACarFileLoadTouchesTheRaceSetupOnlyWhileItIsOpen)
{
    // 10 design points and no cars.
    s_folder->Write("Ten.crs", "10\r\n0\r\n");
    RunCarSetup([&](frmCarSetup& f) {
        Script().AnswerFileDialog(File("Ten.crs"));
        f.mnuFileLoadCarFile->trigger();
        f.cmdOK->click();
    });
    // Loaded from the car setup alone, the file sets the points and empties the field without
    // loading frmRaceSetup.
    EXPECT_FALSE(platform::IsLoaded<frmRaceSetup>());
    EXPECT_EQ(g_SetupPoints, 10);
    EXPECT_EQ(g_CarCount, 0);

    FreshStart();
    SetupTest::Run<frmRaceSetup>("frmRaceSetup", &ShowRaceSetup, [&](frmRaceSetup& r) {
        EXPECT_EQ(r.cmbCarSetupPoints->currentText(), "6");
        // Queued before Command2 is clicked, this body runs when the race setup opens the car
        // setup; the load updates the open race setup's points box at once.
        Script().ScriptModal("frmCarSetup", [&](QDialog& d) {
            auto& f = static_cast<frmCarSetup&>(d);
            Script().AnswerFileDialog(File("Ten.crs"));
            f.mnuFileLoadCarFile->trigger();
            EXPECT_EQ(r.cmbCarSetupPoints->currentText(), "10");
            f.cmdOK->click();
        });
        r.Command2->click();
        // After the car setup closes, the race setup lists the file's zero racing cars.
        EXPECT_EQ(r.cmbCarsRacing->count(), 0);
        r.cmdCancel->click();
    });
}
