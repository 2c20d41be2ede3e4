// A whole online race in two processes over 127.0.0.1, with a word of chat each way while it runs: the host's
// person drives car 1, the joined person (a second process of this test program) car 2, and the computer car 3
// is moved on the host.
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTcpSocket>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "OnlineFixture.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/RichTextBox.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/SecondCopy.h"
#include "support/TourCamera.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/ChatProtocol.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/Snapshot.h"
#include "platform/TcpSocket.h"
#include "platform/Dialogs.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/online/frmOnlineTestCC.h"
#include "velmora/online/frmOnlineWindow.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/raceview/frmTrackLoad.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/frmRaceSetup.h"

using testsupport::kCopyPatienceMs;
using testsupport::SecondCopy;

namespace {

// The selector's reachable green, lightened by the theme until it reads on the selector's dark grey.
const QColor kGreen(0x00, 0xcc, 0x00), kWhite(255, 255, 255);

QColor TextOf(const QWidget* w) { return QColor(w->palette().color(QPalette::Active, QPalette::WindowText).rgb()); }

// What both machines must agree on after each cycle: places, laps, wears and the race log.
QString RaceState()
{
    QStringList cars;
    for (int car = 1; car <= 3; ++car)
        cars << QString("%1/%2/%3/%4").arg(g_CarLane[car]).arg(g_CarSpace[car]).arg(g_CarLap[car]).arg(g_CarWearsLeft[car]);
    return cars.join(' ') + " | " + QString::number(g_Highlights.size()) + " " + g_Highlights.join("\n").section('\n', -1);
}

// What changes whenever a race moves on, on either machine: whose turn it is and in which phase, each car's place,
// lap and speed and whether it is in, and the race's log.
QString RaceMoves()
{
    QString moves = QString("%1 %2 %3 %4 %5 %6 |")
                        .arg(g_CurrentCar)
                        .arg(g_SpeedPhase)
                        .arg(g_MovementPhase)
                        .arg(g_MovesLeft)
                        .arg(g_RaceOver)
                        .arg(g_Highlights.size());
    for (int car = 1; car <= std::clamp<int>(g_CarCount, 0, vdata::kMaxCars); ++car)
        moves += QString(" %1/%2/%3/%4/%5")
                     .arg(g_CarLane[car])
                     .arg(g_CarSpace[car])
                     .arg(g_CarLap[car])
                     .arg(g_CarSpeed[car])
                     .arg(g_CarSpeedReceived[car]);
    return moves;
}

// What the position box says for a place, and the place of a car: finished, or in the running order.
QString PlaceText(int place)
{
    return place == 1 ? QString("Leader") : place == 2 ? QString("2nd Place") : place == 3 ? QString("3rd Place")
                                                                                            : QString("%1th Place").arg(place);
}

int PlaceOf(int car)
{
    for (int k = 1; k <= g_FinishOrderCount; ++k)
        if (g_FinishOrder[k] == car)
            return k;
    for (int p = 1; p <= g_CarCount - g_FinishedCars; ++p)
        if (g_RunningOrder[p] == car)
            return g_FinishedCars + p;
    return 0;
}

// Once the race is over nothing is left to choose, and the position box gives this player's final place.
void ExpectRaceEndView(int car)
{
    ASSERT_TRUE(IsTrackWindowLoaded());
    frmTrack& track = platform::Form<frmTrack>();
    EXPECT_TRUE(track.frameSpeed->isHidden());
    EXPECT_TRUE(track.frameSteering->isHidden());
    EXPECT_FALSE(track.picDashboard->isEnabled());
    EXPECT_TRUE(track.picStartRace->isHidden());
    EXPECT_EQ(track.txtRacePosition->text(), PlaceText(PlaceOf(car)));
    // The race status lists the finishers in their order.
    EXPECT_GT(g_FinishOrderCount, 0);
    for (int place = 1; place <= g_FinishOrderCount; ++place)
        EXPECT_EQ(track.fgLeaderBoardRS->TextMatrix(place, 0), g_DriverName[g_FinishOrder[place]]) << place;
}

// Every car of the race has taken the flag or is out.
void ExpectEveryCarDone()
{
    for (int car = 1; car <= g_CarCount; ++car)
        EXPECT_TRUE(g_CarLap[car] > g_RaceLaps || g_CarOutOfRace[car]) << car;
}

// What a watcher's race window shows each time he looks while the race runs: nothing to choose, and no place of his
// in the position box. The first look that shows otherwise is kept.
struct WatchersView {
    int looks = 0;
    QString offered;

    void Look()
    {
        if (!IsTrackWindowLoaded() || g_RaceOver)
            return;
        const frmTrack& track = platform::Form<frmTrack>();
        ++looks;
        if (offered.isEmpty() && (track.picDashboard->isEnabled() || track.frameSpeed->isVisible() ||
                                  track.frameSteering->isVisible() || !track.txtRacePosition->text().isEmpty()))
            offered = QString("look %1: car %2 %3, dashboard %4, speed %5, steering %6, position \"%7\"")
                          .arg(looks)
                          .arg(g_CurrentCar)
                          .arg(g_MovementPhase ? "moving" : "choosing its speed")
                          .arg(track.picDashboard->isEnabled())
                          .arg(track.frameSpeed->isVisible())
                          .arg(track.frameSteering->isVisible())
                          .arg(track.txtRacePosition->text());
    }
};

// The race window in front of the network windows of both machines, photographed.
void ShootRaceWindow(const QString& name)
{
    QWidget* window = platform::Form<frmTrack>().window();
    window->raise();
    window->activateWindow();
    testsupport::TourShot(name, window);
}

// The race window photographed as it is at this moment: the camera's own shot lets events run first, and the
// host's next snapshot may change the window under it.
void GrabRaceWindowNow(const QString& name)
{
    if (!testsupport::TourActive())
        return;
    const QString file = QDir(qEnvironmentVariable("VT_TOUR_DIR")).filePath(name + ".png");
    platform::Form<frmTrack>().window()->grab().save(file);
}

// The set-up dialogs hosting and joining show, as the program has them (tests elsewhere answer them at once).
const std::function<bool()> kPlayersHostSetup = frmChatMain::HostSetup();
const std::function<bool()> kPlayersJoinSetup = frmChatMain::JoinSetup();

// Picks the track in the chooser as a person clicks it, and loads it.
void ChooseTrack(QDialog& d, const QString& file)
{
    auto& chooser = static_cast<frmTrackLoad&>(d);
    chooser.Form_Activate();  // as it opens
    const auto found = chooser.File1->findItems(file, Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1) << file.toStdString();
    chooser.File1->scrollToItem(found.first());
    const QPoint at = chooser.File1->visualItemRect(found.first()).center();
    QTest::mouseClick(chooser.File1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(chooser.cmdOK, Qt::LeftButton);
}

void Pick(QComboBox* box, const QString& text)
{
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box->setCurrentIndex(at);
}

// The car set-up as it opens, confirmed.
void ConfirmCarSetup()
{
    testsupport::Script().ScriptModal("frmCarSetup", [](QDialog& d) {
        auto& setup = static_cast<frmCarSetup&>(d);
        EXPECT_LE(setup.UsedDesignPoints->text().toInt(), setup.MaxDesignPoints->text().toInt());
        QTest::mouseClick(setup.cmdOK, Qt::LeftButton);
    });
}

// The Starting Grid of a final standings box as its text view gives it, line by line: its title, the column
// heads and a line per car.
QStringList StartingGridText(QDialog& standings)
{
    const QStringList lines = static_cast<frmBoxScore&>(standings).rtbBoxScore->Text().split("\r\n");
    QStringList grid;
    for (qsizetype k = lines.indexOf("Starting Grid:"); k >= 0 && k < lines.size() && !lines[k].isEmpty(); ++k)
        grid << lines[k];
    return grid;
}

// A car's set-up as its Car Setup shows it: Start, Acc, Dec, Top, Wear and DRM.
QString SetupOf(int car)
{
    return QString("%1/%2/%3/%4/%5/%6")
        .arg(g_CarStartSpeed[car])
        .arg(g_CarAccel[car])
        .arg(g_CarDecel[car])
        .arg(g_CarTopSpeed[car])
        .arg(g_CarWearPerLap[car])
        .arg(g_CarDRM[car]);
}

// The lines a second copy printed that begin with `tag`, the tag taken off.
QStringList Printed(const QString& out, const QString& tag)
{
    QStringList lines;
    for (const QString& line : out.split('\n'))
        if (line.startsWith(tag))
            lines << line.mid(tag.size());
    return lines;
}

// A grid's cells, a line per row (a cell's own lines parted by " / ").
QStringList GridText(const QString& name, const platform::FlexGrid& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c).split(QRegularExpression("\\r?\\n")).join(" / ");
        rows << name + ": " + cells.join(" | ");
    }
    return rows;
}

// What a final standings box shows, and the race window behind it: the box score's text view and page (the lap by
// lap standings included) without the time they were built, the box's lap chart, and the race window's leader board
// and race status. Each machine's own program folder (in the page's picture paths) is left out.
QStringList ShownStandings(QDialog& standings)
{
    auto& box = static_cast<frmBoxScore&>(standings);
    const QRegularExpression clock("\\d\\d:\\d\\d:\\d\\d");
    QStringList shown;
    for (const QString& line : box.rtbBoxScore->Text().split("\r\n"))
        if (!line.contains(clock))
            shown << "text: " + line;
    QFile page(g_HtmlTempFile);
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << g_HtmlTempFile.toStdString();
    for (const QString& line : QString::fromUtf8(page.readAll()).split(QRegularExpression("\\r?\\n")))
        if (!line.contains(clock))
            shown << "page: " + QString(line).replace(g_AppFolder, "<program folder>/");
    shown << GridText("lap chart", *box.fgLH);
    const frmTrack& track = platform::Form<frmTrack>();
    shown << GridText("leader board", *track.fgLeaderBoard) << GridText("race status", *track.fgLeaderBoardRS);
    return shown;
}

// The program's own car file lists fewer cars than a full field: the others are copies of its cars under names of
// their own, driven by the computer, as a player would add them.
void FillTheField()
{
    const int listed = std::max<int>(g_CarFileCount, 1);
    for (int car = listed + 1; car <= vdata::kMaxCars; ++car) {
        CarRecord record = CarRecord::FromCar((car - 1) % listed + 1);
        record.driver = QString("Driver %1").arg(car);
        record.isComputer = true;
        record.ToCar(car);
    }
    g_CarFileCount = vdata::kMaxCars;
}

// The first line where two lists part, with a few lines of each from there.
std::string FirstDifference(const QStringList& a, const QStringList& b)
{
    qsizetype k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        ++k;
    if (k == a.size() && k == b.size())
        return "the same";
    return QString("line %1 of %2 and %3:\n%4\n  against\n%5")
        .arg(k + 1)
        .arg(a.size())
        .arg(b.size())
        .arg(a.mid(k, 4).join('\n'), b.mid(k, 4).join('\n'))
        .toStdString();
}

class OnlineRace : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};
    frmMain* main = nullptr;

    void SetUp() override
    {
        vdata::ResetGlobals();
        folder.AcceptAgreement();
        // Ashcombe Park's recommended car set-up costs 9 design points, more than the default 6, and in online play
        // the car set-up cannot change it: the players have raised the default points in the settings.
        folder.SetSettingsLine(13, "12");
        main = StartMainWindow();
        ASSERT_NE(main, nullptr);
        main->mnuModeSingleRace_Click();
        frmChatMain::HostSetup() = [] { return true; };
        frmChatMain::JoinSetup() = [] { return true; };
    }

    void TearDown() override
    {
        frmChatMain::HostSetup() = [] { return false; };
        frmChatMain::JoinSetup() = [] { return false; };
        platform::Unload<frmChatMain>();
        platform::Unload<frmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program closed and started again, as a second machine would start it.
    void StartAfresh()
    {
        UnloadTrackWindow();
        platform::Unload<frmChatMain>();
        platform::Unload<frmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vdata::ResetGlobals();
        main = StartMainWindow();
        ASSERT_NE(main, nullptr);
        main->mnuModeSingleRace_Click();
    }

    static bool WaitFor(const std::function<bool()>& condition, int ms)
    {
        return testsupport::WaitWhileMoving(condition, nullptr, nullptr, ms);
    }

    // What either side waits for of its own, with the patience it gives the other side.
    static bool Await(const std::function<bool()>& condition) { return WaitFor(condition, kCopyPatienceMs); }

    // A second copy follows the host's race while it moves on and the host is there; it gives up before the
    // host would give up on it.
    static bool FollowTheHostsRace(frmChatMain& chat, const std::function<bool()>& done)
    {
        const auto hostThere = [&chat] { return chat.ConnectionState(-1) != platform::TcpSocket::sckClosed; };
        return testsupport::WaitWhileMoving(done, RaceMoves, hostThere, kCopyPatienceMs);
    }

    // This machine's person at the race window: a careful speed when one is asked, a step of the move when
    // it is his. True when something was done.
    static bool PlayOnce(std::function<void()> beforeSpeed, std::function<bool()> autoPilot = nullptr)
    {
        if (!IsTrackWindowLoaded())
            return false;
        frmTrack* track = &platform::Form<frmTrack>();
        if (!track->picDashboard->isEnabled() || g_CurrentCar != g_OnlineLocalCar)
            return false;
        if (g_SpeedPhase && !g_MovementPhase && track->frameSpeed->isVisible()) {
            beforeSpeed();
            if (autoPilot && autoPilot()) {
                EXPECT_TRUE(track->cmdAutoPilot->isVisible());
                QTest::mouseClick(track->cmdAutoPilot, Qt::LeftButton);
                return true;
            }
            const QStringList readout = track->lblSpcSpd->text().split('/');
            int cap = 240;
            bool number = false;
            const int limit = readout.value(1).toInt(&number);
            if (number && !readout.value(0).startsWith("25"))
                cap = std::max(40, limit);
            int choice = 0;
            for (int i = 12; i >= 0 && choice == 0; --i) {
                const QColor c = TextOf(track->NewSpeed[i]);
                if (track->NewSpeed[i]->isEnabled() && (c == kGreen || c == kWhite) && 20 * i <= std::min(cap, 120))
                    choice = i;
            }
            QTest::mouseClick(track->NewSpeed[choice], Qt::LeftButton);
            return true;
        }
        if (g_MovementPhase && track->frameSteering->isVisible()) {
            for (QPushButton* b : {track->cmdStraight, track->cmdLeft, track->cmdRight, track->cmdInTurnLeft,
                                   track->cmdInTurnRight, track->cmdEndEarly}) {
                if (b->isEnabled() && b->isVisible()) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
            }
        }
        return false;
    }

    // The network window as the main window opens it, its port set in Port Settings. Host and Connect first
    // show once a connection has been given up, so the player presses Disconnect before them.
    frmChatMain& OpenChatOnPort(int port)
    {
        main->mnuMainOpenChat->trigger();
        frmChatMain& chat = platform::Form<frmChatMain>();
        testsupport::Script().ScriptModal("frmChatPorts", [port](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>();
            box->clear();
            QTest::keyClicks(box, QString::number(port));
            QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        QTest::mouseClick(chat.cmdPorts, Qt::LeftButton);
        EXPECT_EQ(g_ChatPort, port);
        QTest::mouseClick(chat.cmdDisconnect, Qt::LeftButton);
        EXPECT_TRUE(chat.cmdHost->isVisible() && chat.cmdConnect->isVisible());
        return chat;
    }

    // The host's port when this copy was started as a second copy with it in `portVariable`, else 0. The second
    // copy's person is "Child", at his own car.
    static int SecondCopyPort(const char* portVariable)
    {
        g_DriverName[1] = "Child";
        g_CarIsComputer[1] = false;
        return qEnvironmentVariableIntValue(portVariable);
    }

    // The joining person: the network window on the host's port, his car set up and confirmed, joining 127.0.0.1.
    // A test that joins or hosts a race through this fixture (JoinOn, HostRace, HostOneLapRace) gets the long
    // time limit by these names (tests/CMakeLists.txt).
    frmChatMain& JoinOn(int port)
    {
        frmChatMain& chat = OpenChatOnPort(port);
        // The address the window joins has no box of its own on the screen.
        chat.txtIP->setText("127.0.0.1");
        frmChatMain::JoinSetup() = kPlayersJoinSetup;
        ConfirmCarSetup();
        QTest::mouseClick(chat.cmdConnect, Qt::LeftButton);
        return chat;
    }

    // A second copy of this test program, running one of its tests against this machine's port, which it finds in
    // the environment under `portVariable`.
    static testing::AssertionResult StartSecondCopy(SecondCopy& copy, const QString& portVariable, const QString& test)
    {
        QProcessEnvironment env;
        env.insert(portVariable, QString::number(g_ChatPort));
        return copy.Start(test, env);
    }

    // The second copy's person has joined as "Child" and been given car 2.
    static testing::AssertionResult Joined(frmChatMain& chat, SecondCopy& copy)
    {
        return copy.WaitFor([&] { return g_DriverName[2] == "Child" && chat.Members().size() == 2; })
               << chat.StatusText().toStdString();
    }

    // Once the second copy's person has closed his final standings and said so, the host leaves and the copy ends.
    static QString LeaveAfterHisStandings(frmChatMain& chat, SecondCopy& copy)
    {
        EXPECT_TRUE(copy.WaitFor([&] { return chat.DialogText().contains("Child: Good race"); }))
            << chat.DialogText().toStdString();
        QTest::mouseClick(chat.cmdDisconnect, Qt::LeftButton);
        return OutputOnceEnded(copy);
    }

    // What a second copy printed, once it has ended with its test passed.
    static QString OutputOnceEnded(SecondCopy& copy)
    {
        EXPECT_TRUE(copy.Passed());
        return copy.Output();
    }

    // The second copy's person says he has seen the end; the host leaves, and his race window and car number go.
    static void SayGoodRaceAndSeeTheHostLeave(frmChatMain& chat)
    {
        Say(chat, "Good race", true);
        EXPECT_TRUE(Await([] { return !IsTrackWindowLoaded(); }));
        EXPECT_EQ(chat.lblOnlineCCNumber->text(), "Not Entered");
    }

    // The hosting person's network window on a free port, the race to come seeded and shown without pauses.
    frmChatMain& OpenHostsChat(unsigned seed)
    {
        g_DriverName[1] = "Hostess";
        g_CarMoveDelay = 0;
        platform::Randomize(seed);
        return OpenChatOnPort(onlinetest::FreeHostPort());
    }

    // A line typed into the chat and sent, by the button or by Enter.
    static void Say(frmChatMain& chat, const QString& text, bool byEnter)
    {
        QTest::keyClicks(chat.txtMessage, text);
        if (byEnter)
            QTest::keyClick(chat.txtMessage, Qt::Key_Return);
        else
            QTest::mouseClick(chat.cmdSend, Qt::LeftButton);
    }

    // Host presses Host: a new race over one lap of `cars` cars, with the track chosen (or, with an empty name, the
    // one chosen last), then the host's car, each confirmed with OK.
    static void HostOneLapRace(frmChatMain& chat, const QString& cars, const QString& track = "Ashcombe Park.trk")
    {
        HostRace(chat, cars, "1", track);
    }

    // The same over `laps` laps.
    static void HostRace(frmChatMain& chat, const QString& cars, const QString& laps,
                         const QString& track = "Ashcombe Park.trk")
    {
        frmChatMain::HostSetup() = kPlayersHostSetup;
        testsupport::Script().ScriptModal("frmSingleRaceModeSelect", [](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        testsupport::Script().ScriptModal("frmRaceSetup", [cars, laps, track](QDialog& d) {
            auto& setup = static_cast<frmRaceSetup&>(d);
            Pick(setup.cmbCarsRacing, cars);
            Pick(setup.cmbTotalLaps, laps);
            Pick(setup.cmbQualifying, "Start Speed");
            if (setup.chkWeatherEnabled->isChecked())
                QTest::mouseClick(setup.chkWeatherEnabled, Qt::LeftButton);
            if (!track.isEmpty()) {
                testsupport::Script().ScriptModal("frmTrackLoad", [track](QDialog& c) { ChooseTrack(c, track); });
                QTest::mouseClick(setup.cmdRSLoadTrack, Qt::LeftButton);
            }
            QTest::mouseClick(setup.cmdOK, Qt::LeftButton);
        });
        ConfirmCarSetup();
        QTest::mouseClick(chat.cmdHost, Qt::LeftButton);
    }

    // The host's person runs the race from START to the flag, leaving every speed and move to Auto Pilot;
    // `eachSpeed` runs at each of his speed choices, `eachLook` each time the race is looked at, and he acts only
    // when it says so. A failure if the race stands still, or if `copy`, a second copy that takes part, has gone
    // first.
    static testing::AssertionResult StartAndRunToTheFlag(const std::function<void()>& eachSpeed = [] {},
                                                         SecondCopy* copy = nullptr,
                                                         const std::function<bool()>& eachLook = [] { return true; })
    {
        testsupport::Script().ScriptModal("frmQualifyingStartSpeed", [](QDialog& d) {
            d.findChild<QPushButton*>("Command1")->click();
        });
        frmTrack& track = platform::Form<frmTrack>();
        EXPECT_TRUE(track.picStartRace->isVisible());
        const auto qualified = [] { return testsupport::Script().modalsShown.count("frmQualifyingStartSpeed"); };
        const auto before = qualified();
        QTest::mouseClick(track.cmdStartRaceButton, Qt::LeftButton);
        // A new race is qualified before it runs.
        if (qualified() != before + 1)
            return testing::AssertionFailure() << "START opened no qualifying";
        const auto over = [&] {
            if (eachLook())
                PlayOnce(eachSpeed, [] { return true; });
            return g_RaceOver;
        };
        if (copy)
            return copy->WaitFor(over, RaceMoves) << "the race stopped at " << RaceMoves().toStdString();
        if (testsupport::WaitWhileMoving(over, RaceMoves, nullptr, kCopyPatienceMs))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the race stood still at " << RaceMoves().toStdString();
    }

    // The person of JoinedPlayerBehindTheWinner, a second copy with his dice seeded as the host's are, has joined the
    // host's race at car 2; the host's final standings, once shown, go to `hosts`.
    static testing::AssertionResult JoinSeededPlayer(frmChatMain& chat, SecondCopy& child, unsigned seed,
                                                     QStringList& hosts)
    {
        QProcessEnvironment env;
        env.insert("VT_ONLINE_GAP_PORT", QString::number(g_ChatPort));
        env.insert("VT_ONLINE_GAP_SEED", QString::number(seed));
        if (const auto started = child.Start("OnlineRace.JoinedPlayerBehindTheWinner", env); !started)
            return started;
        if (const auto joined = Joined(chat, child); !joined)
            return joined;
        g_CarIsComputer[1] = g_CarIsComputer[2] = false;
        testsupport::Script().ScriptModal("frmFinalStandings", [&hosts](QDialog& d) {
            hosts = ShownStandings(d);
            static_cast<frmBoxScore&>(d).cmdOK->click();
        });
        return testing::AssertionSuccess();
    }

    static void CloseStandingsWhenShown()
    {
        testsupport::Script().ScriptModal("frmFinalStandings", [](QDialog& d) {
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == "OK")
                    b->click();
        });
    }
};

}  // namespace

// The joining player: plays car 2 to the end and prints what it held at each speed choice.
TEST_F(OnlineRace, JoinedPlayer)
{
    const int port = SecondCopyPort("VT_ONLINE_RACE_PORT");
    if (port == 0)
        GTEST_SKIP() << "run by OnlineRace.ThreeCarsInTwoProcesses";
    CloseStandingsWhenShown();
    frmChatMain& chat = JoinOn(port);
    int steps = 0, speeds = 0;
    bool heardInTheRace = false;
    const bool over = FollowTheHostsRace(chat, [&] {
        const auto atSpeed = [&] {
            printf("STATE %s\n", qPrintable(RaceState().replace('\n', ' ')));
            fflush(stdout);
            // A word back in the middle of the race, while the cars' data share the line.
            if (++speeds == 3)
                Say(chat, "Thanks, you too", true);
            // The race is the host's to start: this side never offers it.
            EXPECT_TRUE(platform::Form<frmTrack>().picStartRace->isHidden());
            EXPECT_EQ(platform::Form<frmTrack>().txtRacePosition->text(), PlaceText(PlaceOf(2)));
        };
        // The computer takes this player's second and third speed and move.
        if (PlayOnce(atSpeed, [&] { return speeds == 2 || speeds == 3; }))
            ++steps;
        heardInTheRace = heardInTheRace || (!g_RaceOver && chat.DialogText().contains("HOST: Hostess: Good luck"));
        return g_RaceOver;
    });
    EXPECT_TRUE(over) << RaceMoves().toStdString();
    EXPECT_EQ(g_OnlineLocalCar, 2);
    // The computer car was never driven here: it reached the flag in the host's snapshots only.
    EXPECT_TRUE(g_CarIsComputer[3]);
    EXPECT_TRUE(heardInTheRace) << chat.DialogText().toStdString();
    EXPECT_TRUE(chat.DialogText().contains("Child: Thanks, you too"));
    EXPECT_EQ(chat.txtMessage->text(), "");
    ExpectRaceEndView(2);
    ShootRaceWindow("online race over, joined player");
    // The host leaves once both have seen the end: the race window here goes with it.
    SayGoodRaceAndSeeTheHostLeave(chat);
    EXPECT_EQ(chat.ConnectionState(-1), platform::TcpSocket::sckClosed);
    // The next join starts from this player's own car, not the host's car that raced as car 1 here.
    QString offered;
    frmChatMain::JoinSetup() = [&] {
        offered = g_DriverName[1];
        return false;
    };
    chat.cmdConnect_Click();
    EXPECT_EQ(offered, "Child");
    printf("MOVES %d\n", steps);
    fflush(stdout);
}

TEST_F(OnlineRace, ThreeCarsInTwoProcesses)
{
    frmChatMain& chat = OpenHostsChat(4242);
    HostOneLapRace(chat, "3");
    ASSERT_TRUE(g_OnlineHost);
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_EQ(g_CarCount, 3);
    EXPECT_EQ(g_RaceLaps, 1);
    EXPECT_FALSE(g_WeatherOn);

    SecondCopy child;
    ASSERT_TRUE(StartSecondCopy(child, "VT_ONLINE_RACE_PORT", "OnlineRace.JoinedPlayer"));
    ASSERT_TRUE(Joined(chat, child));
    g_CarIsComputer[1] = g_CarIsComputer[2] = false;
    g_CarIsComputer[3] = true;
    // While the host's final standings are open, the joined player has the race's last snapshot: he sees the end
    // and says so, and the host reads it under the open box.
    bool heardUnderTheStandings = false;
    testsupport::Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        heardUnderTheStandings = child.WaitFor([&] { return chat.DialogText().contains("Child: Good race"); });
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    });
    testsupport::Script().ScriptModal("frmQualifyingStartSpeed", [](QDialog& d) {
        d.findChild<QPushButton*>("Command1")->click();
    });
    QTest::mouseClick(platform::Form<frmTrack>().cmdStartRaceButton, Qt::LeftButton);

    QStringList states;
    int waitedForTheClient = 0;
    bool heardInTheRace = false;
    const testing::AssertionResult over = child.WaitFor(
        [&] {
            bool clientPending = false;
            const bool acted = PlayOnce(
                [&] {
                    states << RaceState().replace('\n', ' ');
                    clientPending = !g_CarSpeedReceived[2];
                    if (states.size() == 2)
                        Say(chat, "Good luck", false);
                    // The position box names the host's own place, wherever the walk through the order stands.
                    EXPECT_EQ(platform::Form<frmTrack>().txtRacePosition->text(), PlaceText(PlaceOf(1)));
                },
                // The host's person leaves the whole lap to the computer.
                [] { return true; });
            if (acted && clientPending) {
                // The host's own speed is in, the client's is not: the movement phase waits for it.
                ++waitedForTheClient;
                EXPECT_FALSE(g_MovementPhase);
                EXPECT_EQ(chat.AwaitedCar(), 0);
            }
            const bool heard = !g_RaceOver && chat.DialogText().contains("Child: Thanks, you too");
            if (heard && !heardInTheRace)
                testsupport::TourShot("online race with chat");
            heardInTheRace = heardInTheRace || heard;
            return g_RaceOver;
        },
        RaceMoves);
    ASSERT_TRUE(over);
    ExpectRaceEndView(1);
    ShootRaceWindow("online race over, host");
    // The client sees the race through to its end and says so; then the host leaves.
    EXPECT_TRUE(child.WaitFor([&] { return chat.DialogText().contains("Child: Good race"); }))
        << chat.DialogText().toStdString();
    EXPECT_TRUE(heardUnderTheStandings);
    // The chat went both ways while the race ran (Disconnect empties the dialog).
    EXPECT_TRUE(chat.DialogText().contains("HOST: Hostess: Good luck"));
    EXPECT_TRUE(heardInTheRace) << chat.DialogText().toStdString();
    chat.cmdDisconnect_Click();
    const QString out = OutputOnceEnded(child);
    const QStringList childStates = Printed(out, "STATE ");
    const int childMoves = Printed(out, "MOVES ").value(0).toInt();
    EXPECT_GT(states.size(), 3);
    // Every cycle both held the same race; once the host's car is past the flag only the client still chooses.
    ASSERT_GE(childStates.size(), states.size());
    EXPECT_EQ(childStates.mid(0, states.size()).join("\n").toStdString(), states.join("\n").toStdString());
    EXPECT_GT(waitedForTheClient, 0);
    EXPECT_GT(childMoves, states.size());  // a speed and at least one step of its own each cycle
    ExpectEveryCarDone();
}

// A race of 40 cars over three laps, the host's person at car 1 and the computer at the others, taken in from its
// start by a machine that joined without a car. The host's lines, as they came over the wire, are then given to a
// joining player's network window on a fresh start of the program: his final standings (order, points, gaps, fast
// laps, the lap by lap standings) and the boards behind them are the host's, line by line. The seeded race has what
// a joined copy has got wrong before: a car out of the race, finishers level on race time, figures that part only
// past their fifteenth digit, and laps completed after the last turn's snapshot that carried them.
TEST_F(OnlineRace, AJoinedPlayersFinalStandingsAreTheHostsInAFortyCarRace)
{
    frmChatMain& chat = OpenHostsChat(2);
    FillTheField();
    HostRace(chat, "40", "3");
    ASSERT_EQ(g_CarCount, 40);
    g_CarIsComputer[1] = false;
    onlinetest::RawPeer watcher(g_ChatPort);
    ASSERT_TRUE(Await([&] { return chat.ConnectionState(1) == platform::TcpSocket::sckConnected; }));
    QStringList hosts;
    testsupport::Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        hosts = ShownStandings(d);
        static_cast<frmBoxScore&>(d).cmdOK->click();
    });
    ASSERT_TRUE(StartAndRunToTheFlag());
    // The host's standings are shown, and its last lines have gone out while its queue empties.
    ASSERT_TRUE(testsupport::WaitWhileMoving(
        [&] { return !hosts.isEmpty() && chat.QueueLength() == 0 && watcher.got.endsWith("[ENDTIP]\r\n"); },
        [&] { return QString("%1 %2").arg(chat.QueueLength()).arg(watcher.got.size()); }, nullptr,
        kCopyPatienceMs));
    ExpectEveryCarDone();
    // What the race must hold to show the faults above; another seed if the game's rules come to change it.
    EXPECT_GT(g_CarsOut, 0);
    int level = 0;
    for (int place = 2; place <= g_FinishOrderCount; ++place)
        level += g_CarMoves[g_FinishOrder[place]] == g_CarMoves[g_FinishOrder[place - 1]];
    EXPECT_GT(level, 0);

    StartAfresh();
    QTcpServer host;
    ASSERT_TRUE(host.listen(QHostAddress::LocalHost, quint16(onlinetest::FreeHostPort())));
    QObject::connect(&host, &QTcpServer::newConnection, [&] { host.nextPendingConnection()->write(watcher.got); });
    QStringList joined;
    testsupport::Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        joined = ShownStandings(d);
        static_cast<frmBoxScore&>(d).cmdOK->click();
    });
    g_DriverName[1] = "Child";
    JoinOn(host.serverPort());
    ASSERT_TRUE(testsupport::WaitWhileMoving([&] { return !joined.isEmpty(); }, RaceMoves, nullptr, kCopyPatienceMs));
    EXPECT_EQ(g_CarCount, 40);
    EXPECT_TRUE(joined == hosts) << FirstDifference(hosts, joined);
}

// The joining person of FortyCarsInTwoProcesses: leaves every speed and move of car 2 to the computer, and prints
// what his final standings show once the race is over.
TEST_F(OnlineRace, JoinedFortyCarPlayer)
{
    const int port = SecondCopyPort("VT_ONLINE_FORTY_PORT");
    if (port == 0)
        GTEST_SKIP() << "run by OnlineRace.FortyCarsInTwoProcesses";
    QStringList shown;
    testsupport::Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        shown = ShownStandings(d);
        testsupport::TourShot("final standings of a 40-car online race, joined player", &d);
        static_cast<frmBoxScore&>(d).cmdOK->click();
    });
    frmChatMain& chat = JoinOn(port);
    EXPECT_TRUE(FollowTheHostsRace(chat, [&] {
        PlayOnce([] {}, [] { return true; });
        return !shown.isEmpty();
    })) << RaceMoves().toStdString();
    EXPECT_EQ(g_OnlineLocalCar, 2);
    for (const QString& line : shown)
        printf("SHOWN %s\n", qPrintable(line));
    fflush(stdout);
    SayGoodRaceAndSeeTheHostLeave(chat);
}

// Two people in a race of 40 cars, the host's person at car 1 and the joined one (a second process) at car 2, the
// computer at the others, run to the flag: the joined player's final standings and boards are the host's.
TEST_F(OnlineRace, FortyCarsInTwoProcesses)
{
    frmChatMain& chat = OpenHostsChat(2718);
    FillTheField();
    HostRace(chat, "40", "3");
    ASSERT_EQ(g_CarCount, 40);
    SecondCopy child;
    ASSERT_TRUE(StartSecondCopy(child, "VT_ONLINE_FORTY_PORT", "OnlineRace.JoinedFortyCarPlayer"));
    ASSERT_TRUE(Joined(chat, child));
    g_CarIsComputer[1] = g_CarIsComputer[2] = false;
    QStringList hosts;
    testsupport::Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        hosts = ShownStandings(d);
        testsupport::TourShot("final standings of a 40-car online race, host", &d);
        static_cast<frmBoxScore&>(d).cmdOK->click();
    });
    ASSERT_TRUE(StartAndRunToTheFlag([] {}, &child));
    ExpectEveryCarDone();
    const QStringList joined = Printed(LeaveAfterHisStandings(chat, child), "SHOWN ");
    ASSERT_FALSE(hosts.isEmpty());
    EXPECT_TRUE(joined == hosts) << FirstDifference(hosts, joined);
}

// A player joins a one-car race (his car outside the field) and leaves in the middle of it. The host finishes the
// race, presses Disconnect and hosts again, OK in both set-ups: the new race opens as after a fresh start, with
// START offered and the last race's standings gone, and runs to the flag with the leaver's car given back to the
// computer.
TEST_F(OnlineRace, HostingAgainAfterARaceWithALeaver)
{
    frmChatMain& chat = OpenHostsChat(77);
    CloseStandingsWhenShown();
    HostOneLapRace(chat, "1");
    ASSERT_TRUE(IsTrackWindowLoaded());
    g_CarIsComputer[1] = false;
    const QString carTwo = g_DriverName[2];

    g_DriverName[9] = "Leaver";
    g_CarIsComputer[9] = false;
    QTcpSocket leaver;
    leaver.connectToHost(QHostAddress::LocalHost, quint16(g_ChatPort));
    ASSERT_TRUE(leaver.waitForConnected(3000));
    leaver.write("[Joined]Leaver\r\n[CRS]" + online::CarSetupValues(9).join(',').toLatin1() + "\r\n");
    ASSERT_TRUE(WaitFor([] { return g_DriverName[2] == "Leaver"; }, 10000));
    int speeds = 0;
    ASSERT_TRUE(StartAndRunToTheFlag([&] {
        if (++speeds == 2)
            leaver.disconnectFromHost();
    }));
    ASSERT_GE(speeds, 2);
    ASSERT_TRUE(WaitFor([&] { return chat.Members().size() == 1; }, 10000));
    const QPointer<frmTrack> finished = &platform::Form<frmTrack>();

    ASSERT_TRUE(WaitFor([] { return testsupport::Script().AllUsed(); }, 10000));  // the standings, shown and closed
    QTest::mouseClick(chat.cmdDisconnect, Qt::LeftButton);
    CloseStandingsWhenShown();
    HostOneLapRace(chat, "2", QString());
    ASSERT_TRUE(IsTrackWindowLoaded());
    frmTrack& track = platform::Form<frmTrack>();
    EXPECT_NE(&track, finished.data());
    EXPECT_FALSE(g_RaceOver);
    EXPECT_EQ(g_FinishOrderCount, 0);
    EXPECT_TRUE(main->mnuRaceStartRace->isEnabled());
    EXPECT_EQ(g_DriverName[2], carTwo);
    EXPECT_TRUE(g_CarIsComputer[2]);
    ShootRaceWindow("online race hosted again after a finished race");
    ASSERT_TRUE(StartAndRunToTheFlag());
    ExpectEveryCarDone();
    EXPECT_EQ(g_DriverName[2], carTwo);
    EXPECT_TRUE(WaitFor([] { return testsupport::Script().AllUsed(); }, 10000));
}

// The joining person of HostingAgainAfterAJoinedPlayerDroveToTheFlag and APlayerWhoJoinsDuringTheRaceOnlyWatches:
// drives car 2 himself, every speed and every step, to the flag, then prints the Starting Grid of his final standings
// and checks that their OK leaves his car as he set it up.
TEST_F(OnlineRace, JoinedDriver)
{
    const int port = SecondCopyPort("VT_ONLINE_DRIVER_PORT");
    if (port == 0)
        GTEST_SKIP() << "run by OnlineRace.HostingAgainAfterAJoinedPlayerDroveToTheFlag";
    g_CarMoveDelay = 0;
    platform::Randomize(4711);
    QStringList grid;
    QString afterOK;
    testsupport::Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        auto& standings = static_cast<frmBoxScore&>(d);
        grid = StartingGridText(d);
        testsupport::TourShot("online race over, joined player's final standings", &d);
        standings.mnuFormatRTF->trigger();
        // The grid in view, at the top of the text: looked for back from the end, the view scrolls up to it.
        standings.rtbBoxScore->moveCursor(QTextCursor::End);
        standings.rtbBoxScore->find("Starting Grid:", QTextDocument::FindBackward);
        testsupport::TourShot("online race over, joined player's final standings as text", &d);
        QTest::mouseClick(standings.cmdOK, Qt::LeftButton);
        afterOK = SetupOf(2);
    });
    frmChatMain& chat = JoinOn(port);
    // His car as he confirmed it: car 1 here until the host makes it car 2 of the race.
    const QString ownSetup = SetupOf(1);
    int steps = 0;
    ASSERT_TRUE(FollowTheHostsRace(chat, [&] {
        if (PlayOnce([] {}))
            ++steps;
        return g_RaceOver;
    })) << RaceMoves().toStdString();
    EXPECT_EQ(g_OnlineLocalCar, 2);
    EXPECT_GT(steps, 2);
    ASSERT_TRUE(Await([] { return testsupport::Script().AllUsed(); }));
    EXPECT_EQ(afterOK.toStdString(), ownSetup.toStdString());
    for (const QString& line : grid)
        printf("GRID %s\n", qPrintable(line));
    fflush(stdout);
    SayGoodRaceAndSeeTheHostLeave(chat);
    chat.raise();
    chat.activateWindow();
    testsupport::TourShot("joined player's network window once the host has left", &chat);
}

// A joined player drives his car to the flag. Both machines' final standings show the same Starting Grid, and his
// OK leaves his car as he set it up. The host presses Disconnect and hosts again, OK in both set-ups: the new race
// is qualified and runs to the flag, the player's car driven by the computer under his name.
TEST_F(OnlineRace, HostingAgainAfterAJoinedPlayerDroveToTheFlag)
{
    frmChatMain& chat = OpenHostsChat(99);
    HostOneLapRace(chat, "2");
    ASSERT_TRUE(IsTrackWindowLoaded());
    SecondCopy child;
    ASSERT_TRUE(StartSecondCopy(child, "VT_ONLINE_DRIVER_PORT", "OnlineRace.JoinedDriver"));
    ASSERT_TRUE(Joined(chat, child));
    g_CarIsComputer[1] = false;
    QStringList grid;
    testsupport::Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        grid = StartingGridText(d);
        QTest::mouseClick(static_cast<frmBoxScore&>(d).cmdOK, Qt::LeftButton);
    });
    ASSERT_TRUE(StartAndRunToTheFlag([] {}, &child));
    EXPECT_TRUE(g_CarLap[2] > 1 || g_CarOutOfRace[2]);
    ASSERT_TRUE(Await([] { return testsupport::Script().AllUsed(); }));
    const QString out = LeaveAfterHisStandings(chat, child);
    ASSERT_EQ(grid.size(), 4) << grid.join('\n').toStdString();
    EXPECT_EQ(Printed(out, "GRID ").join('\n').toStdString(), grid.join('\n').toStdString());

    CloseStandingsWhenShown();
    HostOneLapRace(chat, "2", QString());
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_TRUE(g_CarIsComputer[2]);
    int speeds = 0;
    ASSERT_TRUE(StartAndRunToTheFlag([&] {
        if (++speeds == 2)
            ShootRaceWindow("online race hosted again after a joined player drove to the flag");
    }));
    ExpectEveryCarDone();
    EXPECT_EQ(g_DriverName[2], "Child");
    EXPECT_TRUE(Await([] { return testsupport::Script().AllUsed(); }));
}

// The joining person of AJoinedCarOutsideTheFieldOnlyWatches: his car 2 is not in the host's one-car race, so he
// watches it to the flag and is never offered a speed.
TEST_F(OnlineRace, JoinedOutsideTheField)
{
    const int port = SecondCopyPort("VT_ONLINE_WATCHER_PORT");
    if (port == 0)
        GTEST_SKIP() << "run by OnlineRace.AJoinedCarOutsideTheFieldOnlyWatches";
    CloseStandingsWhenShown();
    frmChatMain& chat = JoinOn(port);
    WatchersView view;
    ASSERT_TRUE(FollowTheHostsRace(chat, [&] {
        view.Look();
        return g_RaceOver;
    })) << RaceMoves().toStdString();
    EXPECT_EQ(g_OnlineLocalCar, 2);
    EXPECT_GT(view.looks, 0);
    EXPECT_TRUE(view.offered.isEmpty()) << view.offered.toStdString();
    ASSERT_TRUE(Await([] { return testsupport::Script().AllUsed(); }));
    SayGoodRaceAndSeeTheHostLeave(chat);
}

// A player joins a one-car race: his car 2 is outside the field. The race runs to the flag without him, and on his
// machine no speed is ever asked of him.
TEST_F(OnlineRace, AJoinedCarOutsideTheFieldOnlyWatches)
{
    frmChatMain& chat = OpenHostsChat(31);
    CloseStandingsWhenShown();
    HostOneLapRace(chat, "1");
    ASSERT_TRUE(IsTrackWindowLoaded());
    SecondCopy child;
    ASSERT_TRUE(StartSecondCopy(child, "VT_ONLINE_WATCHER_PORT", "OnlineRace.JoinedOutsideTheField"));
    ASSERT_TRUE(Joined(chat, child));
    g_CarIsComputer[1] = false;
    ASSERT_TRUE(StartAndRunToTheFlag([] {}, &child));
    ASSERT_TRUE(Await([] { return testsupport::Script().AllUsed(); }));
    LeaveAfterHisStandings(chat, child);
}

// The joining person of APlayerWhoJoinsDuringTheRaceOnlyWatches: "Watcher" joins a race under way, is given no car,
// and watches the other player's moves to the flag without a place of his own.
TEST_F(OnlineRace, JoinedDuringTheRace)
{
    const int port = SecondCopyPort("VT_ONLINE_LATE_PORT");
    if (port == 0)
        GTEST_SKIP() << "run by OnlineRace.APlayerWhoJoinsDuringTheRaceOnlyWatches";
    g_DriverName[1] = "Watcher";
    CloseStandingsWhenShown();
    frmChatMain& chat = JoinOn(port);
    WatchersView view;
    int othersMoves = 0;
    ASSERT_TRUE(FollowTheHostsRace(chat, [&] {
        view.Look();
        if (IsTrackWindowLoaded() && !g_RaceOver && g_MovementPhase && g_CurrentCar == 2 && othersMoves++ == 0)
            GrabRaceWindowNow("watcher-while-car-2-moves");
        return g_RaceOver;
    })) << RaceMoves().toStdString();
    EXPECT_EQ(g_OnlineLocalCar, 0);
    EXPECT_EQ(chat.lblOnlineCCNumber->text(), "Not Entered");
    EXPECT_GT(othersMoves, 0);
    EXPECT_TRUE(view.offered.isEmpty()) << view.offered.toStdString();
    ASSERT_TRUE(Await([] { return testsupport::Script().AllUsed(); }));
    ShootRaceWindow("online race over, watched by a player who joined during it");
    SayGoodRaceAndSeeTheHostLeave(chat);
}

// A player drives car 2 of a two-car race; once it runs, a third person joins. He gets no car: he watches the race to
// the flag with nothing to choose and no place of his own, whoever moves.
TEST_F(OnlineRace, APlayerWhoJoinsDuringTheRaceOnlyWatches)
{
    frmChatMain& chat = OpenHostsChat(61);
    CloseStandingsWhenShown();
    HostOneLapRace(chat, "2");
    ASSERT_TRUE(IsTrackWindowLoaded());
    SecondCopy driver, watcher;
    ASSERT_TRUE(StartSecondCopy(driver, "VT_ONLINE_DRIVER_PORT", "OnlineRace.JoinedDriver"));
    ASSERT_TRUE(Joined(chat, driver));
    g_CarIsComputer[1] = false;
    bool watching = false;
    int speeds = 0;
    ASSERT_TRUE(StartAndRunToTheFlag(
        [&] {
            if (++speeds > 1)
                return;
            ASSERT_TRUE(StartSecondCopy(watcher, "VT_ONLINE_LATE_PORT", "OnlineRace.JoinedDuringTheRace"));
            watching = watcher.WaitFor([&] { return chat.Members().size() == 3; });
        },
        &driver));
    ASSERT_TRUE(watching);
    EXPECT_EQ(g_DriverName[2], "Child");
    EXPECT_TRUE(g_CarLap[2] > 1 || g_CarOutOfRace[2]);
    ASSERT_TRUE(Await([] { return testsupport::Script().AllUsed(); }));
    // Both have seen the end and say so; then the host leaves.
    EXPECT_TRUE(watcher.WaitFor([&] { return chat.DialogText().contains("Watcher: Good race"); }))
        << chat.DialogText().toStdString();
    LeaveAfterHisStandings(chat, driver);
    EXPECT_TRUE(watcher.Passed());
}

// A joining copy that lacks the host's track says so in a box opened while it takes in the host's turn. While
// the box is open the host sends more (a line of chat, then ten megabytes without a line end) or simply leaves:
// no later line is acted on under the box, the endless line closes the connection at once, nothing is freed
// under the box, and when it is closed the copy has left the race with one box shown.
TEST_F(OnlineRace, BoxOpenedByTheHostsTurnWhileTheHostGoesOn)
{
    // A message box that is modal, as the player's is: its own event loop runs until `closeWhen` holds.
    struct ModalBoxes : testsupport::ScriptedDialogs {
        std::function<void()> whileOpen;
        std::function<bool()> closeWhen;
        QStringList shown;
        int MsgBox(const QString& prompt, int, const QString&) override
        {
            shown << prompt;
            if (whileOpen)
                std::exchange(whileOpen, nullptr)();
            QEventLoop box;
            QTimer poll;
            QElapsedTimer clock;
            clock.start();
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if ((closeWhen && closeWhen()) || clock.elapsed() > 10000)
                    box.quit();
            });
            poll.start(5);
            box.exec();
            return platform::vbOK;
        }
    } boxes;
    platform::SetDialogService(&boxes);
    struct Restore {
        ~Restore() { platform::SetDialogService(&testsupport::Script()); }
    } restore;

    QTcpServer rawHost;
    ASSERT_TRUE(rawHost.listen(QHostAddress::LocalHost, 0));
    // The host's turn names a track this copy does not have.
    g_CarCount = 3;
    g_RaceLaps = 1;
    g_CurrentCar = 1;
    g_TrackFileName = g_AppFolder + "Tracks/Nowhere Ring.trk";
    const QByteArray turn = (online::TurnSnapshotLines().join("\r\n") + "\r\n").toLatin1();
    g_TrackFileName.clear();

    frmChatMain& chat = platform::Form<frmChatMain>();
    chat.txtIP->setText("127.0.0.1");
    g_ChatPort = rawHost.serverPort();
    enum class Then { SendsAnEndlessLine, Leaves };
    for (const Then then : {Then::SendsAnEndlessLine, Then::Leaves}) {
        SCOPED_TRACE(then == Then::Leaves ? "host leaves" : "endless line");
        boxes.shown.clear();
        chat.cmdConnect_Click();
        ASSERT_TRUE(WaitFor([&] { return rawHost.hasPendingConnections(); }, 5000));
        std::unique_ptr<QTcpSocket> peer(rawHost.nextPendingConnection());
        ASSERT_TRUE(WaitFor([&] { return chat.ConnectionState(-1) == platform::TcpSocket::sckConnected; }, 5000));
        boxes.whileOpen = [&] {
            if (then == Then::Leaves) {
                peer->write("[Message]HOST: bye\r\n");
                peer->disconnectFromHost();
                return;
            }
            peer->write("[Message]HOST: while the box is open\r\n");
            peer->write(QByteArray(10 * 1024 * 1024, 'x'));
        };
        bool closedUnderTheBox = false;
        boxes.closeWhen = [&] {
            closedUnderTheBox = chat.ConnectionState(-1) == platform::TcpSocket::sckClosed;
            if (!closedUnderTheBox)
                return false;
            // A moment more, as a player takes to read the box: whatever was freed is freed by now.
            WaitFor([] { return false; }, 100);
            return true;
        };
        peer->write(turn);
        ASSERT_TRUE(WaitFor([&] { return !boxes.shown.isEmpty() && chat.ConnectionState(-1) == platform::TcpSocket::sckClosed; }, 20000));
        WaitFor([] { return false; }, 200);
        EXPECT_TRUE(closedUnderTheBox);
        ASSERT_EQ(boxes.shown.size(), 1) << boxes.shown.join(" | ").toStdString();
        EXPECT_TRUE(boxes.shown[0].contains("Nowhere Ring.trk")) << boxes.shown[0].toStdString();
        EXPECT_FALSE(chat.DialogText().contains("HOST:")) << chat.DialogText().toStdString();
        EXPECT_FALSE(IsTrackWindowLoaded());
        EXPECT_FALSE(g_OnlineGame);
        if (then == Then::SendsAnEndlessLine) {
            EXPECT_TRUE(WaitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 5000));
        }
    }
}

// The online menus and the two testing windows.
TEST_F(OnlineRace, OnlineMenusAndTestingWindows)
{
    // "Online Mode" twice: back where it started.
    const bool before = g_OnlineGame;
    main->mnuOnlineMode->trigger();
    EXPECT_EQ(g_OnlineGame, !before);
    EXPECT_EQ(main->mnuOnlineMode->isChecked(), !before);
    main->mnuOnlineMode->trigger();
    EXPECT_EQ(g_OnlineGame, before);
    EXPECT_EQ(main->mnuOnlineMode->isChecked(), before);
    main->mnuOnlineTestSelectCC->trigger();  // does nothing, and says nothing

    g_DriverName[1] = "Hostess";
    g_DriverName[7] = "Seventh";
    frmOnlineTestCC cc;
    g_OnlineLocalCar = 1;
    cc.Form_Load();
    EXPECT_EQ(cc.Combo1->currentText(), "1");
    cc.Combo1->setCurrentIndex(6);
    EXPECT_EQ(g_OnlineLocalCar, 7);  // at once, before OK
    cc.Combo1->setEditText("forty-one");
    EXPECT_EQ(g_OnlineLocalCar, 7);
    g_OnlineTurnCar = 1;
    frmOnlineWindow window;
    window.Form_Load();
    EXPECT_EQ(window.txtDriverName->text(), "Seventh");
    EXPECT_EQ(window.txtCurrentDriverName->text(), "Hostess");

    // Hosting shows the member commands; the windows fit the screen.
    frmChatMain& chat = platform::Form<frmChatMain>();
    // A free port of its own (after the window has read its settings): other tests host at the same time.
    g_ChatPort = onlinetest::FreeHostPort();
    chat.cmdHost_Click();
    chat.show();
    EXPECT_TRUE(chat.cmdKick->isVisible());
    EXPECT_TRUE(chat.cmdSendTip->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{&chat, &cc, &window}) {
        w->show();
        EXPECT_LE(w->frameGeometry().width(), 1366);
        EXPECT_LE(w->frameGeometry().height(), 768);
    }
    if (!qEnvironmentVariableIsEmpty("VT_SHOT_DIR")) {
        const QString dir = qEnvironmentVariable("VT_SHOT_DIR");
        chat.grab().save(dir + "/frmChatMain-hosting.png");
        cc.grab().save(dir + "/frmOnlineTestCC.png");
        window.grab().save(dir + "/frmOnlineWindow.png");
        main->showMaximized();
        main->mnuOnlineTesting->menu()->popup(main->mapToGlobal(QPoint(400, 20)));
        QTest::qWait(200);
        main->grab().save(dir + "/frmMain-online.png");
        main->mnuOnlineTesting->menu()->grab().save(dir + "/menu-online-testing.png");
        main->mnuOnlineTesting->menu()->hide();
    }
}

// The joined person of AJoinedPlayersGapAtTheFlagIsHisTimeBehindTheWinner and TheLongestRaceEndsAlikeOnBothMachines:
// his dice seeded as the host's are, he leaves every speed and move of car 2 to the computer and prints what his
// final standings show.
TEST_F(OnlineRace, JoinedPlayerBehindTheWinner)
{
    const int port = SecondCopyPort("VT_ONLINE_GAP_PORT");
    if (port == 0)
        GTEST_SKIP() << "run by the two-copy races that start it";
    platform::Randomize(qEnvironmentVariableIntValue("VT_ONLINE_GAP_SEED"));
    QStringList shown;
    testsupport::Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        shown = ShownStandings(d);
        static_cast<frmBoxScore&>(d).cmdOK->click();
    });
    frmChatMain& chat = JoinOn(port);
    // His race window once the winner has left the track: the board lists the finishers above the cars still
    // running, as the host's does.
    bool shot = false;
    const auto afterTheWinner = [&] {
        if (!shot && g_FinishedCars > 0)
            ShootRaceWindow("online race after the winner's flag, joined player");
        shot = shot || g_FinishedCars > 0;
    };
    EXPECT_TRUE(FollowTheHostsRace(chat, [&] {
        PlayOnce(afterTheWinner, [] { return true; });
        return !shown.isEmpty();
    })) << RaceMoves().toStdString();
    for (const QString& line : shown)
        printf("SHOWN %s\n", qPrintable(line));
    fflush(stdout);
    SayGoodRaceAndSeeTheHostLeave(chat);
}

// Two people in a race of twelve cars over two laps, the host's person at car 1 and the joined one (a second process)
// at car 2, the computer at the others. The joined player takes the flag some turns after the winner has left the
// track: his gap at the flag, in the standings' Time column and in the last lap of the lap by lap standings, is his
// race time behind the winner's on both machines, as a computer car's is.
TEST_F(OnlineRace, AJoinedPlayersGapAtTheFlagIsHisTimeBehindTheWinner)
{
    const unsigned seed = 77;
    frmChatMain& chat = OpenHostsChat(seed);
    HostRace(chat, "12", "2");
    ASSERT_EQ(g_CarCount, 12);
    SecondCopy child;
    QStringList hosts;
    ASSERT_TRUE(JoinSeededPlayer(chat, child, seed, hosts));
    // At each of the host's speeds, the cars still to take the flag, and whether a car has left the track as its
    // winner: a car that takes the flag in that cycle has the winner's race time to measure its gap from.
    vdata::PerCar<bool> afterTheWinner{};
    ASSERT_TRUE(StartAndRunToTheFlag(
        [&] {
            for (int car = 1; car <= g_CarCount; ++car)
                if (g_CarLap[car] <= g_RaceLaps)
                    afterTheWinner[car] = g_FinishedCars > 0;
        },
        &child));
    ExpectEveryCarDone();
    const int winner = g_FinishOrder[1];
    ASSERT_TRUE(afterTheWinner[2]) << "the joined player took the flag in the winner's cycle";
    for (int car = 1; car <= g_CarCount; ++car) {
        if (afterTheWinner[car]) {
            EXPECT_EQ(g_LapInterval[g_RaceLaps][car], (g_CarMoves[car] - g_CarMoves[winner]) * 4.5) << car;
        }
    }
    const QStringList joined = Printed(LeaveAfterHisStandings(chat, child), "SHOWN ");
    // What both show of it: his Time in the final standings, and his interval in the last lap's.
    const QString gap = QRegularExpression::escape(GapText((g_CarMoves[2] - g_CarMoves[winner]) * 4.5));
    ASSERT_NE(gap, "0\\.00");
    EXPECT_EQ(hosts.filter(QRegularExpression("^text: Child +\\t[\\d.]+ MPH \\t" + gap + "\\s")).size(), 1);
    EXPECT_EQ(hosts.filter(QRegularExpression("^text: Child .*\\t" + gap + " sec\\.$")).size(), 1);
    EXPECT_TRUE(joined == hosts) << FirstDifference(hosts, joined);
    // Every car completed every lap: each lap's row of the lap by lap standings lists all twelve, none of them blank
    // (the joined copy shows the same rows, above).
    for (int lap = 1; lap <= g_RaceLaps; ++lap) {
        const auto& row = g_LapOrder[lap];
        std::vector<int> listed(row.begin() + 1, row.begin() + 1 + g_CarCount);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) << "lap " << lap;
    }
    EXPECT_EQ(hosts.filter(QRegularExpression("/ +0\\.00 MPH")).size(), 0) << hosts.filter("0.00 MPH").join("\n").toStdString();
}

// Two people in a race over the most laps the set-up offers, the host's person at car 1 and the joined one (a second
// process) at car 2, the computer at car 3. Once every car is over the line the race is taken to its last two laps:
// each car on the lap it was on and 98 more, the lap history of the laps passed over left empty. The cars take the
// flag, each machine's race ends, and both show the same final standings.
TEST_F(OnlineRace, TheLongestRaceEndsAlikeOnBothMachines)
{
    const unsigned seed = 5;
    frmChatMain& chat = OpenHostsChat(seed);
    HostRace(chat, "3", QString::number(vdata::kMaxLaps));
    ASSERT_EQ(g_RaceLaps, vdata::kMaxLaps);
    SecondCopy child;
    QStringList hosts;
    ASSERT_TRUE(JoinSeededPlayer(chat, child, seed, hosts));
    // Once every car is over the line the laps move on, in a speed phase in which the joined player's speed block,
    // which brings his car's state, is in: the host's person waits for it before he chooses. The snapshots the joined
    // player then moves from carry the new laps.
    bool nearTheEnd = false;
    const auto onToTheLastLaps = [&] {
        if (nearTheEnd || !g_SpeedPhase || g_MovementPhase)
            return true;
        for (int car = 1; car <= g_CarCount; ++car)
            if (g_CarLap[car] < 1)
                return true;
        if (!g_CarSpeedReceived[2])
            return false;
        for (int car = 1; car <= g_CarCount; ++car)
            g_CarLap[car] = int16_t(g_CarLap[car] + vdata::kMaxLaps - 2);
        nearTheEnd = true;
        return true;
    };
    ASSERT_TRUE(StartAndRunToTheFlag([] {}, &child, onToTheLastLaps));
    ASSERT_TRUE(nearTheEnd);
    ExpectEveryCarDone();
    EXPECT_EQ(g_FinishOrderCount, 3);
    // Every car completed the last lap: its row lists all three.
    const auto& last = g_LapOrder[vdata::kMaxLaps];
    std::vector<int> listed(last.begin() + 1, last.begin() + 4);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<int>{1, 2, 3}));
    const QStringList joined = Printed(LeaveAfterHisStandings(chat, child), "SHOWN ");
    ASSERT_FALSE(hosts.isEmpty());
    EXPECT_TRUE(joined == hosts) << FirstDifference(hosts, joined);
}
