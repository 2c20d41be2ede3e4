#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/stat.h>

#include "ReportsFixture.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "support/NotAFile.h"
#include "support/ScriptedDialogs.h"
#include "velmora/reports/RaceInfoPage.h"
#include "velmora/seasondisplay/SeasonReport.h"

namespace {

// A writable folder on another file system than `beside`'s, where a file cannot be put by renaming it; empty when
// this machine has none.
QString FolderOnAnotherFileSystem(const QString& beside)
{
    struct stat here {};
    if (::stat(QFile::encodeName(beside).constData(), &here) != 0)
        return {};
    for (const char* candidate : {"/dev/shm", "/run/shm", "/var/tmp", "/tmp", "/run"}) {
        struct stat there {};
        if (::stat(candidate, &there) == 0 && S_ISDIR(there.st_mode) && there.st_dev != here.st_dev &&
            QFileInfo(candidate).isWritable())
            return candidate;
    }
    return {};
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// A report saved as a page, as rich text or as the logo onto a FIFO, a device or a link to either is refused at once,
// told as any failed report save is, and leaves the thing as it was.
TEST_F(ReportsTest, ReportSavesOntoAFifoOrADeviceAreRefusedAtOnceAndLeaveThem)
{
    ReportPage page;
    ASSERT_TRUE(page.Open());
    page.Head("Race Results");
    ASSERT_TRUE(page.Close());
    platform::RichTextBox box;
    box.SetSelText("Box score\r\n");
    const testsupport::NotFiles things("Race.html");
    for (const auto& thing : things.All()) {
        SCOPED_TRACE(thing.what);
        bool pageSaved = true, rtfSaved = true, logoSaved = true;
        testsupport::FinishesPromptly(
            [&] {
                testsupport::Script().AnswerMsgBox(platform::vbOK, ReportSaveFailedMessage(thing.path));
                pageSaved = SaveReportPageAs(thing.path);
                testsupport::Script().AnswerMsgBox(platform::vbOK, ReportSaveFailedMessage(thing.path));
                rtfSaved = SaveReportRtfAs(box, thing.path);
                logoSaved = WriteReportLogo(thing.path);
            },
            {things.Fifo()});
        EXPECT_FALSE(pageSaved);
        EXPECT_FALSE(rtfSaved);
        EXPECT_FALSE(logoSaved);
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(thing));
    }
}

// The page every report is built in, put in the program folder by hand as a FIFO, a device or a link to either: a
// report is refused at once and told, a Save As of the page refuses to copy from it, and it is left as it was.
TEST_F(ReportsTest, APageFileThatIsNotAFileIsRefusedAtOnce)
{
    const testsupport::NotFiles things("TempHTML.html");
    const QString target = m_folder.File("Reports/Race.html");
    for (const auto& made : things.All()) {
        SCOPED_TRACE(made.what);
        const testsupport::NotAFile thing = things.Put(made, g_AppFolder + "TempHTML.html");
        bool built = true, copied = true;
        testsupport::FinishesPromptly(
            [&] {
                testsupport::Script().AnswerMsgBox(platform::vbOK, ReportSaveFailedMessage(thing.path));
                built = BuildRaceInfoPage();
                testsupport::Script().AnswerMsgBox(platform::vbOK, ReportSaveFailedMessage(target));
                copied = SaveReportPageAs(target);
            },
            {things.Fifo(), thing.path});
        EXPECT_FALSE(built);
        EXPECT_FALSE(copied);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(thing));
    }
}

// The season report's Save puts the page where the player chose as every report save does: on the program folder's
// file system and onto another one as well, and never onto what is not a regular file (a FIFO, a device, a folder,
// a link to a FIFO or a device), which is refused at once, told, and left as it was. A saved page no longer lies in
// the program folder; a refused one stays there.
TEST_F(ReportsTest, SeasonReportSaveWorksAcrossFileSystemsAndRefusesWhatIsNotAFile)
{
    const auto build = [] {
        ReportPage page;
        EXPECT_TRUE(page.Open());
        page.Head("Season Standings");
        EXPECT_TRUE(page.Close());
        return Bytes(g_HtmlTempFile);
    };
    QStringList targets{m_folder.Write("Reports/Season.html", "old")};
    std::optional<QTemporaryDir> elsewhere;
    const QString other = FolderOnAnotherFileSystem(m_folder.Path());
    if (other.isEmpty()) {
        std::cout << "[   NOTE   ] no writable folder on another file system than " << m_folder.Path().toStdString()
                  << ": the save across file systems is not tried here\n";
    } else {
        elsewhere.emplace(other + "/velmora-XXXXXX");
        ASSERT_TRUE(elsewhere->isValid()) << other.toStdString();
        const QString target = elsewhere->filePath("Season.html");
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        targets << target;
    }
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const QByteArray page = build();
        ASSERT_FALSE(page.isEmpty());
        EXPECT_TRUE(MoveReportPageTo(target));
        EXPECT_TRUE(Bytes(target) == page) << "the saved file is not the page";
        EXPECT_FALSE(QFileInfo::exists(g_HtmlTempFile)) << "the saved page stays in the program folder";
    }

    struct Refused {
        std::string what;
        QString path;
        std::function<bool()> unchanged;
    };
    const testsupport::NotFiles things("Season.html");
    std::vector<Refused> refused;
    for (const auto& thing : things.All())
        refused.push_back({thing.what, thing.path, [thing] { return testsupport::NotFiles::Unchanged(thing); }});
    const auto kind = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
    };
    QTemporaryDir odd;
    ASSERT_TRUE(odd.isValid());
    const QString folder = odd.filePath("Season folder.html");
    ASSERT_TRUE(QDir().mkdir(folder));
    refused.push_back({"a folder", folder, [&] { return kind(folder) == S_IFDIR && QDir(folder).isEmpty(); }});
    const QString device = odd.filePath("Season device.html");
    if (testsupport::MakeNullDevice(device))
        refused.push_back({"a device", device, [&] { return kind(device) == S_IFCHR; }});
    else
        std::cout << "[   NOTE   ] no device node may be made here: the save onto a device node itself is "
                     "not tried\n";
    for (const Refused& thing : refused) {
        SCOPED_TRACE(thing.what);
        const QByteArray page = build();
        bool saved = true;
        testsupport::FinishesPromptly(
            [&] {
                testsupport::Script().AnswerMsgBox(platform::vbOK, ReportSaveFailedMessage(thing.path));
                saved = MoveReportPageTo(thing.path);
            },
            {things.Fifo()});
        EXPECT_FALSE(saved);
        EXPECT_TRUE(thing.unchanged());
        EXPECT_TRUE(Bytes(g_HtmlTempFile) == page) << "the page was not kept";
    }
}

// The page file is looked at when a report begins and again when the page is put in place. Made a FIFO, a device or a
// link to either before the report begins, the report is refused at its start; made one while the page is written,
// the page is not put in its place. Either way the player is told and the thing is left as it was.
TEST_F(ReportsTest, APageFileThatIsNotAFileIsRefusedWhenThePageBeginsAndWhenItIsPutInPlace)
{
    const testsupport::NotFiles things("TempHTML.html");
    const QString path = g_AppFolder + "TempHTML.html";
    for (const bool whileWritten : {false, true})
        for (const auto& made : things.All()) {
            SCOPED_TRACE(std::string(made.what) + (whileWritten ? ", made while the page is written" : ", there before"));
            QFile::remove(path);
            testsupport::NotAFile thing = whileWritten ? made : things.Put(made, path);
            bool opened = !whileWritten, closed = true;
            testsupport::FinishesPromptly(
                [&] {
                    ReportPage page;
                    testsupport::Script().AnswerMsgBox(platform::vbOK, ReportSaveFailedMessage(path));
                    opened = page.Open();
                    page.Head("Race Results");
                    if (whileWritten)
                        thing = things.Put(made, path);
                    closed = page.Close();
                },
                {things.Fifo(), path});
            EXPECT_EQ(opened, whileWritten);
            EXPECT_FALSE(closed);
            EXPECT_TRUE(testsupport::NotFiles::Unchanged(thing));
        }
}
