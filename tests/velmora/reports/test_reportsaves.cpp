#include <gtest/gtest.h>

#include <QFileInfo>

#include "ReportsFixture.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "support/NotAFile.h"
#include "support/ScriptedDialogs.h"
#include "velmora/reports/RaceInfoPage.h"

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
