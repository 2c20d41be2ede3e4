// The network window keeps its port and tutorial choice in "parlox.ini" when it closes: a choice that could not be
// kept is told to the player, as every other save is, and the old file stays.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>

#include "OnlineFixture.h"
#include "support/LongItems.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallDisk.h"
#include "velmora/data/Globals.h"
#include "velmora/online/OnlineGlobals.h"

using namespace onlinetest;
using testsupport::FileBytes;
using testsupport::Script;
using testsupport::SmallDisk;

namespace {

// Opens and closes the window in the program folder `folder`, the tutorial switched off meanwhile.
void OpenAndClose(const QString& folder)
{
    g_AppFolder = folder;
    frmChatMain w;
    w.Form_Load();
    w.chkTutorial->click();
    w.Form_Unload();
}

}  // namespace

TEST_F(OnlineTest, ChatSettingsThatCannotBeSavedAreTold)
{
    // Opens and closes the window in `folder`, and gives the number of messages it showed: each must say the
    // settings file could not be saved.
    const auto shown = [](const QString& folder) {
        const size_t before = Script().messages.size();
        OpenAndClose(folder);
        for (size_t i = before; i < Script().messages.size(); ++i) {
            EXPECT_EQ(Script().messages[i].prompt, "File  ' " + folder + "parlox.ini '  could not be saved.  ");
            EXPECT_EQ(Script().messages[i].title, "Velmora 2007");
        }
        return Script().messages.size() - before;
    };
    const auto sameBytes = [](const QString& path, const QByteArray& before) {
        const QByteArray now = FileBytes(path);
        EXPECT_TRUE(now == before) << before.size() << " bytes became " << now.size();
    };

    // Written by hand on Windows: 30,000 letters "’" (byte 0x92) take three bytes each once written as UTF-8, a file
    // larger than the window reads. The write is refused, the file and the port in it kept; the player is told once
    // for the two settings.
    const QByteArray handMade = "[Velmora 2007]\r\nPort=7000\r\nTutorial=1\r\n;" + QByteArray(30000, '\x92') + "\r\n";
    const QString path = m_folder->Write("parlox.ini", handMade);
    Script().AnswerMsgBox(platform::vbOK);
    EXPECT_EQ(shown(m_folder->Path()), 1u);
    sameBytes(path, handMade);
    frmChatMain again;
    again.Form_Load();
    EXPECT_EQ(g_ChatPort, 7000);
    EXPECT_TRUE(again.chkTutorial->isChecked());

    // A program folder that is not there.
    Script().AnswerMsgBox(platform::vbOK);
    EXPECT_EQ(shown(m_folder->File("No Such Folder/")), 1u);

    SmallDisk full;
    if (full.Mounted()) {
        EXPECT_EQ(shown(full.Path()), 0u);
        ASSERT_EQ(FileBytes(full.Path() + "parlox.ini"), "[Velmora 2007]\r\nPort=600\r\nTutorial=0\r\n");
        // A comment the player added that no longer fits once the disk is full.
        QFile f(full.Path() + "parlox.ini");
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("; " + QByteArray(4000, 'c') + "\r\n");
        f.close();
        const QByteArray before = FileBytes(full.Path() + "parlox.ini");
        full.Fill();
        Script().AnswerMsgBox(platform::vbOK);
        EXPECT_EQ(shown(full.Path()), 1u);
        sameBytes(full.Path() + "parlox.ini", before);
    }

    SmallDisk readOnly;
    if (readOnly.Mounted()) {
        EXPECT_EQ(shown(readOnly.Path()), 0u);
        const QByteArray before = FileBytes(readOnly.Path() + "parlox.ini");
        ASSERT_TRUE(readOnly.MakeReadOnly());
        Script().AnswerMsgBox(platform::vbOK);
        EXPECT_EQ(shown(readOnly.Path()), 1u);
        sameBytes(readOnly.Path() + "parlox.ini", before);
    }
    if (!full.Mounted())
        GTEST_SKIP() << "cannot mount a small disk here (not root): the full and read-only disks were not tried";
}
