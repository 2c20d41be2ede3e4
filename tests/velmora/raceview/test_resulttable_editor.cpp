// The result-table editor's load command.
#include <QPushButton>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/RaceTableDialogs.h"
#include "velmora/raceview/frmResultTableSetup.h"
#include "velmora/tables/ResultTableFile.h"

using testsupport::Script;

namespace {

class ResultTableSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        g_AppFolder = m_folder.Path();
        g_FilePath = m_folder.File("Default.rst");
        LoadResultTableFile();
        ASSERT_FALSE(g_LoadError);
        m_default = g_ResultRow;
    }

    testsupport::TempProgramFolder m_folder;
    ResultRows m_default{};
};

}  // namespace

// A damaged file chosen through the load command is refused with the usual message, and the shipped default
// tables are put in force as before; a good file says nothing.
TEST_F(ResultTableSetupTest, ARefusedFileIsToldAndTheDefaultTakesItsPlace)
{
    const QString broken = m_folder.Write("Broken.rst", "\"ResultTable\",2\r\n\"ResultTable\",2,9\r\n");
    g_ResultRowChanceSafe[2] = 6;
    g_ResultRowChanceSpin[1] = 7;
    Script().ScriptModal("frmResultTableSetup", [&](QDialog& dialog) {
        auto& d = static_cast<frmResultTableSetup&>(dialog);
        Script().AnswerFileDialog(broken);
        Script().AnswerMsgBox(platform::vbOK, "File  ' " + broken + " '  is missing or corrupt.  ");
        dialog.show();  // behind the message, for the tour
        d.mnuFileLoadResultsTable_Click();
        EXPECT_EQ(g_ResultRow, m_default);
        EXPECT_FALSE(g_LoadError);

        // A file that reads well is loaded without a word.
        g_ResultRowChanceSafe[2] = 5;
        g_ResultRowChanceSpin[1] = 6;
        g_FilePath = m_folder.File("Good.rst");
        SaveResultTableFile();
        g_ResultRow = m_default;
        Script().AnswerFileDialog(g_FilePath);
        d.mnuFileLoadResultsTable_Click();
        EXPECT_EQ(g_ResultRowChanceSafe[2], 5);
        d.findChild<QPushButton*>("cmdOK")->click();
    });
    ShowResultTableSetup();
    ASSERT_EQ(Script().messages.size(), 1u);
    EXPECT_EQ(Script().messages[0].title, "Velmora 2007");
}
