/*
 * Drives whole-program road tests through the main window. It starts the program with no move
 * delay and a fixed seed, scripts answers to the track choice and to modal dialogs, and clicks
 * whichever turn button is showing until the race ends or a stop test holds. It also gives text
 * summaries of the cars and of a folder's files for comparison. Road resets the globals before
 * each test and unloads the main window after it, whether or not the test closed the program.
 */
#include "RoadFixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "platform/Forms.h"
#include "platform/Random.h"
#include "support/ScriptedDialogs.h"
#include "support/velmora/ScriptedRaces.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmTrack.h"

using testsupport::Script;

frmMain* RoadSteps::StartProgram()
{
    main = StartMainWindow();
    // The delay is the player's to set, never below 10 ms in the settings; the roads do not wait for it.
    g_CarMoveDelay = 0;
    // Start-up seeds the dice from the clock; a road is played with the same dice every time.
    platform::Randomize(2027);
    return main;
}

void RoadSteps::CloseProgram()
{
    platform::Unload<frmMain>();
    // Deferred deletes are run so the unloaded windows are gone before the globals they read are
    // reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    vdata::ResetGlobals();
    main = nullptr;
}

void RoadSteps::ChooseTrackWhenAsked(const QString& trackFile)
{
    testsupport::ScriptTrackChoice(trackFile);
}

void RoadSteps::ClickButton(QDialog& dialog, const QString& caption)
{
    // Only the first visible button with exactly this caption is clicked; finding none is a test
    // failure rather than a crash.
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == caption && b->isVisibleTo(&dialog)) {
            b->click();
            return;
        }
    }
    ADD_FAILURE() << dialog.objectName().toStdString() << " has no button " << caption.toStdString();
}

void RoadSteps::CloseReportWhenShown(const QString& dialogName)
{
    Script().ScriptModal(dialogName, [](QDialog& d) { ClickButton(d, "OK"); });
}

frmTrack& RoadSteps::Track() { return platform::Form<frmTrack>(); }

void RoadSteps::Drive(const std::function<bool()>& stop)
{
    int guard = 0;
    // Loops while the track window stays loaded, capped at 5000 clicks. Without a stop test, Next
    // Turn is never clicked, so the race is left to Finish Race, the pit's continue button and the
    // autopilot.
    while (IsTrackWindowLoaded() && ++guard < 5000) {
        if (stop && stop())
            return;
        // The window may be a new one after a resume or an undo.
        frmTrack& t = Track();
        if (t.cmdNextTurn->isVisible() && stop)
            QTest::mouseClick(t.cmdNextTurn, Qt::LeftButton);
        else if (t.cmdFinishRace->isVisible())
            QTest::mouseClick(t.cmdFinishRace, Qt::LeftButton);
        else if (t.picInPit->isVisible())
            QTest::mouseClick(t.cmdPitContinue, Qt::LeftButton);
        else if (t.cmdAutoPilot->isVisible() && g_SpeedPhase)
            QTest::mouseClick(t.cmdAutoPilot, Qt::LeftButton);
        else {
            ADD_FAILURE() << "the person's car waits with no way on";
            return;
        }
    }
    ASSERT_LT(guard, 5000) << "the race never ended";
}

QString RoadSteps::RaceState()
{
    QString s;
    // Builds one "car:lane/space/lap/wears " group per car from 1 to g_CarCount, so two runs can
    // be compared as plain strings.
    for (int car = 1; car <= g_CarCount; ++car)
        s += QString("%1:%2/%3/%4/%5 ").arg(car).arg(g_CarLane[car]).arg(g_CarSpace[car]).arg(g_CarLap[car])
                 .arg(g_CarWearsLeft[car]);
    return s;
}

void Road::SetUp() { vdata::ResetGlobals(); }

void Road::TearDown()
{
    platform::Unload<frmMain>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::map<std::string, std::string> Road::FolderImage() const
{
    std::map<std::string, std::string> image;
    QDirIterator it(folder.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Keys are paths relative to the folder, and values are the size plus the modification
        // time in ms. Comparing two images shows which files were added, removed or rewritten.
        image[info.filePath().mid(folder.Path().size()).toStdString()] =
            QString("%1 bytes, %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()).toStdString();
    }
    return image;
}
