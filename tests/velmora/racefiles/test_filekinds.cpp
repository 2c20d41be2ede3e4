// Velmora's writers and its rotation of turn and undo files, given a FIFO or a device where a file should be:
// each is refused at once, the thing left as it was and the player told, as the readers refuse it.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <functional>

#include "RaceFilesFixture.h"
#include "platform/Dialogs.h"
#include "support/NotAFile.h"
#include "support/ScriptedDialogs.h"
#include "support/Unprivileged.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/racefiles/modUndoFile.h"
#include "velmora/tables/ResultTableFile.h"

using racefilestest::RaceFilesTest;
using testsupport::Script;

TEST_F(RaceFilesTest, SavesOntoAFifoOrADeviceAreRefusedAtOnceAndLeaveThem)
{
    StartRace(4, 2, 1);
    const struct {
        const char* what;
        std::function<bool(const QString&)> save;
    } saves[] = {
        {"the car file", [](const QString& path) { return SaveCarFile(path); }},
        {"the race file", [](const QString& path) { return SaveRaceInProgress(path); }},
        {"the result table", [](const QString& path) {
             g_FilePath = path;
             g_LoadError = false;
             SaveResultTableFile();
             return !g_LoadError;
         }},
    };
    for (const auto& save : saves) {
        const testsupport::NotFiles things("saved.dat");
        for (const auto& thing : things.All()) {
            SCOPED_TRACE(std::string(save.what) + " onto " + thing.what);
            Script().AnswerMsgBox(platform::vbOK, "saved.dat '  could not be saved.");
            bool saved = true;
            testsupport::FinishesPromptly([&] { saved = save.save(thing.path); }, {things.Fifo()});
            EXPECT_FALSE(saved);
            EXPECT_TRUE(testsupport::NotFiles::Unchanged(thing));
        }
    }
}

// The older of two turn or undo files is moved aside only when it is a regular file: anything else stays, and
// nothing is written in its place.
TEST_F(RaceFilesTest, OnlyARegularFileIsRotated)
{
    const testsupport::NotFiles things("A.rip");
    for (const auto& thing : things.All()) {
        SCOPED_TRACE(thing.what);
        bool rotated = true, may = true;
        testsupport::FinishesPromptly([&] { may = RotateFiles(thing.path, File("B.rip"), rotated); }, {things.Fifo()});
        EXPECT_FALSE(may);
        EXPECT_FALSE(rotated);
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(thing));
    }
    QFile a(File("A.rip"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.close();
    bool rotated = false;
    EXPECT_TRUE(RotateFiles(File("A.rip"), File("B.rip"), rotated));
    EXPECT_TRUE(rotated);
    EXPECT_TRUE(QFileInfo::exists(File("B.rip")));
    EXPECT_TRUE(RotateFiles(File("A.rip"), File("B.rip"), rotated));
    EXPECT_FALSE(rotated);
}

// A file at the older name that the player may not write stays, as no save replaces one: the newer file is written
// again in place. Root may write any file, so the case is run as a user who may not.
TEST_F(RaceFilesTest, AReadOnlyFileAtTheOlderNameStays)
{
    testsupport::AsUnprivilegedUser([](const QString& folder) {
        const QString a = folder + "/UFA.rip", b = folder + "/UFB.rip";
        {
            QFile f(a);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("newer");
            QFile g(b);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write("kept");
        }
        ASSERT_TRUE(QFile::setPermissions(b, QFileDevice::ReadOwner));
        ASSERT_FALSE(QFileInfo(b).isWritable()) << "this user may write a read-only file";
        bool rotated = true;
        EXPECT_TRUE(RotateFiles(a, b, rotated));
        EXPECT_FALSE(rotated);
        EXPECT_EQ(Read(b), "kept");
        EXPECT_EQ(Read(a), "newer");
    });
}

// What stands at the older file's name and is not a regular file is not replaced: the newer file stays under its own
// name and is written again in place, undo is not offered from the older name, and the thing is left as it was.
TEST_F(RaceFilesTest, WhatIsNotAFileAtTheOlderNameStaysAndTheNewerIsWrittenInPlace)
{
    StartRace(10, 5, 3);
    SaveUndoFile();
    ASSERT_EQ(RaceTurnLoop(1), TurnLoopResult::CycleLimit);
    SaveUndoFile();
    ASSERT_TRUE(UndoAvailable());
    const QString blockA = File("Online Files/OnlineA3.tip"), blockB = File("Online Files/OnlineB3.tip");
    const testsupport::NotFiles things("B.rip");
    for (const auto& made : things.All()) {
        SCOPED_TRACE(made.what);
        const testsupport::NotAFile atUndoB = things.Put(made, File("UFB.rip"));
        const testsupport::NotAFile atBlockB = things.Put(made, blockB);
        const QByteArray before = Read(File("UFA.rip"));
        ASSERT_EQ(RaceTurnLoop(1), TurnLoopResult::CycleLimit);
        bool rotated = true, may = false, written = false, offered = true;
        QByteArray after;
        testsupport::FinishesPromptly(
            [&] {
                SaveUndoFile();
                offered = UndoAvailable();
                after = Read(File("UFA.rip"));
                written = online::WriteBlockFile(online::BlockFile::Turn, 3, {"first"}) &&
                          online::WriteBlockFile(online::BlockFile::Turn, 3, {"second"});
                may = RotateFiles(File("UFA.rip"), File("UFB.rip"), rotated);
            },
            {things.Fifo()});
        EXPECT_FALSE(offered);
        EXPECT_FALSE(after.isEmpty());
        EXPECT_TRUE(after != before) << "UFA.rip was not written again";
        EXPECT_EQ(Lines(File("UFA.rip")).size(), 564 + static_cast<int>(g_Highlights.size()));
        EXPECT_TRUE(may);
        EXPECT_FALSE(rotated);
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(atUndoB));
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(atBlockB));
        EXPECT_TRUE(written);
        EXPECT_EQ(Lines(blockA), QStringList{"\"second\""});
    }
}
