/*
 * Tests reading and writing piece plotting (.tpi) files through LoadPieceFile and WritePieceFile
 * on a PiecePlot record. Shipped pieces must round-trip byte for byte, and short files leave
 * everything after their end reset. The tests also fix how null spaces and apex groups are laid
 * out, and show that damaged or missing files throw FileError while leaving the record as it was.
 * The last test shows that a record's row capacity, set by kPlotPieceRows or kPlotTrackRows,
 * limits both reading and writing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/FileError.h"
#include "support/ProgramFolder.h"
#include "tresca/plotter/modPiecePlot.h"

using namespace tresca;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Open and write results are not checked; the path is returned either way.
QString WriteText(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// A 2-lane, 2-row piece with one apex group.
const QByteArray kSmall = "2,2,0,2,2\r\n10,20\r\n130,20\r\n2,2,2\r\n"
                          "40,10,1,120,#FALSE#,1,6\r\n70,10,3,120,#FALSE#,1,6\r\n"
                          "40,30,0,0,#TRUE#,0,0\r\n70,30,0,140,#FALSE#,2,6\r\n"
                          "1\r\n1,2\r\n1,1\r\n1,2\r\n";

}  // namespace

TEST(PiecePlotFile, GeneratedPiecesReadAndWriteBackByteForByte)
{
    testsupport::TempProgramFolder folder(true);
    QTemporaryDir out;
    for (const QString name : {"C180_3_1_R", "LT_23_4_L", "SF_2_7_R", "S_S3_3_6_L"}) {
        const QString path = folder.File("Track Pieces/" + name + ".tpi");
        ASSERT_TRUE(QFile::exists(path)) << qPrintable(path);
        PiecePlot plot(kPlotPieceRows);
        LoadPieceFile(path, plot);
        WritePieceFile(out.filePath("copy.tpi"), plot);
        EXPECT_EQ(ReadAll(out.filePath("copy.tpi")), ReadAll(path)) << qPrintable(name);
    }
}

TEST(PiecePlotFile, ShortFilesKeepWhatIsMissingAsReset)
{
    QTemporaryDir dir;
    PiecePlot plot(kPlotPieceRows);
    plot.m_PlotMaxLanes = 2;
    plot.m_PlotMaxRows = 1;
    // Set before the read to show that reading clears group data left from an earlier piece.
    plot.m_GroupCount = 1;  // from an earlier piece: gone after the read
    plot.m_GroupPairCount[1] = 1;
    // The file holds only the first line and the two centre lines; the third line, "3,4.5", is the
    // exit centre.
    LoadPieceFile(WriteText(dir, "a.tpi", "2,2,998,2,3\r\n1,2\r\n3,4.5\r\n"), plot);
    EXPECT_EQ(plot.m_PieceType, 998);
    EXPECT_EQ(PieceTypeCaption(static_cast<int>(plot.m_PieceType)), "998 - Lane Transition");
    EXPECT_EQ(plot.m_ExitCenterY, 4.5);
    WritePieceFile(dir.filePath("b.tpi"), plot);
    // Lanes 2 and rows 1 set before the read appear in the written dimension line with two reset
    // spaces, while the cleared group count writes no group lines.
    EXPECT_EQ(ReadAll(dir.filePath("b.tpi")),
              "2,2,998,2,3\r\n1,2\r\n3,4.5\r\n2,1,0\r\n0,0,0,0,#FALSE#,0,0\r\n0,0,0,0,#FALSE#,0,0\r\n");

    // A file that ends after a whole space line keeps the rest reset.
    LoadPieceFile(WriteText(dir, "c.tpi", kSmall.left(kSmall.indexOf("40,30"))), plot);
    EXPECT_EQ(plot.Space(1, 2).x, 70);
    EXPECT_EQ(plot.Space(2, 2), PlotSpace{});
    EXPECT_EQ(plot.m_GroupCount, 0);
}

TEST(PiecePlotFile, ApexGroupsAndNullSpacesAreWrittenInTheirLines)
{
    QTemporaryDir dir;
    PiecePlot plot(kPlotPieceRows);
    LoadPieceFile(WriteText(dir, "s.tpi", kSmall), plot);
    EXPECT_TRUE(plot.Space(2, 1).isNull);
    // Overwrites the null space with a closed-space record to check its #TRUE# flag and fields are
    // written in place.
    plot.Space(2, 1) = PlotSpace{0, 0, 0, 999, true, 1, 0};
    plot.m_GroupCount = 3;
    // Index 0 is unused; groups 1 to 3 hold 2, 0 and 1 pairs.
    plot.m_GroupPairCount = {0, 2, 0, 1, 0, 0};
    plot.m_GroupPair[3][1] = {0, 2, 2};
    WritePieceFile(dir.filePath("t.tpi"), plot);
    const QByteArray text = ReadAll(dir.filePath("t.tpi"));
    EXPECT_TRUE(text.contains("\r\n0,0,0,999,#TRUE#,1,0\r\n"));
    // Group 2 still gets its "2,0" line with no pairs, and group 3's single pair is written as
    // "2,2".
    EXPECT_TRUE(text.endsWith("70,30,0,140,#FALSE#,2,6\r\n3\r\n1,2\r\n1,1\r\n1,2\r\n2,0\r\n3,1\r\n2,2\r\n"));
}

TEST(PiecePlotFile, DamagedFilesAreRefusedAndTheRecordKept)
{
    QTemporaryDir dir;
    const QByteArray good = kSmall;
    struct Case {
        const char* what;
        QByteArray text;
    };
    const Case cases[] = {
        {"ends inside line 1", "2,2,0"},
        {"ends inside line 2", "2,2,0,2,2\r\n10"},
        {"text for a number", QByteArray(good).replace("130,20", "130,abc")},
        {"angle out of range", QByteArray(good).replace("2,2,0,2,2", "9,2,0,2,2")},
        {"angle not whole", QByteArray(good).replace("2,2,0,2,2", "2.5,2,0,2,2")},
        {"six lanes", QByteArray(good).replace("2,2,2\r\n", "6,2,2\r\n")},
        {"more rows than the record", QByteArray(good).replace("2,2,2\r\n", "2,21,2\r\n")},
        {"ends inside a space line", good.left(good.indexOf("70,10") + 6)},
        {"not a Boolean", QByteArray(good).replace("#FALSE#,1,6\r\n70", "#MAYBE#,1,6\r\n70")},
        {"six groups", QByteArray(good).replace("\r\n1\r\n1,2", "\r\n6\r\n1,2")},
        {"21 pairs", QByteArray(good).replace("\r\n1\r\n1,2\r\n", "\r\n1\r\n1,21\r\n")},
        {"pair outside the piece", QByteArray(good).replace("1,1\r\n1,2\r\n", "3,1\r\n1,2\r\n")},
        {"ends inside the groups", good.left(good.size() - 5)},
        {"text after the groups", good + "7\r\n"},
        {"an exit centre far off the piece", QByteArray(good).replace("130,20", "1e308,20")},
        {"a space far off the piece", QByteArray(good).replace("40,10,1", "1e308,10,1")},
        {"a space Y far off the piece", QByteArray(good).replace("70,10,3", "70,-1e15,3")},
        {"an infinite centre", QByteArray(good).replace("2,2,0,2,2\r\n", "2,2,0,2,2\r\ninf,")},
    };
    PiecePlot plot(kPlotPieceRows);
    LoadPieceFile(WriteText(dir, "good.tpi", good), plot);
    // The snapshot lets each failed load prove it changed nothing: reading must throw before any
    // field of the record is replaced.
    const PiecePlot before = plot;
    for (const Case& c : cases) {
        const QString path = WriteText(dir, "bad.tpi", c.text);
        EXPECT_THROW(LoadPieceFile(path, plot), platform::FileError) << c.what;
        EXPECT_EQ(plot.m_EntryAngle, before.m_EntryAngle) << c.what;
        EXPECT_EQ(plot.Space(1, 2), before.Space(1, 2)) << c.what;
        EXPECT_EQ(plot.m_GroupCount, before.m_GroupCount) << c.what;
    }
    try {
        LoadPieceFile(dir.filePath("missing.tpi"), plot);
        FAIL() << "a missing file was read";
    } catch (const platform::FileError& e) {
        // A missing file is reported with kErrFileNotFound rather than as a damaged file.
        EXPECT_EQ(e.Number(), platform::kErrFileNotFound);
    }
}

TEST(PiecePlotFile, LongPiecesFitOnlyTheTrackPlottersRecord)
{
    QTemporaryDir dir;
    QByteArray text = "1,1,0,2,2\r\n0,0\r\n0,0\r\n1,25,25\r\n";
    for (int row = 1; row <= 25; ++row)
        text += QByteArray::number(row) + ",5,0,999,#FALSE#,1,6\r\n";
    const QString path = WriteText(dir, "long.tpi", text);
    PiecePlot track(kPlotTrackRows);
    LoadPieceFile(path, track);
    EXPECT_EQ(track.Space(1, 25).x, 25);
    PiecePlot piece(kPlotPieceRows);
    EXPECT_THROW(LoadPieceFile(path, piece), platform::FileError);
    piece.m_PlotMaxRows = 25;  // a record cannot be written beyond its own rows
    // Forcing the row count past the record's capacity makes the write throw before any file is
    // created.
    EXPECT_THROW(WritePieceFile(dir.filePath("w.tpi"), piece), platform::FileError);
    EXPECT_FALSE(QFile::exists(dir.filePath("w.tpi")));
}
