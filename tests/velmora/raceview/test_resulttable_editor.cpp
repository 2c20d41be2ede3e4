// The result-table editor's range lists and its load command.
#include <QComboBox>
#include <QStyleOptionViewItem>
#include <QLabel>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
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

    // Every range list stands on its row's highest roll, so it opens there.
    static void ExpectListsOnTheirRows(const frmResultTableSetup& d, const char* when)
    {
        for (int row = 0; row < kResultRowCount; ++row) {
            const QComboBox* combo = d.highCombo[row];
            if (!combo)
                continue;
            const QString value = QString::number(g_ResultRow[row][2]);
            EXPECT_EQ(combo->currentText(), value) << when << ", " << combo->objectName().toStdString();
            EXPECT_EQ(combo->currentIndex(), combo->findText(value))
                << when << ", " << combo->objectName().toStdString() << " offers " << value.toStdString();
            EXPECT_NE(combo->currentIndex(), -1) << when << ", " << combo->objectName().toStdString();
        }
    }

    testsupport::TempProgramFolder m_folder;
    ResultRows m_default{};
};

}  // namespace

// Each list opens on the value in force, written as large as the dialog's other words: when the dialog opens,
// after a choice that refills the lists, and after a file was loaded.
TEST_F(ResultTableSetupTest, EachRangeListOpensOnTheValueInForce)
{
    g_ResultRowChanceSafe[2] = 6;
    g_ResultRowChanceSpin[1] = 7;
    g_ResultRowSpinEngineAccel[2] = 4;
    g_ResultRowSpinBrake[1] = 5;
    frmResultTableSetup& d = platform::Form<frmResultTableSetup>();
    ExpectListsOnTheirRows(d, "opened");
    QComboBox* che1 = d.findChild<QComboBox*>("cmbCHE1");
    ASSERT_NE(che1, nullptr);
    EXPECT_EQ(che1->currentText(), "6");

    // A list opens as a window of its own, and a desktop may give lists a smaller font of their own.
    QFont small = d.font();
    small.setPointSizeF(small.pointSizeF() * 0.6);
    for (const QComboBox* combo : d.findChildren<QComboBox*>()) {
        // Each row holds a line of the window's words, with room to spare above and below and to the sides.
        QStyleOptionViewItem listOption;
        listOption.font = small;
        listOption.fontMetrics = QFontMetrics(small);
        const QModelIndex widest = combo->model()->index(combo->count() - 1, 0);
        const QSize row = combo->itemDelegate()->sizeHint(listOption, widest);
        EXPECT_GE(row.width(), d.fontMetrics().horizontalAdvance(widest.data().toString()) + 4)
            << combo->objectName().toStdString();
        EXPECT_GE(row.height(), d.fontMetrics().height() + 6) << combo->objectName().toStdString();
    }

    d.Combo_Click(6, 4);
    ExpectListsOnTheirRows(d, "after a choice");

    const QString other = m_folder.File("Other.rst");
    g_FilePath = other;
    g_ResultRowWeatherRain[2] = 3;
    g_ResultRowWeatherCloudy[1] = 4;
    SaveResultTableFile();
    g_ResultRow = m_default;
    Script().AnswerFileDialog(other);
    d.mnuFileLoadResultsTable_Click();
    ExpectListsOnTheirRows(d, "after a load");
    platform::Unload<frmResultTableSetup>();
}

// Pictures of the lists opened, for a person to look at (the tour: VT_TOUR_DIR and a real display).
TEST_F(ResultTableSetupTest, RangeListsOpenedForTheTour)
{
    if (!testsupport::TourActive())
        GTEST_SKIP() << "no tour";
    g_ResultRowChanceSafe[2] = 6;
    g_ResultRowChanceSpin[1] = 7;
    Script().ScriptModal("frmResultTableSetup", [](QDialog& dialog) {
        dialog.show();
        for (const char* name : {"cmbCHE1", "cmbWE2", "cmbSDE2"}) {
            auto* combo = dialog.findChild<QComboBox*>(name);
            ASSERT_NE(combo, nullptr);
            combo->showPopup();
            testsupport::TourShot(QString("result table setup: %1 opened").arg(name));
            combo->hidePopup();
        }
        dialog.findChild<QPushButton*>("cmdCancel")->click();
    });
    ShowResultTableSetup();
}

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
        EXPECT_EQ(d.findChild<QComboBox*>("cmbCHE1")->currentText(), QString::number(m_default[6][2]));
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
