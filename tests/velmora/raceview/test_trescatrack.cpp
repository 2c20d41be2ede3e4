// A track written by the track builder, raced here as a player would: copied into the program folder's tracks,
// chosen with Load Track, and run as a computer race to the flag. The track builder's tests start this one in a
// process of its own with the track's path in VT_TRESCA_TRACK.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/Twips.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/raceview/frmTrackLoad.h"

using testsupport::Script;

TEST(TrescaTrack, RacesToTheFlag)
{
    const QString designed = qEnvironmentVariable("VT_TRESCA_TRACK");
    if (designed.isEmpty())
        GTEST_SKIP() << "run by the track builder's road test";
    const QFileInfo trk(designed);
    const QString picture = trk.path() + "/" + trk.completeBaseName() + ".gif";

    vdata::ResetGlobals();
    testsupport::TempProgramFolder folder(true);
    folder.AcceptAgreement();
    // The player copies the track and its picture into the game's tracks.
    ASSERT_TRUE(QFile::copy(designed, folder.File("Tracks/" + trk.fileName())));
    ASSERT_TRUE(QFile::copy(picture, folder.File("Tracks/" + QFileInfo(picture).fileName())));

    frmMain* main = StartMainWindow();
    ASSERT_NE(main, nullptr);
    main->mnuModeSingleRace_Click();
    g_CarCount = 3;
    g_RaceLaps = 1;
    g_CarMoveDelay = 0;
    g_WeatherOn = false;
    g_QualifyingMethod = "Start Speed";
    for (int car = 1; car <= 3; ++car)
        g_CarIsComputer[car] = true;
    platform::Randomize(4242);

    QString description;
    Script().ScriptModal("frmTrackLoad", [&](QDialog& d) {
        auto& chooser = static_cast<frmTrackLoad&>(d);
        chooser.Form_Activate();  // as it opens
        const auto found = chooser.File1->findItems(trk.fileName(), Qt::MatchFixedString);
        ASSERT_EQ(found.size(), 1) << "the chooser does not list " << trk.fileName().toStdString();
        QListWidgetItem* item = found.first();
        chooser.File1->scrollToItem(item);
        QTest::mouseClick(chooser.File1->viewport(), Qt::LeftButton, {},
                          chooser.File1->visualItemRect(item).center());
        description = chooser.rtbTrackInfo->toPlainText();
        ASSERT_TRUE(chooser.cmdOK->isVisibleTo(&chooser));
        QTest::mouseClick(chooser.cmdOK, Qt::LeftButton);
    });
    main->mnuTrackLoadTrackNew->trigger();
    ASSERT_TRUE(IsTrackWindowLoaded()) << description.toStdString();
    EXPECT_TRUE(description.startsWith(" Harrier Oval (HARRIE)\nHarrowby\nCornwall\n")) << description.toStdString();
    EXPECT_EQ(g_TrackName, "Harrier Oval");

    frmTrack& track = platform::Form<frmTrack>();
    testsupport::TourShot("race window on the designed track");
    // The builder's road lies where it was drawn on its canvas: the window opens on the grid all the same.
    const int lane = g_SpaceNull[1][g_TrackSpaces] ? 2 : 1;
    const QPoint grid(platform::TwipsToPixels(g_SpaceX[lane][g_TrackSpaces]),
                      platform::TwipsToPixels(g_SpaceY[lane][g_TrackSpaces]));
    EXPECT_TRUE(track.Picture1->rect().contains(track.Picture2->mapTo(track.Picture1, grid)));
    Script().ScriptModal("frmQualifyingStartSpeed", [](QDialog& d) {
        d.findChild<QPushButton*>("Command1")->click();
    });
    QTest::mouseClick(track.cmdStartRaceButton, Qt::LeftButton);
    ASSERT_TRUE(track.cmdFinishRace->isVisible());
    int finished = -1;
    Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        finished = g_FinishedCars;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    });
    QTest::mouseClick(track.cmdFinishRace, Qt::LeftButton);
    EXPECT_EQ(finished, 3);
    EXPECT_FALSE(platform::IsLoaded<frmTrack>());
    platform::Unload<frmMain>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
