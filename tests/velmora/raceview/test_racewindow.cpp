#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/Twips.h"
#include "support/Contrast.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmHover.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/raceview/frmTrackLoad.h"
#include "velmora/setup/frmRaceSetup.h"
#include "velmora/tables/TableDialogs.h"
#include "support/TourCamera.h"
#include "velmora/common/Theme.h"
#include "support/velmora/ScriptedRaces.h"

using testsupport::Script;

namespace {

void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The selector's green and red keep their meaning but are lightened until they read on its dark grey; the grey of
// a speed not offered stays dim, yet reads at 3:1.
const QColor kGrey(148, 148, 148), kRed(0xff, 0x8f, 0x8f), kGreen(0x00, 0xcc, 0x00), kWhite(255, 255, 255);
const QColor kSelectorGround(64, 64, 64);
const QColor kLimitRed(255, 0, 0);

// Compared as plain RGB: a colour the theme works out may be held in another colour spec.
QColor TextOf(const QWidget* w) { return QColor(w->palette().color(QPalette::Active, QPalette::WindowText).rgb()); }

// What a speed label offers: its colour and whether it can be clicked.
struct Offer {
    QColor colour;
    bool enabled;
    bool operator==(const Offer&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Offer& o)
{
    return os << o.colour.name().toStdString() << (o.enabled ? " on" : " off");
}

class RaceWindow : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};

    void SetUp() override
    {
        vdata::ResetGlobals();
        folder.AcceptAgreement();
        main = StartMainWindow();
        ASSERT_NE(main, nullptr);
    }

    void TearDown() override
    {
        platform::Unload<frmMain>();
        Flush();
    }

    // A race set up as the race set-up would leave it: the shipped cars (car 1 a person's), no delay.
    void SetUpRace(const QString& mode, int cars, int laps, const std::function<void()>& prepare = {})
    {
        if (mode == "Practice")
            main->mnuModePractice_Click();
        else
            main->mnuModeSingleRace_Click();
        g_CarCount = static_cast<int16_t>(cars);
        g_RaceLaps = static_cast<int16_t>(laps);
        g_CarMoveDelay = 0;
        g_WeatherOn = false;
        // The grid in car-number order, as the manual grid leaves it untouched.
        g_QualifyingMethod = "Manually Set Starting Grid";
        platform::Randomize(4242);
        g_SelectedTrackFile = folder.File("Tracks/Ashcombe Park.trk");
        if (prepare)
            prepare();
        main->mnuTrackLoadTrack_Click();
        ASSERT_TRUE(IsTrackWindowLoaded());
        track = &platform::Form<frmTrack>();
        lapTexts.clear();
        QObject::connect(track->CurrentLap, &QLineEdit::textChanged, [this](const QString& t) {
            if (lapTexts.isEmpty() || lapTexts.last() != t)
                lapTexts << t;
        });
    }

    void Start()
    {
        ASSERT_TRUE(track->picStartRace->isVisible());
        if (g_RaceMode != "Practice")
            Script().ScriptModal("frmQualifyingManual", [](QDialog& d) {
                d.findChild<QPushButton*>("Command1")->click();
            });
        QTest::mouseClick(track->cmdStartRaceButton, Qt::LeftButton);
    }

    std::vector<Offer> Offers() const
    {
        std::vector<Offer> out;
        for (const ClickLabel* l : track->NewSpeed)
            out.push_back({TextOf(l), l->isEnabled()});
        return out;
    }

    void ClickSpeed(int mph) { QTest::mouseClick(track->NewSpeed[mph / 20], Qt::LeftButton); }

    // The report that ends a race or a practice: read, then OK.
    static void CloseReportWhenShown(const QString& name)
    {
        testsupport::Script().ScriptModal(name, [](QDialog& d) {
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == "OK")
                    b->click();
        });
    }

    // A start above the car's start speed is rolled in its dice dialog: here a safe roll, Roll then Continue.
    static void RollStartSafely()
    {
        platform::QueueRnd({0.01, 0.2});
        testsupport::Script().ScriptModal("frmStartTable", [](QDialog& d) {
            auto* roll = d.findChild<QPushButton*>("RollButton");
            roll->click();
            roll->click();
        });
    }

    // Plays the person's car as a careful driver would: the fastest green speed up to `fastest` that the next
    // corner allows, then straight on wherever it may, else any lane open.
    void PlayOneAction(int fastest = 120)
    {
        // With the person's car out, the race is the computer's: run it to the end.
        if (track->cmdFinishRace->isVisible()) {
            QTest::mouseClick(track->cmdFinishRace, Qt::LeftButton);
            return;
        }
        if (g_SpeedPhase) {
            if (track->picInPit->isVisible()) {
                QTest::mouseClick(track->cmdPitContinue, Qt::LeftButton);
                return;
            }
            const QStringList readout = track->lblSpcSpd->text().split('/');
            int cap = 240;
            bool number = false;
            const int limit = readout.value(1).toInt(&number);
            if (number && !readout.value(0).startsWith("25"))
                cap = std::max(40, limit);
            int choice = -1;
            for (int i = 12; i >= 0 && choice < 0; --i) {
                const QColor c = TextOf(track->NewSpeed[i]);
                if (track->NewSpeed[i]->isEnabled() && (c == kGreen || c == kWhite) && 20 * i <= std::min(cap, fastest))
                    choice = i;
            }
            if (choice < 0)
                choice = 0;
            QTest::mouseClick(track->NewSpeed[choice], Qt::LeftButton);
            return;
        }
        for (QPushButton* b : {track->cmdStraight, track->cmdLeft, track->cmdRight, track->cmdInTurnLeft,
                               track->cmdInTurnRight}) {
            if (b->isEnabled() && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        FAIL() << "the person's car waits with no control to use";
    }

    // The person hands the car to the computer each cycle (Auto Pilot) until the race is over.
    void DriveToTheEnd()
    {
        int guard = 0;
        while (platform::IsLoaded<frmTrack>() && ++guard < 2000) {
            if (track->cmdAutoPilot->isVisible() && g_SpeedPhase)
                QTest::mouseClick(track->cmdAutoPilot, Qt::LeftButton);
            else
                PlayOneAction();
        }
    }

    // The program closed and started again.
    void StartAfresh()
    {
        platform::Unload<frmMain>();
        Flush();
        vdata::ResetGlobals();
        main = StartMainWindow();
        ASSERT_NE(main, nullptr);
    }

    // The race file `rip` resumed in single-race mode.
    void Resume(const QString& rip)
    {
        main->mnuModeSingleRace_Click();
        Script().AnswerFileDialog(rip);
        main->mnuFileLoadSavedRace->trigger();
        ASSERT_TRUE(IsTrackWindowLoaded());
        track = &platform::Form<frmTrack>();
    }

    frmMain* main = nullptr;
    frmTrack* track = nullptr;
    QStringList lapTexts;
};

TEST_F(RaceWindow, TheGridShowsTheCarsAndTheStartSpeedIsTheLimit)
{
    SetUpRace("Single", 10, 10);
    EXPECT_TRUE(main->mnuRaceStartRace->isEnabled());
    Start();
    ASSERT_TRUE(platform::IsLoaded<frmTrack>());
    // Every car of the grid on its cell, facing along the track.
    for (int car = 1; car <= 10; ++car) {
        EXPECT_TRUE(track->Car[car]->isVisible() || car == g_CurrentCar) << car;
        EXPECT_EQ(g_SpaceCar[g_CarLane[car]][g_CarSpace[car]], car);
        EXPECT_FALSE(track->Car[car]->pixmap().isNull());
    }
    EXPECT_FALSE(track->Car[11]->isVisible());
    // Car 1 is the person's and stands on pole: its speed is awaited.
    EXPECT_EQ(g_CurrentCar, 1);
    EXPECT_TRUE(g_SpeedPhase);
    EXPECT_TRUE(track->frameSpeed->isVisible());
    EXPECT_EQ(track->CurrentLap->text(), "Race Start");
    EXPECT_EQ(track->txtRacePosition->text(), "Leader");
    EXPECT_EQ(track->lblDriver->text(), "Marco Vellani");
    // Start speed 60: up to it green, one step above red, the rest grey; standing still is white.
    const int start = g_CarStartSpeed[1];
    std::vector<Offer> expected;
    for (int s = 0; s <= 240; s += 20)
        expected.push_back(s == 0 ? Offer{kWhite, true}
                           : s <= start ? Offer{kGreen, true}
                           : s == start + 20 ? Offer{kRed, true}
                                             : Offer{kGrey, false});
    EXPECT_EQ(Offers(), expected);

    // A grey speed cannot be clicked; the loop does not move on.
    ClickSpeed(120);
    EXPECT_TRUE(g_SpeedPhase);
    EXPECT_EQ(g_CurrentCar, 1);
}

// The last car of the grid is a person's: its blink can be caught in its dark moment when its speed is taken, and
// the blink's next tick then comes while the leader moves. The car stands on the grid all the same.
TEST_F(RaceWindow, ACarWhoseSpeedWasTakenInItsDarkMomentStaysOnTheGrid)
{
    SetUpRace("Single", 5, 3, [] {
        for (int car = 1; car <= 5; ++car)
            g_CarIsComputer[car] = car != 5;
    });
    Start();
    ASSERT_EQ(g_CurrentCar, 5);
    ASSERT_TRUE(track->frameSpeed->isVisible());
    for (int tick = 0; tick < 4 && track->Car[5]->isVisible(); ++tick)
        track->FlashTimer_Timer();
    ASSERT_FALSE(track->Car[5]->isVisible());

    g_SpeedChecked = true;
    g_CurrentCar = 1;
    track->FlashTimer_Timer();
    for (int car = 1; car <= 5; ++car)
        EXPECT_TRUE(track->Car[car]->isVisible()) << car;
}

TEST_F(RaceWindow, ACarAt200WithDeceleration40)
{
    SetUpRace("Single", 10, 10);
    Start();
    g_StartingRound = false;
    g_CarPrevSpeed[1] = 200;
    g_CarDecel[1] = 40;
    g_CarAccel[1] = 40;
    g_CarTopSpeed[1] = 240;
    track->LoadSpeedFrame();
    std::vector<Offer> expected;
    for (int s = 0; s <= 240; s += 20) {
        if (s <= 60)
            expected.push_back({kGrey, false});
        else if (s < 160)
            expected.push_back({kRed, true});
        else if (s < 200)
            expected.push_back({kGreen, true});
        else if (s == 200)
            expected.push_back({kWhite, true});
        else
            expected.push_back({kGreen, true});
    }
    EXPECT_EQ(Offers(), expected);

    // Engine damage lowered the top speed to 160: 160 green, 180 red, the previous 200 grey.
    g_CarBaseTopSpeed[1] = 240;
    g_CarTopSpeed[1] = 160;
    track->LoadSpeedFrame();
    const auto offers = Offers();
    EXPECT_EQ(offers[8], (Offer{kGreen, true}));
    EXPECT_EQ(offers[9], (Offer{kRed, true}));
    EXPECT_EQ(offers[10], (Offer{kGrey, false}));
    EXPECT_GE(testsupport::ContrastRatio(kGrey, kSelectorGround), 3.0);
    EXPECT_EQ(TextOf(track->TopSpd), kLimitRed);
}

// Slipstream: car 1 behind car 2 on a long straight, car 2 having chosen its speed.
TEST_F(RaceWindow, SlipstreamBonusAndItsCancellations)
{
    SetUpRace("Single", 10, 10);
    Start();
    g_StartingRound = false;
    g_MovementPhase = true;
    g_SpeedPhase = false;
    auto straight = [] {
        for (int lane = 1; lane <= 5; ++lane)
            for (int s = 1; s <= g_TrackSpaces; ++s)
                g_SpaceMaxSpeed[lane][s] = 999;
    };
    struct Case {
        int lead, own, cornerAhead;  // cornerAhead: spaces to a corner (0: none within 15)
        bool ruleOff;
        QString shown;
        int moves;
    };
    const Case cases[] = {
        {180, 140, 0, false, "Slipstream +2 Bonus", 9},
        {140, 120, 0, false, "Slipstream +1 Bonus", 7},
        {100, 100, 0, false, "Slipstream Cancel Lead Car < 120", 5},
        {100, 120, 0, false, "Slipstream Cancel Car Speed", 6},
        {180, 200, 0, false, "Slipstream Cancel Car Speed", 10},
        {140, 80, 5, false, "Slipstream Cancel Turn Entry", 4},
        {140, 80, 5, true, "Slipstream +1 Bonus", 5},
        {140, 100, 5, false, "Slipstream +1 Bonus", 6},
        {140, 0, 0, false, "Slipstream Cancel Turn Entry", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + " own " + std::to_string(c.own));
        straight();
        g_NoSlipstreamCurveEntry = c.ruleOff;
        g_CurrentCar = 1;
        g_CarApexCurve[1] = 0;
        const int space = g_CarSpace[1];
        if (c.cornerAhead)
            g_SpaceMaxSpeed[1][(space + c.cornerAhead - 1) % g_TrackSpaces + 1] = 100;
        g_CarSlipTarget[1] = 2;
        g_CarSpeed[2] = static_cast<int16_t>(c.lead);
        g_CarSpeed[1] = static_cast<int16_t>(c.own);
        g_CarLap[1] = g_CarLap[2] = 1;
        track->LoadSteeringFrame();
        const QLabel* shownLabel = nullptr;
        for (const QLabel* l : {track->lblSlipstream1, track->lblSlipstream2, track->lblSlipstreamCancelled})
            if (!l->isHidden())
                shownLabel = l;
        ASSERT_NE(shownLabel, nullptr);
        EXPECT_EQ(shownLabel->text(), c.shown);
        EXPECT_EQ(g_MovesLeft, c.moves);
        EXPECT_EQ(track->txtSpeed->text(), QString::number(c.own));
        EXPECT_EQ(g_CarSpeed[1], c.own);
    }
}

TEST_F(RaceWindow, TickingTheSlipstreamBoxAsksForIt)
{
    SetUpRace("Single", 10, 10);
    Start();
    g_SlipCandidate = 3;
    track->ckDraft->show();
    QTest::mouseClick(track->ckDraft, Qt::LeftButton);
    ASSERT_TRUE(track->ckDraft->isChecked());
    // The click hands the choice to the loop, which moves on to the next car's turn.
    const int16_t car = g_CurrentCar;
    RollStartSafely();
    ClickSpeed(60);
    EXPECT_EQ(g_CarSpeed[car], 60);
}

TEST_F(RaceWindow, KeysPressTheSteeringButtonsThatAreShown)
{
    SetUpRace("Single", 10, 10);
    Start();
    RollStartSafely();
    ClickSpeed(60);
    // The computer cars chose and the movement began; the person's car waits for its steering.
    ASSERT_TRUE(g_MovementPhase);
    ASSERT_EQ(g_CurrentCar, 1);
    ASSERT_TRUE(track->frameSteering->isVisible());
    EXPECT_EQ(track->txtMovementBlocks->text(), "3");
    const double before = g_MovesLeft;
    QTest::keyClick(track, 'E', Qt::ShiftModifier);  // upper case does nothing
    QTest::keyClick(track, 't');                    // nor does the letter on the in-turn hint
    QTest::keyClick(track, 'p');                    // the pit button is not shown here
    EXPECT_EQ(g_MovesLeft, before);
    EXPECT_FALSE(track->cmdInTurnRight->isVisible());
    QTest::keyClick(track, 'y');
    EXPECT_EQ(g_MovesLeft, before);
    const int space = g_CarSpace[1];
    QTest::keyClick(track, 'e');
    EXPECT_EQ(g_MovesLeft, before - 1);
    EXPECT_NE(g_CarSpace[1], space);
    // Outside the movement phase no key steers.
    g_MovementPhase = false;
    QTest::keyClick(track, 'e');
    EXPECT_EQ(g_MovesLeft, before - 1);
    g_MovementPhase = true;
    // Enter presses Straight (or the button holding the focus).
    QTest::keyClick(track, Qt::Key_Return);
    EXPECT_EQ(g_MovesLeft, before - 2);
}

TEST_F(RaceWindow, APersonDrivesAWholeLapByClicks)
{
    SetUpRace("Single", 6, 3);
    Start();
    int guard = 0, stepsSeen = 0;
    while (g_CarLap[1] < 2 && !g_CarOutOfRace[1] && platform::IsLoaded<frmTrack>() && ++guard < 3000) {
        PlayOneAction();
        // Without a movement delay too, the person sees the car on the cell each click has taken it to.
        const int lane = g_CarLane[1], space = g_CarSpace[1];
        if (g_MovementPhase && g_CurrentCar == 1 && g_MovesLeft >= 1 && !g_CarInPit[1] &&
            g_SpaceCarAngle[lane][space].trimmed() != "") {
            const QLabel* img = track->Car[1];
            const int tw = platform::kTwipsPerPixel;
            EXPECT_EQ(img->pos(), QPoint(platform::TwipsToPixels(g_SpaceX[lane][space] - img->width() * tw / 2.0),
                                         platform::TwipsToPixels(g_SpaceY[lane][space] - img->height() * tw / 2.0)))
                << "lane " << lane << " space " << space;
            ++stepsSeen;
        }
    }
    EXPECT_GT(stepsSeen, 0);
    EXPECT_EQ(g_CarLap[1], 2) << "guard " << guard;
    EXPECT_FALSE(g_CarOutOfRace[1]);
    EXPECT_GT(g_CarMoves[1], 5);
    EXPECT_GT(g_CarAvgSpeed[1], 0);
    EXPECT_TRUE(lapTexts.contains("Lap 1 of 3"));
}

// What the dashboard shows of the car whose turn it is, against that car's own speed: the speed it carries into
// the choice while a speed is chosen, the speed chosen while it moves. Empty when they agree.
QString DashboardMismatch(const frmTrack& track, const char* when)
{
    const int car = g_CurrentCar;
    if (car < 1 || car > vdata::kMaxCars || g_CarIsComputer[car])
        return QString("%1: car %2 is no person's").arg(when).arg(car);
    const int own = g_MovementPhase ? g_CarSpeed[car] : g_CarPrevSpeed[car];
    const QString driver = theme::WholeText(track.lblDriver), speed = track.txtSpeed->text();
    if (driver == g_DriverName[car] && speed == QString::number(own))
        return {};
    return QString("%1: car %2 %3 at %4 shows \"%5\" for \"%6\" (car 1 at %7, car 2 at %8)")
        .arg(when)
        .arg(car)
        .arg(g_MovementPhase ? "moving" : "choosing its speed")
        .arg(own)
        .arg(speed, driver)
        .arg(g_CarSpeed[1])
        .arg(g_CarSpeed[2]);
}

// In a race of two people's cars at one screen, each car's dashboard shows its own speed, never the speed the
// other person's car chose or moved at before it: through the turns, an undo, and the race saved and resumed.
TEST_F(RaceWindow, TheDashboardShowsTheSpeedOfTheCarWhoseTurnItIs)
{
    SetUpRace("Single", 4, 5, [] {
        for (int car = 1; car <= 4; ++car)
            g_CarIsComputer[car] = car > 2;
    });
    Start();
    QStringList mismatches;
    bool differed = false, undone = false;
    int guard = 0;
    // Car 1 drives up to 120, car 2 up to 60, so that their speeds differ.
    while (platform::IsLoaded<frmTrack>() && g_CarLap[1] < 2 && !g_CarOutOfRace[1] && !g_CarOutOfRace[2] &&
           ++guard < 3000) {
        const QString wrong = DashboardMismatch(*track, undone ? "after an undo" : "in the race");
        if (!wrong.isEmpty())
            mismatches << wrong;
        differed = differed || (g_CarSpeed[1] > 0 && g_CarSpeed[2] > 0 && g_CarSpeed[1] != g_CarSpeed[2]);
        // Once the two cars have moved at speeds of their own, the turn is taken back as the menu offers it.
        if (!undone && differed && g_SpeedPhase && main->mnuRaceUndo->isEnabled()) {
            main->mnuRaceUndo->trigger();
            track = &platform::Form<frmTrack>();
            undone = true;
            continue;
        }
        PlayOneAction(g_CurrentCar == 1 ? 120 : 60);
    }
    EXPECT_EQ(mismatches.join("\n").toStdString(), "") << mismatches.size() << " of " << guard << " turns";
    ASSERT_TRUE(differed) << "the two cars never moved at speeds of their own";
    EXPECT_TRUE(undone);
    ASSERT_TRUE(platform::IsLoaded<frmTrack>());
    testsupport::TourShot("dashboard of a person's car in a race of two people's cars", track);

    while (!g_SpeedPhase && ++guard < 3000)
        PlayOneAction();
    const QString rip = folder.File("Races In Progress/Two.rip");
    Script().AnswerFileDialog(rip);
    ASSERT_TRUE(main->mnuRaceSave->isEnabled());
    main->mnuRaceSave->trigger();
    ASSERT_NO_FATAL_FAILURE(StartAfresh());
    ASSERT_NO_FATAL_FAILURE(Resume(rip));
    EXPECT_EQ(DashboardMismatch(*track, "in the resumed race").toStdString(), "");
    testsupport::TourShot("dashboard of the car whose speed is awaited in a resumed race of two people's cars", track);
}

TEST_F(RaceWindow, ATenCarRaceRunsToTheFlagAndBackToTheMainWindow)
{
    SetUpRace("Single", 10, 10);
    Start();
    QPointer<frmTrack> window = track;
    CloseReportWhenShown("frmFinalStandings");
    DriveToTheEnd();
    EXPECT_FALSE(platform::IsLoaded<frmTrack>());
    QStringList expected{"Race Start"};
    for (int lap = 1; lap < 10; ++lap)
        expected << QString("Lap %1 of 10").arg(lap);
    expected << "Final Lap" << "Final Results" << "Final Standings";
    // In this order (a lapped car that leads once the winner is in may show its own lap again).
    int at = -1;
    for (const QString& text : expected) {
        const int next = lapTexts.indexOf(text, at + 1);
        EXPECT_GT(next, at) << text.toStdString() << " in " << lapTexts.join(", ").toStdString();
        at = std::max(at, next);
    }
    EXPECT_EQ(lapTexts.first(), "Race Start");
    EXPECT_EQ(lapTexts.last(), "Final Standings");
    // Gone once the click that ended it has returned.
    EXPECT_FALSE(window.isNull());
    Flush();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(main->PicMainBackground->isVisible());
    EXPECT_TRUE(main->mnuRaceSetup->isEnabled());
    EXPECT_FALSE(main->mnuRaceStartRace->isEnabled());
    EXPECT_FALSE(g_EndRaceRequested);
    EXPECT_FALSE(g_RaceOver);
    EXPECT_EQ(dynamic_cast<frmTrack*>(&View()), nullptr);  // the silent view is back
}

TEST_F(RaceWindow, ComputerRaceWaitsForTheRaceControlButtons)
{
    SetUpRace("Single", 6, 3);
    for (int car = 1; car <= 6; ++car)
        g_CarIsComputer[car] = true;
    Start();
    // The first cycle ran without a click; then the race waits.
    EXPECT_TRUE(track->cmdNextTurn->isVisible());
    EXPECT_TRUE(track->cmdFinishLap->isVisible());
    EXPECT_TRUE(track->cmdFinishRace->isVisible());
    EXPECT_TRUE(track->cmdEndRaceRC->isVisible());
    EXPECT_FALSE(track->cmdPauseRace->isVisible());
    EXPECT_EQ(track->SSTab2->currentIndex(), 3);
    const double moves = g_CarMoves[1];
    EXPECT_EQ(moves, 1);
    QTest::mouseClick(track->cmdNextTurn, Qt::LeftButton);
    EXPECT_EQ(g_CarMoves[1], moves + 1);
    // The board, brought up to date only when the window shows itself, shows the running order as it stands.
    for (int place = 1; place <= 6; ++place) {
        const int16_t car = g_RunningOrder[place];
        EXPECT_EQ(track->fgLeaderBoardRS->ShownItem(place, 0)->text(), g_DriverName[car]) << place;
        const QString speed = QString::number(g_CarPrevSpeed[car]) + (g_CarSlipTarget[car] != 0 ? "s" : "");
        EXPECT_EQ(track->fgLeaderBoardRS->ShownItem(place, 1)->text(), speed) << place;
    }
    // Finish Lap: until the leader crosses the line.
    QTest::mouseClick(track->cmdFinishLap, Qt::LeftButton);
    ASSERT_TRUE(platform::IsLoaded<frmTrack>());
    EXPECT_EQ(g_CarLap[g_RunningOrder[1]], 2);
    EXPECT_FALSE(g_AutoRun);
    EXPECT_TRUE(track->cmdNextTurn->isVisible());
    QTest::mouseClick(track->cmdFinishLap, Qt::LeftButton);
    EXPECT_EQ(g_CarLap[g_RunningOrder[1]], 3);
    // Finish Race to the flag.
    CloseReportWhenShown("frmFinalStandings");
    QTest::mouseClick(track->cmdFinishRace, Qt::LeftButton);
    EXPECT_FALSE(platform::IsLoaded<frmTrack>());
}

TEST_F(RaceWindow, PracticeRunsTheSameAndEndsAsAPractice)
{
    SetUpRace("Practice", 6, 2);
    EXPECT_EQ(track->cmdEndRace->text(), "End Practice");
    EXPECT_EQ(main->mnuRaceEndRace->text(), "End Practice");
    Start();
    EXPECT_TRUE(track->CurrentLap->isHidden());
    EXPECT_TRUE(track->txtRacePosition->isHidden());
    // Every car somewhere on the lap with one lap of wear, no two on one cell.
    for (int car = 1; car <= 6; ++car) {
        EXPECT_EQ(g_SpaceCar[g_CarLane[car]][g_CarSpace[car]], car);
        EXPECT_GE(g_CarSpace[car], 1);
    }
    // A practice that runs out shows the final standings, then its own report.
    CloseReportWhenShown("frmFinalStandings");
    CloseReportWhenShown("frmPracticeResults");
    DriveToTheEnd();
    EXPECT_FALSE(platform::IsLoaded<frmTrack>());
    EXPECT_EQ(g_RaceMode, "Practice");
    EXPECT_TRUE(main->PicMainBackground->isVisible());
}

TEST_F(RaceWindow, TheRedFlagKeepsTheFieldOutsideQualifying)
{
    SetUpRace("Single", 10, 10);
    Start();
    g_QualCarCount = 3;
    Script().AnswerMsgBox(platform::vbNo, "RED FLAG");
    QTest::mouseClick(track->cmdEndRaceRC, Qt::LeftButton);
    EXPECT_TRUE(platform::IsLoaded<frmTrack>());
    Script().AnswerMsgBox(platform::vbYes, "Are you sure you want to RED FLAG this race ?");
    QTest::mouseClick(track->cmdEndRaceRC, Qt::LeftButton);
    EXPECT_FALSE(platform::IsLoaded<frmTrack>());
    EXPECT_EQ(g_CarCount, 10);
    EXPECT_EQ(g_MsgAnswer, "6");

    // A qualifying run has the field cut to its car: the red flag gives the qualifying count back.
    Flush();
    SetUpRace("Single", 10, 10);
    Start();
    g_QualifyingLapRun = true;
    g_CarCount = 1;
    Script().AnswerMsgBox(platform::vbYes, "RED FLAG");
    track->cmdEndRaceRC_Click();
    EXPECT_EQ(g_CarCount, 3);
    EXPECT_FALSE(g_QualifyingLapRun);
}

TEST_F(RaceWindow, AMissingTrackPictureStopsTheStart)
{
    for (const char* ext : {".gif", ".bmp"})
        QFile::remove(folder.File(QString("Tracks/Ashcombe Park") + ext));
    main->mnuModeSingleRace_Click();
    g_SelectedTrackFile = folder.File("Tracks/Ashcombe Park.trk");
    Script().AnswerMsgBox(platform::vbOK, "Ashcombe Park.gif '  is missing or corrupt.");
    main->mnuTrackLoadTrack_Click();
    EXPECT_FALSE(IsTrackWindowLoaded());
    EXPECT_FALSE(main->mnuRaceStartRace->isEnabled());
    // Asked to start all the same, the start stops with the message and runs nothing.
    Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt.");
    g_LoadError = false;
    main->mnuRaceStartRace_Click();
    EXPECT_FALSE(IsTrackWindowLoaded());
    EXPECT_FALSE(g_SpeedPhase || g_MovementPhase);
}

// A picture far wider than the viewport scrolls to both edges: the doubled scroll value passes 32767.
TEST_F(RaceWindow, ScrollingReachesTheEdgesOfAHugePicture)
{
    SetUpRace("Single", 4, 2);
    QPixmap wide(6000, 60);
    wide.fill(Qt::darkGreen);
    track->Picture2->setPixmap(wide);
    track->Picture2->resize(wide.size());
    track->Form_Resize();
    ASSERT_TRUE(track->HScroll1->isVisible());
    EXPECT_GT(2 * track->HScroll1->maximum(), 32767);
    track->HScroll1->setValue(track->HScroll1->maximum());
    EXPECT_NEAR(track->Picture2->x() + 6000, track->Picture1->width(), 1);
    track->HScroll1->setValue(track->HScroll1->minimum());
    EXPECT_NEAR(track->Picture2->x(), 0, 1);
}

// What a player sees of the race's frame: the weather and pit pictures, the panel tabs on offer, the start and
// race-control buttons, the ring around the leader and the lap captions.
QString Looks(const frmTrack& t)
{
    QStringList out;
    out << QString("weather %1").arg(t.picWeather->isVisible());
    out << QString("pit in %1 out %2").arg(t.imgPitEntrance->isVisible()).arg(t.imgPitExit->isVisible());
    for (int tab = 0; tab < t.SSTab2->count(); ++tab)
        out << QString("%1 %2").arg(t.SSTab2->tabText(tab)).arg(t.SSTab2->isTabVisible(tab));
    out << QString("START %1").arg(t.picStartRace->isVisible());
    out << QString("leader ring %1 at %2,%3")
               .arg(t.shapeLeaderCircle->isVisible())
               .arg(t.shapeLeaderCircle->geometry().center().x())
               .arg(t.shapeLeaderCircle->geometry().center().y());
    for (const QPushButton* b : {t.cmdNextTurn, t.cmdFinishLap, t.cmdFinishRace, t.cmdEndRaceRC})
        out << QString("%1 %2").arg(b->objectName()).arg(b->isVisible());
    out << t.CurrentLap->text() << t.CurrentLap2->text();
    return out.join(", ");
}

// Where every car stands: what a movement phase changes.
QString Field()
{
    QString out;
    for (int car = 1; car <= g_CarCount; ++car)
        out += QString("%1:%2/%3/%4 ").arg(car).arg(g_CarLane[car]).arg(g_CarSpace[car]).arg(g_CarLap[car]);
    return out;
}

// A race with weather and an open pit lane, saved on lap 2, resumed in a new run of the program whose own
// settings have neither: it looks as it did, and runs and undoes like any race.
TEST_F(RaceWindow, AResumedRaceLooksAsItWasSavedAndItsUndoUndoes)
{
    SetUpRace("Single", 6, 6, [] {
        g_WeatherOn = true;
        g_PitLaneOpen = true;
        for (int car = 1; car <= 6; ++car)
            g_CarIsComputer[car] = true;
    });
    Script().ScriptModal("frmWeatherSetup", [](QDialog& d) { d.findChild<QPushButton*>("Command1")->click(); });
    Start();
    QTest::mouseClick(track->cmdFinishLap, Qt::LeftButton);
    QTest::mouseClick(track->cmdFinishLap, Qt::LeftButton);
    ASSERT_GE(g_CarLap[g_RunningOrder[1]], 2);
    const QString rip = folder.File("Races In Progress/Resumed.rip");
    Script().AnswerFileDialog(rip);
    ASSERT_TRUE(main->mnuRaceSave->isEnabled());
    main->mnuRaceSave->trigger();
    const QString saved = Looks(*track), field = Field();
    testsupport::TourShot("resumed race: the race when it was saved");

    ASSERT_NO_FATAL_FAILURE(StartAfresh());
    ASSERT_FALSE(g_WeatherOn || g_PitLaneOpen);  // the new run's own settings
    ASSERT_NO_FATAL_FAILURE(Resume(rip));
    testsupport::TourShot("resumed race: the race resumed in a new run");
    EXPECT_EQ(Looks(*track), saved);
    EXPECT_EQ(Field(), field);

    // Two turns on, the Undo the menu offers takes the race back one turn, and the race waits there.
    QTest::mouseClick(track->cmdNextTurn, Qt::LeftButton);
    const QString afterFirst = Field();
    QTest::mouseClick(track->cmdNextTurn, Qt::LeftButton);
    ASSERT_NE(Field(), afterFirst);
    ASSERT_TRUE(main->mnuRaceUndo->isEnabled());
    main->mnuRaceUndo->trigger();
    track = &platform::Form<frmTrack>();
    EXPECT_EQ(Field(), afterFirst);
    EXPECT_FALSE(main->mnuRaceUndo->isEnabled());
    EXPECT_TRUE(track->picWeather->isVisible());
    EXPECT_TRUE(track->imgPitEntrance->isVisible());
    EXPECT_FALSE(track->picStartRace->isVisible());
}

// A car on the pit entry or exit space is drawn above the IN and OUT markers.
TEST_F(RaceWindow, CarsOnThePitEntryAndExitStandAboveTheMarkers)
{
    SetUpRace("Single", 4, 3, [] { g_PitLaneOpen = true; });
    Start();
    ASSERT_TRUE(track->imgPitEntrance->isVisible());
    ASSERT_TRUE(track->imgPitExit->isVisible());
    const struct {
        int16_t car;
        int16_t lane, space;
    } onMarkers[] = {{2, g_PitEntryLane, g_PitEntrySpace}, {3, g_PitExitLane, g_PitExitSpace}};
    for (const auto& m : onMarkers) {
        g_SpaceCar[g_CarLane[m.car]][g_CarSpace[m.car]] = 0;
        g_CarLane[m.car] = m.lane;
        g_CarSpace[m.car] = m.space;
        g_SpaceCar[m.lane][m.space] = m.car;
        track->DrawCarAtCell(m.car);
        const QPoint centre = track->Car[m.car]->geometry().center();
        EXPECT_EQ(track->Picture2->childAt(centre), track->Car[m.car]) << "car " << m.car;
        track->m_ViewCar = m.car;
        track->RepositionPicture();
        testsupport::TourShot(QString("car %1 on a pit marker").arg(m.car));
    }
}

// A person's car turned into the pit lane is in it once: the pit panel offers no second entry, by button or key,
// and the pit lane lists the car once until it is released, and then not at all.
TEST_F(RaceWindow, ACarInThePitLaneCannotEnterItAgain)
{
    SetUpRace("Single", 4, 5, [] { g_PitLaneOpen = true; });
    Start();
    ASSERT_TRUE(g_SpeedPhase);
    ASSERT_EQ(g_CurrentCar, 1);
    ClickSpeed(40);
    ASSERT_TRUE(g_MovementPhase);
    ASSERT_EQ(g_CurrentCar, 1);
    // The person steers onto the IN marker with a space still to go.
    g_SpaceCar[g_CarLane[1]][g_CarSpace[1]] = 0;
    g_CarLane[1] = g_PitEntryLane;
    g_CarSpace[1] = g_PitEntrySpace;
    g_SpaceCar[g_PitEntryLane][g_PitEntrySpace] = 1;
    g_MovesLeft = 1;
    track->LoadSteeringFrame();
    ASSERT_TRUE(track->cmdEnterPit->isVisible());
    Script().ScriptModal("frmPitEntry", [](QDialog& d) { d.findChild<QPushButton*>("RollButton")->click(); });
    QTest::keyClick(track, 'p');
    ASSERT_TRUE(g_CarInPit[1]);
    ASSERT_EQ(g_PitCarCount, 1);
    track->SSTab2->setTabVisible(5, true);

    auto rowsOfCar1 = [this] {
        track->SSTab2->setCurrentIndex(5);
        int rows = 0;
        for (int r = 1; r < track->fgPitLane->Rows(); ++r)
            rows += track->fgPitLane->TextMatrix(r, 0) == g_DriverName[1];
        track->SSTab2->setCurrentIndex(0);
        return rows;
    };
    int turns = 0;
    while (g_CarInPit[1] && platform::IsLoaded<frmTrack>() && ++turns < 20) {
        ASSERT_TRUE(track->picInPit->isVisible());
        EXPECT_FALSE(track->cmdEnterPit->isVisible()) << "turn " << turns;
        EXPECT_FALSE(track->lblKeyP->isVisible()) << "turn " << turns;
        if (turns == 1)
            testsupport::TourShot("the pit panel of a car in the pit lane");
        QTest::keyClick(track, 'p');
        if (track->cmdEnterPit->isVisible())
            QTest::mouseClick(track->cmdEnterPit, Qt::LeftButton);
        EXPECT_EQ(g_PitCarCount, 1);
        EXPECT_EQ(rowsOfCar1(), 1);
        QTest::mouseClick(track->cmdPitContinue, Qt::LeftButton);
    }
    ASSERT_FALSE(g_CarInPit[1]);
    EXPECT_GT(turns, 1);
    EXPECT_EQ(g_PitCarCount, 0);
    EXPECT_EQ(rowsOfCar1(), 0);
}

// The lap history on show follows the race while the computer runs it: behind the final standings it holds every
// lap run, the winner's last one included.
TEST_F(RaceWindow, TheLapHistoryShownKeepsUpWithFinishRace)
{
    SetUpRace("Single", 4, 3, [] {
        for (int car = 1; car <= 4; ++car)
            g_CarIsComputer[car] = true;
    });
    Start();
    QTest::mouseClick(track->cmdFinishLap, Qt::LeftButton);
    QTest::mouseClick(track->cmdFinishLap, Qt::LeftButton);
    ASSERT_GE(g_CarLap[g_RunningOrder[1]], 2);
    ASSERT_TRUE(track->SSTab2->isTabVisible(4));
    track->SSTab2->setCurrentIndex(4);
    const int rowsWhenChosen = track->fgLH->Rows();
    QStringList laps;
    Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        for (int r = 1; r < track->fgLH->Rows(); ++r)
            laps << track->fgLH->TextMatrix(r, 0);
        testsupport::TourShot("the lap history behind the final standings", main);
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    });
    QTest::mouseClick(track->cmdFinishRace, Qt::LeftButton);
    EXPECT_LT(rowsWhenChosen, 5);
    EXPECT_EQ(laps, QStringList({"Start", "1", "2", "3"}));
}

// A new race shows no weather before its own start roll: not in a fresh program, and after a wet race neither its
// rain nor "WET"; a race configuration saved before that start keeps none of the race before either.
TEST_F(RaceWindow, ANewRaceShowsNoWeatherOfTheRaceBefore)
{
    auto weatherOnComputerCars = [] {
        g_WeatherOn = true;
        for (int car = 1; car <= 4; ++car)
            g_CarIsComputer[car] = true;
    };
    auto expectClearAndDry = [this](const char* when) {
        ASSERT_TRUE(track->picWeather->isVisible()) << when;
        EXPECT_FALSE(track->imgTrackConditionsWET->isVisible()) << when;
        for (int value = 0; value <= 12; ++value)
            EXPECT_EQ(track->imgWeatherConditions[value]->isVisible(), value == 12) << when << ": " << value;
    };
    SetUpRace("Single", 4, 2, weatherOnComputerCars);
    expectClearAndDry("the first race");
    Script().ScriptModal("frmWeatherSetup", [](QDialog& d) { d.findChild<QPushButton*>("Command1")->click(); });
    Start();
    // It rains, and the track is wet, to the flag.
    g_WeatherValue = 3;
    g_WeatherValuePrev = 4;
    g_TrackCondition = "Wet";
    track->ShowWeatherPicture(g_WeatherValue);
    CloseReportWhenShown("frmFinalStandings");
    QTest::mouseClick(track->cmdFinishRace, Qt::LeftButton);
    ASSERT_FALSE(platform::IsLoaded<frmTrack>());
    Flush();

    SetUpRace("Single", 4, 2, weatherOnComputerCars);
    expectClearAndDry("the race after");
    testsupport::TourShot("a new race after a wet one, before its start");
    const QString config = folder.File("Next.rac");
    Script().AnswerFileDialog(config);
    ASSERT_TRUE(main->mnuFileSaveRace->isEnabled());
    main->mnuFileSaveRace->trigger();
    QFile saved(config);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_FALSE(text.contains("\"Wet\"")) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(",12,12,\"Dry\",")) << text.left(300).toStdString();
}

// What the race window shows of a race set up with New Race on Ashcombe Park for 25 laps, before its start, once the
// player has clicked the Standings tab: the lap box, the status bar's race file, the board of the status column and
// the Standings page.
QStringList NewRaceBeforeItsStart(frmMain& main)
{
    testsupport::ScriptNewRace("Ashcombe Park.trk", [](frmRaceSetup& r) {
        r.cmbTotalLaps->setCurrentText("25");
        r.cmbCarsRacing->setCurrentText("6");
    });
    // Exit Race, then Single Race on the start screen, as a player leaves a race for a new one.
    if (main.mnuExitMode->isEnabled())
        main.mnuExitMode->trigger();
    QTest::mouseClick(main.cmdSingleRaceMode, Qt::LeftButton);
    if (!IsTrackWindowLoaded())
        return {"no race window"};
    frmTrack& track = platform::Form<frmTrack>();
    QTabBar* tabs = track.SSTab2->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(track.SSTab2->currentIndex(), 1);
    QStringList seen{track.CurrentLap2->text(), "race file: " + main.Panel(2)->text()};
    for (platform::FlexGrid* grid : {track.fgLeaderBoardRS, track.fgLeaderBoard}) {
        seen << QString("%1 shown: %2").arg(grid->objectName()).arg(grid->isVisible());
        for (int r = 0; r < grid->Rows(); ++r) {
            QStringList row;
            for (int c = 0; c < grid->Cols(); ++c)
                row << grid->TextMatrix(r, c);
            seen << row.join(" | ");
        }
    }
    return seen;
}

// A new race set up after another was loaded shows the new race from the moment it is set up, as it would in a
// program that had run no race before it, not the cars, speeds and wears of the race loaded before.
TEST_F(RaceWindow, ANewRaceSetUpAfterALoadedOneShowsNoneOfItsStandings)
{
    const QStringList fresh = NewRaceBeforeItsStart(*main);
    testsupport::TourShot("a new race in a fresh program, the Standings tab clicked before its start");

    SetUpRace("Single", 6, 25, [] {
        for (int car = 1; car <= 6; ++car)
            g_CarIsComputer[car] = true;
    });
    Start();
    QTest::mouseClick(track->cmdFinishLap, Qt::LeftButton);
    QTest::mouseClick(track->cmdFinishLap, Qt::LeftButton);
    ASSERT_GE(g_CarLap[g_RunningOrder[1]], 2);
    const QString rip = folder.File("Races In Progress/Earlier.rip");
    Script().AnswerFileDialog(rip);
    main->mnuRaceSave->trigger();
    ASSERT_TRUE(QFile::exists(rip));

    platform::Unload<frmMain>();
    Flush();
    vdata::ResetGlobals();
    main = StartMainWindow();
    ASSERT_NE(main, nullptr);
    main->mnuModeSingleRace_Click();
    Script().AnswerFileDialog(rip);
    main->mnuFileLoadSavedRace->trigger();
    ASSERT_TRUE(IsTrackWindowLoaded());
    ASSERT_GE(g_CarLap[g_RunningOrder[1]], 2);

    const QStringList afterALoad = NewRaceBeforeItsStart(*main);
    testsupport::TourShot("a new race after a loaded one, the Standings tab clicked before its start");
    EXPECT_EQ(afterALoad, fresh);
}

// Behind the final standings the status column names them, not a lap.
TEST_F(RaceWindow, TheStatusColumnReadsFinalStandingsAtTheFlag)
{
    SetUpRace("Single", 4, 2, [] {
        for (int car = 1; car <= 4; ++car)
            g_CarIsComputer[car] = true;
    });
    Start();
    QString status, lap;
    Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        status = track->CurrentLap2->text();
        lap = track->CurrentLap->text();
        testsupport::TourShot("the race window behind the final standings", main);
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    });
    QTest::mouseClick(track->cmdFinishRace, Qt::LeftButton);
    EXPECT_EQ(status, "Final Standings");
    EXPECT_EQ(lap, "Final Standings");
}

// The car pop-up goes when the button is let go, also where the car under the pointer has gone meanwhile
// (into the pit lane), so the release reaches the picture instead.
TEST_F(RaceWindow, TheCarPopupClosesWhereverTheButtonIsLetGo)
{
    SetUpRace("Single", 4, 3);
    Start();
    QLabel* car = track->Car[2];
    ASSERT_TRUE(car->isVisible());
    const QPoint at = car->rect().center();
    QTest::mousePress(car, Qt::LeftButton, {}, at);
    ASSERT_TRUE(platform::IsLoaded<frmHover>());
    EXPECT_TRUE(platform::Form<frmHover>().isVisible());
    QTest::mouseRelease(car, Qt::LeftButton, {}, at);
    EXPECT_FALSE(platform::Form<frmHover>().isVisible());

    QTest::mousePress(car, Qt::LeftButton, {}, at);
    EXPECT_TRUE(platform::Form<frmHover>().isVisible());
    track->SetCarVisible(2, false);
    QTest::mouseRelease(track->Picture2, Qt::LeftButton, {}, car->geometry().center());
    testsupport::TourShot("the car pop-up after the button was let go", main);
    EXPECT_FALSE(platform::Form<frmHover>().isVisible());
}

// The shipped track's road in the top left corner of a picture three times its size, as the track builder
// may draw one: the view has room to scroll every way.
void PutTheRoadInALargePicture(testsupport::TempProgramFolder& folder)
{
    const QImage road(folder.File("Tracks/Ashcombe Park.gif"));
    ASSERT_FALSE(road.isNull());
    QImage canvas(road.width() * 3, road.height() * 3, QImage::Format_RGB32);
    canvas.fill(QColor(0, 110, 0));
    {
        QPainter p(&canvas);
        p.drawImage(0, 0, road);
    }
    ASSERT_TRUE(QFile::remove(folder.File("Tracks/Ashcombe Park.gif")));
    ASSERT_TRUE(canvas.save(folder.File("Tracks/Ashcombe Park.bmp")));
}

// A small road in one corner of a large picture: the window opens with the grid in view, not on the empty
// middle of the picture.
TEST_F(RaceWindow, TheWindowOpensOnTheGridWhereverTheRoadLiesInThePicture)
{
    PutTheRoadInALargePicture(folder);
    SetUpRace("Single", 4, 3);
    testsupport::TourShot("a road in the corner of its picture: the window as it opens");
    int lane = 1;
    while (lane < 3 && g_SpaceNull[lane][g_TrackSpaces])
        ++lane;
    const QPoint pole(platform::TwipsToPixels(g_SpaceX[lane][g_TrackSpaces]),
                      platform::TwipsToPixels(g_SpaceY[lane][g_TrackSpaces]));
    EXPECT_TRUE(track->Picture1->rect().contains(track->Picture2->mapTo(track->Picture1, pole)))
        << "the view shows " << track->Picture2->x() << ", " << track->Picture2->y();
}

// Forty cars on the grid of each shipped track: every one is drawn on its own space of the road, none at the
// picture's corner where a space that is no road would put it.
TEST_F(RaceWindow, FortyCarsStartOnTheRoadOfEveryShippedTrack)
{
    const QStringList tracks = QDir(folder.File("Tracks")).entryList({"*.trk"});
    ASSERT_FALSE(tracks.isEmpty());
    for (const QString& name : tracks) {
        SetUpRace("Single", 40, 3, [&] {
            g_SelectedTrackFile = folder.File("Tracks/" + name);
            // A full field: the cars the car file does not fill borrow the pictures of the first ten.
            for (int car = 11; car <= 40; ++car)
                if (g_CarGraphic[car].isEmpty())
                    g_CarGraphic[car] = g_CarGraphic[1 + (car - 1) % 10];
        });
        Start();
        ASSERT_TRUE(platform::IsLoaded<frmTrack>()) << name.toStdString();
        testsupport::TourShot("forty cars on the grid of " + QFileInfo(name).completeBaseName());
        for (int car = 1; car <= 40; ++car) {
            const int lane = g_CarLane[car], space = g_CarSpace[car];
            EXPECT_FALSE(g_SpaceNull[lane][space]) << name.toStdString() << ": car " << car;
            const QPoint cell(platform::TwipsToPixels(g_SpaceX[lane][space]),
                              platform::TwipsToPixels(g_SpaceY[lane][space]));
            // The car whose speed is awaited blinks.
            EXPECT_TRUE(car == g_CurrentCar || track->Car[car]->isVisible()) << name.toStdString() << ": car " << car;
            EXPECT_LE((track->Car[car]->geometry().center() - cell).manhattanLength(), 2)
                << name.toStdString() << ": car " << car;
        }
        Script().AnswerMsgBox(platform::vbYes, "RED FLAG");
        QTest::mouseClick(track->cmdEndRaceRC, Qt::LeftButton);
        Flush();
    }
}

}  // namespace

// A person's car crashes while another car leads: the notice turns the view to the leader and the crashed car
// stays the car whose turn it is.
TEST_F(RaceWindow, TheCrashNoticeBringsTheLeaderIntoView)
{
    PutTheRoadInALargePicture(folder);
    SetUpRace("Single", 4, 3);
    g_CarLane[1] = 1;
    g_CarSpace[1] = 2;
    g_CarLane[2] = 1;
    g_CarSpace[2] = static_cast<int16_t>(g_TrackSpaces / 2);
    g_RunningOrder[1] = 2;
    g_RunningOrder[2] = 1;
    g_CurrentCar = 1;
    auto view = [this] { return QPoint(track->HScroll1->value(), track->VScroll1->value()); };
    track->m_ViewCar = 2;
    track->RepositionPicture();
    const QPoint onTheLeader = view();
    track->RepositionPicture();
    const QPoint onTheCrash = view();
    ASSERT_NE(onTheLeader, onTheCrash);

    QPoint shown;
    Script().ScriptModal("frmCollision", [&](QDialog& d) {
        shown = view();
        testsupport::TourShot("crash notice: the view on the leader", &d);
        d.findChild<QPushButton*>("RollButton")->click();
    });
    TableWindows().ShowCrashNotice();
    EXPECT_EQ(shown, onTheLeader);
    EXPECT_EQ(g_CurrentCar, 1);
    EXPECT_EQ(g_MovesLeft, 0);
}

// Dragged smaller than the least size or minimised, the race window keeps its least size and comes back at
// once, its start button whole.
TEST_F(RaceWindow, TheRaceWindowKeepsItsLeastSizeAndComesBackFromAnIcon)
{
    SetUpRace("Single", 4, 3);
    auto* frame = qobject_cast<QMdiSubWindow*>(track->parentWidget());
    ASSERT_NE(frame, nullptr);
    const int least = platform::TwipsToPixels(5000);
    frame->resize(100, 80);
    testsupport::TourShot("race window dragged smaller than its least size");
    EXPECT_GE(frame->width(), least);
    EXPECT_GE(frame->height(), least);
    const QRect start(track->picStartRace->mapTo(track, QPoint(0, 0)), track->picStartRace->size());
    EXPECT_TRUE(track->rect().contains(start)) << start.x() << "," << start.y() << " in " << track->width();

    frame->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_GE(frame->width(), least);
    EXPECT_TRUE(track->isVisibleTo(frame));
}
