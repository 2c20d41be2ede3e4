// Tresca's readers given a shipped design or piece file with one item made longer than any of its kind: each is
// refused as any damaged file is, without reading on to the item's end. As shipped, each reads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/SeqFile.h"
#include "support/LongItems.h"
#include "support/ScriptedDialogs.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/plotter/modPiecePlot.h"
#include "tresca/trackfiles/modTrackDesignFile.h"

using namespace tresca;
using testsupport::ExpectLongItemsRefused;
using testsupport::LongItem;
using testsupport::LongNumber;
using testsupport::LongText;
using testsupport::Script;
using testsupport::ThrowsMalformed;

TEST(HostileFiles, OneItemLongerThanAnyOfItsKindIsRefused)
{
    ResetTrescaGlobals();
    // Piece paths below are built from g_AppFolder, so it must be set before they are formed.
    g_AppFolder = QDir(VT_PROGRAM_DIR).absolutePath() + "/";
    QTemporaryDir dir;
    // A design counts as refused when the load fails with the scripted missing-or-corrupt message
    // and the target still carries its earlier name.
    const auto designRefused = [](const QString& path) {
        Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
        TrackDesign d;
        d.m_TrackName = "Kept";
        return !LoadDesignFile(d, path) && d.m_TrackName == "Kept";
    };
    // A piece file counts as refused when loading it throws the malformed-file error.
    const auto pieceMalformed = [](const QString& path) {
        return ThrowsMalformed([&] {
            PiecePlot plot(kPlotTrackRows);
            LoadPieceFile(path, plot);
        });
    };
    const auto headerMalformed = [](const QString& path) { return ThrowsMalformed([&] { ReadPieceHeader(path); }); };
    const QString piece = g_AppFolder + "Track Pieces/S_3_1_R.tpi";
    // This pairs the entry line as shipped with the same line whose first number is made overlong.
    const LongItem entryAngle{"1,1,0,3,3", LongNumber("1") + ",1,0,3,3"};
    const struct {
        const char* what;
        QString shipped;
        std::vector<LongItem> items;  // its first number, and a text where it has one
        std::function<bool(const QString&)> reads;
        std::function<bool(const QString&)> refuses;
    } readers[] = {
        {"design", QString(VT_ASSETS_DIR) + "/tracks/Vennstadt Ring.tdf",
         {{"0,\"Vennstadt Ring\"", LongNumber("0") + ",\"Vennstadt Ring\""},
          {"\"Vennstadt Ring\"", LongText("Vennstadt Ring")}},
         [](const QString& path) {
             // A fresh design on each read keeps one read's result from affecting the next.
             TrackDesign d;
             return LoadDesignFile(d, path);
         },
         designRefused},
        {"piece plot", piece, {entryAngle}, [&](const QString& p) { return !pieceMalformed(p); }, pieceMalformed},
        {"piece header", piece, {entryAngle}, [&](const QString& p) { return !headerMalformed(p); }, headerMalformed},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        // Each reader gets a copy written into the temporary folder under the shipped file's own
        // name.
        ExpectLongItemsRefused(r.shipped, dir.filePath(QFileInfo(r.shipped).fileName()), r.items, r.reads, r.refuses);
    }
}
