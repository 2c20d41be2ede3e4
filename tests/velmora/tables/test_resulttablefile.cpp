#include <gtest/gtest.h>

#include <QFile>

#include "platform/SeqFile.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/tables/ResultTableFile.h"

using testsupport::Script;
using testsupport::TempProgramFolder;

namespace {

// The shipped default tables.
const ResultRows kDefault = {{{2, 2, 10}, {0, 11, 12},
                              {2, 2, 11}, {0, 12, 12},
                              {2, 2, 9}, {0, 10, 12},
                              {2, 2, 10}, {0, 11, 11}, {0, 12, 12},
                              {2, 2, 10}, {0, 11, 11}, {0, 12, 12},
                              {1, 1, 3}, {0, 4, 4}, {0, 5, 5}, {0, 6, 6},
                              {2, 2, 5}, {0, 6, 8}, {0, 9, 12}}};

// A valid file that differs from the default everywhere it can.
QByteArray OtherFile()
{
    return "\"ResultTable\",1\r\n\"ResultTable\",2,5\r\n\"ResultTable\",6,12\r\n"
           "\"ResultTable\",3\r\n\"ResultTable\",2,6\r\n\"ResultTable\",7,12\r\n"
           "\"ResultTable\",2\r\n\"ResultTable\",1,1\r\n\"ResultTable\",2,12\r\n"
           "\"ResultTable\",2\r\n\"ResultTable\",2,6\r\n\"ResultTable\",7,10\r\n\"ResultTable\",11,12\r\n"
           "\"ResultTable\",2\r\n\"ResultTable\",2,7\r\n\"ResultTable\",8,10\r\n\"ResultTable\",11,12\r\n"
           "\"ResultTable\",2\r\n\"ResultTable\",0,0\r\n\"ResultTable\",1,2\r\n\"ResultTable\",3,4\r\n"
           "\"ResultTable\",5,6\r\n"
           "\"ResultTable\",1\r\n\"ResultTable\",2,3\r\n\"ResultTable\",4,4\r\n\"ResultTable\",5,12\r\n";
}

class ResultTableFileTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    void SetUp() override
    {
        vdata::ResetGlobals();
        g_AppFolder = folder.Path();
    }
    void Load(const QString& path)
    {
        g_FilePath = path;
        LoadResultTableFile();
    }
};

}  // namespace

TEST_F(ResultTableFileTest, TheShippedDefaultLoadsAndEachTableCoversItsRolls)
{
    Load(folder.File("Default.rst"));
    EXPECT_FALSE(g_LoadError);
    EXPECT_EQ(g_ResultRow, kDefault);
    // Every table's rows run on from one another over all of its rolls.
    const int firsts[] = {0, 2, 4, 6, 9, 12, 16, 19};
    for (int t = 0; t < 7; ++t) {
        const int lowest = t == 5 ? 1 : 2;
        const int highest = t == 5 ? 6 : 12;
        EXPECT_EQ(g_ResultRow[firsts[t]][1], lowest);
        for (int r = firsts[t] + 1; r < firsts[t + 1]; ++r)
            EXPECT_EQ(g_ResultRow[r][1], g_ResultRow[r - 1][2] + 1) << r;
        EXPECT_EQ(g_ResultRow[firsts[t + 1] - 1][2], highest) << t;
    }
}

TEST_F(ResultTableFileTest, SaveThenLoadRoundTripsAndStoresSwitchedOffRows)
{
    Load(folder.Write("Other.rst", OtherFile()));
    ASSERT_FALSE(g_LoadError);
    EXPECT_EQ(g_ResultRowAccelSafe[0], 3);
    ResultRows loaded = g_ResultRow;

    // A switched-off first row is stored with its lowest roll equal to its highest, and kept so in memory.
    g_ResultRowBrakesSafe[1] = 2;       // 2..1: switched off
    g_ResultRowSpinNoDamage[1] = 1;     // 1..0: switched off
    g_FilePath = folder.File("Saved.rst");
    SaveResultTableFile();
    EXPECT_FALSE(g_LoadError);
    EXPECT_EQ(g_ResultRowBrakesSafe[1], 1);
    EXPECT_EQ(g_ResultRowSpinNoDamage[1], 0);
    EXPECT_EQ(folder.Read("Saved.rst"), OtherFile());

    // Element 0 of a row that is not a table's first is not part of the file.
    g_ResultRow = kDefault;
    g_ResultRowChanceSpin[0] = 9;
    Load(folder.File("Saved.rst"));
    loaded[7][0] = 9;
    EXPECT_EQ(g_ResultRow, loaded);
    EXPECT_EQ(g_FilePath, folder.File("Saved.rst"));
}

TEST_F(ResultTableFileTest, AFileThatIsShortLongOrOutOfRangeFallsBackToTheDefault)
{
    const QList<QByteArray> lines = OtherFile().split('\n');  // 26 lines and a last empty piece
    auto without = [&](int index) {
        QList<QByteArray> l = lines;
        l.removeAt(index);
        return l.join('\n');
    };
    auto replaced = [&](int index, const QByteArray& line) {
        QList<QByteArray> l = lines;
        l[index] = line + "\r";
        return l.join('\n');
    };
    const QByteArray bad[] = {
        without(25),                                        // 25 lines
        OtherFile() + "\"ResultTable\",2,3\r\n",            // 27 lines
        replaced(0, "\"ResultTable\",0"),                   // no dice
        replaced(3, "\"ResultTable\",4"),                   // four dice
        replaced(1, "\"ResultTable\",2,13"),                // beyond 12
        replaced(11, "\"ResultTable\",1,10"),               // 1 only in a switched-off first row
        replaced(19, "\"ResultTable\",1,7"),                // spin damage beyond 6
        replaced(18, "\"ResultTable\",0,2"),                // spin damage 0 only when switched off
        replaced(23, "\"ResultTable\",1,1"),                // the weather has no switch
        replaced(4, "\"ResultTable\",2,6,7"),               // an extra item
        replaced(4, "\"ResultTable\",2,6,"),                // an extra, empty item
        replaced(0, "\"ResultTable\",2,1"),                 // an extra item on a dice line
        replaced(5, "\"ResultTable\",7"),                   // a missing item
        replaced(5, "\"ResultTable\",seven,12"),            // not a number
    };
    for (const QByteArray& content : bad) {
        g_ResultRow = {};
        Load(folder.Write("Bad.rst", content));
        EXPECT_EQ(g_ResultRow, kDefault) << content.toStdString();
        EXPECT_EQ(g_FilePath, folder.File("Default.rst"));
        EXPECT_FALSE(g_LoadError);
    }
    EXPECT_TRUE(Script().messages.empty());

    // Labels are not compared, and blank lines after the last are harmless.
    QByteArray relabelled = OtherFile();
    relabelled.replace("ResultTable", "Anything");
    Load(folder.Write("Relabelled.rst", relabelled + "\r\n\r\n"));
    EXPECT_EQ(g_FilePath, folder.File("Relabelled.rst"));
    EXPECT_EQ(g_ResultRow[0][0], 1);
}

TEST_F(ResultTableFileTest, ItemsAreReadInOrderWhateverTheLineBreaks)
{
    // The same 71 items written by another program: all on one line, or one item a line with LF ends.
    QByteArray oneLine = OtherFile();
    oneLine.replace("\r\n", ",");
    oneLine.chop(1);
    QByteArray itemPerLine = OtherFile();
    itemPerLine.replace("\r\n", "\n");
    itemPerLine.replace(",", "\n");
    for (const QByteArray& content : {oneLine, itemPerLine}) {
        g_ResultRow = {};
        Load(folder.Write("Other.rst", content));
        EXPECT_EQ(g_FilePath, folder.File("Other.rst")) << content.toStdString();
        EXPECT_EQ(g_ResultRow[0], (ResultRow{1, 2, 5}));
        EXPECT_EQ(g_ResultRow[18], (ResultRow{0, 5, 12}));
        EXPECT_FALSE(g_LoadError);
    }
}

TEST_F(ResultTableFileTest, WhenTheDefaultFailsTooTheRowsStayAndTheFailureIsReported)
{
    QFile::remove(folder.File("Default.rst"));
    g_ResultRow = kDefault;
    folder.Write("Half.rst", OtherFile().left(200));
    Script().AnswerMsgBox(platform::vbOK, "File  ' " + folder.File("Default.rst") + " '  is missing or corrupt.");
    Load(folder.File("Half.rst"));
    EXPECT_TRUE(g_LoadError);
    EXPECT_EQ(g_ResultRow, kDefault);
    EXPECT_EQ(Script().messages.size(), 1u);

    // A damaged default is reported just the same.
    folder.Write("Default.rst", OtherFile().left(300));
    Script().AnswerMsgBox(platform::vbOK, "Default.rst");
    Load(folder.File("Default.rst"));
    EXPECT_TRUE(g_LoadError);
    EXPECT_EQ(g_ResultRow, kDefault);

    // A good load clears the flag.
    Load(folder.Write("Other.rst", OtherFile()));
    EXPECT_FALSE(g_LoadError);
}

// A file the player chose himself is refused aloud before the default takes its place; when the default fails
// too, both are told and the rows stay.
TEST_F(ResultTableFileTest, AChosenFileThatIsRefusedIsToldAndTheDefaultTakesItsPlace)
{
    const QString half = folder.Write("Half.rst", OtherFile().left(200));
    g_ResultRow = {};
    g_FilePath = half;
    Script().AnswerMsgBox(platform::vbOK, "File  ' " + half + " '  is missing or corrupt.");
    LoadResultTableFile(RefusedTableFile::Reported);
    EXPECT_EQ(g_ResultRow, kDefault);
    EXPECT_EQ(g_FilePath, folder.File("Default.rst"));
    EXPECT_FALSE(g_LoadError);

    QFile::remove(folder.File("Default.rst"));
    g_FilePath = half;
    Script().AnswerMsgBox(platform::vbOK, "Half.rst");
    Script().AnswerMsgBox(platform::vbOK, "Default.rst");
    LoadResultTableFile(RefusedTableFile::Reported);
    EXPECT_EQ(g_ResultRow, kDefault);
    EXPECT_TRUE(g_LoadError);
    EXPECT_EQ(Script().messages.size(), 3u);
}

TEST_F(ResultTableFileTest, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    g_ResultRow = kDefault;
    g_FilePath = folder.File("NoSuchFolder/Tables.rst");
    Script().AnswerMsgBox(platform::vbOK, "Tables.rst '  could not be saved.");
    SaveResultTableFile();
    EXPECT_TRUE(g_LoadError);
    EXPECT_FALSE(QFile::exists(g_FilePath));

    // The section alone, for the race files: written and read back item by item.
    {
        g_FilePath = folder.File("Section.txt");
        platform::SeqWriter out(g_FilePath);
        WriteResultTableSection(out);
        out.Close();
    }
    platform::SeqReader in(folder.File("Section.txt"), kMaxResultTableSectionBytes);
    EXPECT_EQ(ReadResultTableSection(in), kDefault);
    EXPECT_TRUE(in.Eof());
}
